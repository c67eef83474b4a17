#pragma once
// An outline made from pieces laid out on the screen: their pixels as one 8-bit
// picture (0 where no piece lies) over the union of their bounds, and their corners
// relative to the picture's top-left pixel. Test fixtures and the puzzle data build
// outlines this way.
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Types.h"

class TangramPiece;

struct OutlineShape {
    u16 width = 0;
    u16 height = 0;
    std::vector<u8> pixels;      // width x height, rows top first
    std::vector<Point> corners;  // each corner once, in the pieces' order
    Point origin;                // the picture's top-left pixel on the screen
};

OutlineShape OutlineFromPieces(const std::vector<TangramPiece*>& pieces);
