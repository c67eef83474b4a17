#pragma once
// A tangram piece: a polygon piece with a base shape that every turn starts from, a
// rotation in degrees changed in 45-degree steps, a corner that can be grabbed to
// turn the piece by dragging, and the placed flag that only the outline changes.
// Once turned, a piece shows its base shape turned clockwise by 90 degrees plus its
// rotation (the polygon's turn adds the quarter turn).
#include "game/puzzle/model/PolygonPiece.h"

enum class PieceKind : i32 { kTriangle = 0, kSquare = 1, kParallelogram = 2 };

class TangramPiece : public PolygonPiece {
  public:
    TangramPiece(u8 fillColour, bool outlined, u8 outlineColour, u16 grabTolerance);

    using PolygonPiece::MoveBy;
    using PolygonPiece::MoveTo;
    void MoveBy(i16 dx, i16 dy) override;
    void MoveTo(i16 x, i16 y) override;
    // Restores the base shape, then turns it.
    void Rotate(double radians) override;
    // Also keeps the points as the base shape; they may be the base shape itself.
    void SetVertices(const Point* points, i16 count) override;

    virtual PieceKind GetKind() const = 0;
    // +1 to turn clockwise, -1 counter-clockwise, 0 not at all, for the cursor's
    // bearing from the centre against the bearing of the last turn or grab.
    virtual i8 TurnForDrag(Point cursor);
    // One 45-degree step, the rotation kept in 0 to 359.
    virtual void RotateStep(bool clockwise);

    // Grabs the first corner nearer than the tolerance on both axes (strictly).
    bool GrabVertexAt(Point p);
    bool IsNearVertex(Point p) const;
    // Every corner, moved as the bounds would move to (x, y), hits the area.
    bool VerticesInside(Drawable* area, i16 x, i16 y) const;
    // The top-left screen pixel of the piece's image.
    Point* GetImageOrigin(Point* out) const;

    std::vector<Point> baseShape;
    i16 rotation = 0;
    i16 grabbedVertex = -1;
    u16 grabTolerance;
    bool placed = false;
    i16 referenceBearing = 0;

  protected:
    // The index of the first corner within the tolerance of p, or -1.
    i16 NearVertex(Point p) const;
    // The centre truncated toward zero, from which bearings are measured.
    Point TruncatedCentre() const;
    // Rotate's first half: the base shape back, marked moved.
    void RestoreBaseShape();
    // The turn of the rotation value after a step.
    void RotateToRotation();
};

// The puzzle screen's order of its pieces, topmost first: the added piece goes after
// the listed one unless its layer is above the listed piece's.
bool PieceGoesAfter(TangramPiece* listed, TangramPiece* added);
