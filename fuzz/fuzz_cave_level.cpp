// Cave level files with arbitrary text: every floor either loads inside the grid or
// is refused whole, and the clue rules run on whatever loaded.
#include <vector>

#include "engine/core/MemAllocator.h"
#include "engine/core/TextReader.h"
#include "fuzz/FuzzTextInput.h"
#include "game/cave/model/CaveMaze.h"
#include "game/cave/model/CaveRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    const FuzzText text(data, size);
    CaveMaze maze;
    maze.Start();
    for (u16 floor = 1; floor <= kCaveFloors; ++floor) {
        TextReader reader = text.Reader();
        maze.floor = floor;
        maze.previousFloor = u16(floor == 1 ? 2 : floor - 1);
        maze.floorSeeds[floor - 1] = u32(size) * 2654435761u + floor;
        maze.LoadFloor(reader);
        for (u32 i = 0; i < maze.clueCount; ++i) {
            maze.x = maze.clues[i].x;
            maze.y = maze.clues[i].y;
            maze.facing = i16(i % 4);
            ReachClues(maze);
        }
        maze.floorVisited[floor - 1] = 1;
    }
    return 0;
}
