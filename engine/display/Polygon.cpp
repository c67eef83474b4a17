/*
 * Turns a polygon into one start and one end per visible row, then fills or outlines it from those
 * rows. ScanConvertPolygon finds the top and bottom vertices and follows the two vertex chains
 * between them; ScanEdge writes starts for the left chain and ends for the right. Both chains fill
 * one span array whose element 0 is the topmost visible row. The drawing functions hand the
 * finished rows to SpanPainter, which clamps once more, so a span outside the area draws nothing.
 */
#include "engine/display/Polygon.h"

#include <algorithm>
#include <cstddef>
#include <new>

#include "engine/display/Image.h"

namespace {

// The second addition handles steps below zero, where % gives a negative remainder: index -1 of 5
// points becomes 4.
u16 Wrap(i32 index, u16 count) { return u16((index % count + count) % count); }

// The destination, cut to the clip when there is one.
Rect DestinationArea(const DrawPort* port, const Rect* clip) {
    Rect area{0, 0, i16(port->image->width), i16(port->image->height)};
    if (clip) IntersectRect(&area, clip, &area);
    return area;
}

// The polygon's own box and its top and bottom vertices (the first in list order).
struct Extremes {
    Rect bounds;
    u16 topVertex = 0;
    u16 bottomVertex = 0;
};

// Needs at least one point, as the first one seeds the search. Right and bottom of the box are
// exclusive, hence the added 1.
Extremes FindExtremes(const Point* points, u16 count) {
    Extremes e;
    i16 minX = points[0].x, maxX = points[0].x;
    for (u16 i = 1; i < count; ++i) {
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
        if (points[i].y < points[e.topVertex].y) e.topVertex = i;
        if (points[i].y > points[e.bottomVertex].y) e.bottomVertex = i;
    }
    e.bounds = Rect{minX, points[e.topVertex].y, i16(maxX + 1), i16(points[e.bottomVertex].y + 1)};
    return e;
}

// The last point of the top row reached from `from` stepping by `step`; the walk stops
// after one lap, so a polygon lying in one row cannot keep it going.
u16 WalkFlatTop(const Point* points, u16 count, u16 from, i32 step) {
    u16 i = from;
    for (u16 n = 1; n < count; ++n) {
        const u16 next = Wrap(i + step, count);
        if (points[next].y != points[from].y) break;
        i = next;
    }
    return i;
}

// Scans one vertex chain from `from` in direction `step` down to the bottom vertex.
void ScanChain(const Point* points, u16 count, u16 from, i32 step, u16 bottom, u8 setStart, PolygonSpan* spans,
               u16 rows, const Rect* visible) {
    u16 i = from;
    // The count limits the walk to one lap, should the bottom vertex not be met.
    for (u16 n = 0; n < count && i != bottom; ++n) {
        const u16 next = Wrap(i + step, count);
        ScanEdge(points[i], points[next], setStart, spans, rows, visible);
        i = next;
    }
}

// Only the left border is tested. A start beyond the right border stays there while its end is
// pulled back inside, so start > end marks the row as empty. WriteEnd mirrors this on the left.
void WriteStart(PolygonSpan* s, i32 x, const Rect* visible) {
    s->startClipped = x < visible->left;
    s->xStart = i16(s->startClipped ? visible->left : x);
}

void WriteEnd(PolygonSpan* s, i32 x, const Rect* visible) {
    s->endClipped = x > visible->right - 1;
    s->xEnd = i16(s->endClipped ? visible->right - 1 : x);
}

// Writes byte pixels of the visible area only, whatever the spans say.
class SpanPainter {
  public:
    SpanPainter(DrawPort* port, u8 colour, const Rect& visible) : port_(port), colour_(colour), visible_(visible) {}

    void Run(i32 from, i32 to, i32 y) {  // inclusive
        if (y < visible_.top || y >= visible_.bottom) return;
        from = std::max<i32>(from, visible_.left);
        to = std::min<i32>(to, visible_.right - 1);
        if (to < from) return;
        u8* row = port_->pixels + std::ptrdiff_t(y) * port_->rowBytes;
        std::fill(row + from, row + to + 1, colour_);
    }
    void Plot(i32 x, i32 y) { Run(x, x, y); }
    // A pixel, or run + 1 pixels rightwards when the run is longer than one.
    void Side(i32 from, i32 run, i32 y) { Run(from, run > 1 ? from + run : from, y); }

