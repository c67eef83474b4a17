#pragma once
// 16-bit points and rectangles (right and bottom exclusive) with the hit and overlap
// rules every drawable and item uses, and direction angles between points.
#include "engine/core/Types.h"

struct Point {
    i16 x = 0;
    i16 y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Stored in files as four little-endian i16 in this order.
struct Rect {
    i16 left = 0;
    i16 top = 0;
    i16 right = 0;
    i16 bottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

bool PointInRect(const Point* p, const Rect* r);
// No pixel inside: right <= left or bottom <= top.
bool IsEmptyRect(const Rect& r);
// Width x height; 0 for an empty rectangle.
i32 RectArea(const Rect& r);
// Rectangles that only touch do not overlap; an empty one overlaps nothing.
bool RectsOverlap(const Rect* a, const Rect* b);
// False with out = {0,0,0,0} when the overlap is empty. out may be a or b.
bool IntersectRect(const Rect* a, const Rect* b, Rect* out);
// Field by field; empty rectangles get no special treatment. out may be a or b.
void UnionRect(const Rect* a, const Rect* b, Rect* out);
// The larger of the absolute x and y differences.
i16 MajorAxisDelta(const Point* a, const Point* b);

// The inclusive bounds of the pixel runs marked so far; `found` false until the first.
struct PixelBounds {
    bool found = false;
    i32 left = 0;
    i32 top = 0;
    i32 right = 0;
    i32 bottom = 0;

    // Columns first..last of row y.
    void Mark(i32 first, i32 last, i32 y);
    Rect AsRect() const { return Rect{i16(left), i16(top), i16(right), i16(bottom)}; }
};

// atan2(a, b) quantised to a 61 x 61 grid of directions; (0, 0) gives 0.
float TableAtan2(float a, float b);
// Degrees: about 0 toward straight below, 90 left, 180 above, 270 right; the grid
// quantises the direction. Equal points give 32768.
float AngleBetweenPoints(const Point* from, const Point* to);
