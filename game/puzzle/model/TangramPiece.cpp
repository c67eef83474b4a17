/*
 * Gives a polygon piece its turning, grabbing and dragging. Each turn starts again from baseShape,
 * so rounding to whole pixels does not build up over many steps; moves therefore shift baseShape
 * together with the visible corners. A drag begins with GrabVertexAt, which stores a reference
 * bearing, and TurnForDrag then compares the cursor with it.
 */
#include "game/puzzle/model/TangramPiece.h"

#include <cmath>
#include <cstdlib>

namespace {

// A bearing into the 16-bit reference: through a 32-bit integer, so that the bearing
// of a cursor exactly on the centre (32768) wraps as the stored field always did.
i16 BearingToReference(double bearing) { return i16(i32(std::trunc(bearing))); }

}  // namespace

TangramPiece::TangramPiece(u8 fill, bool outlined, u8 outline, u16 tolerance)
    : PolygonPiece(fill, outlined, outline), grabTolerance(tolerance) {}

void TangramPiece::MoveBy(i16 dx, i16 dy) {
    OffsetPoints(baseShape, dx, dy);
    PolygonPiece::MoveBy(dx, dy);
}

void TangramPiece::MoveTo(i16 x, i16 y) {
    // The offset is taken from the old bounds, so this has to run before the base class moves
    // them.
    OffsetPoints(baseShape, i16(x - bounds.left), i16(y - bounds.top));
    PolygonPiece::MoveTo(x, y);
}

void TangramPiece::SetVertices(const Point* points, i16 count) {
    // Copied first because RestoreBaseShape passes baseShape's own data, which must stay valid
    // during the call. A negative count is taken as 0.
    std::vector<Point> copy(points, points + std::max<i16>(count, 0));
    PolygonPiece::SetVertices(points, count);
    baseShape = std::move(copy);
}

void TangramPiece::RestoreBaseShape() {
    SetVertices(baseShape.data(), i16(baseShape.size()));
    SetChangeFlags(kSpriteMoved);
}

void TangramPiece::Rotate(double radians) {
    RestoreBaseShape();
    PolygonPiece::Rotate(radians);
}

// Calls the virtual Rotate, so each shape's own nudging and centring applies.
void TangramPiece::RotateToRotation() { Rotate(rotation * kPuzzlePi / 180); }

// 315 plus 45 wraps to 0, and 0 minus 45 wraps to 315.
void TangramPiece::RotateStep(bool clockwise) {
    rotation = i16(rotation + (clockwise ? 45 : -45));
    if (rotation >= 360) rotation = i16(rotation - 360);
    if (rotation < 0) rotation = i16(rotation + 360);
    RotateToRotation();
}

Point TangramPiece::TruncatedCentre() const { return Point{i16(std::trunc(centreX)), i16(std::trunc(centreY))}; }

i16 TangramPiece::NearVertex(Point p) const {
    for (size_t i = 0; i < vertices.size(); ++i) {
        const i16 dx = i16(p.x - vertices[i].x);
        const i16 dy = i16(p.y - vertices[i].y);
        // A tolerance of 10 accepts up to 9 pixels on each axis.
        if (std::abs(dx) < grabTolerance && std::abs(dy) < grabTolerance) return i16(i);
    }
    return -1;
}

bool TangramPiece::IsNearVertex(Point p) const { return NearVertex(p) >= 0; }

bool TangramPiece::GrabVertexAt(Point p) {
    // A miss stores -1, which drops an earlier grab and makes TurnForDrag return 0.
    grabbedVertex = NearVertex(p);
    if (grabbedVertex < 0) return false;
    const Point c = TruncatedCentre();
    referenceBearing = BearingToReference(AngleBetweenPoints(&p, &c));
    return true;
}

i8 TangramPiece::TurnForDrag(Point cursor) {
    if (grabbedVertex < 0) return 0;
    const Point c = TruncatedCentre();
    const double b = AngleBetweenPoints(&cursor, &c);
    const double g = referenceBearing;
    i8 turn = 0;
    // From reference 100, a cursor at 150 gives a clockwise turn; from 200, a cursor at 150 gives
    // a counter-clockwise one.
    if (g + 45 < b && b < g + 315) {
        turn = 1;
    } else if (b < 45 && g > b + 315) {
        turn = 1;
    } else if (g - 45 > b && g > 45) {
        turn = -1;
    } else if (g < 45 && g + 315 < b) {
        turn = -1;
    }
    // The reference moves only with a turn, so small cursor movements add up until they pass the
    // threshold.
    if (turn != 0) referenceBearing = BearingToReference(b);
    return turn;
}

// Tests the corners at the trial position without moving the piece; the edges between them are not
// tested.
bool TangramPiece::VerticesInside(Drawable* area, i16 x, i16 y) const {
    const i16 dx = i16(x - bounds.left);
    const i16 dy = i16(y - bounds.top);
    for (const Point& v : vertices) {
        const Point p{i16(v.x + dx), i16(v.y + dy)};
        if (!area->HitTest(&p)) return false;
    }
    return true;
}

Point* TangramPiece::GetImageOrigin(Point* out) const {
    const Point margin = ImageMargin();
    *out = Point{i16(bounds.left - margin.x), i16(bounds.top - margin.y)};
    return out;
}

bool PieceGoesAfter(TangramPiece* listed, TangramPiece* added) {
    // Equal layers put the added piece after the listed one.
    return u16(added->GetLayer()) <= u16(listed->GetLayer());
}
