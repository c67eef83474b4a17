/*
 * Builds outline pictures from pieces laid out on the screen and checks how PuzzleOutline picks,
 * centres, covers and snaps to them. AddOutline has to store a picture before a PuzzleOutline is
 * made from its name, and the shape it returns lets Over carry a piece from its layout place to
 * the centred picture. PlacePiece and RemovePiece then change the piece's placed flag and the
 * coverage mask together; MaskBytes shows that mask and IsSolved tells whether a picture pixel is
 * still bare. FindSnap works from the point list instead, giving the offset that brings a piece's
 * corners onto points.
 */
#include <random>
#include <vector>

#include "engine/display/ResourceImage.h"
#include "game/puzzle/model/OutlinePoints.h"
#include "tests/puzzle/PuzzleFixture.h"
#include "tools/lib/OutlinePointsWriter.h"
#include "tools/lib/RleEncoder.h"

namespace {

using Points = std::vector<Point>;

class PuzzleOutlineTest : public PuzzleTest {
  protected:
    // Two squares side by side, laid out at (200, 200) and (250, 200): 101 x 51.
    OutlineShape AddTwoSquares(const std::string& name) {
        // A square's corners are 50 apart and both end pixels count, so it is 51 wide. The two
        // share column 250, which makes the picture 101 wide and not 102.
        auto a = Square({200, 200}), b = Square({250, 200});
        return AddOutline(name, {a.get(), b.get()});
    }
    // A piece laid out at `at` when the outline was made, moved over the outline.
    template <class Piece>
    std::unique_ptr<Piece> Over(std::unique_ptr<Piece> piece, const OutlineShape& shape, const PuzzleOutline& o) {
        // With the two squares' picture at (269, 214), a piece laid out at (220, 200) moves by
        // (69, 14) to (289, 214). It need not be a piece the outline was made from.
        MoveOntoOutline(piece.get(), shape, o.origin);
        return piece;
    }
};

TEST_F(PuzzleOutlineTest, ThePictureVariantFollowsTheLevel) {
    AddTwoSquares("Boat");
    auto a = Square({200, 200});
    AddOutline("Boat2", {a.get()});
    struct Case {
        i16 level;
        const char* picture;
        u16 width;
    };
    const Case cases[] = {{0, "Boat_o.bmc", 101},
                          {1, "Boat2_o.bmc", 51},
                          {2, "Boat_o.bmc", 101},
                          {3, "Boat_o.bmc", 101},
                          {-1, "Boat_o.bmc", 101}};
    for (const Case& c : cases) {
        EXPECT_STREQ(PuzzleOutline::PictureName("Boat", c.level).CStr(), c.picture) << c.level;
        // The width shows that the picture of that name was really loaded: 51 for the single
        // square of level 1, 101 for the levels that fall back to the plain name.
        EXPECT_EQ(PuzzleOutline("Boat", c.level).picture->width, c.width) << c.level;
    }
}

TEST_F(PuzzleOutlineTest, TheOriginCentresThePictureAndThePointsCarryIt) {
    AddTwoSquares("Boat");
    PuzzleOutline outline("Boat", 0);
    EXPECT_STREQ(outline.name.CStr(), "Boat");
    EXPECT_EQ(outline.origin, (Point{269, 214}));  // (640 - 101) / 2, (480 - 51) / 2
    EXPECT_EQ(*outline.GetBounds(), (Rect{0, 0, 639, 479}));
    // Eight corners give six points, since the second square's left corners (319, 214) and (319,
    // 264) are in the list already. Stored points are relative to the picture, so (100, 50)
    // becomes (369, 264).
    EXPECT_EQ(outline.points, (Points{{269, 214}, {319, 214}, {319, 264}, {269, 264}, {369, 214}, {369, 264}}));
    const std::vector<u8> mask = outline.MaskBytes();
    EXPECT_EQ(mask, std::vector<u8>(101 * 51, 1));

    const Point on{269, 214}, before{268, 214}, below{300, 265};
    EXPECT_TRUE(outline.HitTest(&on));
    EXPECT_FALSE(outline.HitTest(&before));
    EXPECT_FALSE(outline.HitTest(&below));
    Canvas canvas(640, 480, 8);
    const Rect all{0, 0, 640, 480};
    EXPECT_TRUE(outline.Draw(canvas.Port(), &all));
    EXPECT_EQ(canvas.At(269, 214), 223u);  // a corner: the square's outline colour
    EXPECT_EQ(canvas.At(300, 240), 237u);
    EXPECT_EQ(canvas.At(268, 240), 0u);
}

TEST_F(PuzzleOutlineTest, APieceOnePixelPastThePictureIsNeverPlaced) {
    auto a = Square({200, 200});
    const OutlineShape shape = AddOutline("One", {a.get()});
    PuzzleOutline outline("One", 0);
    const std::vector<u8> start = outline.MaskBytes();
    // Piece and picture are both 51 x 51, so a shift by one pixel leaves a single row or column
    // hanging over. That refuses the whole piece: no mask byte changes, not even under the part
    // that fits.
    for (Point d : {Point{-1, 0}, Point{1, 0}, Point{0, -1}, Point{0, 1}}) {
        auto piece = Over(Square({200, 200}), shape, outline);
        piece->MoveBy(d.x, d.y);
        outline.PlacePiece(piece.get());
        EXPECT_FALSE(piece->placed) << d;
        EXPECT_EQ(outline.MaskBytes(), start);
    }
    auto exact = Over(Square({200, 200}), shape, outline);
    outline.PlacePiece(exact.get());
    EXPECT_TRUE(exact->placed);
    EXPECT_TRUE(outline.IsSolved());
}

TEST_F(PuzzleOutlineTest, OverlappingPiecesArePlacedAndSolveOnlyOnceAllIsCovered) {
    const OutlineShape shape = AddTwoSquares("Boat");
    PuzzleOutline outline("Boat", 0);
    // In picture columns the three cover 0 to 50, 20 to 70 and 50 to 100. Left and middle together
    // leave 71 to 100 bare, so the outline waits for the right one.
    auto left = Over(Square({200, 200}), shape, outline);
    auto middle = Over(Square({220, 200}), shape, outline);
    auto right = Over(Square({250, 200}), shape, outline);
    outline.PlacePiece(left.get());
    outline.PlacePiece(middle.get());
    EXPECT_TRUE(middle->placed);
    EXPECT_FALSE(outline.IsSolved());
    // The index is row * width + column. A bare picture pixel holds 1 and each placed piece over
    // it adds one, so column 30 has 1 + 1 + 1.
    EXPECT_EQ(outline.MaskBytes()[25 * 101 + 30], 3);  // under both
    EXPECT_EQ(outline.MaskBytes()[25 * 101 + 60], 2);  // under the middle one alone
    outline.PlacePiece(right.get());
    EXPECT_TRUE(outline.IsSolved());

    // Placing again or taking off what is not placed changes nothing.
    const std::vector<u8> covered = outline.MaskBytes();
    outline.PlacePiece(right.get());
    // This piece would cover columns 30 to 80. Taking it off without regard to its placed flag
    // would count those pixels down as if a real cover had gone.
    auto loose = Over(Square({230, 200}), shape, outline);
    outline.RemovePiece(loose.get());
    EXPECT_EQ(outline.MaskBytes(), covered);

    outline.RemovePiece(left.get());
    EXPECT_FALSE(left->placed);
    EXPECT_FALSE(outline.IsSolved());
    outline.RemovePiece(middle.get());
    outline.RemovePiece(right.get());
    EXPECT_EQ(outline.MaskBytes(), std::vector<u8>(101 * 51, 1));
}

// Random places and removes of pieces over a picture with transparent parts: the mask
// is always the start mask plus the pixels of the placed pieces.
TEST_F(PuzzleOutlineTest, TheMaskIsTheStartMaskPlusThePlacedCoverage) {
    auto a = Square({200, 200}), b = Square({250, 200});
    auto t = Triangle({200, 251}, 4);
    const OutlineShape shape = AddOutline("Mixed", {a.get(), b.get(), t.get()});
    PuzzleOutline outline("Mixed", 0);
    const std::vector<u8> start = outline.MaskBytes();
    const u16 w = outline.mask->width, h = outline.mask->height;
    // The fixed seed and the engine's raw numbers give the same run with every standard library,
    // so a failing round can be repeated.
    std::mt19937 random(50);
    std::vector<std::unique_ptr<TangramPiece>> pieces;
    for (int i = 0; i < 12; ++i) {
        // Braces are evaluated left to right, so x takes the first number. A square at x 259
        // reaches 309 while the picture ends at 300, so the range also gives places that must be
        // refused.
        const Point at{i16(200 + random() % 60), i16(200 + random() % 110)};
        if (i % 2) {
            pieces.push_back(Over(Triangle(at, 1), shape, outline));
            Step(*pieces.back(), int(random() % 8));
        } else {
            pieces.push_back(Over(Square(at), shape, outline));
        }
    }
    // Each piece's own pixels over the picture, by its hit test.
    std::vector<std::vector<u8>> coverage;
    for (auto& p : pieces) {
        std::vector<u8> own(size_t(w) * h);
        for (i16 y = 0; y < h; ++y) {
            for (i16 x = 0; x < w; ++x) {
                // The hit test takes screen coordinates. Its result can serve all the rounds
                // because no piece moves or turns after this point.
                const Point screen{i16(x + outline.origin.x), i16(y + outline.origin.y)};
                own[y * w + x] = p->HitTest(&screen) ? 1 : 0;
            }
        }
        coverage.push_back(std::move(own));
    }
    int placements = 0;
    for (int round = 0; round < 200; ++round) {
        TangramPiece* piece = pieces[random() % pieces.size()].get();
        if (random() % 2) {
            outline.PlacePiece(piece);
            placements += piece->placed;
        } else {
            outline.RemovePiece(piece);
        }
        // Summed afresh in each round from the placed flags, so the expectation does not depend on
        // how the mask got there.
        std::vector<u8> expected = start;
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (!pieces[i]->placed) continue;
            for (size_t k = 0; k < expected.size(); ++k) expected[k] += coverage[i][k];
        }
        ASSERT_EQ(outline.MaskBytes(), expected) << "round " << round;
    }
    // Were every piece refused, the mask would stay at its start and the rounds would pass without
    // testing anything.
    EXPECT_GT(placements, 10);
}

