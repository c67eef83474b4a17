/*
 * Keeps a polygon piece as screen vertices and a centre, and derives its bounds and picture from
 * them. Moving shifts the vertices with the sprite and keeps the picture. Setting the vertices or
 * turning the piece goes through FitToVertices, which measures the bounds, finds a large enough
 * square image and has it drawn again. Drawing and hit tests then use that image, placed around
 * the bounds by ImageMargin.
 */
#include "game/puzzle/model/PolygonPiece.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/display/PixelFormat.h"
#include "engine/display/Polygon.h"

namespace {

// Halves round up, also for negative values (a piece turned near the top-left corner
// of the screen can get negative corners).
i16 RoundCoordinate(double v) { return i16(std::floor(v + 0.5)); }

// Right and bottom lie one past the last vertex, so a single point at 10 gives 10 to 11, one pixel
// wide.
Rect BoundsOf(const std::vector<Point>& points) {
    if (points.empty()) return Rect{0, 0, 0, 0};
    Rect r{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const Point& p : points) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    return Rect{r.left, r.top, i16(r.right + 1), i16(r.bottom + 1)};
}

}  // namespace

void MeanOfPoints(const std::vector<Point>& points, double* x, double* y) {
    i32 sumX = 0;
    i32 sumY = 0;
    for (const Point& p : points) {
        sumX += p.x;
        sumY += p.y;
    }
    // Dividing by 1 for an empty list gives a centre of 0, 0.
    const double n = points.empty() ? 1.0 : double(points.size());
    *x = double(sumX) / n;
    *y = double(sumY) / n;
}

PolygonPiece::PolygonPiece(u8 fill, bool withOutline, u8 outline)
    : Sprite(0), fillColour(fill), outlineColour(outline), outlined(withOutline) {}

PolygonPiece::~PolygonPiece() = default;

void OffsetPoints(std::vector<Point>& points, i16 dx, i16 dy) {
    for (Point& p : points) p = Point{i16(p.x + dx), i16(p.y + dy)};
}

// The centre moves by the same whole pixels as the vertices and so keeps its fraction.
void PolygonPiece::ShiftVertices(i16 dx, i16 dy) {
    OffsetPoints(vertices, dx, dy);
    centreX += dx;
    centreY += dy;
}

void PolygonPiece::MoveBy(i16 dx, i16 dy) {
    ShiftVertices(dx, dy);
    Sprite::MoveBy(dx, dy);
}

void PolygonPiece::MoveTo(i16 x, i16 y) {
    // The distance comes from the old bounds, so this has to run before the sprite moves.
    ShiftVertices(i16(x - bounds.left), i16(y - bounds.top));
    Sprite::MoveTo(x, y);
}

// How far the image reaches beyond the bounds on the left and top: an image 80 wide around bounds
// 60 wide has a margin of 10.
Point PolygonPiece::ImageMargin() const {
    if (!image) return Point{0, 0};
    return Point{i16((image->width - (bounds.right - bounds.left)) / 2),
                 i16((image->height - (bounds.bottom - bounds.top)) / 2)};
}

// Turns the screen point into an image point and lets the image decide, so a hit depends on the
// drawn shape and not on its box. A hidden piece is never hit.
bool PolygonPiece::HitTest(const Point* p) {
    if (hideCount != 0 || !image) return false;
    const Point margin = ImageMargin();
    const Point at{i16(p->x - (bounds.left - margin.x)), i16(p->y - (bounds.top - margin.y))};
    return image->Contains(&at);
}

bool PolygonPiece::Draw(DrawPort* port, const Rect* area) {
    if (!image) return true;
    const Point margin = ImageMargin();
    return image->Draw(port, i16(bounds.left - margin.x), i16(bounds.top - margin.y), area);
}

void PolygonPiece::SetVertices(const Point* points, i16 count) {
    vertices.assign(points, points + std::max<i16>(count, 0));
    // The centre is the mean of the vertices as they are set. Turning does not compute it again,
    // so rounded vertices cannot make it drift.
    MeanOfPoints(vertices, &centreX, &centreY);
    FitToVertices();
}

