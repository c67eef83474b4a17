/*
 * Checks run-length blocks and answers questions about their stored pixels without unpacking whole
 * images. SetUpRleSource walks the rows once against the end of the block or pool, and the readers
 * then decode with no bounds tests on memory, so they depend on that check having passed and on
 * the bytes staying unchanged. LocateRow hides the difference between plain and pooled row tables.
 * RlePixelAt builds on it to find a single pixel, and RleColorBounds to visit whole rows.
 */
#include "engine/display/RleFormat.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/ByteOrder.h"

namespace {

// Points, rectangles and draw positions are signed 16-bit: a wider image could not be
// addressed or bounded.
constexpr u32 kMaxSide = 0x7FFF;

// The entry comes back raw: for pooled formats the caller still has to split it into start column
// and offset.
u32 RowEntry(const RleSource& source, i32 row) { return LoadLE32(source.rowTable + 4 * size_t(row)); }

// Walks one row's codes from `column` as every reader would, reading nothing at or
// past `end`: a reader stops at the width or an end code and never looks at the bytes
// of a literal beyond the width.
bool RowFits(const u8* codes, const u8* end, i32 column, i32 width) {
    while (column < width) {
        if (codes >= end) return false;
        const u8 c = *codes++;
        // Tested before the literal case, because 0xFF would also pass as a literal code.
        if (c == kRleEndOfRow) return true;
        if (c >= kRleAlphaCode && c < kRleAlphaPixel) continue;
        i32 count = 1;
        i32 bytes = 1;
        if (c >= kRleLiteral) {
            count = (c & 0x7F) + 1;
            // With width 10 and column 8, code 0x84 is a literal of 5 bytes, but only the 2 inside
            // the width must exist.
            bytes = std::min(count, width - column);
        } else if (c < kRleAlphaCode) {
            count = c + 1;
        }
        if (end - codes < bytes) return false;
        codes += bytes;
        column += count;
    }
    return true;
}

bool RowsFit(const RleSource& source, const u8* end, u32 width, u32 height, bool pooled) {
    // Cannot wrap, since the caller has made sure that data does not lie past end.
    const size_t space = size_t(end - source.data);
    for (u32 row = 0; row < height && width > 0; ++row) {
        const u32 entry = RowEntry(source, i32(row));
        u32 offset = entry;
        u32 start = 0;
        if (pooled) {
            // Entry 0x01400010 splits into start column 5 and offset 16.
            start = entry >> kRleStartShift;
            offset = entry & kRleOffsetMask;
            // LocateRow reports such a row as empty before touching its offset, so the offset may
            // hold anything.
            if (start >= width) continue;  // never read
        }
        if (offset >= space) return false;
        if (!RowFits(source.data + offset, end, i32(start), i32(width))) return false;
    }
    return true;
}

// The pool address a converted pooled block points at, when it lies in the pool.
const u8* PoolData(const RleBlockExtent& extent, const BitmapHeader& header) {
    if (!extent.pool) return nullptr;
    const uintptr_t base = reinterpret_cast<uintptr_t>(extent.block);
    // pixelOffset counts from the block's own address. The sums are done on integers because block
    // and pool need not be parts of one allocation. A target exactly at the pool's end passes
    // here, but RowsFit then finds no space for any row it has to read.
    const uintptr_t target = base + uintptr_t(intptr_t(header.pixels.pixelOffset));
    const uintptr_t pool = reinterpret_cast<uintptr_t>(extent.pool);
    if (target < pool || target - pool > extent.poolSize) return nullptr;
    return extent.pool + (target - pool);
}

// Hands each coded stretch of a row to visit(column, count, code), whole (the caller
// limits it to the width); the pending leading run of a pooled row comes first as a
// run of index 0.
template <class Visit>
void ForEachStretch(const RleSource& source, i32 row, i32 width, Visit&& visit) {
    RleRow walk;
    if (LocateRow(source, 0, width, row, &walk)) return;
    if (walk.pending) {
        visit(0, walk.pendingCount, RleCode{RleCode::kRun, 0, 0, walk.pendingCount, nullptr});
        // LocateRow was asked for column 0, so the pending count equals the start column and the
        // walk continues at the first coded pixel.
        walk.column += walk.pendingCount;
    }
    while (walk.column < width) {
        const RleCode code = ReadRleCode(walk.codes);
        if (code.kind == RleCode::kEnd) return;
        // Sets alpha only and covers no pixel, so the column stays.
        if (code.kind == RleCode::kAlpha) continue;
        visit(walk.column, code.count, code);
        walk.column += code.count;
    }
}

}  // namespace