TEST_F(PuzzleOutlineTest, ATurnedTriangleWhoseImagePassesThePictureIsPlaced) {
    auto t = Triangle({300, 300}, 4);
    t->RotateStep(true);
    // The test rests on this: the image is wider than the piece, so its box sticks out of a
    // picture cut to the piece. Placing by the image's box would refuse a piece that fits exactly.
    ASSERT_GT(t->image->width, t->bounds.right - t->bounds.left);
    const OutlineShape shape = AddOutline("Turned", {t.get()});
    PuzzleOutline outline("Turned", 0);
    auto piece = Triangle({300, 300}, 4);
    piece->RotateStep(true);
    MoveOntoOutline(piece.get(), shape, outline.origin);
    Point image;
    piece->GetImageOrigin(&image);
    EXPECT_LT(image.x, outline.origin.x);
    outline.PlacePiece(piece.get());
    EXPECT_TRUE(piece->placed);
    EXPECT_TRUE(outline.IsSolved());
}

class SnapTest : public PuzzleOutlineTest {
  protected:
    SnapTest() {
        auto a = Square({0, 0});
        AddOutline("Snap", {a.get()});
    }
    // The square picture (origin (294, 214)) with the given points, relative to it.
    std::unique_ptr<PuzzleOutline> Outline(const Points& points) {
        const std::vector<u8> bytes = EncodeOutlinePoints(points);
        return std::make_unique<PuzzleOutline>(std::make_unique<ResourceImage>(FourCC("BMPC"), "Snap_o.bmc"),
                                               bytes.data(), u32(bytes.size()));
    }
    // A square whose corners lie at `at` and on, relative to the picture.
    std::unique_ptr<SquarePiece> SquareAt(Point at) { return Square({i16(294 + at.x), i16(214 + at.y)}); }
};