void PolygonPiece::FitToVertices() {
    const Rect r = BoundsOf(vertices);
    if (r != bounds) {
        bounds = r;
        SetChangeFlags(kSpriteMoved);
    }
    // The image is a square with the longer side of the bounds. It is replaced when that side
    // outgrows it and kept when the piece gets smaller, which leaves a wider margin.
    const i32 side = std::max(r.right - r.left, r.bottom - r.top);
    if (!image || side > image->width) {
        image.reset();
        if (side > 0) {
            image = std::make_unique<OffscreenBitmap>(u16(side), u16(side), 8, kImageTransparent);
            // Without pixels the piece has no image: it draws and hits nothing until a
            // later change gets one.
            if (!image->buffer.pixels) image.reset();
            if (image && blitter) image->SetBlitter(blitter);
        }
    }
    RenderImage();
}

void PolygonPiece::Rotate(double radians) {
    if (radians == angle) return;
    angle = radians;
    for (Point& v : vertices) {
        const Point c{i16(std::trunc(centreX)), i16(std::trunc(centreY))};
        // The bearing is in degrees and is brought to radians before the turn is added.
        const double bearing = AngleBetweenPoints(&v, &c);
        double phi = bearing * (kPuzzlePi / 180) + radians;
        if (phi > -0.0001 && phi < 0.0001) phi = 0;
        // The distance to the centre uses whole-pixel offsets, cut towards zero. The new corner is
        // rounded instead: with r 10, phi 0 and the centre at 10.5, x is 20.5 and becomes 21.
        const i16 dx = i16(std::trunc(v.x - centreX));
        const i16 dy = i16(std::trunc(v.y - centreY));
        const double r = std::sqrt(double(dx) * dx + double(dy) * dy);
        v.x = RoundCoordinate(r * std::cos(phi) + centreX);
        v.y = RoundCoordinate(r * std::sin(phi) + centreY);
    }
    FitToVertices();
}

// The angle of p around the centre, from 0 up to 2 pi, growing clockwise on the screen because y
// grows downwards. A point straight below gives pi / 2, one straight above 3 pi / 2, and the
// centre itself 0. For one pixel left and one up, atan2 gives -3 pi / 4, which becomes 5 pi / 4.
double PolygonPiece::AngleOf(Point p) const {
    const double dx = p.x - centreX;
    const double dy = p.y - centreY;
    if (dy == 0) return p.x < centreX ? kPuzzlePi : 0;
    if (dx == 0) return p.y > centreY ? kPuzzlePi / 2 : 3 * kPuzzlePi / 2;
    const double a = std::atan2(dy, dx);
    return a < 0 ? a + 2 * kPuzzlePi : a;
}

// Redraws the polygon in the image. The piece is marked as changed even when it has no image to
// draw in.
void PolygonPiece::RenderImage() {
    SetChangeFlags(kSpriteMoved);
    if (!image) return;
    u8* pixels = nullptr;
    i32 rowBytes = 0;
    if (!image->Lock(&pixels, &rowBytes)) return;
    if (pixels) {
        // The polygon drawn where it lies in the image; the piece itself stays put.
        const Point margin = ImageMargin();
        // Works on a copy, since the real vertices stay in screen coordinates. With a margin of
        // 10, a vertex on the left edge of the bounds lands in column 10.
        std::vector<Point> local(vertices);
        for (Point& v : local) {
            v.x = i16(v.x - bounds.left + margin.x);
            v.y = i16(v.y - bounds.top + margin.y);
        }
        // The image may still hold the previous shape, so it is cleared whole, margins included.
        std::memset(pixels, 0, size_t(rowBytes) * image->height);
        DrawPort port{image.get(), pixels, rowBytes};
        const u16 count = u16(local.size());
        FillImagePolygonColor(&port, local.data(), count, fillColour, nullptr);
        // The frame comes after the fill, which would otherwise cover it.
        if (outlined) FrameImagePolygon(&port, local.data(), count, outlineColour, nullptr);
    }
    image->Unlock();
}
