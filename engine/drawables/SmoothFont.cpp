/*
 * Chooses how a glyph is drawn: smoothed for opaque text on 16-bit images, smoothed and blended
 * for upright translucent text there, and by BlitPlain otherwise. PlaceGlyph yields the clipped
 * span, and ForEachPixel runs a pixel rule made for the 555 or 565 layout over it.
 */
#include "engine/drawables/SmoothFont.h"

#include "engine/display/ColorTable.h"
#include "engine/display/Image.h"
#include "engine/drawables/GlyphPixels.h"

SmoothFont::SmoothFont(u32 number, const char* name) : Font(number, name) {}

SmoothFont::~SmoothFont() = default;

void SmoothFont::BlitRotated(u32 rotation, DrawPort* port, Point* pen, u8 character, u8 colour, u8 level,
                             const Rect* clip) {
    const bool sixteen = port && port->image && port->image->depth == 16;
    const bool opaque = level >= kBlendOpaque;
    if (!sixteen || (!opaque && rotation != 0)) {
        BlitPlain(rotation, port, pen, character, colour, level, clip);
        return;
    }
    GlyphSpan span;
    if (!PlaceGlyph(rotation, port, pen, character, clip, &span)) return;
    const bool is555 = GetGreenBits() == 5;
    if (opaque) {
        const u16* table = gCurrentColorTable;
        // Opaque text takes its colour from the current colour table and translucent text from the
        // blend table; without the table it needs, the glyph is skipped, not drawn plainly.
        if (!table) return;
        const u16 text = table[colour];
        if (is555) {
            ForEachPixel(span, SmoothPixel16<Spread555, 0x03E0, 0x7C1F>{table, text, Spread555(text)});
        } else {
            ForEachPixel(span, SmoothPixel16<Spread565, 0x07E0, 0xF81F>{table, text, Spread565(text)});
        }
        return;
    }
    if (!gCurrentBlendTable) return;
    const u32 spreadText = gCurrentBlendTable[colour];
    if (is555) {
        ForEachPixel(span, SmoothBlendedPixel16<Spread555, Unspread555>{spreadText, level});
    } else {
        ForEachPixel(span, SmoothBlendedPixel16<Spread565, Unspread565>{spreadText, level});
    }
}
