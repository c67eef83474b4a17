#pragma once
// The rules the maze screen asks of a floor: which clues a move has reached, and
// whether a puzzle group takes a clicked marker. Sounds, pages and drawing stay with
// the screen; these tell it what happened.
#include <functional>

#include "game/cave/model/CaveMaze.h"

struct ClueReach {
    u32 inOrder = 0;   // reached in order, each with its sound and a page refresh
    u32 scanned = 0;   // taken by the jump-ahead scan, each with a page refresh
    bool won = false;  // the last clue was reached in order
};

// Marks the clues that the player's cell and facing reach and moves the current clue
// and section on.
ClueReach ReachClues(CaveMaze& maze);
// A clue whose group is set and unsolved waits while the side ahead is not open.
bool IsClueBlocked(CaveMaze& maze, const ClueEntry& clue);

struct MarkerVerdict {
    bool accepted = false;
    bool solves = false;
};

// What the group's rule says of a click on its marker at `index` (not done yet).
MarkerVerdict AcceptMarker(const PuzzleGroup& group, u32 index);
// The first marker not done, under the click, that the rule accepts: it is marked
// done, and the group solved when the rule says so. -1 when none is taken.
i32 TakeMarker(PuzzleGroup& group, const std::function<bool(u8 marker)>& underClick);
