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

struct PixelWriter {
    const u16* colours;
    bool green6;
    void Put(u16* px, u8 v) const {
        if (v == 0) return;
        if (v >= 3) {
            *px = colours[v];
        } else {
            *px = green6 ? Darken565(*px, v) : Darken555(*px, v);
        }
    }
};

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
    const u32 entry = LoadLE32(rowTable + 4 * size_t(row));
    i32 pos = i32(entry >> kRleStartShift);
    if (pos >= spanEnd) return;
    const u8* p = data + (entry & kRleOffsetMask);
    const PixelWriter out{colours, green6};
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
                    const u16 colour[2] = {colours[even], colours[odd]};
                    for (i32 k = from; k < to; ++k) dst[k - spanStart] = colour[(k - pos) & 1];
                } else {
                    for (i32 k = from; k < to; ++k) out.Put(&dst[k - spanStart], Nibble(byte, u32(k - pos)));
                }
            }
        } else {
            const u8* bytes = p;
            for (i32 k = from; k < to; ++k) {
                const u32 i = u32(k - pos);
                out.Put(&dst[k - spanStart], Nibble(bytes[i >> 1], i));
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
