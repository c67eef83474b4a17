#pragma once
// The corner points of a puzzle outline ('TPPD', the puzzle's name with ".pts"): a
// big-endian u16 count, then that many big-endian u16 (x, y) pairs relative to the
// outline picture's top-left pixel.
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Types.h"

constexpr u32 kOutlinePointsType = FourCC("TPPD");

// The points moved by origin. A count larger than the block holds is cut to the
// points it holds; a block under 2 bytes holds none.
std::vector<Point> ReadOutlinePoints(const u8* data, u32 size, Point origin);
