#pragma once
// A one-pixel frame around the drawable's rectangle in one palette colour.
#include "engine/drawables/Drawable.h"

class TextReader;

class DrawableFrameRect : public Drawable {
  public:
    DrawableFrameRect(const Rect& r, u8 colour);

    // With the drawable's palette slot selected, slot 0 again afterwards.
    bool Draw(DrawPort* port, const Rect* area) override;

    u8 frameColour;
};

// The item-list creator: reads the colour (an unsigned 8-bit value) and frames the
// item rectangle; null when the colour does not read.
Drawable* CreateDrawableFrameRectItem(u32 itemNumber, const Rect* itemRect, TextReader* reader);
