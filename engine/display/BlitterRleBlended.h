#pragma once
// Draws run-length images at partial opacity: the whole picture at the blitter's
// level, and images with alpha codes pixel by pixel. Runs and alpha pixels of index 0
// are never drawn here, whatever the image's transparent flag says. 8-bit
// destinations are drawn as by BlitterRle, without blending.
#include "engine/display/BlitterRle.h"

class BlitterRleBlended : public BlitterRle {
  public:
    ~BlitterRleBlended() override;
    // Make sure a blend table is current, then draw as BlitterRle does.
    bool Blit(void* source, u16 flags, DrawPort* port, i32 x, i32 y, const Rect* clipped) override;
    bool BlitScaled(void* source, u16 flags, DrawPort* port, const Rect* dest, const Rect* clipped, const Rect* extent,
                    const Rect* sourceExtent, const Point* sourceOffset) override;

    // Builds the blend table of the current palette slot when none is current. The
    // port is not used.
    virtual void PrepareBlend(DrawPort* port);

    // 0 (the destination stays) .. 32 (the source colours exactly); above 32 counts as
    // 32. Each row starts at this level; alpha codes scale it for the rest of the row.
    u8 level = 32;

  protected:
    void Row16(const RleSource* source, u16 flags, i32 firstColumn, i32 columns, i32 row, u8* dst, u8 layoutGreenBits,
               bool mirrored) override;
    void ScaledRow16(const StretchSetup* setup, const RleSource* source, u16 flags, i32 startX, u16 sourceWidth,
                     i32 row, u8* dst, u8 layoutGreenBits, bool mirrored) override;
};
