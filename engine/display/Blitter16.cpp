/*
 * Draws 16-bit sources as plain or keyed copies, widened to 24 or 32 bits, or mixed with what lies
 * beneath. A call checks the source, sets up a span or a scaled walk, and runs a small functor on
 * each visible pixel. Missing pixels on either side count as success with nothing drawn, while
 * false reports a destination depth that the path cannot write. The functors are template
 * arguments, so the format is settled before the loops start.
 */
#include "engine/display/Blitter16.h"

#include "engine/display/BlitLoops.h"
#include "engine/display/ColorTable.h"
#include "engine/display/Image.h"
#include "engine/display/PixelFormat.h"

namespace {

// A source these blitters can read: 16-bit pixels (or wider, read by their low bytes).
const PixelBuffer* Source16(void* source, const DrawPort* port) {
    // The cast cannot check the type: the caller must pass a PixelBuffer.
    const auto* buffer = static_cast<const PixelBuffer*>(source);
    if (!buffer || !buffer->pixels || buffer->bytesPerPixel < 2 || !port->pixels) return nullptr;
    return buffer;
}

bool Mirrored(u16 flags) { return (flags & kImageMirrored) != 0; }

struct Copy16 {
    // memcpy keeps this valid for pixels at odd addresses.
    void operator()(u8* d, const u8* s) const { std::memcpy(d, s, 2); }
};

struct Keyed16 {
    void operator()(u8* d, const u8* s) const {
        const u16 v = LoadPixel16(s);
        // The raw value is compared, whatever the layout: in 5-6-5 data 0x8000 is red 16 without
        // green or blue, and it is skipped too.
        if (v != kTransparent16) StorePixel16(d, v);
    }
};

// 8-bit channels of a 16-bit pixel: five bits c widen to (c << 3) | (c >> 2), six
// bits g to (g << 2) | (g >> 4).
struct Rgb8 {
    u8 r, g, b;
};
// Repeating the top bits at the bottom makes full scale reach full scale: 31 gives 248 | 7 = 255,
// and 16 gives 128 | 4 = 132. A plain shift would stop at 248.
inline u8 Widen5(u32 c) { return u8((c << 3) | (c >> 2)); }
inline u8 Widen6(u32 c) { return u8((c << 2) | (c >> 4)); }

template <bool From565>
inline Rgb8 Channels(u16 v) {
    // Red needs no mask, as only five bits remain after the shift by 11.
    if (From565) return {Widen5(v >> 11), Widen6((v >> 5) & 0x3F), Widen5(v & 0x1F)};
    // The mask on red drops bit 15, which carries no colour in 5-5-5.
    return {Widen5((v >> 10) & 0x1F), Widen5((v >> 5) & 0x1F), Widen5(v & 0x1F)};
}

template <bool From565>
struct To24 {
    void operator()(u8* d, const u8* s) const {
        const Rgb8 c = Channels<From565>(LoadPixel16(s));
        // The bytes go blue, green, red, one by one, because a 24-bit pixel has no machine word of
        // its own.
        d[0] = c.b;
        d[1] = c.g;
        d[2] = c.r;
    }
};

template <bool From565>
struct To32 {
    void operator()(u8* d, const u8* s) const {
        const Rgb8 c = Channels<From565>(LoadPixel16(s));
        // The top byte is left 0. For r 255, g 130, b 0 the word is 0x00FF8200.
        const u32 word = (u32(c.r) << 16) | (u32(c.g) << 8) | c.b;
        std::memcpy(d, &word, 4);
    }
};

template <u8 GreenBits>
struct Blend16 {
    u32 level;
    void operator()(u8* d, const u8* s) const {
        const u16 v = LoadPixel16(s);
        const u16 under = LoadPixel16(d);
        // GreenBits is a compile-time constant, so the layout test costs nothing per pixel. Source
        // and destination must share that layout, since neither is converted.
        StorePixel16(d, GreenBits == 5 ? Blend555(under, Spread555(v), level) : Blend565(under, Spread565(v), level));
    }
};

// Prepares the span of a blit whose source is usable and runs `put` over it.
template <int DstBytes, class Put>
bool WalkSource16(void* source, u16 flags, DrawPort* port, i32 x, i32 y, const Rect* clipped, Put put) {
    // The destination depth is not checked here: the walk steps by DstBytes, so the caller must
    // already have matched it to the port.
    const PixelBuffer* buffer = Source16(source, port);
    if (!buffer) return true;
    BlitSpan span;
    PixelBlitter::PrepareBlit(&span, flags, buffer, port, x, y, clipped);
    WalkSpanEither<2, DstBytes>(span, Mirrored(flags), port->rowBytes, put);
    return true;
}

template <class Put>
bool Stretch16(void* source, u16 flags, DrawPort* port, const Rect* dest, const Rect* clipped, const Rect* extent,
               const Rect* sourceExtent, const Point* sourceOffset, Put put) {
    const PixelBuffer* buffer = Source16(source, port);
    if (!buffer) return true;
    // This comes after the source check, so an unusable source gives true even for a depth that is
    // not written.
    if (port->image->depth != 16) return false;
    StretchPixels<2>(buffer, flags, port, dest, clipped, extent, sourceExtent, sourceOffset, put);
    return true;
}

template <u8 GreenBits>
bool BlendBlit(u8 level, void* source, u16 flags, DrawPort* port, i32 x, i32 y, const Rect* clipped) {
    // Level 0 leaves the destination untouched and still counts as drawn.
    if (level == 0) return true;
    const u32 l = level > kBlendOpaque ? kBlendOpaque : level;
    return WalkSource16<2>(source, flags, port, x, y, clipped, Blend16<GreenBits>{l});
}

}  // namespace

