#pragma once
// A rectangle filled with one colour index of a palette slot of its own, whatever
// palette is current when the stage draws it: the way a screen lays one solid colour
// over a region or the whole screen.
#include "engine/drawables/Drawable.h"

class PaletteFillRect : public Drawable {
  public:
    // Palette slot 0 until SetPaletteSlot changes it.
    PaletteFillRect(const Rect& rect, u8 colourIndex);
    ~PaletteFillRect() override;

    // Slot 0 is current afterwards, whatever was current before.
    bool Draw(DrawPort* port, const Rect* area) override;

    u8 colourIndex;
};
