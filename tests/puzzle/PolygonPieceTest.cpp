/*
 * Checks that a polygon piece keeps its corners, centre, bounds and image in step while it is
 * placed, turned, hidden and drawn. SetVertices fixes the shape and its centre, moves carry both
 * along, and Rotate turns the corners about that centre. Drawing and hit testing then have to
 * agree with the corners, even when the image is larger than the polygon. Corners are pixels that
 * belong to the shape, while the bounds end one past them.
 */
#include <cmath>
#include <vector>

#include "game/puzzle/model/PolygonPiece.h"
#include "tests/puzzle/PuzzleFixture.h"

namespace {

using Points = std::vector<Point>;

// The corners run from 0 to 50 inclusive, so the square covers 51 pixels each way and its bounds
// end at 51.
constexpr Point kSquare[] = {{0, 0}, {50, 0}, {50, 50}, {0, 50}};
constexpr Point kTriangle[] = {{0, 0}, {40, 0}, {0, 40}};

class PolygonPieceTest : public PuzzleTest {};

// Points of the rectangle that the piece hits.
Points HitsIn(PolygonPiece& piece, const Rect& r) {
    Points hits;
    // The scan goes row by row and leaves out the right and bottom edges, so the first hit is the
    // topmost and the last the lowest.
    for (i16 y = r.top; y < r.bottom; ++y) {
        for (i16 x = r.left; x < r.right; ++x) {
            const Point p{x, y};
            if (piece.HitTest(&p)) hits.push_back(p);
        }
    }
    return hits;
}

TEST_F(PolygonPieceTest, RotateWithTheStoredAngleChangesNothingAndAnotherTurnsAQuarterMore) {
    PolygonPiece piece(237, true, 223);
    piece.SetVertices(kSquare, 4);
    piece.MoveTo(100, 100);
    const Points placed = piece.vertices;

    piece.Rotate(0);  // a new piece's stored angle is 0
    EXPECT_EQ(piece.vertices, placed);
    // Writing the field changes the stored angle without turning the corners. Rotate(1.0) then
    // does nothing, and the later Rotate(0) is a real change.
    piece.angle = 1.0;
    piece.Rotate(1.0);
    EXPECT_EQ(piece.vertices, placed);

    piece.Rotate(0);
    // The first corner's offset from the centre (125, 125) goes from (-25, -25) to (25, -25):
    // asking for angle 0 turns the piece by a quarter.
    EXPECT_EQ(piece.vertices, (Points{{150, 100}, {150, 150}, {100, 150}, {100, 100}}));
    EXPECT_EQ(piece.angle, 0);
    EXPECT_EQ(*piece.GetBounds(), (Rect{100, 100, 151, 151}));
    // The centre is the one SetVertices set, moved with the piece.
    EXPECT_EQ(piece.centreX, 125);
    EXPECT_EQ(piece.centreY, 125);
}

TEST_F(PolygonPieceTest, AVertexOnTheTruncatedCentreLandsOnTheRoundedCentre) {
    // Centre (2, 1/3): the third corner's truncated offset from it is (0, 0).
    const Point shape[] = {{0, 0}, {4, 0}, {2, 1}};
    PolygonPiece piece(1, false, 0);
    piece.SetVertices(shape, 3);
    piece.Rotate(0.5);
    // A zero offset stays zero at any angle, so the corner takes the centre itself, with 1/3
    // rounded to 0.
    EXPECT_EQ(piece.vertices[2], (Point{2, 0}));
}

TEST_F(PolygonPieceTest, TheFillCoversExactlyTheBoundsAndOnlyThePolygonIsHit) {
    PolygonPiece square(237, true, 223);
    square.SetVertices(kSquare, 4);
    square.MoveTo(20, 30);
    const Rect around{10, 20, 90, 100};
    const Points hits = HitsIn(square, around);
    EXPECT_EQ(hits.size(), 51u * 51u);
    EXPECT_EQ(hits.front(), (Point{20, 30}));
    EXPECT_EQ(hits.back(), (Point{70, 80}));

    PolygonPiece triangle(237, false, 0);
    triangle.SetVertices(kTriangle, 3);
    // The slanted side is the line x + y = 40. (38, 38) lies far beyond it but inside the bounds,
    // which end at 41, so a test of the bounds alone would be wrong.
    const Point inside{5, 5}, corner{40, 0}, offPolygon{38, 38};
    EXPECT_TRUE(triangle.HitTest(&inside));
    EXPECT_TRUE(triangle.HitTest(&corner));
    EXPECT_TRUE(PointInRect(&offPolygon, triangle.GetBounds()));
    EXPECT_FALSE(triangle.HitTest(&offPolygon));

    triangle.Hide(false);
    EXPECT_FALSE(triangle.HitTest(&inside));
    EXPECT_FALSE(triangle.HitTest(&corner));
}

TEST_F(PolygonPieceTest, DrawsTheFillAndTheOutlineThroughTheImageAtTheBounds) {
    PolygonPiece piece(237, true, 223);
    piece.SetVertices(kSquare, 4);
    piece.MoveTo(5, 6);
    Canvas canvas(80, 80, 8);
    const Rect all{0, 0, 80, 80};
    EXPECT_TRUE(piece.Draw(canvas.Port(), &all));
    EXPECT_EQ(canvas.At(4, 6), 0u);
    EXPECT_EQ(canvas.At(5, 6), 223u);
    EXPECT_EQ(canvas.At(55, 56), 223u);
    EXPECT_EQ(canvas.At(30, 30), 237u);
    EXPECT_EQ(canvas.At(56, 56), 0u);

    // These fields are set directly, so RenderImage has to rebuild the image before the next Draw.
    piece.outlined = false;
    piece.fillColour = 9;
    piece.RenderImage();
    EXPECT_TRUE(piece.Draw(canvas.Port(), &all));
    EXPECT_EQ(canvas.At(5, 6), 9u);
}

TEST_F(PolygonPieceTest, TurningBackKeepsTheLargerImageWithThePolygonCentred) {
    PolygonPiece piece(237, false, 0);
    piece.SetVertices(kSquare, 4);
    piece.MoveTo(100, 100);
    EXPECT_EQ(piece.image->width, 51);
    piece.Rotate(kPuzzlePi / 4);  // a diamond, wider than the square
    const u16 grown = piece.image->width;
    // The diamond is as wide as the square's diagonal, 50 * 1.414 or about 70.7.
    EXPECT_GT(grown, 70);
    EXPECT_EQ(piece.image->height, grown);

    piece.SetVertices(kSquare, 4);
    EXPECT_EQ(piece.image->width, grown);
    const Point margin = piece.ImageMargin();
    // The spare pixels are split evenly: an image 73 wide would leave (73 - 51) / 2 = 11 on the
    // left.
    EXPECT_EQ(margin.x, (grown - 51) / 2);
    EXPECT_EQ(margin.y, (grown - 51) / 2);
    // The square's pixels start at the margin, and the hits stay on the square.
    const Points hits = HitsIn(piece, Rect{-20, -20, 90, 90});
    EXPECT_EQ(hits.size(), 51u * 51u);
    EXPECT_EQ(hits.front(), (Point{0, 0}));
}

TEST_F(PolygonPieceTest, MovesCarryTheCornersAndTheCentreAndMarkThePieceAsTheyShould) {
    PolygonPiece piece(237, false, 0);
    piece.SetVertices(kTriangle, 3);
    piece.ClearChangeFlags();
    piece.MoveBy(0, 0);
    EXPECT_EQ(piece.GetChangeFlags(), 0u);
    piece.MoveTo(0, 0);
    // MoveTo marks the piece as moved even when it is already there, unlike MoveBy with a zero
    // step.
    EXPECT_EQ(piece.GetChangeFlags(), kSpriteMoved);

    piece.MoveBy(3, -4);
    piece.MoveTo(Point{10, 20});
    EXPECT_EQ(piece.vertices, (Points{{10, 20}, {50, 20}, {10, 60}}));
    EXPECT_EQ(*piece.GetBounds(), (Rect{10, 20, 51, 61}));
    // The centre keeps its fraction, 10 + 13.33, and is not rounded to a pixel, so repeated moves
    // do not pull it away from the corners.
    EXPECT_DOUBLE_EQ(piece.centreX, 10 + 40 / 3.0);
    EXPECT_DOUBLE_EQ(piece.centreY, 20 + 40 / 3.0);
}

TEST_F(PolygonPieceTest, AngleOfGrowsClockwiseFromTheXAxis) {
    PolygonPiece piece(1, false, 0);
    piece.SetVertices(kSquare, 4);  // centre (25, 25)
    struct Case {
        Point p;
        double expected;
    };
    // y grows downwards, so angles grow clockwise on screen. A negative atan2 result gets a full
    // turn added: (25, 0) has offset (0, -25), which gives -pi/2 and becomes 3 * pi/2.
    const Case cases[] = {
        {{60, 25}, 0},
        {{0, 25}, kPuzzlePi},
        {{25, 60}, kPuzzlePi / 2},
        {{25, 0}, 3 * kPuzzlePi / 2},
        {{35, 35}, std::atan2(10.0, 10.0)},
        {{35, 15}, std::atan2(-10.0, 10.0) + 2 * kPuzzlePi},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(piece.AngleOf(c.p), c.expected) << c.p;
}

}  // namespace