bool Blitter16::Blit(void* source, u16 flags, DrawPort* port, i32 x, i32 y, const Rect* clipped) {
    switch (port->image->depth) {
        case 16:
            // These calls are virtual, so a derived blitter replaces the work for one depth and
            // keeps this choice and the other depths.
            return Blit16(source, flags, port, x, y, clipped);
        case 24:
            return Blit24(source, flags, port, x, y, clipped);
        case 32:
            return Blit32(source, flags, port, x, y, clipped);
        default:
            return false;
    }
}

bool Blitter16::BlitScaled(void* source, u16 flags, DrawPort* port, const Rect* dest, const Rect* clipped,
                           const Rect* extent, const Rect* sourceExtent, const Point* sourceOffset) {
    return Stretch16(source, flags, port, dest, clipped, extent, sourceExtent, sourceOffset, Copy16{});
}

bool Blitter16::Blit16(void* source, u16 flags, DrawPort* port, i32 x, i32 y, const Rect* clipped) {
    const PixelBuffer* buffer = Source16(source, port);
    if (!buffer) return true;
    BlitSpan span;
    PrepareBlit(&span, flags, buffer, port, x, y, clipped);
    if (Mirrored(flags)) {
        // Mirroring reverses the pixels within a row, which a block copy cannot do. Flipping
        // changes just the sign of the row step, so flipped rows can still be copied whole below.
        WalkSpan<true, 2, 2>(span, port->rowBytes, Copy16{});
    } else {
        CopySpanRows(span, span.columns * 2, port->rowBytes);
    }
    return true;
}

bool Blitter16::Blit24(void* source, u16 flags, DrawPort* port, i32 x, i32 y, const Rect* clipped) {
    return WalkSource16<3>(source, flags, port, x, y, clipped, To24<false>{});
}

bool Blitter16::Blit32(void* source, u16 flags, DrawPort* port, i32 x, i32 y, const Rect* clipped) {
    return WalkSource16<4>(source, flags, port, x, y, clipped, To32<false>{});
}

bool Blitter16From565::Blit24(void* source, u16 flags, DrawPort* port, i32 x, i32 y, const Rect* clipped) {
    return WalkSource16<3>(source, flags, port, x, y, clipped, To24<true>{});
}

bool Blitter16From565::Blit32(void* source, u16 flags, DrawPort* port, i32 x, i32 y, const Rect* clipped) {
    return WalkSource16<4>(source, flags, port, x, y, clipped, To32<true>{});
}

bool Blitter16Keyed::Blit(void* source, u16 flags, DrawPort* port, i32 x, i32 y, const Rect* clipped) {
    // Checked first, because the walk writes two bytes per pixel whatever the port's depth is.
    if (port->image->depth != 16) return false;
    return WalkSource16<2>(source, flags, port, x, y, clipped, Keyed16{});
}

bool Blitter16Keyed::BlitScaled(void* source, u16 flags, DrawPort* port, const Rect* dest, const Rect* clipped,
                                const Rect* extent, const Rect* sourceExtent, const Point* sourceOffset) {
    return Stretch16(source, flags, port, dest, clipped, extent, sourceExtent, sourceOffset, Keyed16{});
}

bool Blitter16Blended555::Blit16(void* source, u16 flags, DrawPort* port, i32 x, i32 y, const Rect* clipped) {
    return BlendBlit<5>(level, source, flags, port, x, y, clipped);
}

bool Blitter16Blended565::Blit16(void* source, u16 flags, DrawPort* port, i32 x, i32 y, const Rect* clipped) {
    return BlendBlit<6>(level, source, flags, port, x, y, clipped);
}
