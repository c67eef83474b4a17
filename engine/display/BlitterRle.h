#pragma once
// Draws run-length images into 8-bit and 16-bit destinations, clipped, mirrored,
// flipped and scaled, decoding only the rows and columns that survive clipping.
//
// Blit and BlitScaled are the frame: they clip, pick the source rows and call one row
// operation per destination row through the virtual table. The blending and shading
// blitters derive from this class and replace the rows, keeping the frame.
#include "engine/display/Blitter.h"
#include "engine/display/RleFormat.h"
#include "engine/display/StretchBlit.h"

class BlitterRle : public Blitter {
  public:
    ~BlitterRle() override;
    i32 GetKind() override;
    // `source` is an RleSource. True whatever was drawn; false only for a destination
    // that is neither 8 nor 16 bits deep, which no row could write correctly.
    bool Blit(void* source, u16 flags, DrawPort* port, i32 x, i32 y, const Rect* clipped) override;
    bool BlitScaled(void* source, u16 flags, DrawPort* port, const Rect* dest, const Rect* clipped, const Rect* extent,
                    const Rect* sourceExtent, const Point* sourceOffset) override;

    // One unscaled row of `columns` pixels from source column firstColumn. dst is the
    // span's first pixel, or its last one for the mirrored rows (and for BlitRow8 when
    // flags say mirrored).
    virtual void BlitRow8(const RleSource* source, u16 flags, i32 firstColumn, i32 columns, i32 row, u8* dst);
    // One scaled row of setup->countX pixels; either direction by flags.
    virtual void StretchRow8(const StretchSetup* setup, const RleSource* source, u16 flags, i32 startX, u16 sourceWidth,
                             i32 row, u8* dst);
    virtual void BlitRow555(const RleSource* source, u16 flags, i32 firstColumn, i32 columns, i32 row, u8* dst);
    virtual void BlitRow565(const RleSource* source, u16 flags, i32 firstColumn, i32 columns, i32 row, u8* dst);
    virtual void BlitRowMirrored555(const RleSource* source, u16 flags, i32 firstColumn, i32 columns, i32 row, u8* dst);
    virtual void BlitRowMirrored565(const RleSource* source, u16 flags, i32 firstColumn, i32 columns, i32 row, u8* dst);
    // Scaled 16-bit rows: Enlarge when the set-up's stepX is 0, Reduce otherwise.
    virtual void StretchRowEnlargeMirrored555(const StretchSetup* setup, const RleSource* source, u16 flags, i32 startX,
                                              u16 sourceWidth, i32 row, u8* dst);
    virtual void StretchRowEnlargeMirrored565(const StretchSetup* setup, const RleSource* source, u16 flags, i32 startX,
                                              u16 sourceWidth, i32 row, u8* dst);
    virtual void StretchRowEnlarge555(const StretchSetup* setup, const RleSource* source, u16 flags, i32 startX,
                                      u16 sourceWidth, i32 row, u8* dst);
    virtual void StretchRowEnlarge565(const StretchSetup* setup, const RleSource* source, u16 flags, i32 startX,
                                      u16 sourceWidth, i32 row, u8* dst);
    virtual void StretchRowReduceMirrored555(const StretchSetup* setup, const RleSource* source, u16 flags, i32 startX,
                                             u16 sourceWidth, i32 row, u8* dst);
    virtual void StretchRowReduceMirrored565(const StretchSetup* setup, const RleSource* source, u16 flags, i32 startX,
                                             u16 sourceWidth, i32 row, u8* dst);
    virtual void StretchRowReduce555(const StretchSetup* setup, const RleSource* source, u16 flags, i32 startX,
                                     u16 sourceWidth, i32 row, u8* dst);
    virtual void StretchRowReduce565(const StretchSetup* setup, const RleSource* source, u16 flags, i32 startX,
                                     u16 sourceWidth, i32 row, u8* dst);

    // The green channel bits of the latest destination: 5 for 5-5-5, 6 for 5-6-5.
    u8 greenBits = 5;

  protected:
    using Row = void (BlitterRle::*)(const RleSource*, u16, i32, i32, i32, u8*);
    using ScaledRow = void (BlitterRle::*)(const StretchSetup*, const RleSource*, u16, i32, u16, i32, u8*);

    // Each 16-bit row operation above comes here with the green bits and direction of
    // its own name, so a derived blitter replaces all twelve by overriding these two.
    virtual void Row16(const RleSource* source, u16 flags, i32 firstColumn, i32 columns, i32 row, u8* dst,
                       u8 layoutGreenBits, bool mirrored);
    virtual void ScaledRow16(const StretchSetup* setup, const RleSource* source, u16 flags, i32 startX, u16 sourceWidth,
                             i32 row, u8* dst, u8 layoutGreenBits, bool mirrored);

  private:
    // The source to draw, or null when there is nothing to draw into this port.
    const RleSource* Drawable(void* source, const DrawPort* port) const;
    Row RowFor(u8 depth, bool mirrored) const;
    ScaledRow ScaledRowFor(u8 depth, bool mirrored, bool enlarge) const;
};
