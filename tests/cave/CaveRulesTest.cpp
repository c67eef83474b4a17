#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "game/cave/model/CaveRules.h"
#include "tests/cave/CaveFloorFixtures.h"

namespace {

class CaveRulesTest : public CaveModelTest {};

struct ClueSpec {
    i16 x, y, facing;
    i8 group = -1;
    u32 section = 0;
};

// A floor of open passages everywhere but the walls given, with the clues given.
CaveMaze ClueFloor(const std::vector<ClueSpec>& clues) {
    CaveMaze m;
    for (CaveCell& c : m.grid) std::fill(std::begin(c.sides), std::end(c.sides), u8(1));
    for (const ClueSpec& s : clues) {
        ClueEntry& c = m.clues[m.clueCount++];
        c.x = s.x, c.y = s.y, c.facing = s.facing, c.group = s.group, c.section = s.section;
    }
    m.groupCount = 1;
    return m;
}

struct Move {
    i16 x, y, facing;
    u32 inOrder, scanned;
    bool won;
    u32 current;
    u32 section;
};

void Walk(CaveMaze& m, const std::vector<Move>& moves) {
    for (size_t i = 0; i < moves.size(); ++i) {
        const Move& mv = moves[i];
        SCOPED_TRACE(testing::Message() << "move " << i);
        m.x = mv.x, m.y = mv.y, m.facing = mv.facing;
        const ClueReach r = ReachClues(m);
        EXPECT_EQ(r.inOrder, mv.inOrder);
        EXPECT_EQ(r.scanned, mv.scanned);
        EXPECT_EQ(r.won, mv.won);
        EXPECT_EQ(m.currentClue, mv.current);
        EXPECT_EQ(m.currentSection, mv.section);
    }
}

TEST_F(CaveRulesTest, OneClueIsWonOnlyFacingIt) {
    CaveMaze m = ClueFloor({{4, 4, kEast}});
    Walk(m, {{4, 5, kEast, 0, 0, false, 0, 0},
             {4, 4, kNorth, 0, 1, false, 0, 0},  // done by the scan, kept current
             {4, 4, kEast, 1, 0, true, 1, 0}});
    EXPECT_EQ(m.clues[0].done, 1);
}

TEST_F(CaveRulesTest, TwoCluesInOneCellNeedTheirFacings) {
    CaveMaze m = ClueFloor({{2, 2, kNorth}, {2, 2, kWest}, {5, 5, kSouth}});
    Walk(m, {{2, 2, kNorth, 1, 1, false, 1, 0},  // the scan takes the second back: not its facing
             {2, 2, kWest, 1, 0, false, 2, 0},
             {5, 5, kSouth, 1, 0, true, 3, 0}});
    // In one move when both clues face the same way.
    CaveMaze same = ClueFloor({{2, 2, kNorth}, {2, 2, kNorth}});
    Walk(same, {{2, 2, kNorth, 2, 0, true, 2, 0}});
}

TEST_F(CaveRulesTest, TheScanStopsShortOfASharedCellsSecondClue) {
    CaveMaze m = ClueFloor({{1, 1, kNorth}, {3, 3, kNorth}, {3, 3, kEast}, {7, 7, kNorth}});
    // Standing on the shared cell facing south: both are reached by the scan, and the
    // second is taken back since the facings differ.
    Walk(m, {{3, 3, kSouth, 0, 2, false, 2, 0}});
    EXPECT_EQ(m.clues[0].done, 1);
    EXPECT_EQ(m.clues[1].done, 1);
    EXPECT_EQ(m.clues[2].done, 0);
    // On an object's cell with two groups even the first of the pair is taken back.
    CaveMaze o = ClueFloor({{1, 1, kNorth}, {3, 3, kNorth}, {3, 3, kNorth}, {7, 7, kNorth}});
    CaveCell* cell = CellAt(o.grid, Point{3, 3});
    cell->objectKind = 0, cell->firstGroup = 0, cell->secondGroup = 1;
    Walk(o, {{3, 3, kSouth, 0, 2, false, 1, 0}});
    EXPECT_EQ(o.clues[0].done, 1);
    EXPECT_EQ(o.clues[1].done, 0);
    EXPECT_EQ(o.clues[2].done, 0);
}

TEST_F(CaveRulesTest, ABlockedClueIsFreedByAPassageAhead) {
    CaveMaze m = ClueFloor({{4, 4, kNorth, 0}});
    SetCellSide(m.grid, 4, 4, kNorth, 0, 0x11);
    Walk(m, {{4, 4, kNorth, 0, 0, false, 0, 0}});
    SetCellSide(m.grid, 4, 4, kNorth, 0, 0);
    Walk(m, {{4, 4, kNorth, 0, 0, false, 0, 0}});
    SetCellSide(m.grid, 4, 4, kNorth, 0, 1);  // the object opened into a passage
    Walk(m, {{4, 4, kNorth, 1, 0, true, 1, 0}});
    // A solved group frees it in front of a wall too; a group naming none is no group.
    for (i8 group : {i8(0), i8(3)}) {
        CaveMaze s = ClueFloor({{4, 4, kNorth, group}});
        SetCellSide(s.grid, 4, 4, kNorth, 0, 0);
        s.groups[0].solved = 1;
        Walk(s, {{4, 4, kNorth, 1, 0, true, 1, 0}});
    }
}

TEST_F(CaveRulesTest, ReachingANewSectionSwitchesThePage) {
    CaveMaze m =
        ClueFloor({{1, 1, kNorth, -1, 0}, {2, 2, kNorth, -1, 1}, {3, 3, kNorth, -1, 1}, {4, 4, kNorth, -1, 2}});
    Walk(m, {{1, 1, kNorth, 1, 0, false, 1, 1},
             {3, 3, kEast, 0, 1, false, 3, 2},  // a jump over the rest of page 1
             {4, 4, kEast, 0, 1, false, 3, 2},  // the last stays current
             {4, 4, kNorth, 1, 0, true, 4, 2}});
}

struct MarkerCase {
    const char* name;
    u8 type;
    u8 markerCount;
    std::vector<u8> done;  // indices already done
    u32 clicked;
    bool accepted;
    bool solves;
};

TEST_F(CaveRulesTest, TheFourGroupRules) {
    const std::vector<MarkerCase> rows = {
        {"in order: the first", 3, 3, {}, 0, true, false},
        {"in order: too early", 3, 3, {0}, 2, false, false},
        {"in order: the last", 3, 3, {0, 1}, 2, true, true},
        {"any one", 1, 4, {}, 2, true, true},
        {"all: not yet", 0, 3, {0}, 2, true, false},
        {"all: the last one", 7, 3, {0, 2}, 1, true, true},
        {"first and one: the first alone", 2, 3, {}, 0, true, false},
        {"first and one: the first after another", 2, 3, {2}, 0, true, true},
        {"first and one: another after the first", 2, 3, {0}, 1, true, true},
        {"first and one: one other first", 2, 3, {}, 2, true, false},
        {"first and one: locked out", 2, 4, {1}, 3, false, false},
    };
    for (const MarkerCase& row : rows) {
        SCOPED_TRACE(row.name);
        PuzzleGroup g;
        g.type = row.type;
        g.markerCount = row.markerCount;
        for (u8 i : row.done) g.markerDone[i] = 1;
        const MarkerVerdict v = AcceptMarker(g, row.clicked);
        EXPECT_EQ(v.accepted, row.accepted);
        EXPECT_EQ(v.solves, row.solves);
    }
}

TEST_F(CaveRulesTest, AClickTakesTheFirstAcceptedMarkerUnderIt) {
    PuzzleGroup g;
    g.type = 3;
    g.markerCount = 3;
    g.markers[0] = 5, g.markers[1] = 6, g.markers[2] = 7;
    auto under = [](std::set<u8> hit) { return [hit](u8 m) { return hit.count(m) > 0; }; };
    EXPECT_EQ(TakeMarker(g, under({6, 7})), -1);  // rejected, stays hidden
    EXPECT_EQ(TakeMarker(g, under({5, 6})), 0);   // one marker per click
    EXPECT_EQ(TakeMarker(g, under({5, 6})), 1);
    EXPECT_FALSE(g.solved);
    EXPECT_EQ(TakeMarker(g, under({7})), 2);
    EXPECT_TRUE(g.solved);
    // The type 2 lock-out: after one other marker, the rest wait for marker 0.
    PuzzleGroup two;
    two.type = 2;
    two.markerCount = 3;
    two.markers[0] = 0, two.markers[1] = 1, two.markers[2] = 2;
    EXPECT_EQ(TakeMarker(two, under({1})), 1);
    EXPECT_EQ(TakeMarker(two, under({2})), -1);
    EXPECT_EQ(TakeMarker(two, under({2, 0})), 0);
    EXPECT_TRUE(two.solved);
}

}  // namespace
