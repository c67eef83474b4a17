#include "engine/display/Primitives.h"

#include <algorithm>
#include <cstddef>

#include "engine/display/BlitLoops.h"
#include "engine/display/ColorTable.h"
#include "engine/display/Image.h"

namespace {

// Writes one colour into a port, one pixel or one run at a time. The caller keeps every
// position inside the destination.
class PixelWriter {
  public:
    PixelWriter(DrawPort* port, u8 colour, bool wide) : port_(port), wide_(wide) {
        value_ = wide && gCurrentColorTable ? gCurrentColorTable[colour] : colour;
    }
    // Frames, fills and lines write 16-bit pixels into anything not 8 bits deep.
    static PixelWriter ForDepthNot8(DrawPort* port, u8 colour) {
        return PixelWriter(port, colour, port->image->depth != 8);
    }

    void Plot(i32 x, i32 y) { Run(x, y, 1); }
    void Run(i32 x, i32 y, i32 n) {
        u8* row = port_->pixels + std::ptrdiff_t(y) * port_->rowBytes;
        if (!wide_) {
            std::fill(row + x, row + x + n, u8(value_));
            return;
        }
        for (i32 i = 0; i < n; ++i) StorePixel16(row + 2 * (x + i), value_);
    }
    // n pixels straight down from (x, y).
    void Column(i32 x, i32 y, i32 n) {
        for (i32 i = 0; i < n; ++i) Plot(x, y + i);
    }

  private:
    DrawPort* port_;
    bool wide_;
    u16 value_;
};

Rect DestinationRect(const DrawPort* port) { return Rect{0, 0, i16(port->image->width), i16(port->image->height)}; }

// The destination, cut to the clip when there is one; false when nothing is left.
bool VisibleArea(const DrawPort* port, const Rect* clip, Rect* out) {
    *out = DestinationRect(port);
    if (!clip) return out->right > 0 && out->bottom > 0;
    return IntersectRect(out, clip, out);
}

u8 OutCode(const Rect* area, i32 x, i32 y) {
    u8 code = 0;
    if (x < area->left) code |= 1;
    if (x >= area->right) code |= 2;
    if (y < area->top) code |= 4;
    if (y >= area->bottom) code |= 8;
    return code;
}

void ClampInto(i16* v, i16 low, i16 high) {
    if (*v < low) *v = low;
    if (*v >= high) *v = i16(high - 1);
}

// Moves one outside end point onto the area's border along the segment's slope: the x
// side first, then the y side with the point as moved so far.
void MoveOntoArea(const Rect* area, Point* p, double dx, double dy) {
    double x = p->x, y = p->y;
    if (x < area->left) {
        y = i32(y + (area->left - x) * dy / dx + 0.5);
        x = area->left;
    } else if (x >= area->right) {
        y = i32(y - (x - area->right + 1) * dy / dx + 0.5);
        x = area->right - 1;
    }
    if (y < area->top) {
        x = i32(x + (area->top - y) * dx / dy + 0.5);
        y = area->top;
    } else if (y >= area->bottom) {
        x = i32(x - (y - area->bottom + 1) * dx / dy + 0.5);
        y = area->bottom - 1;
    }
    p->x = i16(x);
    p->y = i16(y);
}

// A line whose larger extent runs along `major`, drawn as runs of pixels, one run per
// step along the minor axis, with the run lengths split evenly (the ends take half runs).
void DrawRunSlicedLine(PixelWriter& out, i32 x, i32 y, i32 xStep, i32 major, i32 minor, bool xMajor) {
    const i32 whole = major / minor;
    const i32 remainder = major % minor;
    const i32 adjustUp = 2 * remainder;
    const i32 adjustDown = 2 * minor;
    i32 error = remainder - adjustDown;
    const i32 finalRun = whole / 2 + 1;
    i32 initialRun = finalRun;
    if (adjustUp == 0 && whole % 2 == 0) --initialRun;
    if (whole % 2 == 1) error += minor;

    auto drawRun = [&](i32 length) {
        if (xMajor) {
            for (i32 i = 0; i < length; ++i, x += xStep) out.Plot(x, y);
            ++y;
        } else {
            out.Column(x, y, length);
            y += length;
            x += xStep;
        }
    };
    drawRun(initialRun);
    for (i32 i = 0; i < minor - 1; ++i) {
        i32 run = whole;
        error += adjustUp;
        if (error > 0) {
            ++run;
            error -= adjustDown;
        }
        drawRun(run);
    }
    drawRun(finalRun);
}

// The rows and columns of one oval, clamped to the visible area.
class OvalSpans {
  public:
    OvalSpans(DrawPort* port, u8 colour, const Rect& area)
        : out_(port, colour, port->image->depth == 16), area_(area) {}

    // Columns [u, v) of row y.
    void Fill(i64 u, i64 v, i64 y) {
        if (y < area_.top || y > area_.bottom - 1) return;
        const i64 from = ClampColumn(u);
        const i64 to = ClampColumn(v);
        if (to > from) out_.Run(i32(from), i32(y), i32(to - from));
    }

  private:
    i64 ClampColumn(i64 v) const { return std::min<i64>(std::max<i64>(v, area_.left), area_.right - 1); }

    PixelWriter out_;
    Rect area_;
};

}  // namespace

