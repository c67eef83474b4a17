#pragma once
// Level files for the cave's tests, as data, and mazes loaded from their text.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/MemAllocator.h"
#include "game/cave/model/CaveFloorFile.h"
#include "game/cave/model/CaveMaze.h"

// The floor traced by hand: from (3, 12) north 4, east 3, north 2 to the gem at
// (6, 6); (4, 8) and (5, 8) dark; a kind-0 object on the north side of (6, 7)
// guarding the gem, opened by group 0 (in order, markers 0-2); three clues.
CaveFloorFile HandTracedFloor();
// A straight path of `cells` steps in dir from the origin, nothing else.
CaveFloorFile StraightFloor(i16 dir, i32 cells);

// Loads the file's text as `floor` of a maze whose seed for it is `seed`.
void LoadText(CaveMaze& maze, const std::string& text, u32 seed, u16 floor = 1);
inline void LoadFile(CaveMaze& maze, const CaveFloorFile& file, u32 seed, u16 floor = 1) {
    LoadText(maze, WriteCaveFloor(file), seed, floor);
}

// One line per row: each cell's four side codes in hex, then '.' off the path, 'p'
// on it, 'd' for a dark mouth, 'D' for dark interior.
std::string DumpGrid(CaveGrid& grid);

// Texts and strings need the default allocator: one per test.
class CaveModelTest : public ::testing::Test {
  protected:
    CaveModelTest() : previous_(gDefaultAllocator) { gDefaultAllocator = &allocator_; }
    ~CaveModelTest() override { gDefaultAllocator = previous_; }

  private:
    MemAllocator allocator_{"Cave"};
    MemAllocator* previous_;
};
