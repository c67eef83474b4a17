#pragma once
// Convex polygons as one horizontal span per row, filled or outlined in one palette
// index. Both drawing functions write bytes: they are meant for 8-bit destinations.
// Each row gets exactly one span, so a polygon that is not convex comes out as its
// rows' outer extents.
#include <memory>

#include "engine/core/Geometry.h"
#include "engine/core/Types.h"
#include "engine/display/DrawPort.h"

struct PolygonSpan {
    i16 xStart = 0;  // both ends inclusive
    i16 xEnd = -1;
    u8 startClipped = 0;  // 1 when the visible area moved that end
    u8 endClipped = 0;
};

struct SpanList {
    std::unique_ptr<PolygonSpan[]> spans;
    Rect bounds;    // the polygon's own box: least x and y, greatest x and y plus 1
    u16 count = 0;  // rows
    i16 top = 0;    // the row of the first span
};

// The spans of the visible rows (the destination, cut to the clip when there is one);
// no spans for fewer than 2 points, an invisible polygon or a failed allocation.
void ScanConvertPolygon(DrawPort* port, const Point* points, u16 count, SpanList* out, const Rect* clip);
// Writes the starts (setStart 1) or ends (0) of the spans one edge covers; a
// horizontal edge writes both ends of its row.
void ScanEdge(Point a, Point b, u8 setStart, PolygonSpan* spans, u16 rows, const Rect* visible);
void FillImagePolygonColor(DrawPort* port, const Point* points, u16 count, u8 colour, const Rect* clip);
void FrameImagePolygon(DrawPort* port, const Point* points, u16 count, u8 colour, const Rect* clip);
