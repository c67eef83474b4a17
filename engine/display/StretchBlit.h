#pragma once
// The set-up every scaled blit shares, pixel or run-length: how many destination
// pixels to write and which source pixel each one samples, in integer steps.
//
// The picture at `extent` spans sourceExtent's width and height in source pixels. A
// destination pixel advances the source by step pixels plus rem/extent fractions; the
// fraction carries into one more pixel only when it passes the divisor (strictly), so
// 10 onto 4 samples 0, 2, 4, 7.
#include "engine/core/Geometry.h"
#include "engine/core/Types.h"
#include "engine/display/DrawPort.h"

struct StretchSetup {
    i32 countX = 0;  // destination pixels per row
    i32 accX = 0;    // fraction accumulator at the first pixel of each row
    i32 stepX = 0;
    i32 remX = 0;
    u16 sourceWidth = 0;
    u16 extentWidth = 0;  // the divisor
    i32 startX = 0;       // source column of the first pixel written
    i32 countY = 0;
    i32 accY = 0;
    i32 stepY = 0;
    i32 remY = 0;
    u16 sourceHeight = 0;
    u16 extentHeight = 0;
    i32 startY = 0;
    i32 dstPitch = 0;  // the port's row bytes
    u8 dstDepth = 0;
    u32 sourceRowBytes = 0;
    u8 transparent = 0;
    u8 flipped = 0;
    // Offset from clipped.left / clipped.top of the first destination pixel / row the
    // walk writes: 0 normally, the last one when mirrored / flipped (the walk then goes
    // backwards). Samples that would fall outside the source are left out, so the
    // counts may be smaller than the clipped rectangle.
    i32 dstOffsetX = 0;
    i32 dstOffsetY = 0;
};

// Fills the set-up. Nothing is to be drawn when countX or countY comes out 0 (also
// for an empty or inverted extent or source extent).
void SetupStretchBlit(StretchSetup* out, u16 sourceWidth, u16 sourceHeight, u32 sourceRowBytes, u16 flags,
                      DrawPort* port, const Rect* dest, const Rect* clipped, const Rect* extent,
                      const Rect* sourceExtent, const Point* sourceOffset);

// The source position after one more destination pixel (or row).
inline void StretchAdvance(i32* pos, i32* acc, i32 step, i32 rem, i32 divisor) {
    *pos += step;
    *acc += rem;
    if (*acc > divisor) {
        *pos += 1;
        *acc -= divisor;
    }
}