bool SetUpRleSource(const RleBlockExtent& extent, RleSource* out) {
    *out = RleSource{};
    if (!extent.block) return false;
    const u8* block = static_cast<const u8*>(extent.block);
    BitmapHeader header;
    // Works on a checked copy of the header; the source made below points into the block itself,
    // which must therefore outlive it.
    if (!ReadBitmapHeader(block, extent.size, header)) return false;
    const u32 width = header.pixels.width;
    const u32 height = header.pixels.height;
    if (!IsDrawnRleFormat(header.format) || (header.flags & kBitmapKeptAsStored)) return false;
    if (header.pixels.bytesPerPixel != 1 || width > kMaxSide || height > kMaxSide) return false;
    const u64 tableEnd = kBitmapHeaderSize + 4 * u64(height);
    // The whole table must lie in the block before RowsFit reads entries from it. A height of 100
    // needs 36 + 400 = 436 bytes.
    if (tableEnd > extent.size) return false;

    RleSource source;
    source.header = reinterpret_cast<const BitmapHeader*>(block);
    source.rowTable = block + kBitmapHeaderSize;
    const u8* end = nullptr;
    const bool pooled = IsPooledRleFormat(header.format);
    if (pooled) {
        source.data = PoolData(extent, header);
        end = extent.pool + extent.poolSize;
    } else {
        source.data = block + tableEnd;
        end = block + extent.size;
    }
    if (!source.data || !RowsFit(source, end, width, height, pooled)) return false;
    *out = source;
    return true;
}

// The row itself is not range-checked here; callers pass one inside the image.
bool LocateRow(const RleSource& source, i32 x, i32 width, i32 row, RleRow* walk) {
    *walk = RleRow{};
    const u32 entry = RowEntry(source, row);
    if (!IsPooledRleFormat(source.header->format)) {
        walk->codes = source.data + entry;
        return false;
    }
    const i32 start = i32(entry >> kRleStartShift);
    if (start >= x + width) return true;
    walk->codes = source.data + (entry & kRleOffsetMask);
    // For start 5 and x 2, three transparent pixels are pending from column 2. For x 8 the walk
    // stands at column 5 instead, before the span, and the caller has to skip forward to x.
    if (start > x) {
        walk->pending = true;
        walk->pendingCount = start - x;
        walk->column = x;
    } else {
        walk->column = start;
    }
    return false;
}

RlePixel RlePixelAt(const RleSource& source, i32 x, i32 y) {
    if (!source.header || x < 0 || y < 0 || u32(x) >= source.header->pixels.width ||
        u32(y) >= source.header->pixels.height)
        return {};
    RleRow walk;
    // With a span of one column, a pooled row starting right of x is already reported as empty, so
    // a pending stretch below can come only from SkipToColumn.
    if (LocateRow(source, x, 1, y, &walk) || SkipToColumn(&walk, x)) return {};
    if (walk.pending) {
        // SkipToColumn has left codes on the byte for x: in a literal starting at column 0, x 3
        // reads its fourth byte.
        if (walk.pendingLiteral) return {RlePixel::kLiteral, *walk.codes};
        return {RlePixel::kRun, walk.pendingIndex};
    }
    // The walk now stands exactly on x, so the first code that covers pixels decides; alpha codes
    // before it are passed over.
    for (;;) {
        const RleCode code = ReadRleCode(walk.codes);
        switch (code.kind) {
            case RleCode::kEnd:
                return {};
            case RleCode::kAlpha:
                continue;
            case RleCode::kLiteral:
                return {RlePixel::kLiteral, code.bytes[0]};
            default:
                return {RlePixel::kRun, code.index};
        }
    }
}

bool RleColorBounds(const RleSource& source, u8 colour, Rect* out) {
    *out = Rect{};
    if (!source.header) return false;
    const i32 width = i32(source.header->pixels.width);
    const i32 height = i32(source.header->pixels.height);
    PixelBounds found;
    for (i32 y = 0; y < height; ++y) {
        ForEachStretch(source, y, width, [&](i32 column, i32 count, const RleCode& code) {
            // A last stretch may run past the width. Cutting it keeps the box inside the image and
            // reads no literal byte that RowFits did not check.
            const i32 n = std::min(count, width - column);
            if (code.kind != RleCode::kLiteral) {
                // A run has a single index, so marking its first and last column is enough;
                // literals are compared byte by byte.
                if (code.index == colour) found.Mark(column, column + n - 1, y);
                return;
            }
            for (i32 i = 0; i < n; ++i)
                if (code.bytes[i] == colour) found.Mark(column + i, column + i, y);
        });
    }
    if (found.found) *out = found.AsRect();
    return found.found;
}
