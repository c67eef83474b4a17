/*
 * Turns a parsed floor file into a playable grid and moves the player between floors. Loading
 * clears the floor, seeds the random generator, checks that the path and points fit, then hands
 * the file to Build, whose steps share the grid, the origin and the object kinds and depend on
 * their order. The main path is carved first, stairs and objects overwrite some of its sides, and
 * dead ends are grown last around them. The random draws must keep their number and order, or a
 * stored seed yields another floor. A floor seen before gets its saved grid back at the end.
 */
#include "game/cave/model/CaveMaze.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Random.h"
#include "engine/core/SystemUtil.h"

namespace {

constexpr u32 kBranchChance = 60;
constexpr u32 kDecoyChance = 5;

// The smallest and largest cell reached at the ends of the runs, walked from (0, 0).
struct PathBox {
    i64 minX = 0, maxX = 0, minY = 0, maxY = 0;
};

// Only the ends of runs are measured, which is enough because a run is straight. Direction 0 is
// up, 1 right, 2 down and 3 left, so 3 right then 2 down gives x 0..3 and y 0..2. The start cell
// is always inside the box.
PathBox MeasurePath(const CaveFloorFile& f) {
    PathBox box;
    i64 px = 0, py = 0;
    for (const CavePathRun& run : f.path) {
        const i64 dx[4] = {0, 1, 0, -1};
        const i64 dy[4] = {-1, 0, 1, 0};
        px += dx[run.dir] * run.count;
        py += dy[run.dir] * run.count;
        box.minX = std::min(box.minX, px);
        box.maxX = std::max(box.maxX, px);
        box.minY = std::min(box.minY, py);
        box.maxY = std::max(box.maxY, py);
    }
    return box;
}

// The centring of the box in the grid (both divisions truncate toward zero).
i64 CentredOrigin(i64 size, i64 low, i64 high) { return (size - (high - low)) / 2 - low; }

// True in a band three cells wide along the row or the column of q, so the two bands together form
// a cross over the whole grid.
bool NearInLine(Point p, Point q) { return std::abs(p.x - q.x) <= 1 || std::abs(p.y - q.y) <= 1; }

}  // namespace

bool RandomChance(u32 percent) { return RandomBelow(100) < percent; }

CaveMaze::CaveMaze() { ClearFloor(); }

// The saved grids need no clearing here, because LoadFloor overwrites the one of a floor not yet
// visited. Nothing is built until LoadFloor is called.
void CaveMaze::Start() {
    floor = previousFloor = 1;
    std::fill(std::begin(floorVisited), std::end(floorVisited), 0);
}

// The visit flags, saved grids, seeds and floor numbers survive, since they belong to the whole
// cave. Group and clue entries keep old contents behind a count of 0 until they are refilled.
void CaveMaze::ClearFloor() {
    grid.fill(CaveCell{});
    mazeLoaded = 0;
    x = y = facing = 0;
    origin = stairsUp = stairsDown = Point{0, 0};
    pathEnd = Point{kNoPathEnd, kNoPathEnd};
    std::fill(std::begin(objectKinds), std::end(objectKinds), -1);
    groupCount = 0;
    hiliteNumber = kCaveNoHilite;
    clueCount = currentClue = sectionCount = currentSection = 0;
    std::fill(std::begin(sectionClueCounts), std::end(sectionClueCounts), 0u);
}

void CaveMaze::LoadFloor() {
    TextReader reader(FourCC("CAVE"), CaveFloorFileName(caveNumber, floor).CStr());
    LoadFloor(reader);
}

void CaveMaze::LoadFloor(TextReader& reader) {
    if (floor < 1 || floor > kCaveFloors) return;
    ClearFloor();
    if (!floorVisited[floor - 1]) savedGrids[floor - 1] = grid;
    // Seeding comes before Build, the user of the draws, so that the floor depends on its own seed
    // and not on what was drawn earlier.
    gRandomSeed = floorSeeds[floor - 1];
    CaveFloorFile file;
    std::string why;
    if (!ReadCaveFloor(reader, &file, &why) || !FitsTheGrid(file, &why)) {
        DebugPrintf("Cave floor %u of cave %u not loaded: %s\n", unsigned(floor), unsigned(caveNumber), why.c_str());
        return;
    }
    Build(file);
}

