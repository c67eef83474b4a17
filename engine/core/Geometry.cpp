/*
 * Does rectangle arithmetic on 16-bit coordinates and turns the offset between two points into a
 * quantised angle. The rectangle functions treat right and bottom as exclusive, while PixelBounds
 * gathers inclusive edges. For angles, AngleBetweenPoints passes the offset to TableAtan2, which
 * scales it onto a grid computed on first use, and then converts the radians to degrees.
 */
#include "engine/core/Geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {
constexpr int kGridHalf = 30;
constexpr int kGridSize = 2 * kGridHalf + 1;
constexpr float kOneThirtieth = 0.0333333350718f;

using AtanGrid = std::array<float, kGridSize * kGridSize>;

AtanGrid BuildAtanGrid() {
    AtanGrid grid{};
    for (int i = -kGridHalf; i <= kGridHalf; ++i) {
        for (int j = -kGridHalf; j <= kGridHalf; ++j) {
            double v = (i == 0 && j == 0) ? 0.0 : std::atan2(double(i), double(j));
            // Rows follow the first argument: i = 0, j = 30 is stored at 30 * 61 + 60 = 1890.
            grid[(i + kGridHalf) * kGridSize + (j + kGridHalf)] = float(std::round(v * 1e5) / 1e5);
        }
    }
    return grid;
}

const AtanGrid& Grid() {
    static const AtanGrid grid = BuildAtanGrid();
    return grid;
}

// Halves round toward zero: 2.5 -> 2, 2.7 -> 3, -2.7 -> -3.
int RoundToGrid(float v) {
    // A NaN would pass through the clamp, and converting it to int is undefined.
    if (std::isnan(v)) return 0;
    // Keeps the grid index within 0 to 60 whatever error the division adds.
    v = std::clamp(v, float(-kGridHalf), float(kGridHalf));
    float whole = std::trunc(v);
    float frac = v - whole;
    if (std::fabs(frac) > 0.5f) whole += (frac > 0 ? 1.0f : -1.0f);
    return int(whole);
}
}  // namespace

bool PointInRect(const Point* p, const Rect* r) {
    // With left 0 and right 10, x from 0 to 9 is inside, so rectangles sharing an edge do not both
    // claim a point.
    return p->x >= r->left && p->x < r->right && p->y >= r->top && p->y < r->bottom;
}

bool IsEmptyRect(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

i32 RectArea(const Rect& r) { return IsEmptyRect(r) ? 0 : i32(r.right - r.left) * i32(r.bottom - r.top); }

void PixelBounds::Mark(i32 first, i32 last, i32 y) {
    // The first run seeds all four edges; merging it with the zero defaults would stretch the
    // bounds to the origin.
    if (!found) {
        found = true;
        left = first;
        right = last;
        top = bottom = y;
        return;
    }
    left = std::min(left, first);
    right = std::max(right, last);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
}

bool RectsOverlap(const Rect* a, const Rect* b) {
    // The four comparisons alone would let an empty rectangle lying inside the other
    // overlap it; empty rectangles overlap nothing, as IntersectRect also says.
    if (IsEmptyRect(*a) || IsEmptyRect(*b)) return false;
    return a->right > b->left && a->bottom > b->top && a->top < b->bottom && a->left < b->right;
}

bool IntersectRect(const Rect* a, const Rect* b, Rect* out) {
    // Built in a local first, which is what lets out be a or b.
    Rect r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (i16(r.right - r.left) > 0 && i16(r.bottom - r.top) > 0) {
        *out = r;
        return true;
    }
    *out = Rect{};
    return false;
}

void UnionRect(const Rect* a, const Rect* b, Rect* out) {
    *out = Rect{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                std::max(a->bottom, b->bottom)};
}

i16 MajorAxisDelta(const Point* a, const Point* b) {
    int dx = std::abs(int(a->x) - int(b->x));
    int dy = std::abs(int(a->y) - int(b->y));
    return i16(std::max(dx, dy));
}

float TableAtan2(float a, float b) {
    float m = std::max(std::fabs(a), std::fabs(b));
    // The grid has no direction for the zero vector; answer its (0, 0) entry.
    if (m == 0.0f) return 0.0f;
    // Stretches the longer component to 30 grid steps: (3, 4) lands on (22, 30) and gives about
    // 0.633, where the exact angle is about 0.644.
    float scale = m * kOneThirtieth;
    int qa = RoundToGrid(a / scale);
    int qb = RoundToGrid(b / scale);
    return Grid()[(qa + kGridHalf) * kGridSize + (qb + kGridHalf)];
}

float AngleBetweenPoints(const Point* from, const Point* to) {
    i32 dx = i32(from->x) - i32(to->x);
    i32 dy = i32(from->y) - i32(to->y);
    if (dx == 0 && dy == 0) return 32768.0f;
    // Passing dx first measures the angle from the vertical. From (10, 0) to (0, 0), dx is 10 and
    // theta about 1.5708, which gives 360 - 270 = 90.
    double theta = TableAtan2(float(dx), float(dy));
    return float(360.0 - (theta + 3.14159268) * 0.1591549430204534 * 360.0);
}