void FrameImageRect(DrawPort* port, const Rect* r, u8 colour, const Rect* clip) {
    Rect c = DestinationRect(port);
    if (clip) {
        c.left = std::max<i16>(clip->left, 0);
        c.top = std::max<i16>(clip->top, 0);
        c.right = std::min(clip->right, c.right);
        c.bottom = std::min(clip->bottom, c.bottom);
    }
    const bool drawLeft = r->left >= c.left, drawTop = r->top >= c.top;
    const bool drawRight = r->right <= c.right, drawBottom = r->bottom <= c.bottom;
    const i32 left = std::max(r->left, c.left), top = std::max(r->top, c.top);
    const i32 right = std::min(r->right, c.right), bottom = std::min(r->bottom, c.bottom);
    if (left >= c.right || top >= c.bottom || right < c.left || bottom < c.top) return;
    if (right <= left || bottom <= top) return;

    PixelWriter out = PixelWriter::ForDepthNot8(port, colour);
    if (drawTop) out.Run(left, top, right - left);
    if (drawLeft) out.Column(left, top, bottom - top);
    if (drawBottom) out.Run(left, bottom - 1, right - left);
    if (drawRight) out.Column(right - 1, top, bottom - top);
}

void FillImageRect(DrawPort* port, const Rect* r, u8 colour, const Rect* clip) {
    Rect area;
    if (!VisibleArea(port, clip, &area) || !IntersectRect(r, &area, &area)) return;
    PixelWriter out = PixelWriter::ForDepthNot8(port, colour);
    for (i32 y = area.top; y < area.bottom; ++y) out.Run(area.left, y, area.right - area.left);
}

bool ClipLine(const Rect* area, Point* p0, Point* p1) {
    const u8 code0 = OutCode(area, p0->x, p0->y);
    const u8 code1 = OutCode(area, p1->x, p1->y);
    if (code0 & code1) return false;
    if (code0 == 0 && code1 == 0) return true;
    if (p0->x == p1->x) {
        ClampInto(&p0->y, area->top, area->bottom);
        ClampInto(&p1->y, area->top, area->bottom);
        return true;
    }
    if (p0->y == p1->y) {
        ClampInto(&p0->x, area->left, area->right);
        ClampInto(&p1->x, area->left, area->right);
        return true;
    }
    const double dx = double(p1->x) - p0->x;
    const double dy = double(p1->y) - p0->y;
    if (code0) MoveOntoArea(area, p0, dx, dy);
    if (code1) MoveOntoArea(area, p1, dx, dy);
    return OutCode(area, p0->x, p0->y) == 0 && OutCode(area, p1->x, p1->y) == 0;
}

void DrawImageLine(DrawPort* port, Point p0, Point p1, u8 colour, const Rect* clip) {
    Rect area;
    if (!VisibleArea(port, clip, &area) || !ClipLine(&area, &p0, &p1)) return;
    if (p1.y < p0.y) std::swap(p0, p1);
    i32 dx = p1.x - p0.x;
    const i32 dy = p1.y - p0.y;
    i32 xStep = 1;
    if (dx < 0) {
        xStep = -1;
        dx = -dx;
    }
    PixelWriter out = PixelWriter::ForDepthNot8(port, colour);
    if (dx == 0) {
        out.Column(p0.x, p0.y, dy + 1);
    } else if (dy == 0) {
        out.Run(std::min(p0.x, p1.x), p0.y, dx + 1);
    } else if (dx == dy) {
        for (i32 i = 0; i <= dx; ++i) out.Plot(p0.x + i * xStep, p0.y + i);
    } else if (dx > dy) {
        DrawRunSlicedLine(out, p0.x, p0.y, xStep, dx, dy, true);
    } else {
        DrawRunSlicedLine(out, p0.x, p0.y, xStep, dy, dx, false);
    }
}

void DrawImageOval(DrawPort* port, const Rect* r, u8 colour, const Rect* clip) {
    Rect area;
    if (!VisibleArea(port, clip, &area) || !RectsOverlap(&area, r)) return;
    const i64 a = (i32(r->left) + r->right) / 2 - r->left;
    const i64 b = (i32(r->top) + r->bottom) / 2 - r->top;
    OvalSpans spans(port, colour, area);
    if (a == 0 && b == 0) {
        // Too small to have a curve: the stepping below would make no progress.
        spans.Fill(r->left, i64(r->left) + 1, r->top);
        return;
    }
    const i64 A = a * a, B = b * b;

    // From the outer rows inwards, while the curve is flatter than 45 degrees.
    i64 yTop = r->top, yBottom = i64(r->bottom) - 1;
    i64 L = r->right - a, R = r->left + a;
    i64 dX = 0, dY = 2 * A * b, d = A / 4 - A * b;
    for (;;) {
        d += dX + B;
        if (d >= 0) {
            dY -= 2 * A;
            d -= dY;
            --yBottom;
            ++yTop;
            spans.Fill(L, R, yBottom);
            spans.Fill(L, R, yTop);
        }
        dX += 2 * B;
        if (dY < dX) break;
        --L;
        ++R;
    }

    // From the middle rows outwards over the steep part.
    i64 yLow = r->bottom - b - 1, yHigh = r->top + b;
    L = r->left;
    R = i64(r->right) - 1;
    spans.Fill(L, R, yLow);
    spans.Fill(L, R, yHigh);
    dX = 0;
    dY = 2 * B * a;
    d = B / 4 - B * a;
    for (;;) {
        d += dX + A;
        if (d >= 0) {
            --R;
            ++L;
            dY -= 2 * B;
            d -= dY;
        }
        dX += 2 * A;
        if (dY < dX) break;
        ++yLow;
        --yHigh;
        spans.Fill(L, R, yLow);
        spans.Fill(L, R, yHigh);
    }
}
