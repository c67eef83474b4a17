/*
 * Defines the three tangram shapes and how each departs from the common turn. Constructors lay out
 * a base shape and move it to its start point. Triangles and parallelograms shift some corners by
 * a pixel before a diagonal turn, in the visible corners only, so the stored base shape stays
 * exact. The square and the parallelogram use their symmetry to keep fewer rotation values.
 */
#include "game/puzzle/model/TangramShapes.h"

#include <cmath>

namespace {

// Base shapes in local coordinates, clockwise on screen.
constexpr Point kSmallTriangle[] = {{0, 0}, {50, 0}, {0, 50}};
// The medium leg: trunc(50 x 1.414213562 + 0.5 - 1.0).
constexpr Point kMediumTriangle[] = {{0, 0}, {70, 0}, {0, 70}};
constexpr Point kLargeTriangle[] = {{0, 0}, {100, 0}, {0, 100}};
constexpr Point kSquare[] = {{0, 0}, {50, 0}, {50, 50}, {0, 50}};
constexpr Point kParallelogram1[] = {{50, 0}, {100, 0}, {50, 50}, {0, 50}};
constexpr Point kParallelogram2[] = {{0, 0}, {50, 0}, {100, 50}, {50, 50}};
// Used for a form other than 1 or 2: still four corners, all on one point.
constexpr Point kNoParallelogram[] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};

// An odd multiple of 45 degrees: the turns whose shapes are nudged first.
bool IsDiagonal(i16 rotation) { return rotation % 90 != 0; }

// The corners come first because MoveTo measures its offset from the bounds they give. The base
// shape moves along, and the bounds' top-left ends on the position.
template <size_t N>
void LayOut(TangramPiece* piece, const Point (&shape)[N], const Point* position) {
    piece->SetVertices(shape, i16(N));
    piece->MoveTo(*position);
}

}  // namespace

TrianglePiece::TrianglePiece(const Point* position, u8 s, u8 fill, bool outlined, u8 outline, u16 tolerance)
    : TangramPiece(fill, outlined, outline, tolerance), size(s) {
    if (size == 2) {
        LayOut(this, kMediumTriangle, position);
    } else if (size == 4) {
        LayOut(this, kLargeTriangle, position);
    } else {
        LayOut(this, kSmallTriangle, position);
    }
}

// Turns about the middle of the bounds, then shifts the result so that the truncated mean of the
// corners lands where the centre was before. Without that shift the triangle would wander as it
// turns.
void TrianglePiece::Rotate(double radians) {
    const Point before = TruncatedCentre();
    RestoreBaseShape();
    centreX = bounds.left + (bounds.right - bounds.left) / 2;
    centreY = bounds.top + (bounds.bottom - bounds.top) / 2;
    // Legs of 71 and 99 turned to a diagonal come out nearest the straight sizes.
    if (IsDiagonal(rotation) && vertices.size() == 3) {
        // The medium leg goes from 70 to 71 and the large one from 100 to 99; the small one stays
        // 50.
        const i16 nudge = size == 2 ? 1 : size == 4 ? -1 : 0;
        vertices[1].x = i16(vertices[1].x + nudge);
        vertices[2].y = i16(vertices[2].y + nudge);
    }
    PolygonPiece::Rotate(radians);
    MeanOfPoints(vertices, &centreX, &centreY);
    const Point after = TruncatedCentre();
    // The base class's move is named on purpose: TangramPiece's own would shift baseShape too.
    PolygonPiece::MoveBy(i16(before.x - after.x), i16(before.y - after.y));
}

SquarePiece::SquarePiece(const Point* position, u8 fill, bool outlined, u8 outline, u16 tolerance)
    : TangramPiece(fill, outlined, outline, tolerance) {
    LayOut(this, kSquare, position);
}

void SquarePiece::RotateStep(bool) {
    // A square looks the same every 90 degrees, so two states are enough and the direction is
    // ignored.
    rotation = rotation != 0 ? 0 : 45;
    TangramPiece::Rotate(rotation * kPuzzlePi / 180);
}

// Works in radians from the angle between cursor and grabbed corner, and passes the grab to a
// neighbouring corner once the cursor is more than an eighth of a circle away. The answer is 1 or
// 0, since the direction has no effect on a square.
i8 SquarePiece::TurnForDrag(Point cursor) {
    if (grabbedVertex < 0) return 0;
    const i16 count = i16(vertices.size());
    const double a = AngleOf(cursor);
    double v = AngleOf(vertices[grabbedVertex]);
    // With the corner at 0 and the cursor at 350 degrees, the corner counts as 360 and the
    // difference is -10, not 350.
    if (v == 0 && a > kPuzzlePi) v = 2 * kPuzzlePi;
    double d = a - v;
    const i16 before = grabbedVertex;
    if (d > kPuzzlePi / 4 && v != 0) {
        grabbedVertex = i16((grabbedVertex + 1) % count);
    } else if (d < -kPuzzlePi / 4) {
        // Adding count keeps the index from going negative: corner 0 of four goes to 3.
        grabbedVertex = i16((grabbedVertex - 1 + count) % count);
    }
    if (grabbedVertex != before) d = a - AngleOf(vertices[grabbedVertex]);
    return (d > kPuzzlePi / 8 || d < -kPuzzlePi / 8) ? 1 : 0;
}

ParallelogramPiece::ParallelogramPiece(const Point* position, u8 f, u8 fill, bool outlined, u8 outline, u16 tolerance)
    : TangramPiece(fill, outlined, outline, tolerance), form(f) {
    if (form == 1) {
        LayOut(this, kParallelogram1, position);
    } else if (form == 2) {
        LayOut(this, kParallelogram2, position);
    } else {
        LayOut(this, kNoParallelogram, position);
    }
}

void ParallelogramPiece::Rotate(double radians) {
    RestoreBaseShape();
    // Turned about the centre of the shape before the nudge.
    if (IsDiagonal(rotation) && vertices.size() == 4) {
        if (form == 1) {
            // Corner 1 stays, so the top edge shrinks from 50 to 49 while the bottom edge keeps
            // its 50.
            for (int i : {0, 2, 3}) vertices[i].x = i16(vertices[i].x + 1);
        } else if (form == 2) {
            for (int i : {1, 2, 3}) vertices[i].x = i16(vertices[i].x - 1);
        }
    }
    PolygonPiece::Rotate(radians);
}

// The rotation stays between -135 and 135, because half a turn gives the same outline.
void ParallelogramPiece::RotateStep(bool clockwise) {
    rotation = i16(rotation + (clockwise ? 45 : -45));
    if (rotation == 180 || rotation == -180) {
        rotation = 0;
        // After half a turn each corner stands where the opposite one was, so the grab moves two
        // corners on to stay at the same spot.
        grabbedVertex = i16((grabbedVertex + 2) % i16(vertices.size()));
    }
    RotateToRotation();
}
