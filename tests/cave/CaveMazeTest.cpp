/*
 * Builds small cave floors in memory, loads each into a CaveMaze with a chosen seed, and compares
 * the grid, path, clues and puzzle groups with values worked out by hand. Expected cells are grid
 * coordinates, while floor files give offsets from the origin, so the loader's centring lies
 * between the two. Several tests run hundreds of seeds and check rules that must hold whichever
 * passages a seed picks. The last test puts its own resource source in place of the global one, so
 * that the maze can fetch a second floor when it takes the stairs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>

#include "engine/core/MemAllocator.h"
#include "engine/core/ResourceBlock.h"
#include "engine/core/ResourceSource.h"
#include "tests/cave/CaveFloorFixtures.h"
#include "tests/cave/FixtureDump.h"

namespace {

class CaveMazeTest : public CaveModelTest {};

// These codes show in one cell only: the neighbour's facing side stays 0 instead of carrying a
// mirrored code.
bool IsOneSided(u8 code) { return code == kSideStairsUp || code == kSideStairsDown || code == kSideWayOut; }

// Columns are walked first and rows within them, so the cells come back sorted by x and then y.
// Expected lists must be written in that order.
std::vector<Point> MainPathCells(CaveMaze& m) {
    std::vector<Point> cells;
    for (i16 x = 0; x < kCaveColumns; ++x) {
        for (i16 y = 0; y < kCaveRows; ++y) {
            if (CellAt(m.grid, Point{x, y})->onMainPath) cells.push_back(Point{x, y});
        }
    }
    return cells;
}

TEST_F(CaveMazeTest, TheHandTracedFloorLandsWhereTraced) {
    CaveMaze m;
    LoadFile(m, HandTracedFloor(), 1);
    ASSERT_EQ(m.mazeLoaded, 1);
    EXPECT_EQ(m.origin, (Point{3, 12}));
    EXPECT_EQ(m.pathEnd, (Point{6, 6}));
    EXPECT_EQ((Point{m.x, m.y}), (Point{3, 12}));
    EXPECT_EQ(m.facing, kNorth);
    // In walking order this path runs from (3, 12) north to (3, 8), east to (6, 8) and north to
    // (6, 6).
    const std::vector<Point> path = {{3, 8}, {3, 9}, {3, 10}, {3, 11}, {3, 12}, {4, 8}, {5, 8}, {6, 6}, {6, 7}, {6, 8}};
    EXPECT_EQ(MainPathCells(m), path);
    EXPECT_EQ(GetCellSide(m.grid, 3, 12, kSouth, 0, kSouth), kSideWayOut);
    // The high digit less one is the object's kind, here 0, and the low digit is a passage code.
    // From the cell behind, the digits become 1 + 4 and 1 + 5, hence the 0x56 below.
    EXPECT_EQ(GetCellSide(m.grid, 6, 7, kNorth, 0, kNorth), 0x11);
    EXPECT_EQ(GetCellSide(m.grid, 6, 6, kSouth, 0, kSouth), 0x56);  // the object's back
    EXPECT_EQ(CellAt(m.grid, Point{6, 7})->objectKind, 0);
    EXPECT_EQ(CellAt(m.grid, Point{6, 7})->firstGroup, 0);
    EXPECT_EQ(m.objectKinds[0], 0);
    EXPECT_EQ(m.groupCount, 1u);
    EXPECT_EQ(m.groups[0].type, 3);
    EXPECT_EQ(m.groups[0].markerCount, 3);
    EXPECT_EQ(m.hiliteNumber, 1u);
    // A wrong count ends the test here, before clues[2] is read.
    ASSERT_EQ(m.clueCount, 3u);
    EXPECT_EQ((Point{m.clues[2].x, m.clues[2].y}), (Point{6, 7}));
    EXPECT_STREQ(m.clues[2].text, "CVClue3");
    EXPECT_EQ(m.sectionCount, 2u);
    EXPECT_EQ(m.sectionClueCounts[0], 2u);
    EXPECT_EQ(m.sectionClueCounts[1], 1u);
    // Two dark cells side by side are both mouths of their stretch.
    EXPECT_TRUE(CellAt(m.grid, Point{4, 8})->dark && !CellAt(m.grid, Point{4, 8})->darkInterior);
    EXPECT_TRUE(CellAt(m.grid, Point{5, 8})->dark && !CellAt(m.grid, Point{5, 8})->darkInterior);
    for (const CaveCell& c : m.grid) EXPECT_EQ(c.seen, 0);
}

TEST_F(CaveMazeTest, TheFixtureAtSeedOneMatchesItsDump) {
    CaveMaze m;
    LoadFile(m, HandTracedFloor(), 1);
    EXPECT_EQ(DumpGrid(m.grid), std::string(VINTREL_CAVE_FIXTURE_DUMP));
}

TEST_F(CaveMazeTest, OneSeedGivesOneFloorAndAnotherOnlyOtherPassages) {
    CaveMaze a, b, c;
    LoadFile(a, HandTracedFloor(), 1);
    LoadFile(b, HandTracedFloor(), 1);
    LoadFile(c, HandTracedFloor(), 2);
    EXPECT_EQ(a.grid, b.grid);
    EXPECT_NE(a.grid, c.grid);
    bool passagesDiffer = false;
    for (size_t i = 0; i < a.grid.size(); ++i) {
        const CaveCell& p = a.grid[i];
        const CaveCell& q = c.grid[i];
        EXPECT_EQ(p.onMainPath, q.onMainPath);
        EXPECT_EQ(p.dark, q.dark);
        EXPECT_EQ(p.darkInterior, q.darkInterior);
        EXPECT_EQ(p.objectKind, q.objectKind);
        for (int d = 0; d < 4; ++d) {
            // Of the main path's sides, only stairs, the way out and the side holding a cell's
            // object are compared, since the floor file fixes them. Its plain passages may take
            // another shape under another seed.
            if (p.onMainPath && q.onMainPath && (IsOneSided(p.sides[d]) || p.objectKind != kNoObject)) {
                if (IsOneSided(p.sides[d]) || d == p.objectSide) {
                    EXPECT_EQ(p.sides[d], q.sides[d]);
                }
            }
            // Gathered over the whole grid: one differing side is enough. It pins the difference
            // to the sides, which the inequality of the grids alone does not.
            passagesDiffer |= p.sides[d] != q.sides[d];
        }
    }
    EXPECT_TRUE(passagesDiffer);
}

// A straight path of `cells` steps covers cells + 1 squares, from low to high along its axis. An
// odd spare square goes to the low end: 6 steps west cover 7 of 10 columns, and the 3 spare ones
// split into 2 before and 1 after, giving 2 to 8.
struct Centring {
    i16 dir;
    i32 cells;
    i16 low;
    i16 high;
};

TEST_F(CaveMazeTest, ThePathIsCentredInTheGrid) {
    const std::vector<Centring> rows = {
        {kEast, 9, 0, 9},    {kEast, 8, 1, 9},    {kWest, 6, 2, 8},
        {kSouth, 17, 0, 17}, {kNorth, 16, 1, 17}, {kSouth, 14, 2, 16},
    };
    for (const Centring& row : rows) {
        SCOPED_TRACE(testing::Message() << "dir " << row.dir << " cells " << row.cells);
        CaveMaze m;
        LoadFile(m, StraightFloor(row.dir, row.cells), 3);
        ASSERT_EQ(m.mazeLoaded, 1);
        const std::vector<Point> path = MainPathCells(m);
        const bool across = row.dir == kEast || row.dir == kWest;
        // Both start outside the grid, so the first cell replaces them, and an empty path fails
        // both expectations.
        i16 low = 99, high = -1;
        for (Point p : path) {
            low = std::min(low, across ? p.x : p.y);
            high = std::max(high, across ? p.x : p.y);
        }
        EXPECT_EQ(low, row.low);
        EXPECT_EQ(high, row.high);
    }
}

TEST_F(CaveMazeTest, EachOpeningShowsItsOtherFace) {
    // A passage code from 1 to 5 and its other face differ by 5, and an object's high digit by 4:
    // 0x25 becomes 0x6A, and the same call leads back.
    EXPECT_EQ(MirrorSideCode(3), 8);
    EXPECT_EQ(MirrorSideCode(8), 3);
    EXPECT_EQ(MirrorSideCode(0x25), 0x6A);
    EXPECT_EQ(MirrorSideCode(0x6A), 0x25);
    for (u8 one : {kSideStairsUp, kSideStairsDown, kSideWayOut, kSideWall}) EXPECT_EQ(MirrorSideCode(one), 0);
    CaveGrid grid{};
    SetCellSide(grid, 2, 2, kEast, 0, 3);
    EXPECT_EQ(GetCellSide(grid, 3, 2, kWest, 0, kWest), 8);
    // The count after the direction is the steps to walk first: one step south of (2, 2) is (2,
    // 3), whose south side is set. Stairs have no other face, so (2, 4) keeps 0.
    SetCellSide(grid, 2, 2, kSouth, 1, kSideStairsDown);
    EXPECT_EQ(GetCellSide(grid, 2, 3, kSouth, 0, kSouth), kSideStairsDown);
    EXPECT_EQ(GetCellSide(grid, 2, 4, kNorth, 0, kNorth), 0);
}

TEST_F(CaveMazeTest, OffTheGridIsAWallThatNothingWrites) {
    CaveGrid grid{};
    EXPECT_EQ(GetCellSide(grid, 0, 0, kWest, 1, kEast), kSideWall);
    EXPECT_EQ(GetCellSide(grid, 9, 17, kSouth, 3, kNorth), kSideWall);
    // Both calls aim off the grid, at x = 0 - 2 and at y = 5 - 9, and must leave every cell as it
    // was.
    SetCellSide(grid, 0, 0, kWest, 2, 5);
    MarkCellSeen(grid, 5, 5, kNorth, 9);
    EXPECT_EQ(grid, CaveGrid{});
    // An edge cell's opening has no mirror in the next column's first cell.
    SetCellSide(grid, 0, 17, kSouth, 0, kSideWayOut);
    EXPECT_EQ(CellAt(grid, Point{0, 17})->sides[kSouth], kSideWayOut);
    EXPECT_EQ(CellAt(grid, Point{1, 0})->sides[kNorth], 0);
}

struct DarkCase {
    const char* name;
    std::vector<i16> dark;      // x of dark cells on the path's row
    std::vector<i16> interior;  // those drawn as darkness
};

// A dark cell at the end of a stretch is a mouth and stays out of darkInterior, so 3 to 6 keeps
// only 4 and 5. There is no mouth at an end that touches the path's first cell, its last or its
// last but one: 6 to 8 keeps 7 and 8.
TEST_F(CaveMazeTest, DarkStretchesKeepTheirMouthsLit) {
    // A path of ten cells along row 9, from x 0 to x 9.
    const std::vector<DarkCase> rows = {
        {"one cell", {4}, {}},
        {"four cells", {3, 4, 5, 6}, {4, 5}},
        {"from the first cell", {0, 1, 2}, {0, 1}},
        {"to the last cell", {7, 8, 9}, {8, 9}},
        {"to the last but one", {6, 7, 8}, {7, 8}},
    };
    for (const DarkCase& row : rows) {
        SCOPED_TRACE(row.name);
        CaveFloorFile f = StraightFloor(kEast, 9);
        // Offsets count from the origin, which centring puts at (0, 9). This point lands at (x,
        // 9), and the one below at (0, 12).
        for (i16 x : row.dark) f.dark.push_back(Point{x, 0});
        f.dark.push_back(Point{0, 3});  // off the path: stays interior
        CaveMaze m;
        LoadFile(m, f, 1);
        std::vector<i16> interior;
        for (i16 x = 0; x < kCaveColumns; ++x) {
            if (CellAt(m.grid, Point{x, 9})->darkInterior) interior.push_back(x);
        }
        EXPECT_EQ(interior, row.interior);
        EXPECT_TRUE(CellAt(m.grid, Point{0, 12})->darkInterior);
    }
}

// The cross is three columns and three rows wide and runs the full length of the grid: around (3,
// 12) it takes in columns 2 to 4 and rows 11 to 13, so even (3, 0) is inside.
bool InCross(Point p, const std::vector<Point>& centres) {
    for (Point c : centres) {
        if (std::abs(p.x - c.x) <= 1 || std::abs(p.y - c.y) <= 1) return true;
    }
    return false;
}

TEST_F(CaveMazeTest, OverManySeedsOpeningsPairUpAndBranchesAvoidTheCross) {
    CaveFloorFile f = HandTracedFloor();
    f.stairsDown = {{{1, -1}, kWest}};
    int branchOpenings = 0;
    for (u32 seed = 1; seed <= 500; ++seed) {
        CaveMaze m;
        LoadFile(m, f, seed * 7919u);
        ASSERT_EQ(m.mazeLoaded, 1);
        const std::vector<Point> cross = {m.origin, m.stairsDown, m.stairsUp};
        for (i16 x = 0; x < kCaveColumns; ++x) {
            for (i16 y = 0; y < kCaveRows; ++y) {
                const CaveCell& a = *CellAt(m.grid, Point{x, y});
                // Looking only east and south meets each pair of neighbours once. At the far edges
                // there is no neighbour and the pair is skipped.
                for (i16 d : {kEast, kSouth}) {
                    Point q{x, y};
                    StepDirection(q, d);
                    const CaveCell* b = CellAt(m.grid, q);
                    if (!b) continue;
                    const u8 front = a.sides[d], back = b->sides[TurnDirection(d, 2)];
                    if (IsOneSided(front) || IsOneSided(back)) {
                        EXPECT_EQ(IsOneSided(front) ? back : front, 0);
                        continue;
                    }
                    ASSERT_EQ(back, MirrorSideCode(front)) << "seed " << seed << " at " << x << "," << y;
                    // Closed sides and openings between two main path cells are no branches. What
                    // is left has at least one cell off the main path.
                    if (front == 0 || (a.onMainPath && b->onMainPath)) continue;
                    // A branch carves from p into a fresh cell q off the main path.
                    ++branchOpenings;
                    const Point pa{x, y};
                    if (a.onMainPath) {
                        EXPECT_FALSE(InCross(pa, cross)) << "seed " << seed;
                    }
                    if (b->onMainPath) {
                        EXPECT_FALSE(InCross(q, cross)) << "seed " << seed;
                    }
                    // The grid does not record which of two branch cells was carved from. A branch
                    // may step into the cross but not go on from there, so it is enough that one
                    // of the two lies outside.
                    if (!a.onMainPath && !b->onMainPath) {
                        EXPECT_FALSE(InCross(pa, cross) && InCross(q, cross));
                    }
                }
            }
        }
    }
    // Guards against an empty pass: without branches the cross checks above would never run.
    EXPECT_GT(branchOpenings, 500);
}

// The kinds of the objects in branch openings, over many seeds.
std::set<int> DecoyKinds(const CaveFloorFile& f) {
    std::set<int> kinds;
    for (u32 seed = 1; seed <= 300; ++seed) {
        CaveMaze m;
        LoadFile(m, f, seed);
        for (CaveCell& c : m.grid) {
            for (int d = 0; d < 4; ++d) {
                // An object on the main path is recorded in its own cell and skipped here. Its
                // back, in the neighbouring cell, is not recorded there and is still collected,
                // which is why callers erase those kinds.
                if (IsObjectSide(c.sides[d]) && !(c.objectKind != kNoObject && c.objectSide == d)) {
                    kinds.insert((c.sides[d] >> 4) - 1);
                }
            }
        }
    }
    return kinds;
}

TEST_F(CaveMazeTest, DecoysTakeOnlyKindsTheFloorLeavesFree) {
    // A loop away from the way out's cross, so that branches grow.
    CaveFloorFile f = StraightFloor(kNorth, 8);
    f.path.push_back({kEast, 7});
    f.path.push_back({kSouth, 8});
    f.objects = {{{3, -8}, kNorth, 0, -1, -1}, {{4, -8}, kNorth, 1, -1, -1}, {{5, -8}, kNorth, 2, -1, -1}};
    // Object backs show kinds 4-6; a decoy of the free kind 3 shows as 3 or 7.
    std::set<int> kinds = DecoyKinds(f);
    kinds.erase(4), kinds.erase(5), kinds.erase(6);
    // Kinds 0 to 2 must be missing too: the path's own fronts were skipped, so any of them would
    // come from a decoy.
    EXPECT_EQ(kinds, (std::set<int>{3, 7}));
    f.objects.push_back({{6, -8}, kNorth, 3, -1, -1});
    kinds = DecoyKinds(f);
    // Kind 7 is now the back of the path's fourth object and no longer a sign of a decoy.
    for (int k : {4, 5, 6, 7}) kinds.erase(k);
    EXPECT_TRUE(kinds.empty());
}

// Two floors as resources: stairs down from floor 1, up from floor 2.
class TwoFloors : public ResourceSource {
  public:
    // Becomes the global source for as long as it lives. The old one is kept first, so that the
    // destructor can put it back.
    TwoFloors() {
        CaveFloorFile one = HandTracedFloor();
        one.stairsDown = {{{3, -6}, kEast}};
        CaveFloorFile two = StraightFloor(kSouth, 5);
        two.stairsUp = {{{0, 0}, kWest}};
        texts_["Cave01_1.txt"] = WriteCaveFloor(one);
        texts_["Cave01_2.txt"] = WriteCaveFloor(two);
        previous_ = gResourceSource;
        gResourceSource = this;
    }
    ~TwoFloors() override { gResourceSource = previous_; }
    // An unknown type or name gives -10401 and leaves *out alone, and a failed allocation passes
    // its own error on. On success the caller receives a new block with the text and its header.
    i16 GetResource(u32 type, const char* name, void** out) override {
        auto it = texts_.find(name);
        if (type != FourCC("CAVE") || it == texts_.end()) return -10401;
        const u32 size = u32(it->second.size());
        if (i16 error = NewResourceBlock(size, out)) return error;
        std::memcpy(*out, it->second.data(), size);
        SetResourceHeader(*out, type, name, size);
        return 0;
    }

  private:
    std::map<std::string, std::string> texts_;
    ResourceSource* previous_;
};

TEST_F(CaveMazeTest, DownAndUpAgainRestoresTheFirstFloor) {
    {
        // Declared before the maze, so it is destroyed after it, and the closing brace restores
        // the global source.
        TwoFloors floors;
        CaveMaze m;
        m.caveNumber = 7;
        m.floorSeeds[0] = 11, m.floorSeeds[1] = 22;
        m.Start();
        m.LoadFloor();
        ASSERT_EQ(m.mazeLoaded, 1);
        // The stairs at offset (3, -6) stand on the path's last cell, (6, 6), which is the path
        // end when this floor has no stairs down.
        EXPECT_EQ(m.pathEnd, (Point{kNoPathEnd, kNoPathEnd}));
        // What the player did on floor 1: walked, saw, opened.
        CellAt(m.grid, Point{3, 11})->visited = 1;
        CellAt(m.grid, Point{3, 10})->seen = 1;
        // Replaces the object's 0x11 by the plain passage 1. The mirror rule also writes 6 to the
        // south side of (6, 6), so two cells must survive the trip.
        SetCellSide(m.grid, 6, 7, kNorth, 0, 1);
        // A full copy, since taking the stairs replaces m.grid.
        const CaveGrid before = m.grid;
        m.TakeStairs(+1);
        ASSERT_EQ(m.floor, 2);
        EXPECT_EQ(m.previousFloor, 1);
        EXPECT_EQ((Point{m.x, m.y}), m.origin);
        EXPECT_EQ(m.stairsUp, m.origin);
        m.TakeStairs(-1);
        ASSERT_EQ(m.floor, 1);
        EXPECT_EQ(m.grid, before);
        // Back at the stairs, facing away from them.
        EXPECT_EQ((Point{m.x, m.y}), (Point{6, 6}));
        EXPECT_EQ(m.facing, kWest);
        m.TakeStairs(-1);  // no floor above the first
        EXPECT_EQ(m.floor, 1);
    }
}

}  // namespace
