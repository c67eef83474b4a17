/*
 * Finds cells on a floor and keeps the two faces of each opening in step. Look-ups walk from a
 * start cell in a direction, then turn the point into a cell or null, and the side functions build
 * on that. SetCellSide also writes the neighbour's face, using the mirrored code.
 */
#include "game/cave/model/CaveGrid.h"

u8 ObjectSideCode(u32 kind) {
    static constexpr u8 kCodes[8] = {0x11, 0x25, 0x35, 0x41, 0x56, 0x6A, 0x7A, 0x86};
    return kind < 8 ? kCodes[kind] : 0;
}

u8 MirrorSideCode(u8 code) {
    // These show a plain wall from behind. They must leave before the arithmetic, which would turn
    // a wall's 0 into passage 5.
    if (code == kSideWall || code == kSideStairsUp || code == kSideStairsDown || code == kSideWayOut) return 0;
    // The low four bits move by 5 within 1-10 and the high four by 4 within 1-8, so mirroring
    // twice restores the code: 0x25 becomes 0x6A, and 0x6A becomes 0x25 again.
    u32 shape = (code & 0x0F) + 5u;
    if (shape > 10) shape -= 10;
    u32 kind = code >> 4;
    if (kind != 0) {
        kind += 4;
        if (kind > 8) kind -= 8;
    }
    return u8((kind << 4) | shape);
}

// Wraps either way: 0 turned by -1 is 3, and 3 turned by 2 is 1.
i16 TurnDirection(i16 dir, i16 delta) {
    i32 d = i32(dir) + delta;
    while (d < 0) d += 4;
    while (d > 3) d -= 4;
    return i16(d);
}

void StepDirection(Point& p, i16 dir) {
    switch (dir) {
        case kNorth:
            --p.y;
            break;
        case kEast:
            ++p.x;
            break;
        case kSouth:
            ++p.y;
            break;
        case kWest:
            --p.x;
            break;
        default:
            break;
    }
}

bool IsOnGrid(Point p) { return p.x >= 0 && p.x < kCaveColumns && p.y >= 0 && p.y < kCaveRows; }

// Cell (2, 3) is at index 2 * 18 + 3 = 39.
CaveCell* CellAt(CaveGrid& grid, Point p) { return IsOnGrid(p) ? &grid[size_t(p.x) * kCaveRows + p.y] : nullptr; }

Point PointAhead(i16 x, i16 y, i16 dir, i16 distance) {
    Point p{x, y};
    // Once off the grid the walk stops, so a long look stays in 16 bits.
    for (i16 i = 0; i < distance && IsOnGrid(p); ++i) StepDirection(p, dir);
    return p;
}

CaveCell* CellAhead(CaveGrid& grid, i16 x, i16 y, i16 dir, i16 distance) {
    return CellAt(grid, PointAhead(x, y, dir, distance));
}

u8 GetCellSide(CaveGrid& grid, i16 x, i16 y, i16 dir, i16 distance, i16 side) {
    const CaveCell* cell = CellAhead(grid, x, y, dir, distance);
    // A side outside 0-3 also counts as wall, which keeps the index within the four sides.
    return cell && side >= 0 && side < 4 ? cell->sides[side] : kSideWall;
}

// dir is both the way walked and the side set. From (2, 3) with dir 1 and distance 0, the east
// side of (2, 3) and the west side of (3, 3) change. At the grid's edge only the near face is
// written.
void SetCellSide(CaveGrid& grid, i16 x, i16 y, i16 dir, i16 distance, u8 code) {
    if (dir < 0 || dir > 3) return;
    Point p = PointAhead(x, y, dir, distance);
    CaveCell* cell = CellAt(grid, p);
    if (!cell) return;
    cell->sides[dir] = code;
    StepDirection(p, dir);
    if (CaveCell* neighbour = CellAt(grid, p)) neighbour->sides[TurnDirection(dir, 2)] = MirrorSideCode(code);
}

void MarkCellSeen(CaveGrid& grid, i16 x, i16 y, i16 dir, i16 distance) {
    if (CaveCell* cell = CellAhead(grid, x, y, dir, distance)) cell->seen = 1;
}
