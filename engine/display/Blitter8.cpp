/*
 * Draws 8-bit sources by looking each index up in the current colour table, by copying the index
 * itself, or by mixing its colour into a 16-bit destination. The plain and keyed classes share
 * BlitIndices and StretchIndices and differ in one template flag, which turns index 0 into a hole.
 * The blended class hands full level to the keyed code and runs BlendIndex over the same walks for
 * lower levels. Both tables are globals read at draw time, so whoever draws must have set the
 * right ones beforehand.
 */
#include "engine/display/Blitter8.h"

#include "engine/display/BlitLoops.h"
#include "engine/display/ColorTable.h"
#include "engine/display/Image.h"
#include "engine/display/PixelFormat.h"

namespace {

const PixelBuffer* UsableSource(void* source, const DrawPort* port) {
    const auto* buffer = static_cast<const PixelBuffer*>(source);
    // Null tells the callers that there is nothing to draw, which they do not treat as a failure.
    if (!buffer || !buffer->pixels || buffer->bytesPerPixel < 1 || !port->pixels) return nullptr;
    return buffer;
}

// What one source index does to one destination pixel.
template <bool Keyed>
struct IndexTo16 {
    const u16* table;
    void operator()(u8* d, const u8* s) const {
        // With Keyed false the test is always true and index 0 is drawn from table[0] like the
        // rest.
        if (!Keyed || *s) StorePixel16(d, table[*s]);
    }
};

template <bool Keyed>
struct IndexToByte {
    void operator()(u8* d, const u8* s) const {
        // The index is stored without a lookup, so the picture is right only if the destination
        // uses the same palette.
        if (!Keyed || *s) *d = *s;
    }
};

template <u8 GreenBits>
struct BlendIndex {
    // Entries are passed where the 16-bit blitters pass Spread555 or Spread565 values, so they
    // must already be spread, and for the destination's own layout.
    const u32* blend;
    u32 level;
    void operator()(u8* d, const u8* s) const {
        // Index 0 is a hole here without a flag: blending has no variant that draws it.
        if (!*s) return;
        const u16 under = LoadPixel16(d);
        StorePixel16(d, GreenBits == 5 ? Blend555(under, blend[*s], level) : Blend565(under, blend[*s], level));
    }
};

// The opaque row of the common case, four pixels to a store.
void IndexRowTo16(const u8* s, u8* d, i32 n, const u16* table) {
    i32 i = 0;
    // `i` counts pixels, so it is the source offset in bytes and half the destination offset. For
    // n = 10 two rounds write pixels 0 to 7, and the loop below writes 8 and 9.
    for (; i + 4 <= n; i += 4) {
        const u16 four[4] = {table[s[i]], table[s[i + 1]], table[s[i + 2]], table[s[i + 3]]};
        std::memcpy(d + 2 * i, four, 8);
    }
    for (; i < n; ++i) StorePixel16(d + 2 * i, table[s[i]]);
}

template <bool Keyed>
bool BlitIndices(void* source, u16 flags, DrawPort* port, i32 x, i32 y, const Rect* clipped) {
    const PixelBuffer* buffer = UsableSource(source, port);
    if (!buffer) return true;
    const u8 depth = port->image->depth;
    // The walks write whole bytes, so shallower destinations are refused.
    if (depth < 8) return false;
    // Without a table no index has a colour; the call succeeds and draws nothing.
    if (depth == 16 && !gCurrentColorTable) return true;
    BlitSpan span;
    PixelBlitter::PrepareBlit(&span, flags, buffer, port, x, y, clipped);
    const bool mirrored = (flags & kImageMirrored) != 0;
    // IndexRowTo16 runs forwards and writes every pixel, so keyed or mirrored sources must take
    // the walk below.
    if (depth == 16 && !Keyed && !mirrored) {
        const u8* src = span.src;
        u8* dst = span.dst;
        for (i32 y = 0; y < span.rows; ++y, src += span.srcPitch, dst += port->rowBytes) {
            IndexRowTo16(src, dst, span.columns, gCurrentColorTable);
        }
    } else if (depth == 16) {
        WalkSpanEither<1, 2>(span, mirrored, port->rowBytes, IndexTo16<Keyed>{gCurrentColorTable});
    } else if (!Keyed && !mirrored) {
        CopySpanRows(span, span.columns, port->rowBytes);
    } else {
        // Index bytes into a deeper destination give no true picture but stay in the row.
        WalkSpanEither<1, 1>(span, mirrored, port->rowBytes, IndexToByte<Keyed>{});
    }
    return true;
}

template <bool Keyed>
bool StretchIndices(void* source, u16 flags, DrawPort* port, const Rect* dest, const Rect* clipped, const Rect* extent,
                    const Rect* sourceExtent, const Point* sourceOffset) {
    const PixelBuffer* buffer = UsableSource(source, port);
    if (!buffer) return true;
    const u8 depth = port->image->depth;
    if (depth == 16) {
        if (gCurrentColorTable) {
            StretchPixels<2>(buffer, flags, port, dest, clipped, extent, sourceExtent, sourceOffset,
                             IndexTo16<Keyed>{gCurrentColorTable});
        }
        return true;
    }
    // Scaling takes only 8 and 16 bits, while the unscaled path also lets deeper destinations
    // through.
    if (depth != 8) return false;
    StretchPixels<1>(buffer, flags, port, dest, clipped, extent, sourceExtent, sourceOffset, IndexToByte<Keyed>{});
    return true;
}

// walk(put) with the blend rule of the destination's 16-bit layout.
template <class Walk>
void WithBlendIndex(const DrawPort* port, u8 level, Walk walk) {
    // The two functors are different types, so `walk` must accept either, as a generic lambda
    // does. The layout is thus chosen once per blit, not per pixel.
    if (port->image->channelBits[kGreen] == 5) {
        walk(BlendIndex<5>{gCurrentBlendTable, level});
    } else {
        walk(BlendIndex<6>{gCurrentBlendTable, level});
    }
}

// The blended blitter's common checks: the source and table to blend with, or null
// when there is nothing to draw. `depthOk` is false for a destination it cannot write.
const PixelBuffer* BlendSource(void* source, DrawPort* port, u8 level, bool* depthOk) {
    *depthOk = port->image->depth == 16;
    const PixelBuffer* buffer = UsableSource(source, port);
    // `depthOk` is already set when null is returned, and the callers return it: level 0 gives
    // true on a 16-bit destination but false on an 8-bit one.
    if (!buffer || level == 0 || !*depthOk || !gCurrentBlendTable) return nullptr;
    return buffer;
}

}  // namespace

