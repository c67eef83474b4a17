#include "game/rhythm/model/RleFrameImage.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/ByteOrder.h"
#include "engine/display/ColorTable.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/PixelFormat.h"

namespace {

constexpr u32 kMaxSide = 0x7FFF;

u32 PixelsOf(u8 code) { return code < kRle4Literal ? (u32(code) + 1) * 2 : ((code & 0x7Fu) + 1) * 2; }

u8 Nibble(u8 byte, u32 index) { return (index & 1) ? byte & 0x0F : byte >> 4; }

// Darkens each channel to (4 - v) / 4, truncating; the channels are spread apart first
// so that one multiply scales them all.
u16 Darken565(u16 px, u32 v) {
    u32 s = (u32(px & 0xF800) << 11) | (u32(px & 0x07E0) << 5) | (px & 0x001F);
    s = (s * (4 - v)) >> 2;
    return u16(((s >> 11) & 0xF800) | ((s >> 5) & 0x07E0) | (s & 0x001F));
}
u16 Darken555(u16 px, u32 v) {
    u32 s = (u32(px & 0x7C00) << 12) | (u32(px & 0x03E0) << 5) | (px & 0x001F);
    s = (s * (4 - v)) >> 2;
    return u16(((s >> 12) & 0x7C00) | ((s >> 5) & 0x03E0) | (s & 0x001F));
}

// Writes 4-bit values over 16-bit pixels of one layout.
template <bool kGreen6>
struct PixelWriter {
    const u16* colours;
    void Put(u16* px, u8 v) const {
        if (v >= 3) {
            *px = colours[v];
        } else if (v != 0) {
            *px = kGreen6 ? Darken565(*px, v) : Darken555(*px, v);
        }
    }
    // A stretch under one shadow value (1 or 2).
    void Shade(u16* at, i32 from, i32 to, u8 v) const {
        if (v == 2) {
            for (i32 k = from; k < to; ++k) at[k] = Half(at[k]);
        } else {
            for (i32 k = from; k < to; ++k) at[k] = kGreen6 ? Darken565(at[k], 1) : Darken555(at[k], 1);
        }
    }
    // Each channel halved in place: the bit a channel passes to the one below is cleared.
    static u16 Half(u16 px) { return u16((px >> 1) & (kGreen6 ? 0x7BEF : 0x3DEF)); }
    // One byte's two pixels, high nibble first.
    void PutPair(u16* px, u8 byte) const {
        Put(px, byte >> 4);
        Put(px + 1, byte & 0x0F);
    }
};

// Columns [from, to) of a run of two alternating colours, the first being `first` if
// the stretch starts on the run's odd pixel.
void FillPairs(u16* at, i32 from, i32 to, i32 odd, u16 first, u16 second) {
    i32 k = from;
    if (odd && k < to) at[k++] = second;
    for (; k + 1 < to; k += 2) {
        at[k] = first;
        at[k + 1] = second;
    }
    if (k < to) at[k] = first;
}

// The pool address the frame's header points at, when it lies in the pool.
const u8* PoolData(const RleBlockExtent& frame, const BitmapHeader& header) {
    if (!frame.pool) return nullptr;
    const uintptr_t target = reinterpret_cast<uintptr_t>(frame.block) + uintptr_t(intptr_t(header.pixels.pixelOffset));
    const uintptr_t pool = reinterpret_cast<uintptr_t>(frame.pool);
    if (target < pool || target - pool > frame.poolSize) return nullptr;
    return frame.pool + (target - pool);
}

// A row's codes walked as every reader walks them, up to the width or an end code,
// reading nothing at or past end (a literal's bytes only as far as the width).
bool RowFits(const u8* codes, const u8* end, u32 column, u32 width) {
    while (column < width) {
        if (codes >= end) return false;
        const u8 c = *codes++;
        if (c == kRle4End) return true;
        const u32 pixels = PixelsOf(c);
        const u32 bytes = c < kRle4Literal ? 1 : std::min(pixels, width - column + 1) / 2;
        if (u32(end - codes) < bytes) return false;
        codes += bytes;
        column += pixels;
    }
    return true;
}

}  // namespace

RleFrameImage::RleFrameImage(const RleBlockExtent& frame)
    : RleImage(frame.block && frame.size >= kBitmapHeaderSize ? frame.block : nullptr) {
    BitmapHeader header{};
    const bool readable = block && ReadBitmapHeader(static_cast<const u8*>(block), frame.size, header);
    format5_ = readable && header.format == kBitmapRunLength4BitPooled;
    const u64 tableEnd = kBitmapHeaderSize + 4 * u64(header.pixels.height);
    data = format5_ ? PoolData(frame, header) : nullptr;
    const bool fits = data && !(header.flags & kBitmapKeptAsStored) && header.pixels.width <= kMaxSide &&
                      header.pixels.height <= kMaxSide && tableEnd <= frame.size &&
                      RowsFit(frame.pool + frame.poolSize);
    if (fits) return;
    width = height = 0;
    rect = Rect{0, 0, 0, 0};
    data = nullptr;
}

RleFrameImage::~RleFrameImage() = default;

