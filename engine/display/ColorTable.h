#pragma once
// Screen pixels from palette colours, and the spread form used for blending.
//
// A spread value keeps red and blue where they are in the 16-bit pixel and moves the
// green field 15 bits up, so that one 32-bit multiply by a level of 0..32 scales all
// three channels without their products running into each other.
#include "engine/core/Types.h"

struct PaletteEntry;

// The colour table and blend table of the selected palette slot. Every blitter that
// maps an 8-bit index to a screen pixel, or blends, reads these. Null while nothing
// is selected (or the selected palette has no blend table yet).
extern const u16* gCurrentColorTable;
extern const u32* gCurrentBlendTable;

constexpr u8 kBlendOpaque = 32;  // blend levels run 0 (destination only) .. 32 (source only)

// Brightness levels outside 0..4 (and NaN) are taken as the nearest end.
double ClampBrightness(double level);

// One 8-bit component at a brightness level: linear toward black up to 1.0, a power
// curve toward white above it. The level is clamped first; the result stays in 0..255.
u8 ApplyBrightness(u8 component, double level);

// The screen pixel of a colour at a level; greenBits is 5 (5-5-5) or 6 (5-6-5).
u16 ScreenPixel(u8 red, u8 green, u8 blue, double level, u8 greenBits);

// 5-5-5 and 5-6-5 spread forms. In 5-6-5 only the upper five green bits take part.
inline u32 Spread555(u16 v) { return (u32(v & 0x03E0) << 15) | (v & 0x7C1F); }
inline u32 Spread565(u16 v) { return (u32(v & 0x07C0) << 15) | (v & 0xF81F); }
inline u16 Unspread555(u32 s) { return u16(((s >> 20) & 0x03E0) | ((s >> 5) & 0x7C1F)); }
inline u16 Unspread565(u32 s) { return u16(((s >> 20) & 0x07C0) | ((s >> 5) & 0xF81F)); }
inline u32 SpreadPixel(u16 v, u8 greenBits) { return greenBits == 5 ? Spread555(v) : Spread565(v); }

// Mixes a spread source over a destination pixel: level 32 gives the source, 0 the
// destination (with the 5-6-5 low green bit dropped either way).
inline u16 Blend555(u16 dst, u32 spreadSrc, u32 level) {
    return Unspread555(Spread555(dst) * (32 - level) + spreadSrc * level);
}
inline u16 Blend565(u16 dst, u32 spreadSrc, u32 level) {
    return Unspread565(Spread565(dst) * (32 - level) + spreadSrc * level);
}

// What blend-table entries past a short palette's last colour hold.
inline u32 BlendFiller(u8 greenBits) { return greenBits == 5 ? 0x7C1Fu : 0x781Fu; }
