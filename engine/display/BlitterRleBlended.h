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

    void BlitRow555(const RleSource* source, u16 flags, i32 firstColumn, i32 columns, i32 row, u8* dst) override;
    void BlitRow565(const RleSource* source, u16 flags, i32 firstColumn, i32 columns, i32 row, u8* dst) override;
    void BlitRowMirrored555(const RleSource* source, u16 flags, i32 firstColumn, i32 columns, i32 row,
                            u8* dst) override;
    void BlitRowMirrored565(const RleSource* source, u16 flags, i32 firstColumn, i32 columns, i32 row,
                            u8* dst) override;
    void StretchRowEnlargeMirrored555(const StretchSetup* setup, const RleSource* source, u16 flags, i32 startX,
                                      u16 sourceWidth, i32 row, u8* dst) override;
    void StretchRowEnlargeMirrored565(const StretchSetup* setup, const RleSource* source, u16 flags, i32 startX,
                                      u16 sourceWidth, i32 row, u8* dst) override;
    void StretchRowEnlarge555(const StretchSetup* setup, const RleSource* source, u16 flags, i32 startX,
                              u16 sourceWidth, i32 row, u8* dst) override;
    void StretchRowEnlarge565(const StretchSetup* setup, const RleSource* source, u16 flags, i32 startX,
                              u16 sourceWidth, i32 row, u8* dst) override;
    void StretchRowReduceMirrored555(const StretchSetup* setup, const RleSource* source, u16 flags, i32 startX,
                                     u16 sourceWidth, i32 row, u8* dst) override;
    void StretchRowReduceMirrored565(const StretchSetup* setup, const RleSource* source, u16 flags, i32 startX,
                                     u16 sourceWidth, i32 row, u8* dst) override;
    void StretchRowReduce555(const StretchSetup* setup, const RleSource* source, u16 flags, i32 startX, u16 sourceWidth,
                             i32 row, u8* dst) override;
    void StretchRowReduce565(const StretchSetup* setup, const RleSource* source, u16 flags, i32 startX, u16 sourceWidth,
                             i32 row, u8* dst) override;

    // Builds the blend table of the current palette slot when none is current. The
    // port is not used.
    virtual void PrepareBlend(DrawPort* port);

    // 0 (the destination stays) .. 32 (the source colours exactly); above 32 counts as
    // 32. Each row starts at this level; alpha codes scale it for the rest of the row.
    u8 level = 32;

  private:
    template <u8 GreenBits>
    void BlendRow(const RleSource* source, i32 firstColumn, i32 columns, i32 row, u8* dst, bool mirrored);
    template <u8 GreenBits>
    void BlendScaledRow(const StretchSetup* setup, const RleSource* source, i32 startX, u16 sourceWidth, i32 row,
                        u8* dst, bool mirrored);
};