// The grid is saved before LoadFloor clears it, and previousFloor is set first because PlaceStairs
// compares it with the new floor. Going from 3 to 2 leaves previousFloor at 3, which puts the
// player at the stairs down.
void CaveMaze::TakeStairs(i16 delta) {
    const i32 next = i32(floor) + delta;
    if (delta == 0 || next < 1 || next > kCaveFloors) return;
    savedGrids[floor - 1] = grid;
    floorVisited[floor - 1] = 1;
    previousFloor = floor;
    floor = u16(next);
    LoadFloor();
}

bool CaveMaze::FitsTheGrid(const CaveFloorFile& f, std::string* why) {
    auto fail = [why](const char* what) {
        *why = what;
        return false;
    };
    if (floor == kCaveFloors && !f.stairsDown.empty()) return fail("stairs down on the last floor");
    if (floor == 1 && !f.stairsUp.empty()) return fail("stairs up on the first floor");
    const PathBox box = MeasurePath(f);
    // The box holds differences, not cell counts: a path 8 cells wide has a difference of 7, so a
    // difference equal to the column count is already one cell too wide.
    if (box.maxX - box.minX >= kCaveColumns || box.maxY - box.minY >= kCaveRows) return fail("path off the grid");
    // Relative adds the origin, so it has to be set before the points are tested.
    origin = Origin(f);
    std::vector<Point> points(f.dark.begin(), f.dark.end());
    for (const auto& s : f.stairsDown) points.push_back(s.cell);
    for (const auto& s : f.stairsUp) points.push_back(s.cell);
    for (const auto& o : f.objects) points.push_back(o.cell);
    for (const auto& c : f.clues) points.push_back(c.cell);
    for (Point p : points) {
        if (!IsOnGrid(Relative(p))) return fail("point off the grid");
    }
    return true;
}

// Half the free space goes before the box. For a size of 10 and x from -2 to 3, (10 - 5) / 2 + 2
// gives 4, and the path covers columns 2 to 7.
Point CaveMaze::Origin(const CaveFloorFile& f) const {
    const PathBox box = MeasurePath(f);
    return Point{i16(CentredOrigin(kCaveColumns, box.minX, box.maxX)),
                 i16(CentredOrigin(kCaveRows, box.minY, box.maxY))};
}

void CaveMaze::Build(const CaveFloorFile& f) {
    mazeLoaded = 1;
    facing = f.facing;
    origin = Origin(f);
    x = origin.x;
    y = origin.y;
    // Both stairs start at the origin, so a floor lacking one adds no further cross to InTheCross.
    stairsUp = stairsDown = origin;
    SetCellSide(grid, origin.x, origin.y, TurnDirection(facing, 2), 0, kSideWayOut);
    CarveMainPath(f);
    for (Point p : f.dark) {
        CaveCell* cell = CellAt(grid, Relative(p));
        cell->dark = cell->darkInterior = 1;
    }
    PlaceStairs(f);
    TrimDarkStretches(f);
    // Objects go in before the branches because BranchOpening must know which kinds are taken.
    PlaceObjects(f);
    ReadGroups(f);
    hiliteNumber = u32(f.hilite);
    CarveBranches(f);
    // During carving, seen means that a cell is already used. It is wiped here so that a new floor
    // starts with no cell seen.
    for (CaveCell& cell : grid) cell.seen = 0;
    ReadClues(f);
    // The saved grid goes in last, over everything carved, so its seen flags outlive the wipe
    // above. Stairs, clues and groups still come from the file.
    if (floorVisited[floor - 1]) grid = savedGrids[floor - 1];
}

