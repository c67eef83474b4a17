/*
 * Lays out a bar as two square buttons with a track between them and paints each part from lines
 * and fills. The constructor derives the rectangles from the bounds, then PositionThumb sizes the
 * thumb and leaves its placing to Slider. The draw methods share one rule for the bevel width and
 * pick light and dark edges by state: swapped while an arrow is pressed, one flat colour while
 * disabled.
 */
#include "engine/drawables/ScrollBar.h"

#include <algorithm>
#include <cmath>

#include "engine/display/Primitives.h"

ScrollBar::ScrollBar(const Rect* r, u32 itemNumber, EventHandler* receiver, i32 lowest, i32 highest, i32 start,
                     i32 page)
    : Slider(r, itemNumber, receiver, 0, lowest, highest, start, page) {
    const Rect& b = bounds;
    if (vertical) {
        const i16 w = i16(b.right - b.left);
        decrementArrow = Rect{b.left, b.top, b.right, i16(b.top + w)};
        incrementArrow = Rect{b.left, i16(b.bottom - w), b.right, b.bottom};
        track = Rect{b.left, i16(b.top + w), b.right, i16(b.bottom - w)};
        // Only a starting square: PositionThumb replaces its length and keeps the extent across
        // the bar.
        thumb = Rect{b.left, b.top, b.right, i16(b.top + w)};
    } else {
        const i16 h = i16(b.bottom - b.top);
        decrementArrow = Rect{b.left, b.top, i16(b.left + h), b.bottom};
        incrementArrow = Rect{i16(b.right - h), b.top, b.right, b.bottom};
        track = Rect{i16(b.left + h), b.top, i16(b.right - h), b.bottom};
        thumb = Rect{b.left, b.top, i16(b.left + h), b.bottom};
    }
    PositionThumb();
}

// Integer division, so a thickness of 16 gives 1, raised to 2; only from 45 on does the bevel
// reach 3 pixels.
i32 ScrollBar::BevelUnit(i32 thickness) { return std::max(thickness / 15, 2); }

void ScrollBar::PositionThumb() {
    // Equal limits would divide by zero, so they give the shortest thumb. With a range of 40, a
    // page of 10 and a track of 100 the thumb is 25 long; at a thickness of 16 it never falls
    // below 12.
    const float ratio = max == min ? 0.0f : float(double(pageSize) / double(max - min));
    const i32 shortest = Thickness(bounds) * 3 / 4;
    const i32 length = std::max(i32(std::trunc(double(Length(track)) * double(ratio))), shortest);
    SetSpan(thumb, Near(thumb), Near(thumb) + length);
    Slider::PositionThumb();
}

void ScrollBar::Line(DrawPort* port, i32 x0, i32 y0, i32 x1, i32 y1, u8 colour, const Rect* area) {
    DrawImageLine(port, Point{i16(x0), i16(y0)}, Point{i16(x1), i16(y1)}, colour, area);
}

void ScrollBar::Fill(DrawPort* port, i32 left, i32 top, i32 right, i32 bottom, u8 colour, const Rect* area) {
    const Rect r{i16(left), i16(top), i16(right), i16(bottom)};
    FillImageRect(port, &r, colour, area);
}

// Draws nested one-pixel rings inward, then fills what is left. Line ends are inclusive while
// Fill's right and bottom are exclusive, hence the - 1 and + 1. A box from 0 to 16 with unit 2
// gets rings at 0 and 15, then 1 and 14, and a face from 2 to 14.
void ScrollBar::DrawBevelledBox(DrawPort* port, const Rect& a, i32 unit, u8 topLeft, u8 bottomRight, const Rect* area) {
    i32 x1 = a.left, y1 = a.top, x2 = a.right - 1, y2 = a.bottom - 1;
    for (i32 i = 0; i < unit; ++i, ++x1, ++y1, --x2, --y2) {
        Line(port, x1, y1, x2, y1, topLeft, area);
        Line(port, x1, y1, x1, y2, topLeft, area);
        Line(port, x1, y2, x2, y2, bottomRight, area);
        Line(port, x2, y1, x2, y2, bottomRight, area);
    }
    Fill(port, x1, y1, x2 + 1, y2 + 1, faceColour, area);
}

