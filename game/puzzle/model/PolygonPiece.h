#pragma once
// A convex polygon with integer corners in screen coordinates, drawn from a private
// square 8-bit image (index 0 transparent) centred on the polygon's bounds. Moves
// only add offsets; the image is rendered again only when the polygon or its colours
// change. Rotate turns the corners about the stored centre through the engine's
// direction table, so the shapes it gives are those of that table, not of an exact
// arctangent.
#include <memory>
#include <vector>

#include "engine/display/OffscreenBitmap.h"
#include "engine/drawables/Sprite.h"

class Blitter;

constexpr double kPuzzlePi = 3.141592654;

class PolygonPiece : public Sprite {
  public:
    PolygonPiece(u8 fillColour, bool outlined, u8 outlineColour);
    ~PolygonPiece() override;

    using Sprite::MoveBy;
    using Sprite::MoveTo;
    void MoveBy(i16 dx, i16 dy) override;
    // Marks the piece moved even when it stays where it is.
    void MoveTo(i16 x, i16 y) override;
    // On a non-zero pixel of the image; never while hidden.
    bool HitTest(const Point* p) override;
    bool Draw(DrawPort* port, const Rect* area) override;

    // Turns the current corners about the centre: the bearing of each corner from the
    // truncated centre (0 up, clockwise) plus the angle, measured from the x axis. So
    // one call turns a quarter turn clockwise more than the angle. The angle given last
    // is stored; giving it again changes nothing.
    virtual void Rotate(double radians);
    virtual void SetVertices(const Point* points, i16 count);

    // The direction of p from the centre in [0, 2 pi), clockwise from the x axis.
    double AngleOf(Point p) const;
    // Paints the image again from the corners and the colours.
    void RenderImage();
    // The image's offset inside itself: how far its top-left lies before the bounds'.
    Point ImageMargin() const;

    std::vector<Point> vertices;
    double centreX = 0;
    double centreY = 0;
    double angle = 0;
    u8 fillColour;
    u8 outlineColour;
    bool outlined;
    std::unique_ptr<OffscreenBitmap> image;  // square, never made smaller
    Blitter* blitter = nullptr;              // not owned; handed to every image made

  protected:
    // Bounds from the corners (marked moved when they change) and an image large
    // enough for them, then the image painted.
    void FitToVertices();
    // Adds (dx, dy) to the corners and the centre only.
    void ShiftVertices(i16 dx, i16 dy);
};

// Adds (dx, dy) to every point.
void OffsetPoints(std::vector<Point>& points, i16 dx, i16 dy);
// The mean of the points as doubles of 32-bit sums; (0, 0) for none.
void MeanOfPoints(const std::vector<Point>& points, double* x, double* y);