const Points kSquareCorners{{0, 0}, {50, 0}, {50, 50}, {0, 50}};

TEST_F(SnapTest, TwoCornersOnPointsGiveTheOffsetTheMostCornersWinningAndTheLastOfATie) {
    Points twin = kSquareCorners;
    // A second top edge, 8 further right. A square at 4 is equally far from both, but four corners
    // match at -4 and two at 4, so -4 wins. The bottom pair added to the tie list makes it four
    // against four, and the later points win.
    twin.insert(twin.end(), {{8, 0}, {58, 0}});
    Points tie = twin;
    tie.insert(tie.end(), {{58, 50}, {8, 50}});
    struct Case {
        const char* what;
        Points points;
        Point at;
        bool found;
        Point offset;
    };
    const Case cases[] = {
        {"in place", kSquareCorners, {0, 0}, true, {0, 0}},
        {"all four near", kSquareCorners, {3, -4}, true, {-3, 4}},
        {"nine away", kSquareCorners, {-9, 9}, true, {9, -9}},
        {"ten away", kSquareCorners, {10, 0}, false, {}},
        {"one corner", kSquareCorners, {48, 47}, false, {}},
        {"two corners", kSquareCorners, {-3, 48}, true, {3, 2}},
        {"four beat two", twin, {4, 0}, true, {-4, 0}},
        {"last of a tie", tie, {4, 0}, true, {4, 0}},
    };
    for (const Case& c : cases) {
        auto outline = Outline(c.points);
        auto piece = SquareAt(c.at);
        // A value no case expects, to show that a failed search leaves the caller's offset as it
        // was.
        Point offset{77, 77};
        EXPECT_EQ(outline->FindSnap(piece.get(), &offset), c.found) << c.what;
        EXPECT_EQ(offset, c.found ? c.offset : (Point{77, 77})) << c.what;
    }
    // A piece reaching past the outline's bounds gets no offset.
    auto outline = Outline({{320, 0}, {370, 0}});
    // The top corners lie at screen x 616 and 666, each 2 from the points at 614 and 664. That is
    // near enough to snap, but the outline's bounds end at 639.
    auto piece = SquareAt({322, 0});
    Point offset{77, 77};
    EXPECT_FALSE(outline->FindSnap(piece.get(), &offset));
}

