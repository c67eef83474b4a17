#pragma once
// Channel descriptions of the pixel depths images use, and the values every blitter
// agrees on: the 16-bit transparent key and the image flag bits.
#include <cstring>

#include "engine/core/Types.h"

enum ChannelIndex : u8 { kRed = 0, kGreen = 1, kBlue = 2, kAlpha = 3 };

struct PixelFormat {
    u8 bits[4] = {};  // red, green, blue, alpha
    u32 masks[4] = {};
    u8 shifts[4] = {};
};

// Image flags.
constexpr u16 kImageTransparent = 1;
constexpr u16 kImageMirrored = 2;  // left to right
constexpr u16 kImageFlipped = 4;   // top to bottom

// A 16-bit pixel of exactly this value is not drawn by the keyed blitters, in both
// 16-bit layouts.
constexpr u16 kTransparent16 = 0x8000;

// Depths 1..8 are palette indices (no channels); 16 is 5-6-5 when green6, else 5-5-5;
// 24 and 32 are B, G, R(, A) bytes. Any other depth has no channel description.
PixelFormat PixelFormatFor(u8 depth, bool green6);

// Rows of any buffer may start at odd addresses, so pixels are moved bytewise.
inline u16 LoadPixel16(const u8* p) {
    u16 v;
    std::memcpy(&v, p, 2);
    return v;
}
inline void StorePixel16(u8* p, u16 v) { std::memcpy(p, &v, 2); }
