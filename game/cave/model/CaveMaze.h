#pragma once
// The floors of one cave level: the current grid built from the floor's level file
// and its stored seed, the grids of floors already visited, the player's place, the
// puzzle groups and the clue list. A floor comes out the same from the same seed;
// the seed chooses the passages' shapes and carves the dead-end side branches.
#include <array>

#include "engine/core/TextReader.h"
#include "game/cave/model/CaveFloorFile.h"
#include "game/cave/model/CaveGrid.h"

struct PuzzleGroup {
    u8 type = 0;  // 1 any one, 2 the first and one other, 3 in order, else all
    u8 solved = 0;
    u8 markerCount = 0;
    u8 markers[kCaveMaxMarkers] = {};
    u8 markerDone[kCaveMaxMarkers] = {};
};

struct ClueEntry {
    u32 section = 0;
    char text[kCaveMaxKeyLength + 1] = {};  // a voice key
    i16 x = 0;
    i16 y = 0;
    i16 facing = 0;
    i8 group = -1;
    u8 done = 0;
};

constexpr i16 kNoPathEnd = 99;

class CaveMaze {
  public:
    CaveMaze();

    // Floor 1, nothing visited: what the maze screen does on every visit.
    void Start();
    // Builds `floor` from its resource and seed. A file that is missing or refused
    // leaves a cleared floor with mazeLoaded 0.
    void LoadFloor();
    // The same from a reader over the file's text.
    void LoadFloor(TextReader& reader);
    // Keeps the floor being left and loads the one delta away; nothing past 1-3.
    void TakeStairs(i16 delta);

    u8 SideAhead() { return GetCellSide(grid, x, y, facing, 0, facing); }
    CaveCell* PlayerCell() { return CellAt(grid, Point{x, y}); }
    bool OnPathEnd(Point p) const { return p == pathEnd; }

    u32 caveNumber = 7;
    u16 floor = 1;
    u16 previousFloor = 1;
    u32 floorSeeds[kCaveFloors] = {1, 1, 1};
    u8 floorVisited[kCaveFloors] = {};
    std::array<CaveGrid, kCaveFloors> savedGrids{};
    CaveGrid grid{};

    i16 x = 0;
    i16 y = 0;
    i16 facing = 0;
    Point pathEnd{kNoPathEnd, kNoPathEnd};
    Point origin{0, 0};
    Point stairsUp{0, 0};
    Point stairsDown{0, 0};
    u8 mazeLoaded = 0;
    i16 objectKinds[kCaveMaxObjects] = {-1, -1, -1, -1};
    u32 groupCount = 0;
    PuzzleGroup groups[kCaveMaxGroups];
    u32 hiliteNumber = kCaveNoHilite;
    ClueEntry clues[kCaveMaxClues];
    u32 clueCount = 0;
    u32 currentClue = 0;
    u32 sectionCount = 0;
    u32 currentSection = 0;
    u32 sectionClueCounts[kCaveMaxSections] = {};

  private:
    void ClearFloor();
    // The floor rules the reader cannot check alone: stairs by floor, all on the grid.
    bool FitsTheGrid(const CaveFloorFile& f, std::string* why);
    Point Origin(const CaveFloorFile& f) const;
    void Build(const CaveFloorFile& f);
    void CarveMainPath(const CaveFloorFile& f);
    void PlaceStairs(const CaveFloorFile& f);
    void TrimDarkStretches(const CaveFloorFile& f);
    void PlaceObjects(const CaveFloorFile& f);
    void ReadGroups(const CaveFloorFile& f);
    void CarveBranches(const CaveFloorFile& f);
    void CarveSideBranch(Point from, i16 dir);
    bool InTheCross(Point p) const;
    bool KindUsed(i16 kind) const;
    u8 BranchOpening();
    void ReadClues(const CaveFloorFile& f);
    Point Relative(Point p) const { return Point{i16(p.x + origin.x), i16(p.y + origin.y)}; }
};

// RandomBelow(100) < percent.
bool RandomChance(u32 percent);
