#pragma once
// The seven pieces a puzzle starts with, in the order the screen layers them: two
// small triangles, the medium and two large triangles, the parallelogram and the
// square, at their start points and turned their first step (all but the square).
#include <memory>
#include <vector>

#include "game/puzzle/model/TangramShapes.h"

constexpr u8 kPieceFillColour = 237;
constexpr u8 kPieceOutlineColour = 223;
constexpr u32 kStartPieceCount = 7;

// A puzzle whose name begins with a lower-case 't' gets the second parallelogram form.
std::vector<std::unique_ptr<TangramPiece>> MakeStartPieces(const char* puzzleName);
