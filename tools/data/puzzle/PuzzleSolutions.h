#pragma once
// The forty shape puzzles as solved: per puzzle its name and, for each of the seven
// start pieces, the clockwise steps it turns after its first turn and the screen
// place its bounds' top-left corner takes. The laid pieces' union starts where the
// outline picture stands on the screen, so laying a solution covers the outline.
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"
#include "game/puzzle/model/StartPieces.h"
#include "game/puzzle/model/TangramShapes.h"

struct PieceLay {
    u8 row;    // the piece's row in the start pieces' order
    u8 steps;  // clockwise steps after the first turn
    Point place;
};

struct PuzzleSolution {
    const char* name;
    PieceLay pieces[kStartPieceCount];
};

constexpr u32 kSolutionCount = 40;
extern const PuzzleSolution PuzzleSolutions[kSolutionCount];

// The start pieces of the solution's name, turned and moved as the solution lays them.
std::vector<std::unique_ptr<TangramPiece>> LaySolution(const PuzzleSolution& solution);
// Turns and moves one start piece as the lay says.
void LayPiece(TangramPiece& piece, const PieceLay& lay);
