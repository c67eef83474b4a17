#pragma once
// The row and pixel walks shared by the pixel blitters. Each blitter supplies what it
// does with one pixel; the choice of direction is made once per blit, so the inner
// loops carry no per-pixel branches beyond the blitter's own.
#include <cstring>

#include "engine/core/Types.h"
#include "engine/display/Blitter.h"
#include "engine/display/PixelFormat.h"
#include "engine/display/StretchBlit.h"

// An unscaled span: destination forwards, or backwards when Mirrored; the source
// always forwards by SrcBytes.
template <bool Mirrored, int SrcBytes, int DstBytes, class Put>
void WalkSpan(const BlitSpan& span, i32 dstRowBytes, Put put) {
    const u8* srcRow = span.src;
    u8* dstRow = span.dst;
    constexpr std::ptrdiff_t dstStep = Mirrored ? -DstBytes : DstBytes;
    for (i32 y = 0; y < span.rows; ++y) {
        const u8* s = srcRow;
        u8* d = dstRow;
        for (i32 x = 0; x < span.columns; ++x) {
            put(d, s);
            s += SrcBytes;
            d += dstStep;
        }
        srcRow += span.srcPitch;
        dstRow += dstRowBytes;
    }
}

template <int SrcBytes, int DstBytes, class Put>
void WalkSpanEither(const BlitSpan& span, bool mirrored, i32 dstRowBytes, Put put) {
    if (mirrored) {
        WalkSpan<true, SrcBytes, DstBytes>(span, dstRowBytes, put);
    } else {
        WalkSpan<false, SrcBytes, DstBytes>(span, dstRowBytes, put);
    }
}

// Whole rows of bytes, for the opaque copies that need no conversion. Rows that follow
// each other without a gap on both sides (full-width copies) move as one block.
inline void CopySpanRows(const BlitSpan& span, i32 bytesPerRow, i32 dstRowBytes) {
    if (span.rows <= 0 || bytesPerRow <= 0) return;
    const u8* s = span.src;
    u8* d = span.dst;
    if (span.srcPitch == dstRowBytes && (dstRowBytes == bytesPerRow || dstRowBytes == -bytesPerRow)) {
        const std::ptrdiff_t back = dstRowBytes < 0 ? std::ptrdiff_t(span.rows - 1) * dstRowBytes : 0;
        std::memmove(d + back, s + back, size_t(span.rows) * size_t(bytesPerRow));
        return;
    }
    for (i32 y = 0; y < span.rows; ++y) {
        std::memmove(d, s, size_t(bytesPerRow));
        s += span.srcPitch;
        d += dstRowBytes;
    }
}

// A scaled walk over `source` into the clipped part of the port. The source advances
// by whole pixels of its own size.
template <bool Mirrored, int DstBytes, class Put>
void WalkStretch(const StretchSetup& st, const PixelBuffer* source, DrawPort* port, const Rect* clipped, Put put) {
    const i32 srcBpp = i32(source->bytesPerPixel);
    const std::ptrdiff_t srcRowBytes = source->rowBytes;
    const u8* srcRow = source->pixels + std::ptrdiff_t(st.startY) * srcRowBytes + std::ptrdiff_t(st.startX) * srcBpp;
    u8* dstRow = port->pixels + std::ptrdiff_t(clipped->left + st.dstOffsetX) * DstBytes +
                 std::ptrdiff_t(clipped->top + st.dstOffsetY) * port->rowBytes;
    const std::ptrdiff_t dstRowStep = st.flipped ? -std::ptrdiff_t(port->rowBytes) : port->rowBytes;
    constexpr std::ptrdiff_t dstStep = Mirrored ? -DstBytes : DstBytes;
    const std::ptrdiff_t srcStep = std::ptrdiff_t(st.stepX) * srcBpp;
    const i32 divX = st.extentWidth;
    const i32 divY = st.extentHeight;
    i32 accY = st.accY;
    for (i32 y = 0; y < st.countY; ++y) {
        const u8* s = srcRow;
        u8* d = dstRow;
        i32 a = st.accX;
        for (i32 x = 0; x < st.countX; ++x) {
            put(d, s);
            s += srcStep;
            a += st.remX;
            if (a > divX) {
                s += srcBpp;
                a -= divX;
            }
            d += dstStep;
        }
        dstRow += dstRowStep;
        srcRow += std::ptrdiff_t(st.stepY) * srcRowBytes;
        accY += st.remY;
        if (accY > divY) {
            srcRow += srcRowBytes;
            accY -= divY;
        }
    }
}

// Sets up and runs a scaled walk (nothing when the set-up leaves no pixels).
template <int DstBytes, class Put>
void StretchPixels(const PixelBuffer* source, u16 flags, DrawPort* port, const Rect* dest, const Rect* clipped,
                   const Rect* extent, const Rect* sourceExtent, const Point* sourceOffset, Put put) {
    StretchSetup st;
    SetupStretchBlit(&st, u16(source->width), u16(source->height), u32(source->rowBytes), flags, port, dest, clipped,
                     extent, sourceExtent, sourceOffset);
    if (st.countX == 0 || st.countY == 0) return;
    if (flags & kImageMirrored) {
        WalkStretch<true, DstBytes>(st, source, port, clipped, put);
    } else {
        WalkStretch<false, DstBytes>(st, source, port, clipped, put);
    }
}
