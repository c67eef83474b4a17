// FONT resources with arbitrary bytes: loading must refuse them or give a font whose
// measuring, wrapping and drawing at every rotation and depth stay inside the font's
// data and the destination.
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/core/MemAllocator.h"
#include "engine/display/ColorTable.h"
#include "engine/display/OffscreenBitmap.h"
#include "engine/drawables/SmoothFont.h"

namespace {

// Runs the same text through 72 boxed draws (4 rotations, 2 levels, 3 rectangles, 3 justify
// values) and 16 pen draws, all under a single lock, since the port holds the raw pixel pointer
// that Lock gave.
void Exercise(Font& font, const char* text, OffscreenBitmap& image) {
    u8* pixels = nullptr;
    i32 rowBytes = 0;
    if (!image.Lock(&pixels, &rowBytes)) return;
    DrawPort port{&image, pixels, rowBytes};
    // The whole 40 by 30 image, a box starting above and left of it, and one a single pixel wide.
    const Rect rects[] = {{0, 0, 40, 30}, {-5, -7, 12, 9}, {3, 2, 4, 28}};
    const Rect clip{1, 1, 38, 27};
    for (u32 rotation : {0u, 90u, 180u, 270u}) {
        for (u8 level : {u8(32), u8(13)}) {
            for (const Rect& r : rects) {
                for (u8 justify = 0; justify < 3; ++justify) {
                    font.DrawTextInRect(rotation, &port, &r, text, 9, level, justify, &clip, 90000000);
                }
            }
            Point pen{20, 15};
            font.DrawText(rotation, &port, &pen, text, 9, level, nullptr, 600);
            // This pen starts left of the image and below its 30 rows, so the clip is passed here.
            pen = Point{-3, 33};
            font.DrawText(rotation, &port, &pen, text, 9, level, &clip, 600);
        }
    }
    image.Unlock();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemAllocator allocator("Fuzz");
    gDefaultAllocator = &allocator;
    static u16 colours[256];
    static u32 blend[256];
    for (u32 i = 0; i < 256; ++i) {
        // Repeats the index in both bytes, so 0x12 gives 0x1212 and 255 still fits as 0xFFFF.
        colours[i] = u16(i * 0x0101);
        blend[i] = Spread565(colours[i]);
    }
    gCurrentColorTable = colours;
    gCurrentBlendTable = blend;

    SmoothFont font(1, nullptr);
    if (font.LoadData(data, u32(size)) != 0) return 0;

    // Every character code, with spaces and newlines among them.
    char text[300];
    // Adding 1 after the modulo keeps zero out, so the terminator at 299 is the only one; i = 29
    // gives a newline, i = 34 a space.
    for (int i = 0; i < 299; ++i) text[i] = char(i % 17 == 0 ? ' ' : i % 29 == 0 ? '\n' : (i % 255) + 1);
    text[299] = '\0';

    const char* starts[4];
    // 65535 becomes -1 in the i16 calls below, which adds a negative width.
    for (u16 width : {u16(0), u16(7), u16(40), u16(65535)}) {
        font.WrapText(text, width, 90000000, starts, 4);
        font.WrapText(text, width, 2000);
        font.CharsThatFit(text, i16(width), true);
        font.CharIndexAtX(text, i16(width));
    }
    font.TextWidth(text, 299);
    GlyphMetrics metrics;
    // The counter is an int because a u8 would wrap before reaching 256.
    for (int c = 0; c < 256; ++c) font.GetCharBounds(u8(c), &metrics);

    OffscreenBitmap eight(40, 30, 8, 0);
    OffscreenBitmap sixteen(40, 30, 16, 0);
    Exercise(font, text, eight);
    Exercise(font, text, sixteen);
    return 0;
}