bool Blitter8::Blit(void* source, u16 flags, DrawPort* port, i32 x, i32 y, const Rect* clipped) {
    return BlitIndices<false>(source, flags, port, x, y, clipped);
}

bool Blitter8::BlitScaled(void* source, u16 flags, DrawPort* port, const Rect* dest, const Rect* clipped,
                          const Rect* extent, const Rect* sourceExtent, const Point* sourceOffset) {
    return StretchIndices<false>(source, flags, port, dest, clipped, extent, sourceExtent, sourceOffset);
}

bool Blitter8Keyed::Blit(void* source, u16 flags, DrawPort* port, i32 x, i32 y, const Rect* clipped) {
    return BlitIndices<true>(source, flags, port, x, y, clipped);
}

bool Blitter8Keyed::BlitScaled(void* source, u16 flags, DrawPort* port, const Rect* dest, const Rect* clipped,
                               const Rect* extent, const Rect* sourceExtent, const Point* sourceOffset) {
    return StretchIndices<true>(source, flags, port, dest, clipped, extent, sourceExtent, sourceOffset);
}

bool Blitter8Blended::Blit(void* source, u16 flags, DrawPort* port, i32 x, i32 y, const Rect* clipped) {
    // Full level needs no mixing and takes the keyed path, which also writes 8-bit destinations;
    // lower levels write only 16-bit ones. Naming the base class is needed, as a plain Blit call
    // would come back here.
    if (level >= kBlendOpaque) return Blitter8Keyed::Blit(source, flags, port, x, y, clipped);
    bool depthOk;
    const PixelBuffer* buffer = BlendSource(source, port, level, &depthOk);
    if (!buffer) return depthOk;
    BlitSpan span;
    PrepareBlit(&span, flags, buffer, port, x, y, clipped);
    const bool mirrored = (flags & kImageMirrored) != 0;
    // The span is set up once outside, so the lambda only has to run whichever functor it is
    // given.
    WithBlendIndex(port, level, [&](auto put) { WalkSpanEither<1, 2>(span, mirrored, port->rowBytes, put); });
    return true;
}

bool Blitter8Blended::BlitScaled(void* source, u16 flags, DrawPort* port, const Rect* dest, const Rect* clipped,
                                 const Rect* extent, const Rect* sourceExtent, const Point* sourceOffset) {
    if (level >= kBlendOpaque) {
        // The same hand-over as in Blit, so opaque scaled draws work from the colour table and not
        // the blend table.
        return Blitter8Keyed::BlitScaled(source, flags, port, dest, clipped, extent, sourceExtent, sourceOffset);
    }
    bool depthOk;
    const PixelBuffer* buffer = BlendSource(source, port, level, &depthOk);
    if (!buffer) return depthOk;
    WithBlendIndex(port, level, [&](auto put) {
        // Two bytes per pixel are certain here, as BlendSource gives a buffer only for a 16-bit
        // destination.
        StretchPixels<2>(buffer, flags, port, dest, clipped, extent, sourceExtent, sourceOffset, put);
    });
    return true;
}