bool RleFrameImage::RowsFit(const u8* poolEnd) const {
    for (u32 row = 0; row < height; ++row) {
        const u32 entry = LoadLE32(rowTable + 4 * size_t(row));
        const u32 start = entry >> kRleStartShift;
        if (start >= width) continue;  // never read
        const u32 offset = entry & kRleOffsetMask;
        if (offset >= u32(poolEnd - data)) return false;
        if (!RowFits(data + offset, poolEnd, start, width)) return false;
    }
    return true;
}

bool RleFrameImage::Draw(DrawPort* port, i16 x, i16 y, const Rect* clip) {
    if (!port || !port->image || !format5_ || port->image->depth != 16) return false;
    if (!data || width == 0 || height == 0) return true;
    i32 left = 0, top = 0, right = port->image->width, bottom = port->image->height;
    if (clip) {
        left = std::max<i32>(left, clip->left);
        top = std::max<i32>(top, clip->top);
        right = std::min<i32>(right, clip->right);
        bottom = std::min<i32>(bottom, clip->bottom);
    }
    left = std::max<i32>(left, x);
    top = std::max<i32>(top, y);
    right = std::min<i32>(right, i32(x) + width);
    bottom = std::min<i32>(bottom, i32(y) + height);
    if (left >= right || top >= bottom) return true;

    SelectDisplayPalette(GetPaletteSlot());
    const u16* colours = gCurrentColorTable;
    if (colours) {
        const bool green6 = port->image->channelBits[kGreen] == 6;
        for (i32 py = top; py < bottom; ++py) {
            auto* dst = reinterpret_cast<u16*>(port->pixels + std::ptrdiff_t(py) * port->rowBytes) + left;
            DrawRow(py - y, left - x, right - x, dst, colours, green6);
        }
    }
    SelectDisplayPalette(0);
    return true;
}

void RleFrameImage::DrawRow(i32 row, i32 spanStart, i32 spanEnd, u16* dst, const u16* colours, bool green6) const {
    if (green6) {
        DrawRowIn<true>(row, spanStart, spanEnd, dst, colours);
    } else {
        DrawRowIn<false>(row, spanStart, spanEnd, dst, colours);
    }
}

template <bool kGreen6>
void RleFrameImage::DrawRowIn(i32 row, i32 spanStart, i32 spanEnd, u16* dst, const u16* colours) const {
    const u32 entry = LoadLE32(rowTable + 4 * size_t(row));
    i32 pos = i32(entry >> kRleStartShift);
    if (pos >= spanEnd) return;
    const u8* p = data + (entry & kRleOffsetMask);
    const PixelWriter<kGreen6> out{colours};
    // Whole runs and literals left of the span are passed by their counts.
    while (pos < spanStart) {
        const u8 c = *p;
        if (c == kRle4End) return;
        const i32 n = i32(PixelsOf(c));
        if (pos + n > spanStart) break;
        p += c < kRle4Literal ? 2 : 1 + n / 2;
        pos += n;
    }
    // dst addresses frame column spanStart; column k lies at at[k].
    u16* at = dst - spanStart;
    while (pos < spanEnd) {
        const u8 c = *p++;
        if (c == kRle4End) return;
        const i32 n = i32(PixelsOf(c));
        const i32 from = std::max(pos, spanStart);
        const i32 to = std::min(pos + n, spanEnd);
        if (c < kRle4Literal) {
            const u8 byte = *p++;
            if (from < to && byte != 0) {
                const u8 even = byte >> 4, odd = byte & 0x0F;
                if (even >= 3 && odd >= 3) {
                    // Two colours, written alternately without looking at them again.
                    FillPairs(at, from, to, (from - pos) & 1, colours[even], colours[odd]);
                } else if (even == odd) {
                    out.Shade(at, from, to, even);
                } else {
                    for (i32 k = from; k < to; ++k) out.Put(&at[k], Nibble(byte, u32(k - pos)));
                }
            }
        } else if (from == pos && to == pos + n) {
            // The whole literal shows: two pixels a byte.
            for (i32 b = 0; b < n / 2; ++b) out.PutPair(&at[pos + 2 * b], p[b]);
            p += n / 2;
        } else {
            for (i32 k = from; k < to; ++k) {
                const u32 i = u32(k - pos);
                out.Put(&at[k], Nibble(p[i >> 1], i));
            }
            p += n / 2;
        }
        pos += n;
    }
}

i16 RleFrameImage::GetPixel(const Point* point, u8* value) {
    *value = 0;
    if (!data || !point) return 0;
    i32 x = point->x, y = point->y;
    if (flags & kImageMirrored) x = width - 1 - x;
    if (flags & kImageFlipped) y = height - 1 - y;
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const u32 entry = LoadLE32(rowTable + 4 * size_t(y));
    i32 pos = i32(entry >> kRleStartShift);
    const u8* p = data + (entry & kRleOffsetMask);
    while (pos <= x) {
        const u8 c = *p++;
        if (c == kRle4End) return 0;
        const i32 n = i32(PixelsOf(c));
        if (x < pos + n) {
            const u32 i = u32(x - pos);
            *value = Nibble(c < kRle4Literal ? *p : p[i >> 1], i);
            return 0;
        }
        p += c < kRle4Literal ? 1 : n / 2;
        pos += n;
    }
    return 0;
}
