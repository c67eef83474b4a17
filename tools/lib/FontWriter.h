#pragma once
// FONT resources from glyphs held in memory: the layout Font::LoadData reads, with the
// pixel area straight after the glyph records and each glyph's pixels in character
// order.
#include <string>
#include <vector>

#include "engine/core/Types.h"

struct FontGlyphImage {
    i8 advance = 0;
    i8 xOffset = 0;  // of the first column from the pen
    i8 yOffset = 0;  // of the first row from the pen (negative is above the baseline)
    u8 width = 0;
    u8 height = 0;
    std::vector<u8> pixels;  // height rows of width bytes, top row first
};

struct FontImage {
    u16 lineHeight = 0;
    u16 ascent = 0;
    u16 descent = 0;
    u16 topMargin = 0;
    u8 first = 32;
    // One glyph per character from first on; the last character is first + size - 1.
    std::vector<FontGlyphImage> glyphs;
};

// False with a message when there is no glyph, more than 256 of them, or a glyph whose
// pixels do not match its size.
bool BuildFontResource(const FontImage& font, std::vector<u8>& out, std::string& error);
