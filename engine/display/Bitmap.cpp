/*
 * Runs drawing, hit tests, colour searches and fills as bodies between Lock and Unlock, so the
 * pixel address is used just while it holds. Drawing stores that address in `buffer`, which
 * `source` points at, and then lets the base image draw. SelectBlitter picks the blitter from the
 * depth, the transparency and the green bit count as they stand, so a later change to one of them
 * needs another call.
 */
#include "engine/display/Bitmap.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/BlockUtils.h"
#include "engine/display/BlitLoops.h"
#include "engine/display/BlitterRegistry.h"
#include "engine/display/ColorTable.h"

Bitmap::Bitmap(u16 w, u16 h, u8 d) : Image(w, h, d) { source = &buffer; }

template <class Body>
bool Bitmap::WithLock(Body body) {
    u8* pixels = nullptr;
    i32 rowBytes = 0;
    // A failed Lock returns before the body runs and without an Unlock; after a good one, the
    // body's answer is returned and Unlock's is dropped.
    if (!Lock(&pixels, &rowBytes)) return false;
    const bool result = body(pixels, rowBytes);
    Unlock();
    return result;
}

bool Bitmap::Draw(DrawPort* port, i16 x, i16 y, const Rect* clip) {
    return WithLock([&](u8* pixels, i32) {
        // The address can differ from lock to lock, so it is stored anew for each draw. The row
        // step is not: the blitters read `buffer.rowBytes` as it stands.
        buffer.pixels = pixels;
        return Image::Draw(port, x, y, clip);
    });
}

bool Bitmap::DrawScaled(DrawPort* port, const Rect* dest, const Rect* clip, const Rect* extent,
                        const Rect* sourceExtent, const Point* sourceOffset) {
    return WithLock([&](u8* pixels, i32) {
        buffer.pixels = pixels;
        return Image::DrawScaled(port, dest, clip, extent, sourceExtent, sourceOffset);
    });
}

i32 Bitmap::GetKind() { return 1; }

bool Bitmap::Contains(const Point* p) {
    if (!Image::Contains(p)) return false;
    if (!IsTransparent()) return true;
    // The point is in shown coordinates, the pixels in stored order: in a mirrored image 10 wide,
    // shown column 2 is stored column 7.
    const i32 x = (flags & kImageMirrored) ? width - 1 - p->x : p->x;
    const i32 y = (flags & kImageFlipped) ? height - 1 - p->y : p->y;
    return WithLock([&](u8* pixels, i32 rowBytes) {
        if (!pixels) return false;
        const u8* row = pixels + std::ptrdiff_t(y) * rowBytes;
        if (depth == 8) return row[x] != 0;
        if (depth == 16) return LoadPixel16(row + 2 * x) != kTransparent16;
        return false;
    });
}

bool Bitmap::FindColorBounds(u8 colour, Rect* out) {
    *out = Rect{0, 0, 0, 0};
    PixelBounds found;
    const bool locked = WithLock([&](u8* pixels, i32 rowBytes) {
        // True here means that the lock worked; whether a pixel matched is told by `found.found`.
        if (!pixels || (depth != 8 && depth != 16)) return true;
        if (depth == 16 && !gCurrentColorTable) return true;
        const u16 wanted = depth == 16 ? gCurrentColorTable[colour] : colour;
        for (i32 y = 0; y < height; ++y) {
            const u8* row = pixels + std::ptrdiff_t(y) * rowBytes;
            for (i32 x = 0; x < width; ++x) {
                const u16 v = depth == 8 ? row[x] : LoadPixel16(row + 2 * x);
                if (v == wanted) found.Mark(x, x, y);
            }
        }
        return true;
    });
    if (!locked || !found.found) return false;
    *out = ShownBounds(found.AsRect());
    return true;
}

namespace {
// The locked buffer from its lowest address (the last row for bottom-up buffers),
// including the bytes after each row's last pixel.
u8* LowestRow(u8* pixels, i32 rowBytes, u32 height) {
    // With rowBytes -8 and height 3 this steps back 16 bytes. The height must not be 0, since
    // height - 1 would wrap; both fills check that first.
    return rowBytes < 0 ? pixels + std::ptrdiff_t(height - 1) * rowBytes : pixels;
}
}  // namespace

void Bitmap::Fill(u8 value) {
    WithLock([&](u8* pixels, i32 rowBytes) {
        if (!pixels || height == 0) return true;
        BlockFill(LowestRow(pixels, rowBytes, height), value, u32(std::abs(rowBytes)) * height);
        return true;
    });
}

void Bitmap::Fill16(u16 value) {
    WithLock([&](u8* pixels, i32 rowBytes) {
        if (!pixels || height == 0) return true;
        u8* p = LowestRow(pixels, rowBytes, height);
        const u32 words = u32(std::abs(rowBytes)) * height / 2;
        for (u32 i = 0; i < words; ++i) StorePixel16(p + 2 * i, value);
        return true;
    });
}

void Bitmap::InvalidateRect(const Rect*) {}

void Bitmap::SelectBlitter() {
    const bool green5 = channelBits[kGreen] == 5;
    u32 number;
    switch (depth) {
        case 8:
            number = IsTransparent() ? kBlitter8Keyed : kBlitter8;
            break;
        case 16:
            // Transparency is tested before the layout because the keyed copy moves values
            // unchanged and needs no 5-5-5 or 5-6-5 reading.
            number = IsTransparent() ? kBlitter16Keyed : (green5 ? kBlitter16 : kBlitter16From565);
            break;
        case 24:
        case 32:
            number = green5 ? kBlitter16 : kBlitter16From565;
            break;
        default:
            // Other depths keep the blitter they had.
            return;
    }
    SetBlitter(::GetBlitter(number));
}
