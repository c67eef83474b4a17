/*
 * Supplies puzzle tests with outline resources and ready-made pieces. An outline is derived from
 * placed pieces, stored as a picture and a point list, and returned so that pieces can later be
 * moved onto it.
 */
#include "tests/puzzle/PuzzleFixture.h"

#include <cstdlib>

#include "game/puzzle/model/OutlinePoints.h"
#include "tools/lib/OutlinePointsWriter.h"
#include "tools/lib/RleEncoder.h"

PuzzleTest::PuzzleTest() { app->resources = resources; }

// The base fixture deletes the manager itself.
PuzzleTest::~PuzzleTest() { app->resources = nullptr; }

OutlineShape PuzzleTest::AddOutline(const std::string& picture, const std::vector<TangramPiece*>& pieces,
                                    const std::string& points) {
    // Picture and corners come from the same shape, so the two resources agree. For picture "x"
    // they are named "x_o.bmc" and "x.pts", unless points gives another name for the second.
    const OutlineShape shape = OutlineFromPieces(pieces);
    RlePicture rle{IndexImage(shape.width, shape.height), {}};
    rle.indices.pixels = shape.pixels;
    AddResource(FourCC("BMPC"), picture + "_o.bmc", EncodeRleBitmapEntry(rle, {}));
    AddResource(kOutlinePointsType, (points.empty() ? picture : points) + ".pts", EncodeOutlinePoints(shape.corners));
    return shape;
}

void PuzzleTest::MoveOntoOutline(TangramPiece* piece, const OutlineShape& shape, Point origin) {
    // Moves by a difference, which keeps the pieces' relative places: from shape origin (20, 30)
    // to (100, 50) is a step of (80, 20).
    piece->MoveBy(i16(origin.x - shape.origin.x), i16(origin.y - shape.origin.y));
}

std::unique_ptr<SquarePiece> Square(Point at, u16 tolerance) {
    return std::make_unique<SquarePiece>(&at, 237, true, 223, tolerance);
}

std::unique_ptr<TrianglePiece> Triangle(Point at, u8 size, u16 tolerance) {
    return std::make_unique<TrianglePiece>(&at, size, 237, true, 223, tolerance);
}

std::unique_ptr<ParallelogramPiece> Parallelogram(Point at, u8 form, u16 tolerance) {
    return std::make_unique<ParallelogramPiece>(&at, form, 237, true, 223, tolerance);
}

// Corners relative to the bounds, so that shapes compare equal wherever they lie.
std::vector<Point> ShapeOf(const TangramPiece& piece) {
    std::vector<Point> out;
    for (const Point& v : piece.vertices)
        out.push_back(Point{i16(v.x - piece.bounds.left), i16(v.y - piece.bounds.top)});
    return out;
}

void Step(TangramPiece& piece, int steps) {
    // The sign picks the direction and the size the number of steps; 0 does nothing.
    for (int i = 0; i < std::abs(steps); ++i) piece.RotateStep(steps > 0);
}
