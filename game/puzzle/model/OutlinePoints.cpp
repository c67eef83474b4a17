/*
 * Decodes a puzzle outline's corner points from a block of bytes and moves them to where the
 * outline lies.
 */
#include "game/puzzle/model/OutlinePoints.h"

#include <algorithm>

#include "engine/core/ByteOrder.h"

std::vector<Point> ReadOutlinePoints(const u8* data, u32 size, Point origin) {
    std::vector<Point> points;
    if (!data || size < 2) return points;
    // A block of 11 bytes that claims 5 points gives min(5, 9 / 4) = 2.
    const u32 count = std::min<u32>(LoadBE16(data), (size - 2) / 4);
    points.reserve(count);
    for (u32 i = 0; i < count; ++i) {
        const u8* p = data + 2 + 4 * i;
        points.push_back(Point{i16(origin.x + LoadBE16(p)), i16(origin.y + LoadBE16(p + 2))});
    }
    return points;
}