  private:
    DrawPort* port_;
    u8 colour_;
    Rect visible_;
};

void DrawEnds(SpanPainter& paint, const PolygonSpan& s, i32 y) {
    if (!s.startClipped) paint.Plot(s.xStart, y);
    if (!s.endClipped) paint.Plot(s.xEnd, y);
}

// Closes the gaps a flat left side would leave between rows. With starts 10, 13, 17 the middle row
// draws 13 to 17, reaching to the next row's start; with 17, 13, 10 it draws 13 to 17 again,
// reaching back to the previous one.
i32 LeftSideRun(const PolygonSpan& s, const PolygonSpan& prev, const PolygonSpan& next) {
    if (s.xStart > prev.xStart) return next.xStart - s.xStart;
    if (s.xStart < prev.xStart) return prev.xStart - s.xStart;
    return 0;
}

// Works leftwards from the end: with ends 20 then 24 the second row draws 20 to 24. A run of 1
// keeps the row's own end, because Side then plots a single pixel and the neighbour's column would
// be the wrong one.
void DrawRightSide(SpanPainter& paint, const PolygonSpan& s, const PolygonSpan& prev, const PolygonSpan& next, i32 y) {
    i32 run = 0, from = s.xEnd;
    if (s.xEnd > prev.xEnd) {
        run = s.xEnd - prev.xEnd;
        if (run != 1) from = prev.xEnd;
    } else if (s.xEnd < prev.xEnd) {
        run = s.xEnd - next.xEnd;
        if (run != 1) from = next.xEnd;
    }
    paint.Side(from, run, y);
}

}  // namespace

void ScanConvertPolygon(DrawPort* port, const Point* points, u16 count, SpanList* out, const Rect* clip) {
    *out = SpanList{};
    if (count < 2) return;
    const Extremes e = FindExtremes(points, count);
    Rect visible = DestinationArea(port, clip);
    // Narrows the visible area to the polygon's box as well. ScanEdge depends on this: it takes
    // span 0 to be row visible.top.
    if (!IntersectRect(&e.bounds, &visible, &visible)) return;
    const i16 top = std::max(e.bounds.top, visible.top);
    const i32 rows = std::min<i32>(e.bounds.bottom, visible.bottom) - top;
    if (rows < 1) return;
    std::unique_ptr<PolygonSpan[]> spans(new (std::nothrow) PolygonSpan[rows]);
    if (!spans) return;

    if (e.bounds.top + 1 == e.bounds.bottom) {
        // Every point in one row: one span over the polygon's whole width.
        const Point left{e.bounds.left, e.bounds.top}, right{i16(e.bounds.right - 1), e.bounds.top};
        // For a horizontal edge setStart has no influence; both ends are written.
        ScanEdge(left, right, 1, spans.get(), u16(rows), &visible);
    } else {
        // The two walks find the ends of a flat top edge. That edge is not scanned itself, since
        // the first rows of the two chains supply its start and end.
        u16 iL = WalkFlatTop(points, count, e.topVertex, -1);
        u16 iR = WalkFlatTop(points, count, e.topVertex, +1);
        i32 dir = -1;  // the left chain runs through decreasing indices
        if (points[iL].x != points[iR].x) {
            if (points[iL].x > points[iR].x) {
                std::swap(iL, iR);
                dir = +1;
            }
        } else {
            // With a single top point the sides are told apart by slope. For apex (5,0), next
            // (0,10) and prev (10,10) the test is -50 < 50, so next leads down the left side and
            // the directions swap. The products can exceed 32 bits, hence i64.
            const Point& apex = points[iL];
            const Point& prev = points[Wrap(iL - 1, count)];
            const Point& next = points[Wrap(iR + 1, count)];
            const i64 dxN = next.x - apex.x, dyN = next.y - apex.y;
            const i64 dxP = prev.x - apex.x, dyP = prev.y - apex.y;
            if (dxN * dyP < dxP * dyN) {
                std::swap(iL, iR);
                dir = +1;
            }
        }
        ScanChain(points, count, iL, dir, e.bottomVertex, 1, spans.get(), u16(rows), &visible);
        ScanChain(points, count, iR, -dir, e.bottomVertex, 0, spans.get(), u16(rows), &visible);
    }
    // The list is filled in only here, so each earlier return leaves it with no spans.
    out->spans = std::move(spans);
    out->bounds = e.bounds;
    out->count = u16(rows);
    out->top = top;
}