void ScrollBar::DrawArrow(DrawPort* port, const Rect& a, bool decrement, const Rect* area) {
    const i32 unit = BevelUnit(a.bottom - a.top);
    i32 o = 0;
    if (!IsEnabled()) {
        FillImageRect(port, &a, shadowColour, area);
    } else if (tracking && part == (decrement ? kDecrementArrow : kIncrementArrow)) {
        // Half a bevel, so the mark moves 1 pixel with unit 2.
        o = unit / 2;
        DrawBevelledBox(port, a, unit, shadowColour, highlightColour, area);
    } else {
        DrawBevelledBox(port, a, unit, highlightColour, shadowColour, area);
    }
    // The mark's box, moved so that the triangle sits in the middle of the face and
    // shifts with the pressed look.
    i32 left = a.left + 4 * unit, top = a.top + 4 * unit, right = a.right - 4 * unit, bottom = a.bottom - 4 * unit;
    const i32 along = decrement ? o - 2 : o;  // toward the apex
    const i32 across = o - 1;
    if (vertical) {
        left += across, right += across, top += along, bottom += along;
    } else {
        top += across, bottom += across;
        if (decrement) {
            left += along;
        } else {
            right += along;
        }
    }
    // A 16-pixel vertical button has unit 2, which shrinks the mark's box to the point 8, 8.
    // Unpressed, the decrement apex moves to 7, 6, n is 0, and k from 0 to 3 draws rows 1, 3, 5
    // and 7 pixels wide.
    const i32 c = vertical ? left + (right - left) / 2 : top + (bottom - top) / 2;
    const i32 n = (2 * (bottom - top)) / 3;
    for (i32 k = 0; k <= n + 3; ++k) {
        if (vertical) {
            const i32 y = decrement ? top + k : bottom - k;
            Line(port, c - k, y, c + k, y, arrowColour, area);
        } else {
            const i32 x = decrement ? left + k : right - k;
            Line(port, x, c - k, x, c + k, arrowColour, area);
        }
    }
}

void ScrollBar::DrawDecrementArrow(DrawPort* port, Rect* area) { DrawArrow(port, decrementArrow, true, area); }

void ScrollBar::DrawIncrementArrow(DrawPort* port, Rect* area) { DrawArrow(port, incrementArrow, false, area); }

void ScrollBar::DrawTrack(DrawPort* port, Rect* area) {
    const Rect& t = track;
    if (!IsEnabled()) {
        FillImageRect(port, &t, shadowColour, area);
        return;
    }
    const i32 unit = BevelUnit(Thickness(track));
    i32 x1 = t.left, y1 = t.top, x2 = t.right - 1, y2 = t.bottom - 1;
    // Sunken, with bevels only along the track's length.
    for (i32 i = 0; i < unit; ++i) {
        if (vertical) {
            Line(port, x1, y1, x1, y2, shadowColour, area);
            Line(port, x2, y1, x2, y2, highlightColour, area);
            ++x1, --x2;
        } else {
            Line(port, x1, y1, x2, y1, shadowColour, area);
            Line(port, x1, y2, x2, y2, highlightColour, area);
            ++y1, --y2;
        }
    }
    Fill(port, x1, y1, x2 + 1, y2 + 1, faceColour, area);
}

void ScrollBar::DrawThumb(DrawPort* port, Rect* area) {
    const Rect& h = thumb;
    if (!IsEnabled()) {
        FillImageRect(port, &h, shadowColour, area);
        return;
    }
    // Taken from the track's thickness, so the thumb's length does not affect its bevel.
    const i32 u = BevelUnit(Thickness(track));
    if (vertical) {
        // The end bands are trapezoids that widen toward the middle.
        i32 x1 = h.left + u, x2 = h.right - 1 - u, y1 = h.top, y2 = h.bottom - 1;
        // With u at 2 and a thumb 16 wide, the bands cover 2 to 13, 1 to 14 and 0 to 15. The
        // corners outside them are not painted and keep what was drawn before.
        for (i32 i = 0; i <= u; ++i, --x1, ++x2, ++y1, --y2) {
            Line(port, x1, y1, x2, y1, highlightColour, area);
            Line(port, x1, y2, x2, y2, shadowColour, area);
        }
        // Stops one row short of the right edge's line, because the lower band's widest row
        // already crosses there in shadow.
        Line(port, h.left, h.top + u, h.left, h.bottom - 2 - u, highlightColour, area);
        Line(port, h.right - 1, h.top + u, h.right - 1, h.bottom - 1 - u, shadowColour, area);
        Fill(port, h.left + 1, h.top + u + 1, h.right - 1, h.bottom - 1 - u, faceColour, area);
    } else {
        // The same shape turned: the bands are columns that grow taller toward the middle.
        i32 y1 = h.top + u, y2 = h.bottom - 1 - u, x1 = h.left, x2 = h.right - 1;
        for (i32 i = 0; i <= u; ++i, ++x1, --x2, --y1, ++y2) {
            Line(port, x1, y1, x1, y2, highlightColour, area);
            Line(port, x2, y1, x2, y2, shadowColour, area);
        }
        Line(port, h.left + u + 1, h.top, h.right - 2 - u, h.top, highlightColour, area);
        Line(port, h.left + u, h.bottom - 1, h.right - 1 - u, h.bottom - 1, shadowColour, area);
        Fill(port, h.left + u + 1, h.top + 1, h.right - 1 - u, h.bottom - 1, faceColour, area);
    }
}
