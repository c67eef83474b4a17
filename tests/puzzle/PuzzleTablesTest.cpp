/*
 * Checks the puzzle's fixed tables and its progress record against known entries. Progress is kept
 * by puzzle number while the screen works in pages and places, so PuzzleAtPlace links the two:
 * tests mark a puzzle solved by number and read the effect back by page and column. The start
 * pieces are built anew from a puzzle's name and compared with their expected layout. The scene
 * tables are read through SequenceTable, which needs the right word count for each.
 */
#include <cstring>
#include <set>
#include <vector>

#include "engine/drawables/SequenceTable.h"
#include "game/puzzle/model/PuzzleProgress.h"
#include "game/puzzle/model/PuzzleTables.h"
#include "game/puzzle/model/StartPieces.h"
#include "tests/puzzle/PuzzleFixture.h"

namespace {

class PuzzleTablesTest : public PuzzleTest {};

// The open places (0 to 9) of a page.
std::set<u32> OpenPlaces(const PuzzleProgress& progress, u32 page) {
    std::set<u32> open;
    for (u32 place = 0; place < kPlacesPerPage; ++place) {
        // Places n and n + 5 stand in the same column, so the result holds them in pairs, such as
        // 0 and 5.
        if (progress.IsColumnOpen(page, place % kPuzzlesPerRow)) open.insert(place);
    }
    return open;
}

// The first column of a page is open from the start. A solved puzzle in either row opens its own
// column and the next one: place 6 is in column 1, so columns 1 and 2 open. Columns before it are
// not opened, as the solved place 3 shows by leaving 1 and 2 shut.
TEST_F(PuzzleTablesTest, ColumnsOpenOneAfterAnotherAsTheirPuzzlesAreSolved) {
    PuzzleProgress progress;
    for (u32 page = 0; page < kPuzzlePages; ++page) EXPECT_EQ(OpenPlaces(progress, page), (std::set<u32>{0, 5}));
    for (u32 k = 0; k < kPuzzlePages; ++k) {
        PuzzleProgress one;
        // Second-row puzzles start at 20, five to a page, and place 6 is the second of its row:
        // page 2 gives 20 + 10 + 1 = 31.
        one.SetSolved(20 + 5 * k + 1);
        ASSERT_EQ(PuzzleAtPlace(k, 6), 20 + 5 * k + 1);
        for (u32 page = 0; page < kPuzzlePages; ++page) {
            const std::set<u32> expected = page == k ? std::set<u32>{0, 1, 2, 5, 6, 7} : std::set<u32>{0, 5};
            EXPECT_EQ(OpenPlaces(one, page), expected) << k;
        }
        EXPECT_FALSE(one.IsSolved(PuzzleAtPlace(k, 1)));  // place 1 keeps its question mark
    }
    // The last column of a page opens from the column before it, first row.
    PuzzleProgress fourth;
    fourth.SetSolved(PuzzleAtPlace(2, 3));
    EXPECT_EQ(OpenPlaces(fourth, 2), (std::set<u32>{0, 3, 4, 5, 8, 9}));
}

TEST_F(PuzzleTablesTest, TheProgressRecordIsFortyBytes) {
    PuzzleProgress progress;
    u8 stored[PuzzleProgress::kSize];
    std::memset(stored, 0, sizeof stored);
    stored[3] = 1;
    // Any value but zero counts as solved, and it is kept as it is: the 7 must come back from
    // Write, not a 1.
    stored[39] = 7;
    EXPECT_FALSE(progress.Read(stored, PuzzleProgress::kSize - 1));
    EXPECT_EQ(progress.SolvedCount(), 0u);
    EXPECT_TRUE(progress.Read(stored, PuzzleProgress::kSize));
    EXPECT_TRUE(progress.IsSolved(39));
    EXPECT_EQ(progress.SolvedCount(), 2u);
    EXPECT_FALSE(progress.IsSolved(40));
    u8 written[PuzzleProgress::kSize];
    progress.Write(written);
    EXPECT_EQ(std::memcmp(written, stored, sizeof stored), 0);
    EXPECT_FALSE(progress.AllSolved());
    for (u32 i = 0; i < PuzzleProgress::kSize; ++i) progress.SetSolved(i);
    EXPECT_TRUE(progress.AllSolved());
    progress.Clear();
    EXPECT_EQ(progress.SolvedCount(), 0u);
}

TEST_F(PuzzleTablesTest, PagesStandAtHomeOnlyForTheirLevel) {
    EXPECT_EQ(PuzzleAtPlace(0, 0), 0u);
    EXPECT_EQ(PuzzleAtPlace(3, 4), 19u);
    EXPECT_EQ(PuzzleAtPlace(1, 5), 25u);
    EXPECT_EQ(PuzzleAtPlace(3, 9), 39u);
    EXPECT_EQ(ThumbnailPlace(2, 7, 2), (Point{256, 163}));
    // A page away from home is shifted as a whole, each of these to its own side: page 0 up by
    // 450, page 1 right by 600, page 3 left by 600.
    EXPECT_EQ(ThumbnailPlace(0, 7, 2), (Point{256, 163 - 450}));
    EXPECT_EQ(ThumbnailPlace(1, 0, 0), (Point{31 + 600, 126}));
    EXPECT_EQ(ThumbnailPlace(3, 9, 1), (Point{464 - 600, 296}));
    EXPECT_EQ(ThumbnailLayers[2], 813);
    EXPECT_EQ(ThumbnailLayers[9], 818);
}

TEST_F(PuzzleTablesTest, FivePuzzlesHaveNoPictureLine) {
    std::vector<u32> none;
    for (u32 i = 0; i < kPuzzleCount; ++i) {
        if (!PictureLine(i)) none.push_back(i);
    }
    EXPECT_EQ(none, (std::vector<u32>{5, 11, 15, 16, 29}));
    EXPECT_STREQ(PictureLine(0), "TNPix17");
    EXPECT_STREQ(PictureLine(8), "TNShip2");
    EXPECT_STREQ(PictureLine(32), "TNFem1");
    EXPECT_STREQ(PictureLine(39), "TNPix15");
    EXPECT_EQ(PictureLine(40), nullptr);
}

TEST_F(PuzzleTablesTest, StartPiecesFollowThePuzzlesName) {
    struct Case {
        const char* name;
        u8 form;
        Point at;
        i16 rotation;
    };
    // The name is compared with its case: "Tiger" gets the same parallelogram as any ordinary
    // name.
    const Case cases[] = {{"tiger", 2, {510, 229}, -45}, {"Tiger", 1, {472, 350}, 45}, {"owl", 1, {472, 350}, 45}};
    for (const Case& c : cases) {
        const auto pieces = MakeStartPieces(c.name);
        ASSERT_EQ(pieces.size(), kStartPieceCount);
        const auto* para = dynamic_cast<ParallelogramPiece*>(pieces[5].get());
        ASSERT_NE(para, nullptr) << c.name;
        EXPECT_EQ(para->form, c.form) << c.name;
        EXPECT_EQ(para->rotation, c.rotation) << c.name;
        // The base shape stays where the piece was laid out.
        Point corner = para->baseShape[0];
        // The smallest x and y are sought separately because the first corner need not be the
        // leftmost. Form 1 laid out at (472, 350) has its first corner at (522, 350).
        for (const Point& p : para->baseShape) corner = Point{std::min(corner.x, p.x), std::min(corner.y, p.y)};
        EXPECT_EQ(corner, c.at) << c.name;
        EXPECT_EQ(para->grabTolerance, 12);
    }
    const auto pieces = MakeStartPieces("owl");
    const u16 tolerances[] = {10, 10, 20, 25, 25, 12, 15};
    const u8 sizes[] = {1, 1, 2, 4, 4};
    for (size_t i = 0; i < kStartPieceCount; ++i) {
        EXPECT_EQ(pieces[i]->grabTolerance, tolerances[i]) << i;
        EXPECT_EQ(pieces[i]->fillColour, kPieceFillColour);
        EXPECT_EQ(pieces[i]->outlineColour, kPieceOutlineColour);
        EXPECT_TRUE(pieces[i]->outlined);
        if (i < 5) {
            // The cast is unchecked and holds because the first five pieces are the triangles.
            EXPECT_EQ(static_cast<TrianglePiece*>(pieces[i].get())->size, sizes[i]);
            EXPECT_EQ(pieces[i]->rotation, 45) << i;
        }
    }
    EXPECT_EQ(pieces[6]->GetKind(), PieceKind::kSquare);
    EXPECT_EQ(pieces[6]->rotation, 0);
    EXPECT_EQ(*pieces[6]->GetBounds(), (Rect{480, 67, 531, 118}));
}

TEST_F(PuzzleTablesTest, TheSceneTablesHoldTheirRecords) {
    struct Case {
        const char* what;
        const u16* table;
        u32 words;
        u16 id;
        std::vector<u16> record;  // first, last, delay, mode, next, exit
    };
    // The word counts fit records of eight words and one closing word: 65 = 8 * 8 + 1, 33 = 4 * 8
    // + 1, 89 = 11 * 8 + 1 and 17 = 2 * 8 + 1. A changed table needs its count changed here too.
    const Case cases[] = {
        {"Ny body", NyBodySequences, 65, 2, {2, 3, 0, 1, 3, 3}},
        {"Ny body", NyBodySequences, 65, 7, {9, 9, 0, 1, 0, 9}},
        {"Ny extra", NyExtraSequences, 33, 3, {14, 15, 0, 1, 2, 15}},
        {"BO body", BoBodySequences, 89, 10, {47, 46, 0, 0xFFFF, 0, 46}},
        {"BO body", BoBodySequences, 89, 7, {16, 43, 0, 1, 0, 43}},
        {"BO extra", BoExtraSequences, 17, 0, {78, 79, 0, 1, 1, 79}},
        {"BO extra", BoExtraSequences, 17, 1, {77, 77, 0, 1, 0xFFFF, 77}},
    };
    for (const Case& c : cases) {
        const SequenceTable table(c.table, c.words);
        const u16* r = table.Find(c.id);
        ASSERT_NE(r, nullptr) << c.what << " " << c.id;
        EXPECT_EQ(std::vector<u16>(r + 1, r + 7), c.record) << c.what << " " << c.id;
        EXPECT_EQ(c.table[c.words - 1], kNoSequence);
    }
    EXPECT_EQ(SequenceTable(NyBodySequences, 65).Find(8), nullptr);
    EXPECT_EQ(SequenceTable(MouthSequences, 1).Find(0), nullptr);
    EXPECT_EQ(NyMouthA[2 * 3 + 1], 21);
    EXPECT_EQ(NyMouthB[2 * 1], 24);
    EXPECT_EQ(BoMouthA[2 * 10 + 1], 65);
    EXPECT_EQ(BoMouthB[2 * 5], 69);
}

}  // namespace
