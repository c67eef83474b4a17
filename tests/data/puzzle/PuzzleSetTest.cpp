// The shape puzzle's data read through the puzzle model: every puzzle laid by its
// solution at its page's level covers its outline, each piece snaps back to its place,
// and the names pick the pieces the outlines were laid with.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/core/String.h"
#include "engine/core/StringList.h"
#include "engine/core/TextCompare.h"
#include "game/puzzle/model/PuzzleOutline.h"
#include "game/puzzle/model/PuzzleTables.h"
#include "tests/data/puzzle/PuzzleDataFixture.h"
#include "tools/data/puzzle/PuzzleSolutions.h"

namespace {

using PuzzleSetTest = PuzzleDataTest;

std::string PictureOf(const char* name, i16 level) { return PuzzleOutline::PictureName(name, level).CStr(); }

// Takes the place within the row set, then the row within it. With, say, 5 to a row and 15 to a
// set, index 22 is place 7, which is level 1.
u32 LevelOf(u32 index) { return (index % kPuzzlesPerRowSet) / kPuzzlesPerRow; }

// Works on its own copy and returns the points by x, then y, without repeats, so two lists can be
// compared as sets. The sort must come first because std::unique drops only neighbouring repeats.
std::vector<Point> Sorted(std::vector<Point> points) {
    std::sort(points.begin(), points.end(), [](Point a, Point b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

// Lays the solution's pieces on a fresh outline of its level, all but `leftOff`.
bool Solves(const PuzzleSolution& solution, u32 level, i32 leftOff = -1) {
    // Outline and pieces are made anew on each call, so pieces placed in one try cannot help the
    // next. The default -1 matches no piece and leaves none off.
    PuzzleOutline outline(solution.name, i16(level));
    auto pieces = LaySolution(solution);
    for (i32 k = 0; k < i32(pieces.size()); ++k) {
        if (k == leftOff) continue;
        outline.PlacePiece(pieces[k].get());
        EXPECT_TRUE(pieces[k]->placed) << solution.name << " piece " << k;
    }
    return outline.IsSolved();
}

TEST_F(PuzzleSetTest, NamesAreTheListsAndPickTheParallelogramForm) {
    StringList names("TN_Puzzles.str");
    u32 capitalised = 0;
    for (u32 i = 0; i < kSolutionCount; ++i) {
        const char* name = PuzzleSolutions[i].name;
        String listed;
        ASSERT_EQ(names.GetString(u16(i), &listed), 0) << i;
        EXPECT_STREQ(listed.CStr(), name);
        EXPECT_LE(std::strlen(name), 23u) << name;
        const bool upper = std::any_of(name, name + std::strlen(name), [](char c) { return c >= 'A' && c <= 'Z'; });
        if (upper) {
            ++capitalised;
            // Exactly one name may hold a capital, and it must be the first letter, T.
            EXPECT_EQ(name[0], 'T') << name;
        }
        auto pieces = MakeStartPieces(name);
        auto* parallelogram = dynamic_cast<ParallelogramPiece*>(pieces[5].get());
        ASSERT_NE(parallelogram, nullptr);
        // The case of the first letter picks the form: a lower-case t gives 2, and any other first
        // letter, the capital T included, gives 1.
        EXPECT_EQ(parallelogram->form, name[0] == 't' ? 2 : 1) << name;
        // Compares each name with the earlier ones only, which covers every pair once.
        for (u32 j = 0; j < i; ++j) {
            const char* other = PuzzleSolutions[j].name;
            EXPECT_FALSE(TextEqual(reinterpret_cast<const u8*>(name), u32(std::strlen(name)),
                                   reinterpret_cast<const u8*>(other), u32(std::strlen(other))))
                << name << " and " << other;
        }
    }
    EXPECT_EQ(capitalised, 1u);
    // The needs list names the puzzles' resources as one family of these names.
    std::ifstream needs(std::string(VINTREL_SOURCE_DIR) + "/tests/data/needs/puzzle.txt");
    std::string line, family;
    while (std::getline(needs, line)) {
        // Skips the six characters of "TPPD {" and takes the text up to the closing brace. If
        // several lines match, the last one is kept.
        if (line.rfind("TPPD {", 0) == 0) family = line.substr(6, line.find('}') - 6);
    }
    std::string expected;
    // Joined in list order, so the needs list must give the names in the same order as well as the
    // same names.
    for (const PuzzleSolution& s : PuzzleSolutions) expected += (expected.empty() ? "" : ",") + std::string(s.name);
    EXPECT_EQ(family, expected);
    String beyond;
    // Reading one entry past the last puzzle must fail, which shows the list holds no extra names.
    EXPECT_NE(names.GetString(u16(kSolutionCount), &beyond), 0);
}

TEST_F(PuzzleSetTest, EveryPuzzleSolvesAtItsLevelAndNeedsEveryPiece) {
    for (const PuzzleSolution& solution : PuzzleSolutions) {
        // The index comes from the element's address, so the loop variable has to stay a
        // reference; a copy would give a meaningless difference.
        const u32 level = LevelOf(u32(&solution - PuzzleSolutions));
        EXPECT_TRUE(Solves(solution, level)) << solution.name;
        for (i32 k = 0; k < i32(kStartPieceCount); ++k) {
            // With any one piece missing the outline must stay unsolved, so no solution has a
            // piece to spare.
            EXPECT_FALSE(Solves(solution, level, k)) << solution.name << " without piece " << k;
        }
    }
}

TEST_F(PuzzleSetTest, PointsAreExactlyThePlacedCornersAndPiecesSnapBack) {
    for (const PuzzleSolution& solution : PuzzleSolutions) {
        PuzzleOutline outline(solution.name, 2);
        auto pieces = LaySolution(solution);
        std::vector<Point> corners;
        for (auto& piece : pieces) corners.insert(corners.end(), piece->vertices.begin(), piece->vertices.end());
        EXPECT_EQ(Sorted(outline.points), Sorted(corners)) << solution.name;
        // The comparison above ignores repeats, so the outline's own list is checked for them
        // here.
        EXPECT_EQ(outline.points.size(), Sorted(outline.points).size()) << solution.name << ": a point twice";
        for (auto& piece : pieces) {
            for (const Point off : {Point{5, 0}, Point{-5, 0}, Point{0, 5}, Point{0, -5}}) {
                piece->MoveBy(off.x, off.y);
                Point snap{0, 0};
                EXPECT_TRUE(outline.FindSnap(piece.get(), &snap)) << solution.name;
                // The snap is the move that brings the piece home: shifted by (5, 0), it must come
                // back as (-5, 0).
                EXPECT_EQ(snap, (Point{i16(-off.x), i16(-off.y)}))
                    << solution.name << " off by " << off.x << ", " << off.y;
                // Puts the piece back before the next offset is tried, so the four shifts do not
                // add up.
                piece->MoveBy(i16(-off.x), i16(-off.y));
            }
        }
    }
}

TEST_F(PuzzleSetTest, VariantsCoverExactlyThePlainOutline) {
    u32 levelOneVariants = 0;
    for (u32 i = 0; i < kSolutionCount; ++i) {
        const char* name = PuzzleSolutions[i].name;
        const std::vector<u8> plain = PuzzleOutline(name, 2).MaskBytes();
        // Two empty masks would compare equal, so the plain one must have at least one covered
        // byte.
        EXPECT_GT(std::count(plain.begin(), plain.end(), u8(1)), 0) << name << ": an empty outline";
        const std::string plainName = std::string(name) + "_o.bmc";
        EXPECT_EQ(PictureOf(name, 2), plainName) << name << ": no third variant";
        for (i16 level : {0, 1}) {
            const std::string picture = PictureOf(name, level);
            const bool variant = picture != plainName;
            if (level == 0) {
                // At level 0 a variant picture must exist for the puzzles of level 0 and for no
                // others.
                EXPECT_EQ(variant, LevelOf(i) == 0) << name;
            }
            if (level == 1 && LevelOf(i) == 1 && variant) ++levelOneVariants;
            if (level == 1) {
                // At level 1 a variant is optional for that level's puzzles and forbidden for the
                // rest; the count after the loop fixes how many there are.
                EXPECT_FALSE(variant && LevelOf(i) != 1) << name;
            }
            // Whichever picture the level picks, its mask must equal the plain one byte for byte.
            EXPECT_EQ(PuzzleOutline(name, level).MaskBytes(), plain) << picture;
        }
    }
    EXPECT_EQ(levelOneVariants, kPlacesPerPage / 2);
}

}  // namespace
