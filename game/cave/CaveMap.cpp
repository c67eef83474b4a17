/*
 * Paints the floor plan afresh on each redraw: first the cells, column by column, then the
 * player's arrow, then the dot for the start of the path, so the later marks lie over the earlier
 * ones. A seen cell goes from its side codes to lines, then to a path dot, then to stairs. Cell
 * positions become pixels in CellSquare, which the cells, the arrow and the start dot all share. A
 * single stairs sprite serves the whole plan, so it must get its frame and place right before each
 * draw.
 */
#include "game/cave/CaveMap.h"

#include "engine/display/Primitives.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimatedImage.h"
#include "game/cave/model/CaveMaze.h"

namespace {

constexpr u32 kStairsPaletteSlot = 10;
constexpr i16 kStairsLayer = 1002;
// By the direction of the stairs side: north, east, south, west.
constexpr u32 kStairsDownFrames[4] = {3, 2, 1, 0};
// Each entry is the down frame of the opposite side: north going up is 1, the same as south going
// down.
constexpr u32 kStairsUpFrames[4] = {1, 0, 3, 2};

void Line(DrawPort* port, const Rect* clip, i16 x0, i16 y0, i16 x1, i16 y1, u8 colour) {
    DrawImageLine(port, Point{x0, y0}, Point{x1, y1}, colour, clip);
}

}  // namespace

CaveMap::CaveMap(CaveMaze& m, u16 size, const Rect& r, i16 layerNumber) : Sprite(layerNumber), maze(m), cellSize(size) {
    bounds = r;
    auto* stairs = new AnimatedImage(FourCC("ANMC"), "CV_Map_Stairs.amc");
    stairs->SetPaletteSlot(kStairsPaletteSlot);
    stairsSprite = new AnimSprite(stairs, true, nullptr, kStairsLayer);
}

CaveMap::~CaveMap() { delete stairsSprite; }

// With bounds at (505, 185) and cells of 12, cell (2, 3) gives 529, 221, 541, 233. The right edge
// equals the left edge of the next cell, so neighbours draw their common wall on the same pixels.
// The cell is not checked against the grid.
Rect CaveMap::CellSquare(i16 x, i16 y) const {
    const i16 left = i16(bounds.left + x * cellSize);
    const i16 top = i16(bounds.top + y * cellSize);
    return Rect{left, top, i16(left + cellSize), i16(top + cellSize)};
}

bool CaveMap::Draw(DrawPort* port, const Rect* area) {
    for (i16 x = 0; x < kCaveColumns; ++x) {
        for (i16 y = 0; y < kCaveRows; ++y) DrawCell(port, area, x, y);
    }
    DrawArrow(port, area);
    const Point origin = maze.origin;
    // The dot is left out while the player stands on the start, where it would cover the arrow.
    if (!(origin == Point{maze.x, maze.y})) DrawDot(port, area, CellSquare(origin.x, origin.y), kMapOriginColour);
    return true;
}

void CaveMap::DrawCell(DrawPort* port, const Rect* clip, i16 x, i16 y) {
    const CaveCell* cell = CellAt(maze.grid, Point{x, y});
    if (!cell || !cell->seen) return;
    const Rect sq = CellSquare(x, y);
    for (i16 dir = kNorth; dir <= kWest; ++dir)
        DrawSide(port, clip, sq, dir, GetCellSide(maze.grid, x, y, dir, 0, dir));
    if (cell->onMainPath && cell->visited) DrawDot(port, clip, sq, kMapPathColour);
    // A second pass over the sides, so that none of this cell's lines, nor its path dot, is drawn
    // over its stairs.
    for (i16 dir = kNorth; dir <= kWest; ++dir)
        DrawStairs(port, clip, x, y, dir, GetCellSide(maze.grid, x, y, dir, 0, dir));
}

void CaveMap::DrawSide(DrawPort* port, const Rect* clip, const Rect& sq, i16 dir, u8 code) {
    const bool object = IsObjectSide(code);
    if (code != kSideWall && !object) return;
    const u8 colour = object ? kMapObjectColour : kMapWallColour;
    const i16 l = sq.left, t = sq.top, r = sq.right, b = sq.bottom;
    const bool across = dir == kNorth || dir == kSouth;
    // The coordinate that stays fixed along the side. For the square 529, 221, 541, 233 an east
    // side has at = 541 and runs from 221 to 233.
    const i16 at = dir == kNorth ? t : dir == kSouth ? b : dir == kEast ? r : l;
    if (across) {
        Line(port, clip, l, at, r, at, colour);
    } else {
        Line(port, clip, at, t, at, b, colour);
    }
    if (!object) return;
    // An object's side is three lines thick, the outer two shorter at both ends.
    for (i16 off : {i16(-1), i16(1)}) {
        if (across) {
            Line(port, clip, i16(l + 2), i16(at + off), i16(r - 2), i16(at + off), colour);
        } else {
            Line(port, clip, i16(at + off), i16(t + 2), i16(at + off), i16(b - 2), colour);
        }
    }
}

void CaveMap::DrawStairs(DrawPort* port, const Rect* clip, i16 x, i16 y, i16 dir, u8 code) {
    if (code != kSideStairsDown && code != kSideStairsUp) return;
    stairsSprite->SetFrame(code == kSideStairsDown ? kStairsDownFrames[dir] : kStairsUpFrames[dir]);
    // The picture goes into the square one step beyond the side, not into the cell that holds the
    // stairs.
    Point next{x, y};
    StepDirection(next, dir);
    const Rect sq = CellSquare(next.x, next.y);
    stairsSprite->MoveTo(sq.left, sq.top);
    stairsSprite->Draw(port, clip);
}

// Draws the arrow from its broad end to its tip. In the square 529, 221, 541, 233 facing north, it
// starts with 531 to 538 at row 230 and again at 229, then 532 to 537 at 228 and 227, and ends
// with 534 to 535 at 224 and 223.
void CaveMap::DrawArrow(DrawPort* port, const Rect* clip) {
    const Rect sq = CellSquare(maze.x, maze.y);
    // Two lines at each width, narrowing by a pixel at both ends.
    const bool across = maze.facing == kNorth || maze.facing == kSouth;
    i16 a = i16(across ? sq.left + 2 : sq.top + 2);
    i16 b = i16(across ? sq.right - 3 : sq.bottom - 3);
    i16 at = 0;
    i16 step = 1;
    switch (maze.facing) {
        case kNorth:
            at = i16(sq.bottom - 3), step = -1;
            break;
        case kSouth:
            at = i16(sq.top + 2);
            break;
        case kEast:
            at = i16(sq.left + 2);
            break;
        default:
            at = i16(sq.right - 3), step = -1;
            break;
    }
    while (a <= b) {
        for (int twice = 0; twice < 2; ++twice) {
            if (across) {
                Line(port, clip, a, at, b, at, kMapArrowColour);
            } else {
                Line(port, clip, at, a, at, b, kMapArrowColour);
            }
            // The step between the two lines of one width; the step after the loop moves on to the
            // next width.
            if (twice == 0) at = i16(at + step);
        }
        ++a;
        --b;
        at = i16(at + step);
    }
}

void CaveMap::DrawDot(DrawPort* port, const Rect* clip, const Rect& sq, u8 colour) {
    // Centres a dot of three by three pixels: with cells of 12 it covers offsets 5 to 7 from the
    // square's corner.
    const i16 left = i16(sq.left + (cellSize - 2) / 2);
    const i16 top = i16(sq.top + (cellSize - 2) / 2);
    const Rect dot{left, top, i16(left + 3), i16(top + 3)};
    FillImageRect(port, &dot, colour, clip);
}
