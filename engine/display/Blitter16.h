#pragma once
// Blitters of 16-bit direct-colour sources. Copies into a 16-bit destination move the
// values unchanged; into 24 or 32 bits they are widened, read as 5-5-5 by Blitter16
// and as 5-6-5 by Blitter16From565.
#include "engine/display/Blitter.h"

class Blitter16 : public PixelBlitter {
  public:
    // Hands the work to Blit16, Blit24 or Blit32 by the destination depth; false for
    // any other depth.
    bool Blit(void* source, u16 flags, DrawPort* port, i32 x, i32 y, const Rect* clipped) override;
    // A 16-bit copy into a 16-bit destination.
    bool BlitScaled(void* source, u16 flags, DrawPort* port, const Rect* dest, const Rect* clipped, const Rect* extent,
                    const Rect* sourceExtent, const Point* sourceOffset) override;
    virtual bool Blit16(void* source, u16 flags, DrawPort* port, i32 x, i32 y, const Rect* clipped);
    virtual bool Blit24(void* source, u16 flags, DrawPort* port, i32 x, i32 y, const Rect* clipped);
    virtual bool Blit32(void* source, u16 flags, DrawPort* port, i32 x, i32 y, const Rect* clipped);
};

class Blitter16From565 : public Blitter16 {
  public:
    bool Blit24(void* source, u16 flags, DrawPort* port, i32 x, i32 y, const Rect* clipped) override;
    bool Blit32(void* source, u16 flags, DrawPort* port, i32 x, i32 y, const Rect* clipped) override;
};

// 0x8000 is not drawn. Writes 16-bit destinations only.
class Blitter16Keyed : public PixelBlitter {
  public:
    bool Blit(void* source, u16 flags, DrawPort* port, i32 x, i32 y, const Rect* clipped) override;
    bool BlitScaled(void* source, u16 flags, DrawPort* port, const Rect* dest, const Rect* clipped, const Rect* extent,
                    const Rect* sourceExtent, const Point* sourceOffset) override;
};

// Mixes every source pixel (no key) over a 16-bit destination of the same layout at
// `level`: 32 the source, 0 nothing drawn. The scaled and 24/32-bit paths copy without
// blending. Made and owned by whoever blends, who sets the level between draws.
class Blitter16Blended555 : public Blitter16 {
  public:
    bool Blit16(void* source, u16 flags, DrawPort* port, i32 x, i32 y, const Rect* clipped) override;

    u8 level = 32;  // 0 .. 32; above 32 counts as 32
};

class Blitter16Blended565 : public Blitter16Blended555 {
  public:
    bool Blit16(void* source, u16 flags, DrawPort* port, i32 x, i32 y, const Rect* clipped) override;
};