// A run of 3 opens three sides and marks four cells. Each step takes one draw for a passage code
// from 1 to 10. Cells are used without a null test because FitsTheGrid has already checked the
// path's box.
void CaveMaze::CarveMainPath(const CaveFloorFile& f) {
    Point p = origin;
    for (const CavePathRun& run : f.path) {
        for (i32 i = 0; i < run.count; ++i) {
            const u8 code = u8(RandomBelow(10) + 1);
            SetCellSide(grid, p.x, p.y, run.dir, 0, code);
            CaveCell* from = CellAt(grid, p);
            from->seen = from->onMainPath = 1;
            StepDirection(p, run.dir);
            CaveCell* to = CellAt(grid, p);
            to->seen = to->onMainPath = 1;
        }
        pathEnd = p;
    }
}

void CaveMaze::PlaceStairs(const CaveFloorFile& f) {
    for (const CaveStairsEntry& s : f.stairsDown) {
        const Point cell = Relative(s.cell);
        // A floor with stairs down has no path end; 99, 99 stands for none.
        pathEnd = Point{kNoPathEnd, kNoPathEnd};
        // Coming up from a deeper floor, the player stands at the stairs down with his back to
        // them: stairs on side 1 give facing 3. Otherwise the start set by Build stays.
        if (previousFloor > floor) {
            x = cell.x;
            y = cell.y;
            facing = TurnDirection(s.side, 2);
        }
        SetCellSide(grid, cell.x, cell.y, s.side, 0, kSideStairsDown);
        stairsDown = cell;
    }
    for (const CaveStairsEntry& s : f.stairsUp) {
        const Point cell = Relative(s.cell);
        SetCellSide(grid, cell.x, cell.y, s.side, 0, kSideStairsUp);
        stairsUp = cell;
    }
}

void CaveMaze::TrimDarkStretches(const CaveFloorFile& f) {
    // The first and last cell of a stretch along the path are its mouths; the path's
    // own first cell is never compared, nor is its last cell with the one before.
    std::vector<Point> cells{origin};
    for (const CavePathRun& run : f.path) {
        for (i32 i = 0; i < run.count; ++i) {
            Point next = cells.back();
            StepDirection(next, run.dir);
            cells.push_back(next);
        }
    }
    // With seven path cells of which 2, 3 and 4 are dark, cells 2 and 4 lose darkInterior and only
    // 3 keeps it. A single dark cell between lit ones loses it too.
    for (size_t i = 1; i + 1 < cells.size(); ++i) {
        CaveCell* cell = CellAt(grid, cells[i]);
        CaveCell* before = CellAt(grid, cells[i - 1]);
        if (cell->dark && !before->dark) cell->darkInterior = 0;
        if (!cell->dark && before->dark) before->darkInterior = 0;
    }
}

void CaveMaze::PlaceObjects(const CaveFloorFile& f) {
    for (size_t i = 0; i < f.objects.size(); ++i) {
        const CaveObjectEntry& o = f.objects[i];
        const Point p = Relative(o.cell);
        CaveCell* cell = CellAt(grid, p);
        cell->objectSide = i8(o.side);
        cell->objectKind = u8(o.kind);
        objectKinds[i] = i16(o.kind);
        SetCellSide(grid, p.x, p.y, o.side, 0, ObjectSideCode(u32(o.kind)));
        cell->firstGroup = o.firstGroup;
        cell->secondGroup = o.secondGroup;
    }
}

void CaveMaze::ReadGroups(const CaveFloorFile& f) {
    groupCount = u32(f.groups.size());
    for (u32 g = 0; g < groupCount; ++g) {
        PuzzleGroup& group = groups[g];
        // The reset also clears solved and the marker flags, so groups start unsolved on each
        // load.
        group = PuzzleGroup{};
        group.type = u8(f.groups[g].type);
        group.markerCount = u8(f.groups[g].markers.size());
        for (u32 m = 0; m < group.markerCount; ++m) group.markers[m] = u8(f.groups[g].markers[m]);
    }
}

