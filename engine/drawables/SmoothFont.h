#pragma once
// The font every text of the system is drawn with: on 16-bit destinations glyph codes
// 1, 2 and 3 mix the text colour into what is there by one, two and three quarters,
// which smooths the edges of the letters. Layout, measuring and loading are Font's.
#include "engine/drawables/Font.h"

class SmoothFont : public Font {
  public:
    SmoothFont(u32 number, const char* name);
    ~SmoothFont() override;

  protected:
    // Smoothed on 16-bit destinations at level 32 (every rotation) and below it
    // (upright text only); everything else takes the plain rules.
    void BlitRotated(u32 rotation, DrawPort* port, Point* pen, u8 character, u8 colour, u8 level,
                     const Rect* clip) override;
};
