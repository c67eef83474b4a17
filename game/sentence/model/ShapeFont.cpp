/*
 * Draws letters as solid boxes for the puzzle and compares words by the boxes they would make. In
 * shape mode a glyph's metrics give the box, which is cut to the image and the clip and then
 * filled through the same pixel writers as normal glyphs. The comparison uses the same three
 * metrics, so words that match also have equal silhouettes on screen.
 */
#include "game/sentence/model/ShapeFont.h"

#include <cstring>

#include "engine/display/ColorTable.h"
#include "engine/display/Image.h"
#include "engine/drawables/GlyphPixels.h"

namespace {

// Each letter box reaches this far past its glyph's cell on every side, so the boxes
// of neighbouring letters overlap and a word reads as one shape.
constexpr i32 kBoxMargin = 2;

bool SameMetrics(const FontGlyph& a, const FontGlyph& b) {
    return a.advance == b.advance && a.yOffset == b.yOffset && a.height == b.height;
}

}  // namespace

ShapeFont::ShapeFont(u32 number, const char* name) : SmoothFont(number, name) {}

ShapeFont::~ShapeFont() = default;

// With the pen at x 10 and an advance of 8, the box runs from 8 to 20 and the next one starts at
// 16, so the two overlap by four pixels.
void ShapeFont::BlitGlyph0(DrawPort* port, Point* pen, u8 character, u8 colour, u8 level, const Rect* clip) {
    if (!shapeMode) {
        SmoothFont::BlitGlyph0(port, pen, character, colour, level, clip);
        return;
    }
    const FontGlyph* g = nullptr;
    if (!pen || GetGlyph(character, &g) != 0) return;
    const i32 top = pen->y + g->yOffset;
    const Rect box{i16(pen->x - kBoxMargin), i16(top - kBoxMargin), i16(pen->x + g->advance + kBoxMargin),
                   i16(top + g->height + kBoxMargin)};
    // The pen moves before the port is checked, so a call with no port or a fully clipped letter
    // still advances the text.
    pen->x = i16(pen->x + g->advance);
    if (!port || !port->image || !port->pixels) return;
    Rect visible{0, 0, i16(port->image->width), i16(port->image->height)};
    if (clip && !IntersectRect(&visible, clip, &visible)) return;
    if (!IntersectRect(&visible, &box, &visible)) return;
    FillBox(port, visible, colour, level);
}

// Does no clipping of its own: the box must already lie inside the port's image.
void ShapeFont::FillBox(DrawPort* port, const Rect& box, u8 colour, u8 level) const {
    const u8 depth = port->image->depth;
    const i64 bpp = depth / 8;
    auto each = [&](auto&& pixel) {
        for (i32 y = box.top; y < box.bottom; ++y) {
            u8* d = port->pixels + i64(y) * port->rowBytes + box.left * bpp;
            for (i32 x = box.left; x < box.right; ++x, d += bpp) pixel(d, u8(255));
        }
    };
    // The glyph rules with every pixel of the box set to the text colour.
    if (depth == 8) {
        // An 8-bit image takes the colour index directly, and level has no effect.
        each(PlainPixel8{colour});
    } else if (depth != 16) {
        return;
    } else if (level >= kBlendOpaque) {
        // Without the current colour or blend table, a 16-bit box is not drawn at all.
        if (gCurrentColorTable) each(PlainPixel16{gCurrentColorTable, colour});
    } else if (gCurrentBlendTable) {
        // Five green bits mean 555 pixels; otherwise 565 is used.
        if (GetGreenBits() == 5) {
            each(BlendedPixel16<Spread555, Unspread555>{gCurrentBlendTable, colour, level});
        } else {
            each(BlendedPixel16<Spread565, Unspread565>{gCurrentBlendTable, colour, level});
        }
    }
}

bool ShapeFont::SameShape(const char* a, const char* b) const {
    if (!a || !b) return false;
    for (; *a && *b; ++a, ++b) {
        const FontGlyph* ga = nullptr;
        const FontGlyph* gb = nullptr;
        if (GetGlyph(u8(*a), &ga) != 0 || GetGlyph(u8(*b), &gb) != 0) return false;
        if (!SameMetrics(*ga, *gb)) return false;
    }
    // The loop stops at the end of the shorter text, so this is true only when both ended
    // together.
    return *a == *b;
}

// strchr also finds the terminating NUL, hence the separate test for it.
bool IsCharInSet(char c, const char* set) { return c != '\0' && set && std::strchr(set, c) != nullptr; }
