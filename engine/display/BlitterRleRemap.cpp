/*
 * Draws run-length pictures in which the lowest visible indices darken the destination instead of
 * painting it. BlitterRle still clips and picks the rows; the rows replaced here give the walkers
 * a shading rule, which computes the darker colour at 16 bits and looks it up in shadeTable at 8.
 * Since shading reads what is already there, drawing a picture twice in one place darkens it
 * twice.
 */
#include "engine/display/BlitterRleRemap.h"

#include "engine/display/BlitLoops.h"
#include "engine/display/ColorTable.h"
#include "engine/display/PixelFormat.h"
#include "engine/display/RleRowWalker.h"

namespace {

constexpr u8 kLastShade = 3;

bool Mirrored(u16 flags) { return (flags & kImageMirrored) != 0; }

template <u8 GreenBits>
struct ShadeRule16 {
    static constexpr int kBytes = 2;
    const u16* table;
    bool Hidden(u8 index) const { return index == 0; }
    void Alpha(u8) {}
    void Put(u8* d, u8 index) {
        if (index > kLastShade) {
            StorePixel16(d, table[index]);
            return;
        }
        // Indices 1 to 3 take no colour from the table: each removes that many quarters of the
        // pixel underneath, so index 3 leaves one quarter.
        const u16 under = LoadPixel16(d);
        StorePixel16(d, GreenBits == 5 ? ShadePixel555(under, index) : ShadePixel565(under, index));
    }
    void PutLiteral(u8* d, u8 index) { Put(d, index); }
};

// walk(rule) with the shade rule of the given 16-bit layout.
template <class Walk>
void WithShadeRule16(u8 greenBits, Walk walk) {
    if (greenBits == 5) {
        walk(ShadeRule16<5>{gCurrentColorTable});
    } else {
        walk(ShadeRule16<6>{gCurrentColorTable});
    }
}

struct ShadeRule8 {
    static constexpr int kBytes = 1;
    // One block of 256 bytes for each shade index, looked up by the byte already in the
    // destination: index 2 over 10 reads entry (2 - 1) * 256 + 10 = 266. When null, shade pixels
    // leave the destination alone.
    const u8* shades;
    bool Hidden(u8 index) const { return index == 0; }
    void Alpha(u8) {}
    void Put(u8* d, u8 index) {
        if (index > kLastShade) {
            *d = index;
        } else if (index > 0 && shades) {
            *d = shades[(index - 1) * 256u + *d];
        }
    }
    void PutLiteral(u8* d, u8 index) { Put(d, index); }
};

}  // namespace

u16 ShadePixel555(u16 pixel, u32 quarters) {
    // Green moves to bits 20 to 24, leaving gaps above each channel so that one multiplication
    // scales all three without carries meeting. For 0x7FFF and 2 quarters each channel goes from
    // 31 to 15, giving 0x3DEF. quarters must not exceed 4, because the subtraction is unsigned.
    const u32 e = (u32(pixel & 0x03E0) << 15) | (pixel & 0x7C1F);
    const u32 r = (e * (4 - quarters)) >> 2;
    return u16(((r >> 15) & 0x03E0) | (r & 0x7C1F));
}

u16 ShadePixel565(u16 pixel, u32 quarters) {
    const u32 e = (u32(pixel & 0x07C0) << 15) | (pixel & 0xF81F);
    const u32 r = (e * (4 - quarters)) >> 2;
    return u16(((r >> 15) & 0x07E0) | (r & 0xF81F));
}

BlitterRleRemap::~BlitterRleRemap() = default;

void BlitterRleRemap::BlitRow8(const RleSource* s, u16 flags, i32 first, i32 columns, i32 row, u8* dst) {
    WalkRleRowEither(Mirrored(flags), *s, first, columns, row, dst, ShadeRule8{shadeTable});
}

void BlitterRleRemap::StretchRow8(const StretchSetup* st, const RleSource* s, u16 flags, i32 startX, u16 sourceWidth,
                                  i32 row, u8* dst) {
    WalkRleRowScaledEither(Mirrored(flags), *st, *s, startX, sourceWidth, row, dst, ShadeRule8{shadeTable});
}

void BlitterRleRemap::Row16(const RleSource* s, u16 flags, i32 first, i32 columns, i32 row, u8* dst, u8 green,
                            bool mirrored) {
    if (mirrored) {
        // The mirrored row takes its layout from greenBits instead of the argument; during a draw
        // they agree, because RowFor chose the row by greenBits.
        BlitRowMirrored16(s, flags, first, columns, row, dst);
        return;
    }
    WithShadeRule16(green, [&](auto rule) { WalkRleRow<1>(*s, first, columns, row, dst, rule); });
}

void BlitterRleRemap::ScaledRow16(const StretchSetup* st, const RleSource* s, u16 flags, i32 startX, u16 sourceWidth,
                                  i32 row, u8* dst, u8, bool) {
    // The direction is read again from flags and the layout from greenBits, the same values
    // ScaledRowFor used, so both unnamed arguments can be dropped.
    StretchRow16(st, s, flags, startX, sourceWidth, row, dst);
}

void BlitterRleRemap::BlitRowMirrored16(const RleSource* s, u16, i32 first, i32 columns, i32 row, u8* dst) {
    WithShadeRule16(greenBits, [&](auto rule) { WalkRleRow<-1>(*s, first, columns, row, dst, rule); });
}

void BlitterRleRemap::StretchRow16(const StretchSetup* st, const RleSource* s, u16 flags, i32 startX, u16 sourceWidth,
                                   i32 row, u8* dst) {
    WithShadeRule16(greenBits, [&](auto rule) {
        WalkRleRowScaledEither(Mirrored(flags), *st, *s, startX, sourceWidth, row, dst, rule);
    });
}
