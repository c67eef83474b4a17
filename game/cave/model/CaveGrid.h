#pragma once
// One floor of a cave: 10 columns by 18 rows of cells kept column by column, each
// with a side code per direction. Every opening has two faces, so setting a side also
// sets the neighbour's side facing back; a look-up off the grid sees a wall.
#include <array>

#include "engine/core/Geometry.h"
#include "engine/core/Types.h"

constexpr i16 kCaveColumns = 10;
constexpr i16 kCaveRows = 18;
constexpr i16 kCaveCellCount = kCaveColumns * kCaveRows;

// Directions: 0 north (y - 1), 1 east (x + 1), 2 south, 3 west.
constexpr i16 kNorth = 0;
constexpr i16 kEast = 1;
constexpr i16 kSouth = 2;
constexpr i16 kWest = 3;

// Side codes besides the passages 1-10 and the objects.
constexpr u8 kSideWall = 0;
constexpr u8 kSideStairsUp = 0xE0;
constexpr u8 kSideStairsDown = 0xF0;
constexpr u8 kSideWayOut = 0xFF;
constexpr u8 kNoObject = 0xFF;

struct CaveCell {
    u8 sides[4] = {0, 0, 0, 0};
    u8 seen = 0;  // in view once; carved while a floor is generated
    u8 onMainPath = 0;
    u8 objectKind = kNoObject;
    i8 objectSide = 0;
    i8 firstGroup = -1;
    i8 secondGroup = -1;
    u8 dark = 0;
    u8 visited = 0;
    u8 darkInterior = 0;
    friend bool operator==(const CaveCell&, const CaveCell&) = default;
};

using CaveGrid = std::array<CaveCell, kCaveCellCount>;

// The code of an object kind 0-7 standing in an opening; 0 for any other kind.
u8 ObjectSideCode(u32 kind);
// What the neighbour shows on its side facing back.
u8 MirrorSideCode(u8 code);
// Only passages can be walked through.
inline bool IsOpenSide(u8 code) { return code >= 1 && code <= 15; }
// An object stands in the opening (not stairs or the way out).
inline bool IsObjectSide(u8 code) { return code >= 0x10 && code < kSideStairsUp; }
i16 TurnDirection(i16 dir, i16 delta);
// Any other dir leaves p where it is.
void StepDirection(Point& p, i16 dir);
bool IsOnGrid(Point p);

Point PointAhead(i16 x, i16 y, i16 dir, i16 distance);
// The cell `distance` steps from (x, y) in dir; null off the grid.
CaveCell* CellAhead(CaveGrid& grid, i16 x, i16 y, i16 dir, i16 distance);
CaveCell* CellAt(CaveGrid& grid, Point p);
// The given side of that cell; a wall off the grid.
u8 GetCellSide(CaveGrid& grid, i16 x, i16 y, i16 dir, i16 distance, i16 side);
// Sets that cell's side dir and its neighbour's side facing back; nothing off the grid.
void SetCellSide(CaveGrid& grid, i16 x, i16 y, i16 dir, i16 distance, u8 code);
void MarkCellSeen(CaveGrid& grid, i16 x, i16 y, i16 dir, i16 distance);
