/*
 * Packs a point list into a buffer sized up front, 2 + 4n bytes, so point i starts at byte 2 + 4i.
 */
#include "tools/lib/OutlinePointsWriter.h"

#include "engine/core/ByteOrder.h"

std::vector<u8> EncodeOutlinePoints(const std::vector<Point>& points) {
    std::vector<u8> out(2 + 4 * points.size());
    StoreBE16(out.data(), u16(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        StoreBE16(out.data() + 2 + 4 * i, u16(points[i].x));
        StoreBE16(out.data() + 4 + 4 * i, u16(points[i].y));
    }
    return out;
}
