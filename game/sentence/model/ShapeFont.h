#pragma once
// The font of the sentence puzzle. With shapeMode on, every upright character is
// painted as a filled box the size of its glyph's cell with a two-pixel margin, so a
// word becomes the silhouette of its letters; with it off the font draws as a
// SmoothFont. SameShape tells whether two texts have the same silhouette.
#include "engine/drawables/SmoothFont.h"

class ShapeFont : public SmoothFont {
  public:
    ShapeFont(u32 number, const char* name);
    ~ShapeFont() override;

    // A character without a glyph draws nothing and keeps the pen.
    void BlitGlyph0(DrawPort* port, Point* pen, u8 character, u8 colour, u8 level, const Rect* clip) override;

    // Same length, and at every position both characters have glyphs of equal advance,
    // top offset and height. Two empty texts match.
    bool SameShape(const char* a, const char* b) const;

    u8 shapeMode = 0;

  private:
    void FillBox(DrawPort* port, const Rect& box, u8 colour, u8 level) const;
};

// True when c occurs in the NUL-terminated set; a NUL is never in it.
bool IsCharInSet(char c, const char* set);