TEST_F(SnapTest, APointListReadsOnlyThePointsItsBlockHolds) {
    std::vector<u8> bytes = EncodeOutlinePoints({{1, 2}, {3, 4}});
    bytes[1] = 10;  // claims ten
    EXPECT_EQ(ReadOutlinePoints(bytes.data(), u32(bytes.size()), {100, 200}), (Points{{101, 202}, {103, 204}}));
    // Nine bytes end inside the second point and five inside the first; a point cut short is
    // dropped, whatever the count says.
    EXPECT_EQ(ReadOutlinePoints(bytes.data(), 9, {0, 0}), (Points{{1, 2}}));
    EXPECT_TRUE(ReadOutlinePoints(bytes.data(), 5, {0, 0}).empty());
    EXPECT_TRUE(ReadOutlinePoints(bytes.data(), 1, {0, 0}).empty());
    EXPECT_TRUE(ReadOutlinePoints(nullptr, 10, {0, 0}).empty());
}

TEST_F(PuzzleOutlineTest, AnEmptyOrMissingPictureIsSolvedAtOnce) {
    RlePicture empty{IndexImage(10, 10), {}};
    AddResource(FourCC("BMPC"), "Empty_o.bmc", EncodeRleBitmapEntry(empty, {}));
    PuzzleOutline blank("Empty", 0);
    EXPECT_EQ(blank.picture->width, 10);
    EXPECT_TRUE(blank.IsSolved());
    EXPECT_TRUE(blank.points.empty());

    PuzzleOutline missing("Nothing", 2);
    EXPECT_EQ(missing.picture->width, 0);
    EXPECT_TRUE(missing.IsSolved());
    EXPECT_EQ(*missing.GetBounds(), (Rect{0, 0, 640, 480}));
    const Point centre{320, 240};
    EXPECT_FALSE(missing.HitTest(&centre));
    Canvas canvas(64, 64, 8);
    const Rect all{0, 0, 64, 64};
    EXPECT_TRUE(missing.Draw(canvas.Port(), &all));
    auto piece = Square({300, 200});
    Point offset;
    EXPECT_FALSE(missing.FindSnap(piece.get(), &offset));
    missing.PlacePiece(piece.get());
    EXPECT_FALSE(piece->placed);
}

}  // namespace