void ScanEdge(Point a, Point b, u8 setStart, PolygonSpan* spans, u16 rows, const Rect* visible) {
    // Edges are stepped downwards whichever way the chain runs; setStart alone tells which side is
    // written.
    if (b.y < a.y) std::swap(a, b);
    const i32 dx = b.x - a.x;
    const i32 xStep = dx > 0 ? 1 : -1;
    const i32 adx = dx < 0 ? -dx : dx;
    const i32 dy = b.y - a.y;
    i32 n = dy + 1;
    // An edge starting exactly at the exclusive bottom passes this test but ends up with n = 0
    // below.
    if (a.y > visible->bottom || b.y < visible->top) return;
    i32 skip = visible->top - a.y, first = 0;
    if (skip > 0) {
        n -= skip;
    } else {
        first = -skip;
        skip = 0;
    }
    // With visible rows 10 to 19, an edge from row 5 to 25 has 21 rows: 5 are skipped above and 6
    // cut below, leaving 10.
    if (b.y >= visible->bottom) n -= b.y - visible->bottom + 1;
    n = std::min(n, i32(rows) - first);
    if (n < 1) return;
    PolygonSpan* s = spans + first;

    auto write = [&](PolygonSpan* span, i32 x) {
        if (setStart) {
            WriteStart(span, x, visible);
        } else {
            WriteEnd(span, x, visible);
        }
    };

    // Whichever chain holds a flat bottom edge, its row gets both ends.
    if (dy == 0) {
        WriteStart(s, std::min(a.x, b.x), visible);
        WriteEnd(s, std::max(a.x, b.x), visible);
        return;
    }
    i32 x = a.x;
    // Vertical and diagonal edges move a fixed amount per row, so skipped rows are one
    // multiplication instead of a loop.
    if (adx == 0 || adx == dy) {
        const i32 step = adx == 0 ? 0 : xStep;
        x += step * skip;
        for (i32 i = 0; i < n; ++i, x += step) write(s + i, x);
        return;
    }
    if (adx < dy) {
        // Starts take the first pixel at or right of the true edge, ends the last at or left.
        const bool startsAtZero = setStart ? xStep > 0 : xStep < 0;
        // The starting error picks the rounding. For dx 2 and dy 5 from x = 0, starts begin at 0
        // and give 0, 1, 1, 2, 2, 2; ends begin at -4 and give 0, 0, 0, 1, 1, 2.
        i32 e = startsAtZero ? 0 : 1 - dy;
        auto advance = [&] {
            e += adx;
            if (e > 0) {
                x += xStep;
                e -= dy;
            }
        };
        // Hidden rows are still stepped through, so the error term, and with it the edge's shape,
        // is the same with or without clipping.
        for (i32 i = 0; i < skip; ++i) advance();
        for (i32 i = 0; i < n; ++i, advance()) write(s + i, x);
        return;
    }
    // Shallow: starts and ends alike take the last pixel at or left of the true edge.
    const i32 whole = (adx / dy) * xStep;
    const i32 rem = adx % dy;
    // Both directions round to the left: over two rows, dx 5 gives 0, 2, 5 and dx -5 gives 0, -3,
    // -5.
    i32 e = dx < 0 ? 0 : 1 - dy;
    auto advance = [&] {
        e += rem;
        x += whole;
        if (e > 0) {
            x += xStep;
            e -= dy;
        }
    };
    for (i32 i = 0; i < skip; ++i) advance();
    for (i32 i = 0; i < n; ++i, advance()) write(s + i, x);
}

void FillImagePolygonColor(DrawPort* port, const Point* points, u16 count, u8 colour, const Rect* clip) {
    SpanList list;
    ScanConvertPolygon(port, points, count, &list, clip);
    SpanPainter paint(port, colour, DestinationArea(port, clip));
    for (u16 i = 0; i < list.count; ++i) paint.Run(list.spans[i].xStart, list.spans[i].xEnd, list.top + i);
}

void FrameImagePolygon(DrawPort* port, const Point* points, u16 count, u8 colour, const Rect* clip) {
    SpanList list;
    ScanConvertPolygon(port, points, count, &list, clip);
    SpanPainter paint(port, colour, DestinationArea(port, clip));
    const PolygonSpan* spans = list.spans.get();
    for (i32 i = 0; i < list.count; ++i) {
        const PolygonSpan& s = spans[i];
        const i32 y = list.top + i;
        const bool wide = s.xEnd - s.xStart > 2;
        bool whole = false;
        if (i == 0) {
            // A first row made by the clip is not the polygon's edge and gets only its ends, so no
            // line appears along the clip border.
            const bool ownTop = list.top == list.bounds.top;
            // A lone visible row is handled here and never reaches the last-row branch, so its
            // being the polygon's bottom must be tested too.
            const bool onlyAndBottom = list.count == 1 && list.top == list.bounds.bottom - 1;
            whole = wide && (ownTop || onlyAndBottom);
        } else if (i == list.count - 1) {
            whole = wide && list.top + list.count == list.bounds.bottom;
        } else {
            // First and last rows are handled above, so both neighbours exist. A clipped end is
            // left undrawn, keeping the outline open at the border.
            const PolygonSpan& prev = spans[i - 1];
            const PolygonSpan& next = spans[i + 1];
            if (!s.startClipped) paint.Side(s.xStart, LeftSideRun(s, prev, next), y);
            if (!s.endClipped) DrawRightSide(paint, s, prev, next, y);
            continue;
        }
        if (whole) {
            paint.Run(s.xStart, s.xEnd, y);
        } else {
            DrawEnds(paint, s, y);
        }
    }
}
