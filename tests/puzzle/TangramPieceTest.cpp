#include <cmath>
#include <map>
#include <vector>

#include "game/framework/SortedList.h"
#include "tests/puzzle/PuzzleFixture.h"

namespace {

using Points = std::vector<Point>;

class TangramPieceTest : public PuzzleTest {};

i16 Width(const TangramPiece& p) { return i16(p.bounds.right - p.bounds.left); }
i16 Height(const TangramPiece& p) { return i16(p.bounds.bottom - p.bounds.top); }

Point TruncatedCentre(const TangramPiece& p) { return Point{i16(std::trunc(p.centreX)), i16(std::trunc(p.centreY))}; }

TEST_F(TangramPieceTest, NewPiecesLayTheirBaseShapesOutAtThePosition) {
    auto medium = Triangle({67, 219}, 2);
    EXPECT_EQ(medium->vertices, (Points{{67, 219}, {137, 219}, {67, 289}}));
    EXPECT_EQ(medium->baseShape, medium->vertices);
    EXPECT_EQ(medium->GetKind(), PieceKind::kTriangle);
    EXPECT_EQ(Triangle({0, 0}, 3)->vertices, (Points{{0, 0}, {50, 0}, {0, 50}}));
    EXPECT_EQ(Square({480, 67})->vertices, (Points{{480, 67}, {530, 67}, {530, 117}, {480, 117}}));
    EXPECT_EQ(Parallelogram({10, 20}, 1)->vertices, (Points{{60, 20}, {110, 20}, {60, 70}, {10, 70}}));
    EXPECT_EQ(Parallelogram({10, 20}, 2)->vertices, (Points{{10, 20}, {60, 20}, {110, 70}, {60, 70}}));
    EXPECT_EQ(Parallelogram({10, 20}, 3)->vertices, (Points(4, Point{10, 20})));
    auto square = Square({1, 2});
    EXPECT_EQ(square->rotation, 0);
    EXPECT_EQ(square->grabbedVertex, -1);
    EXPECT_FALSE(square->placed);
}

// Turned to a diagonal, a triangle's hypotenuse lies along an axis: its length shows
// the legs it was turned from (70 x sqrt 2 = 99, 71 x sqrt 2 = 100.4; 99 x sqrt 2 = 140,
// 100 x sqrt 2 = 141.4); the small triangle is not nudged (50 x sqrt 2 = 70.7).
TEST_F(TangramPieceTest, TrianglesAreTurnedFromNudgedLegsAtDiagonals) {
    auto medium = Triangle({200, 200}, 2);
    auto large = Triangle({200, 200}, 4);
    auto small = Triangle({200, 200}, 1);
    for (int step = 1; step <= 8; ++step) {
        for (TangramPiece* p : {medium.get(), large.get(), small.get()}) p->RotateStep(true);
        const bool diagonal = step % 2 == 1;
        SCOPED_TRACE(step);
        EXPECT_EQ(std::max(Width(*medium), Height(*medium)), diagonal ? 101 : 71);
        EXPECT_EQ(std::max(Width(*large), Height(*large)), diagonal ? 141 : 101);
        EXPECT_EQ(std::max(Width(*small), Height(*small)), diagonal ? 71 : 51);
    }
}

TEST_F(TangramPieceTest, ATriangleKeepsItsTruncatedCentreThroughAnyNumberOfSteps) {
    for (u8 size : {1, 2, 4}) {
        auto piece = Triangle({123, 77}, size);
        const Point centre = TruncatedCentre(*piece);
        for (bool clockwise : {true, false}) {
            for (int i = 0; i < 16; ++i) {
                piece->RotateStep(clockwise);
                ASSERT_EQ(TruncatedCentre(*piece), centre) << int(size) << " step " << i;
            }
        }
    }
}

// Every piece at every rotation value, reached clockwise and counter-clockwise, at a
// place in the middle and at one by the top-left corner where corners go negative.
TEST_F(TangramPieceTest, ALookDependsOnTheRotationValueAlone) {
    using Maker = std::unique_ptr<TangramPiece> (*)(Point);
    const Maker makers[] = {
        [](Point at) -> std::unique_ptr<TangramPiece> { return Triangle(at, 1); },
        [](Point at) -> std::unique_ptr<TangramPiece> { return Triangle(at, 2); },
        [](Point at) -> std::unique_ptr<TangramPiece> { return Triangle(at, 4); },
        [](Point at) -> std::unique_ptr<TangramPiece> { return Square(at); },
        [](Point at) -> std::unique_ptr<TangramPiece> { return Parallelogram(at, 1); },
        [](Point at) -> std::unique_ptr<TangramPiece> { return Parallelogram(at, 2); },
    };
    for (size_t m = 0; m < std::size(makers); ++m) {
        std::map<i16, Points> looks;
        for (Point at : {Point{300, 200}, Point{0, 0}, Point{3, 1}}) {
            for (int steps = 1; steps <= 8; ++steps) {
                for (int direction : {1, -1}) {
                    auto piece = makers[m](at);
                    Step(*piece, direction * steps);
                    const Points look = ShapeOf(*piece);
                    auto [it, fresh] = looks.emplace(piece->rotation, look);
                    EXPECT_EQ(it->second, look) << "piece " << m << " rotation " << piece->rotation << " at " << at;
                }
            }
        }
    }
}

// The two rotation values of one parallelogram look give the same corners up to a
// shift, each corner in the place of the one two further on.
TEST_F(TangramPieceTest, TheParallelogramsTwoValuesOfOneLookMatch) {
    for (u8 form : {1, 2}) {
        for (int steps : {1, 2, 3}) {
            auto plus = Parallelogram({300, 200}, form);
            auto minus = Parallelogram({300, 200}, form);
            Step(*plus, steps);
            Step(*minus, steps - 4);
            ASSERT_EQ(plus->rotation, 45 * steps);
            ASSERT_EQ(minus->rotation, 45 * steps - 180);
            Points shifted = ShapeOf(*minus);
            std::rotate(shifted.begin(), shifted.begin() + 2, shifted.end());
            std::sort(shifted.begin(), shifted.end(),
                      [](Point a, Point b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
            Points look = ShapeOf(*plus);
            std::sort(look.begin(), look.end(), [](Point a, Point b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
            EXPECT_EQ(look, shifted) << "form " << int(form) << " rotation " << plus->rotation;
        }
    }
}

TEST_F(TangramPieceTest, TheParallelogramWrapsAHalfTurnToZeroAndMovesTheGrab) {
    for (i16 grabbed : {i16(3), i16(-1)}) {
        auto piece = Parallelogram({300, 200}, 1);
        Step(*piece, 3);
        piece->grabbedVertex = grabbed;
        piece->RotateStep(true);
        EXPECT_EQ(piece->rotation, 0);
        EXPECT_EQ(piece->grabbedVertex, 1);
    }
    auto piece = Parallelogram({300, 200}, 1);
    Step(*piece, -4);
    EXPECT_EQ(piece->rotation, 0);
    Step(*piece, -1);
    EXPECT_EQ(piece->rotation, -45);
}

TEST_F(TangramPieceTest, TheSquareIgnoresTheDirection) {
    auto square = Square({300, 200});
    square->RotateStep(false);
    EXPECT_EQ(square->rotation, 45);
    const Points diamond = square->vertices;
    square->RotateStep(true);
    EXPECT_EQ(square->rotation, 0);
    square->RotateStep(true);
    EXPECT_EQ(square->vertices, diamond);
}

TEST_F(TangramPieceTest, TheGrabToleranceIsStrict) {
    auto square = Square({100, 100}, 15);
    EXPECT_FALSE(square->GrabVertexAt({115, 100}));
    EXPECT_FALSE(square->IsNearVertex({100, 85}));
    EXPECT_EQ(square->grabbedVertex, -1);
    EXPECT_TRUE(square->GrabVertexAt({151, 114}));
    EXPECT_EQ(square->grabbedVertex, 1);
    EXPECT_TRUE(square->IsNearVertex({86, 114}));
    // From the centre (125, 125) the grab point lies up and to the right.
    EXPECT_GT(square->referenceBearing, 45);
    EXPECT_LT(square->referenceBearing, 90);
    EXPECT_FALSE(square->GrabVertexAt({125, 125}));
    EXPECT_EQ(square->grabbedVertex, -1);
}

// A cursor at about `bearing` degrees (0 up, clockwise) from the piece's centre.
Point AtBearing(const TangramPiece& piece, double bearing) {
    const double r = bearing * kPuzzlePi / 180;
    const Point c = TruncatedCentre(piece);
    return Point{i16(c.x + std::lround(100 * std::sin(r))), i16(c.y - std::lround(100 * std::cos(r)))};
}

TEST_F(TangramPieceTest, TurnForDragFollowsTheBearingRules) {
    struct Case {
        i16 reference;
        double bearing;  // -1: the cursor on the centre
        i8 turn;
    };
    const Case cases[] = {
        {45, 135, 1},       // clockwise past an eighth
        {45, 80, 0},        // not far enough
        {45, 20, 0},        // counter-clockwise, before the bearing wraps past 0
        {45, 350, 1},       // ... and after: one step the wrong way
        {315, 10, -1},      // the mirror: clockwise past 0 turns back once
        {315, 250, -1},     // counter-clockwise past an eighth
        {10, 340, -1},      // counter-clockwise across 0
        {350, 20, 1},       // clockwise across 0
        {90, 100, 0},       //
        {10, -1, -1},       // 32768: only the last rule applies
        {-32768, 100, -1},  // and once stored it wraps to -32768
    };
    for (const Case& c : cases) {
        auto piece = Triangle({300, 200}, 4);
        piece->grabbedVertex = 0;
        piece->referenceBearing = c.reference;
        const Point cursor = c.bearing < 0 ? TruncatedCentre(*piece) : AtBearing(*piece, c.bearing);
        const Point centre = TruncatedCentre(*piece);
        const double b = AngleBetweenPoints(&cursor, &centre);
        EXPECT_EQ(piece->TurnForDrag(cursor), c.turn) << c.reference << " " << c.bearing;
        EXPECT_EQ(piece->referenceBearing, c.turn != 0 ? i16(i32(std::trunc(b))) : c.reference);
    }
    auto loose = Triangle({300, 200}, 4);
    loose->referenceBearing = 45;
    EXPECT_EQ(loose->TurnForDrag(AtBearing(*loose, 180)), 0);
    EXPECT_EQ(loose->referenceBearing, 45);
}

TEST_F(TangramPieceTest, TheSquareTurnsWhenTheCursorLeavesTheGrabbedCorner) {
    auto square = Square({100, 100});
    EXPECT_EQ(square->TurnForDrag({0, 0}), 0);
    ASSERT_TRUE(square->GrabVertexAt({150, 150}));  // corner 2, down-right of the centre
    EXPECT_EQ(square->TurnForDrag({160, 160}), 0);
    // Between a sixteenth and an eighth of a turn on from the corner.
    EXPECT_EQ(square->TurnForDrag({140, 200}), 1);
    EXPECT_EQ(square->grabbedVertex, 2);
    // Past the next corner's side: the grab moves on to corner 3, a little behind.
    EXPECT_EQ(square->TurnForDrag({90, 170}), 0);
    EXPECT_EQ(square->grabbedVertex, 3);
}

TEST_F(TangramPieceTest, VerticesInsideLooksOnlyAtTheCorners) {
    // An area with a hole in its middle: only the frame hits.
    class Frame : public Drawable {
      public:
        bool Draw(DrawPort*, const Rect*) override { return true; }
        bool HitTest(const Point* p) override {
            const Rect hole{20, 20, 50, 50};
            return Drawable::HitTest(p) && !PointInRect(p, &hole);
        }
    } frame;
    frame.SetBounds(Rect{0, 0, 100, 100});
    auto square = Square({300, 300});
    EXPECT_TRUE(square->VerticesInside(&frame, 10, 10));  // corners at 10 and 60
    EXPECT_FALSE(square->VerticesInside(&frame, 30, 30));
    EXPECT_FALSE(square->VerticesInside(&frame, 60, 10));  // a corner past the area
    Point origin;
    EXPECT_EQ(*square->GetImageOrigin(&origin), (Point{300, 300}));
}

TEST_F(TangramPieceTest, PiecesOfEqualLayersKeepTheirOrderAndARaisedPieceComesFirst) {
    SortedList<TangramPiece*> list(PieceGoesAfter);
    auto a = Square({0, 0}), b = Square({0, 0}), c = Square({0, 0});
    a->SetLayer(900);
    b->SetLayer(900);
    c->SetLayer(899);
    for (TangramPiece* p : {c.get(), a.get(), b.get()}) list.Insert(p);
    std::vector<TangramPiece*> order(list.begin(), list.end());
    EXPECT_EQ(order, (std::vector<TangramPiece*>{a.get(), b.get(), c.get()}));
    c->SetLayer(31800);
    list.Resort(list.Find(c.get()));
    order.assign(list.begin(), list.end());
    EXPECT_EQ(order, (std::vector<TangramPiece*>{c.get(), a.get(), b.get()}));
}

}  // namespace
