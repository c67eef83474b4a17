/*
 * Checks the text form of a cave floor from both sides: what the writer produces must read back
 * equal, and what breaks a rule must not load. Most cases start from the hand-traced floor and
 * change a few fields. Accepted texts go through Read, which returns the parsed file and the
 * reason for a refusal. Refused ones are loaded into a CaveMaze, since what counts there is that
 * the maze stays empty.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/cave/model/CaveFloorFile.h"
#include "tests/cave/CaveFloorFixtures.h"

namespace {

// Gives these tests the default allocator that texts and strings need, so cases that read or write
// a floor have to use TEST_F with it.
class CaveFloorFileTest : public CaveModelTest {};

// The reader is given the text's own bytes and lives only for this call, so the caller's string
// outlasts it. Callers that don't need the reason for a refusal can leave why null.
bool Read(const std::string& text, CaveFloorFile* out, std::string* why = nullptr) {
    TextReader reader(reinterpret_cast<const u8*>(text.data()), u32(text.size()));
    return ReadCaveFloor(reader, out, why);
}

// Cave numbers start at 7, for door 0 and level 0, and reach 10 * 3 + 9 + 7 = 46. Less six, that
// gives the file numbers 01 to 40, padded to two digits.
TEST_F(CaveFloorFileTest, TheNameCarriesTheCaveLessSixAndTheFloor) {
    EXPECT_STREQ(CaveFloorFileName(7, 1).CStr(), "Cave01_1.txt");
    EXPECT_STREQ(CaveFloorFileName(46, 3).CStr(), "Cave40_3.txt");
    EXPECT_STREQ(CaveFloorFileName(25, 2).CStr(), "Cave19_2.txt");
}

// The additions cover what the fixture lacks: a flight of stairs, and a key with quotes and an
// apostrophe that the writer must protect. The text has to contain comments, so reading it back
// also shows that the reader skips them.
TEST_F(CaveFloorFileTest, TheWriterRoundTripsTheFixtureCommented) {
    CaveFloorFile f = HandTracedFloor();
    f.stairsDown = {{{0, -1}, kWest}};
    f.clues[1].key = "it's a \"quoted\" key";
    const std::string text = WriteCaveFloor(f);
    EXPECT_NE(text.find("//"), std::string::npos);
    CaveFloorFile back;
    std::string why;
    ASSERT_TRUE(Read(text, &back, &why)) << why << "\n" << text;
    EXPECT_EQ(back, f);
}

// Holds the largest values allowed, where the table of refusals goes one step beyond: 16 clues
// against 17, a key of 99 characters against 100, kind 7 against 8. Second group 3 is valid only
// because four groups are present.
TEST_F(CaveFloorFileTest, TheLimitsThemselvesAreAccepted) {
    CaveFloorFile f = HandTracedFloor();
    f.clues.assign(16, f.clues[0]);
    f.clues[15].key = std::string(99, 'k');
    f.clues[15].section = 7;
    f.groups.assign(4, CaveGroupEntry{2, std::vector<i32>(16, 255)});
    f.objects.assign(4, f.objects[0]);
    f.objects[3].kind = 7;
    f.objects[3].secondGroup = 3;
    f.hilite = 0;
    CaveFloorFile back;
    std::string why;
    ASSERT_TRUE(Read(WriteCaveFloor(f), &back, &why)) << why;
    EXPECT_EQ(back, f);
}

// One way to spoil a valid floor. The rule is used only as the trace text; the floor number
// matters to the rows about stairs, which are refused for the floor they are on.
struct Refusal {
    const char* rule;
    std::function<void(CaveFloorFile&)> change;
    u16 floor = 1;
};

// Every rule of the validating reader: the floor loads as a missing file would.
TEST_F(CaveFloorFileTest, RefusedFloorsLoadAsMissingFiles) {
    const std::vector<Refusal> rows = {
        {"facing outside 0-3", [](CaveFloorFile& f) { f.facing = 4; }},
        {"path direction outside 0-3", [](CaveFloorFile& f) { f.path[1].dir = -2; }},
        {"stairs side outside 0-3",
         [](CaveFloorFile& f) {
             f.stairsDown = {{{0, -1}, 7}};
         }},
        {"object side outside 0-3", [](CaveFloorFile& f) { f.objects[0].side = 4; }},
        {"clue facing outside 0-3", [](CaveFloorFile& f) { f.clues[2].facing = 9; }},
        {"kind outside 0-7", [](CaveFloorFile& f) { f.objects[0].kind = 8; }},
        {"negative kind", [](CaveFloorFile& f) { f.objects[0].kind = -3; }},
        {"over 4 objects", [](CaveFloorFile& f) { f.objects.assign(5, f.objects[0]); }},
        {"over 4 groups", [](CaveFloorFile& f) { f.groups.assign(5, f.groups[0]); }},
        {"over 16 markers", [](CaveFloorFile& f) { f.groups[0].markers.assign(17, 1); }},
        {"over 16 clues", [](CaveFloorFile& f) { f.clues.assign(17, f.clues[0]); }},
        {"section above 7", [](CaveFloorFile& f) { f.clues[2].section = 8; }},
        {"key over 99 characters", [](CaveFloorFile& f) { f.clues[0].key = std::string(100, 'k'); }},
        {"hilite over 99", [](CaveFloorFile& f) { f.hilite = 100; }},
        {"negative hilite", [](CaveFloorFile& f) { f.hilite = -5; }},
        {"marker over 255", [](CaveFloorFile& f) { f.groups[0].markers[1] = 256; }},
        {"object group naming none", [](CaveFloorFile& f) { f.objects[0].secondGroup = 1; }},
        {"stairs down on floor 3",
         [](CaveFloorFile& f) {
             // The same stairs pass in the round-trip test, so the floor number alone is the
             // reason for refusal here.
             f.stairsDown = {{{0, -1}, kWest}};
         },
         3},
        {"stairs up on floor 1",
         [](CaveFloorFile& f) {
             f.stairsUp = {{{0, -1}, kWest}};
         },
         1},
        {"path off the grid",
         [](CaveFloorFile& f) {
             // The fixture's path ends at (6, 6), and ten steps west from there would lead to x =
             // -4.
             f.path.push_back({kWest, 10});
         }},
        {"dark cell off the grid",
         [](CaveFloorFile& f) {
             // Cells are offsets from the start at (3, 12), so this one is (-1, 12).
             f.dark.push_back({-4, 0});
         }},
        {"clue off the grid",
         [](CaveFloorFile& f) {
             // Three columns in and six rows below the start, this is (3, 18), past the bottom of
             // the grid.
             f.clues[1].cell = {0, 6};
         }},
        {"negative run", [](CaveFloorFile& f) { f.path[0].count = -1; }},
    };
    for (const Refusal& row : rows) {
        SCOPED_TRACE(row.rule);
        // A fresh copy for each row, so that one broken rule cannot hide another.
        CaveFloorFile f = HandTracedFloor();
        row.change(f);
        CaveMaze maze;
        LoadFile(maze, f, 1, row.floor);
        // Nothing may be left half built: besides the loaded flag, the grid must equal an
        // untouched one and the counts must be zero.
        EXPECT_EQ(maze.mazeLoaded, 0);
        EXPECT_EQ(maze.grid, CaveGrid{});
        EXPECT_EQ(maze.groupCount, 0u);
        EXPECT_EQ(maze.clueCount, 0u);
    }
}

TEST_F(CaveFloorFileTest, ShortAndBrokenTextsAreRefused) {
    const std::string whole = WriteCaveFloor(HandTracedFloor());
    // The cuts are found by searching the written text. If the writer stopped emitting "// dark",
    // find would return npos, substr would keep the whole text, and the floor would load and fail
    // the test.
    const std::vector<std::pair<const char*, std::string>> rows = {
        {"empty", ""},
        {"ends inside the clues", whole.substr(0, whole.rfind("-1"))},
        {"ends after the path", whole.substr(0, whole.find("// dark"))},
        {"a word for a number", "0, north, -1,"},
        {"a point without braces", "0, 0, 0, 4, -1, 1, 2,"},
    };
    for (const auto& [rule, text] : rows) {
        SCOPED_TRACE(rule);
        CaveMaze maze;
        LoadText(maze, text, 1);
        EXPECT_EQ(maze.mazeLoaded, 0);
        EXPECT_EQ(maze.grid, CaveGrid{});
    }
}

}  // namespace
