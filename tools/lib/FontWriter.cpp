/*
 * Lays glyphs held in memory out as one little-endian block: eight 32-bit header fields, an
 * advance per character, a 16-byte record per glyph, then the pixels. The sizes are checked before
 * anything is written, so out keeps its old content on failure.
 */
#include "tools/lib/FontWriter.h"

#include "engine/core/ByteOrder.h"

bool BuildFontResource(const FontImage& font, std::vector<u8>& out, std::string& error) {
    const size_t count = font.glyphs.size();
    // With first at 32, at most 224 glyphs fit, so the last character code stays within 255.
    if (count == 0 || font.first + count > 256) {
        error = "a font needs 1 to " + std::to_string(256 - font.first) + " glyphs from its first character";
        return false;
    }
    u32 pixelSize = 0;
    for (size_t i = 0; i < count; ++i) {
        const FontGlyphImage& g = font.glyphs[i];
        if (g.pixels.size() != size_t(g.width) * g.height) {
            error = "glyph " + std::to_string(font.first + i) + " has " + std::to_string(g.pixels.size()) +
                    " pixels for " + std::to_string(g.width) + " x " + std::to_string(g.height);
            return false;
        }
        pixelSize += u32(g.pixels.size());
    }
    ByteWriter w;
    w.LE32(0);
    w.LE32(pixelSize);
    w.LE32(font.lineHeight);
    w.LE32(font.ascent);
    w.LE32(font.descent);
    w.LE32(font.topMargin);
    w.LE32(font.first);
    w.LE32(u32(font.first + count - 1));
    // The character table holds each character's advance; the engine keeps it unread.
    for (const FontGlyphImage& g : font.glyphs) w.LE16(u16(i16(g.advance)));
    // Offsets count from the start of the pixel area. Glyphs of 6, 0 and 4 pixels get 0, 6 and 6,
    // which holds only while the pixel loop below keeps this order.
    u32 offset = 0;
    for (const FontGlyphImage& g : font.glyphs) {
        w.LE32(offset);
        w.U8(u8(g.advance));
        w.U8(u8(g.xOffset));
        w.U8(u8(g.yOffset));
        w.U8(0);
        w.LE32(g.width);
        w.LE32(g.height);
        offset += u32(g.pixels.size());
    }
    for (const FontGlyphImage& g : font.glyphs) w.Bytes(g.pixels.data(), g.pixels.size());
    out = w.Data();
    return true;
}