void CaveMaze::CarveBranches(const CaveFloorFile& f) {
    Point p = origin;
    i16 previous = -1;
    for (const CavePathRun& run : f.path) {
        const i16 d = run.dir;
        const i16 back = TurnDirection(d, 2);
        // At a corner the branch runs opposite to the new run: after right then down, it goes up.
        // The first run has no corner. The chance is tested last, so a draw is spent only when the
        // other conditions hold.
        if (!CellAt(grid, p)->dark && previous != -1 && previous != back && RandomChance(kBranchChance)) {
            CarveSideBranch(p, back);
        }
        for (i32 i = 0; i < run.count; ++i) {
            // Here the chance comes first, so a dark cell uses up a draw as well. Swapping the
            // tests would change the floors that seeds give.
            if (RandomChance(kBranchChance) && !CellAt(grid, p)->dark) {
                CarveSideBranch(p, TurnDirection(d, RandomBelow(2) == 1 ? 1 : -1));
            }
            StepDirection(p, d);
        }
        // This branch carries straight on where the run stops, but never from the path's end.
        if (!CellAt(grid, p)->dark && !OnPathEnd(p) && previous != back && RandomChance(kBranchChance)) {
            CarveSideBranch(p, d);
        }
        previous = d;
    }
}

bool CaveMaze::InTheCross(Point p) const {
    return NearInLine(p, origin) || NearInLine(p, stairsUp) || NearInLine(p, stairsDown);
}

bool CaveMaze::KindUsed(i16 kind) const {
    return std::find(objectKinds, objectKinds + kCaveMaxObjects, kind) != objectKinds + kCaveMaxObjects;
}

u8 CaveMaze::BranchOpening() {
    if (!RandomChance(kDecoyChance)) return u8(RandomBelow(10) + 1);
    // With every decoy kind taken by the floor's objects no decoy can be drawn.
    if (KindUsed(0) && KindUsed(1) && KindUsed(2) && KindUsed(3)) return u8(RandomBelow(10) + 1);
    // At least one of the four kinds is free here, so the loop can end. With 0 and 2 taken, it
    // draws until 1 or 3 comes up.
    for (;;) {
        const i16 k = i16(RandomBelow(4));
        if (!KindUsed(k)) return ObjectSideCode(u32(k));
    }
}

// Grows one to three legs of two or three steps, at most nine cells, and keeps what is carved when
// it stops early.
void CaveMaze::CarveSideBranch(Point from, i16 dir) {
    const u32 legs = RandomBelow(3) + 1;
    Point p = from;
    for (u32 leg = 0; leg < legs; ++leg) {
        const u32 length = RandomBelow(2) + 2;
        for (u32 i = 0; i < length; ++i) {
            Point q = p;
            StepDirection(q, dir);
            const CaveCell* next = CellAt(grid, q);
            // Stopping at seen cells keeps a branch from joining the path or another branch. The
            // cross is tested at the cell being left, so a branch may step into it but goes no
            // further.
            if (!next || next->seen || InTheCross(p)) return;
            SetCellSide(grid, p.x, p.y, dir, 0, BranchOpening());
            CellAt(grid, p)->seen = 1;
            CellAt(grid, q)->seen = 1;
            p = q;
        }
        // The turn is drawn after the last leg too, and that draw counts in the sequence.
        dir = TurnDirection(dir, RandomBelow(2) == 1 ? 1 : -1);
    }
}

void CaveMaze::ReadClues(const CaveFloorFile& f) {
    for (const CaveClueEntry& c : f.clues) {
        ClueEntry& clue = clues[clueCount++];
        // Zeroing the entry first supplies the terminator that memcpy does not copy.
        clue = ClueEntry{};
        clue.section = u32(c.section);
        std::memcpy(clue.text, c.key.data(), c.key.size());
        const Point p = Relative(c.cell);
        clue.x = p.x;
        clue.y = p.y;
        clue.facing = c.facing;
        clue.group = c.group;
        ++sectionClueCounts[clue.section];
        // The count is the highest section plus one: clues in sections 0 and 2 give 3, with no
        // clues in section 1.
        sectionCount = std::max(sectionCount, clue.section + 1);
    }
}
