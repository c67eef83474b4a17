#pragma once
// Blitters move one kind of source pixels into a locked destination. They are shared
// (the registry owns them) and keep no state but the blending ones' level byte.
#include "engine/core/Geometry.h"
#include "engine/core/Types.h"
#include "engine/display/DrawPort.h"

class Blitter {
  public:
    virtual ~Blitter();
    // 1 pixel blitters, 2 run-length blitters: code that swaps in a blending blitter
    // makes one of the same kind.
    virtual i32 GetKind() = 0;
    // Draws the source with its top-left at (x, y). `clipped` is the part of the
    // destination that may be written: inside the destination and the source's
    // placement, never empty.
    virtual bool Blit(void* source, u16 flags, DrawPort* port, i32 x, i32 y, const Rect* clipped) = 0;
    // The rectangles of Image::DrawScaled; `clipped` is the visible part of dest.
    virtual bool BlitScaled(void* source, u16 flags, DrawPort* port, const Rect* dest, const Rect* clipped,
                            const Rect* extent, const Rect* sourceExtent, const Point* sourceOffset) = 0;
};

// What of a width x height source placed with its top-left at (x, y) lies inside
// `clipped`: the first destination pixel, the source columns and rows cut off on the
// left and top, and the visible columns and rows (0 or less when nothing shows).
struct ClippedPlacement {
    i32 x = 0;
    i32 y = 0;
    i32 skipX = 0;
    i32 skipY = 0;
    i32 columns = 0;
    i32 rows = 0;
};
ClippedPlacement ClipPlacement(i32 x, i32 y, i32 width, i32 height, const Rect* clipped);

// Where an unscaled pixel blit starts reading and writing, and how much.
struct BlitSpan {
    const u8* src = nullptr;  // first source byte to read
    u8* dst = nullptr;        // first destination byte to write (the span's last pixel when mirrored)
    i32 rows = 0;
    i32 columns = 0;         // destination pixels per row
    i32 rowBytesToCopy = 0;  // columns x source bytes per pixel
    i32 srcPitch = 0;        // signed source row step (negated when flipped)
};

// Base of the blitters whose source is a PixelBuffer.
class PixelBlitter : public Blitter {
  public:
    i32 GetKind() override;

    // The span set-up of an unscaled blit: skips the clipped-off part of the source,
    // and for mirrored or flipped sources starts at the column or row that lands first.
    static void PrepareBlit(BlitSpan* out, u16 flags, const PixelBuffer* source, DrawPort* port, i32 x, i32 y,
                            const Rect* clipped);
};
