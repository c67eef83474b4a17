/*
 * Builds level files as plain data and feeds them to a maze as text, so tests use the same reader
 * as real files. DumpGrid turns the resulting grid into lines that can be compared.
 */
#include "tests/cave/CaveFloorFixtures.h"

#include <cstdio>

CaveFloorFile HandTracedFloor() {
    CaveFloorFile f;
    f.facing = kNorth;
    f.path = {{kNorth, 4}, {kEast, 3}, {kNorth, 2}};
    f.dark = {{1, -4}, {2, -4}};
    f.objects = {{{3, -5}, kNorth, 0, 0, -1}};
    f.groups = {{3, {0, 1, 2}}};
    f.hilite = 1;
    f.clues = {
        {0, "CVClue1", {0, -2}, kNorth, -1}, {0, "CVClue2", {3, -4}, kNorth, -1}, {1, "CVClue3", {3, -5}, kNorth, 0}};
    return f;
}

CaveFloorFile StraightFloor(i16 dir, i32 cells) {
    CaveFloorFile f;
    f.facing = dir;
    f.path = {{dir, cells}};
    return f;
}

void LoadText(CaveMaze& maze, const std::string& text, u32 seed, u16 floor) {
    maze.floor = floor;
    // Floors count from 1 and seeds from 0: floor 3 takes floorSeeds[2].
    maze.floorSeeds[floor - 1] = seed;
    TextReader reader(reinterpret_cast<const u8*>(text.data()), u32(text.size()));
    maze.LoadFloor(reader);
}

std::string DumpGrid(CaveGrid& grid) {
    std::string out;
    for (i16 y = 0; y < kCaveRows; ++y) {
        for (i16 x = 0; x < kCaveColumns; ++x) {
            const CaveCell& c = *CellAt(grid, Point{x, y});
            char cell[16];
            // The order decides when several flags are set: dark interior comes before dark, and
            // either hides the path mark.
            const char mark = c.darkInterior ? 'D' : c.dark ? 'd' : c.onMainPath ? 'p' : '.';
            std::snprintf(cell, sizeof cell, "%02X%02X%02X%02X%c", c.sides[0], c.sides[1], c.sides[2], c.sides[3],
                          mark);
            out += cell;
            out += x + 1 < kCaveColumns ? " " : "\n";
        }
    }
    return out;
}
