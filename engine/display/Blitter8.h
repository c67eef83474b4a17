#pragma once
// Blitters of 8-bit palette-index sources. Into a 16-bit destination each index goes
// through the current colour table; into an 8-bit one the index itself is written.
#include "engine/display/Blitter.h"

// Opaque: every index is drawn.
class Blitter8 : public PixelBlitter {
  public:
    bool Blit(void* source, u16 flags, DrawPort* port, i32 x, i32 y, const Rect* clipped) override;
    bool BlitScaled(void* source, u16 flags, DrawPort* port, const Rect* dest, const Rect* clipped, const Rect* extent,
                    const Rect* sourceExtent, const Point* sourceOffset) override;
};

// Index 0 is not drawn.
class Blitter8Keyed : public PixelBlitter {
  public:
    bool Blit(void* source, u16 flags, DrawPort* port, i32 x, i32 y, const Rect* clipped) override;
    bool BlitScaled(void* source, u16 flags, DrawPort* port, const Rect* dest, const Rect* clipped, const Rect* extent,
                    const Rect* sourceExtent, const Point* sourceOffset) override;
};

// Index 0 is not drawn; the others are mixed into a 16-bit destination at `level`
// through the current blend table. At level 32 it draws exactly as the keyed blitter,
// at level 0 nothing. Made and owned by whoever blends, who sets the level between draws.
class Blitter8Blended : public Blitter8Keyed {
  public:
    bool Blit(void* source, u16 flags, DrawPort* port, i32 x, i32 y, const Rect* clipped) override;
    bool BlitScaled(void* source, u16 flags, DrawPort* port, const Rect* dest, const Rect* clipped, const Rect* extent,
                    const Rect* sourceExtent, const Point* sourceOffset) override;

    u8 level = 32;  // 0 .. 32; above 32 counts as 32
};
