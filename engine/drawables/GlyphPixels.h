#pragma once
// The per-pixel rules of glyph drawing, one small function object per rule, handed
// to Font::ForEachPixel. Each gets the destination pixel and a glyph code 1..255.
#include "engine/core/Types.h"
#include "engine/display/PixelFormat.h"

// 8-bit destinations: 255 is the text colour, any other code its own palette index.
struct PlainPixel8 {
    u8 colour;
    void operator()(u8* d, u8 v) const { *d = v == 255 ? colour : v; }
};

// 16-bit, opaque: the colour table's entry for the colour or the code.
struct PlainPixel16 {
    const u16* table;
    u8 colour;
    void operator()(u8* d, u8 v) const { StorePixel16(d, table[v == 255 ? colour : v]); }
};

// 16-bit, blended at a level below 32: the blend table's entry for the colour or the
// code mixed over the destination.
template <u32 (*Spread)(u16), u16 (*Unspread)(u32)>
struct BlendedPixel16 {
    const u32* blend;
    u8 colour;
    u32 level;
    void operator()(u8* d, u8 v) const {
        const u32 s = blend[v == 255 ? colour : v];
        StorePixel16(d, Unspread(Spread(LoadPixel16(d)) * (32 - level) + s * level));
    }
};

// The smoothed rules: codes 1..3 cover the pixel by that many quarters.
//
// Opaque: 255 the text colour, 1..3 a mix of the text colour into the destination in
// quarters, 4..254 the palette colour of the code.
template <u32 (*Spread)(u16), u16 GreenMask, u16 RedBlueMask>
struct SmoothPixel16 {
    const u16* table;
    u16 text;        // the text colour's screen pixel
    u32 spreadText;  // and its spread form
    void operator()(u8* d, u8 v) const {
        if (v == 255) {
            StorePixel16(d, text);
        } else if (v <= 3) {
            const u32 m = Spread(LoadPixel16(d)) * (4 - v) + spreadText * v;
            StorePixel16(d, u16(((m >> 17) & GreenMask) | ((m >> 2) & RedBlueMask)));
        } else {
            StorePixel16(d, table[v]);
        }
    }
};

// Blended (level 1..31): 255 mixes the text colour's blend entry at the level, 1..3 at
// that many quarters of the level; palette codes are not drawn.
template <u32 (*Spread)(u16), u16 (*Unspread)(u32)>
struct SmoothBlendedPixel16 {
    u32 spreadText;  // the text colour's blend-table entry
    u32 level;
    void operator()(u8* d, u8 v) const {
        u32 a;
        if (v == 255) {
            a = level;
        } else if (v <= 3) {
            a = (v * level) >> 2;
        } else {
            return;
        }
        StorePixel16(d, Unspread(Spread(LoadPixel16(d)) * (32 - a) + spreadText * a));
    }
};
