#pragma once
// Draws run-length images whose indices 1, 2 and 3 are shadow levels rather than
// colours: where such a pixel falls, what lies underneath is darkened by one, two or
// three quarters. A literal byte 0 shades by nothing (in 5-6-5 that drops the lowest
// green bit); runs and alpha pixels of index 0 are never drawn; every other index is
// drawn opaque. The image's transparent flag is not consulted and alpha codes have no
// effect. Pictures with a soft shadow of their own, such as the cursor, use it.
#include "engine/display/BlitterRle.h"

class BlitterRleRemap : public BlitterRle {
  public:
    ~BlitterRleRemap() override;

    void BlitRow8(const RleSource* source, u16 flags, i32 firstColumn, i32 columns, i32 row, u8* dst) override;
    void StretchRow8(const StretchSetup* setup, const RleSource* source, u16 flags, i32 startX, u16 sourceWidth,
                     i32 row, u8* dst) override;
    // The unscaled 16-bit row drawn backwards, in the latest destination's layout.
    virtual void BlitRowMirrored16(const RleSource* source, u16 flags, i32 firstColumn, i32 columns, i32 row, u8* dst);
    // Every scaled 16-bit row: direction by flags, layout by the latest destination.
    virtual void StretchRow16(const StretchSetup* setup, const RleSource* source, u16 flags, i32 startX,
                              u16 sourceWidth, i32 row, u8* dst);

    // For 8-bit destinations: three rows of 256 indices, row k - 1 giving each index
    // darkened by k quarters. Not owned. Without one, shadows leave an 8-bit
    // destination unchanged.
    const u8* shadeTable = nullptr;

  protected:
    // Mirrored rows go to BlitRowMirrored16 and scaled ones to StretchRow16.
    void Row16(const RleSource* source, u16 flags, i32 firstColumn, i32 columns, i32 row, u8* dst, u8 layoutGreenBits,
               bool mirrored) override;
    void ScaledRow16(const StretchSetup* setup, const RleSource* source, u16 flags, i32 startX, u16 sourceWidth,
                     i32 row, u8* dst, u8 layoutGreenBits, bool mirrored) override;
};

// A 16-bit pixel darkened by k quarters (k 0..3), each channel to floor(c x (4 - k) / 4);
// 5-6-5 green is taken from its upper five bits.
u16 ShadePixel555(u16 pixel, u32 quarters);
u16 ShadePixel565(u16 pixel, u32 quarters);
