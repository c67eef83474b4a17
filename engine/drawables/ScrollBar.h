#pragma once
// A slider drawn from lines and fills in four palette colours: square arrow buttons
// with triangular marks at both ends, a sunken track between them and a raised thumb
// whose length shows how much of the range one page covers.
#include "engine/drawables/Slider.h"

class ScrollBar : public Slider {
  public:
    // Tab order 0. The arrows are squares of the bar's thickness at both ends, the
    // track lies between them.
    ScrollBar(const Rect* bounds, u32 itemNumber, EventHandler* receiver, i32 min, i32 max, i32 value, i32 pageSize);

    void DrawDecrementArrow(DrawPort* port, Rect* area) override;
    void DrawIncrementArrow(DrawPort* port, Rect* area) override;
    void DrawTrack(DrawPort* port, Rect* area) override;
    void DrawThumb(DrawPort* port, Rect* area) override;
    // Sizes the thumb to the page's share of the range (at least three quarters of the
    // thickness), then places it.
    void PositionThumb() override;

    u8 arrowColour = 6;
    u8 highlightColour = 7;
    u8 faceColour = 247;
    u8 shadowColour = 248;  // also the whole of every part while disabled

  private:
    // Width of the bevels for a part of that thickness.
    static i32 BevelUnit(i32 thickness);
    void Line(DrawPort* port, i32 x0, i32 y0, i32 x1, i32 y1, u8 colour, const Rect* area);
    void Fill(DrawPort* port, i32 left, i32 top, i32 right, i32 bottom, u8 colour, const Rect* area);
    void DrawBevelledBox(DrawPort* port, const Rect& a, i32 unit, u8 topLeft, u8 bottomRight, const Rect* area);
    void DrawArrow(DrawPort* port, const Rect& a, bool decrement, const Rect* area);
};
