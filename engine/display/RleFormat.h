#pragma once
// Run-length rows, as most of the program's art stays in memory: a bitmap header, a
// row table, and per row a walk of one-byte codes that readers decode on the fly.
//
// Row table entries: formats 2 and 6 hold the offset of each row's first code from the
// data start (the byte after the table); the pooled formats 4, 5 and 7 hold
// (start column << 22) | offset into the animation's shared pool, the columns before
// the start column being transparent and not coded.
//
// Codes: 0x00..0x3F a run of code + 1 pixels of the index that follows; 0x40..0x5F the
// row's alpha becomes ((code & 0x1F) + 1) / 32; 0x60..0x7F the same, then one pixel of
// the index that follows; 0x80..0xFE a literal of (code & 0x7F) + 1 index bytes;
// 0xFF the row ends. Index 0 is transparent in runs and alpha pixels only: literal
// bytes are always drawn.
//
// Every reader trusts the rows it is given: a source comes only from SetUpRleSource,
// which has walked every row of the block once against the block's extent.
#include "engine/core/Geometry.h"
#include "engine/core/Types.h"
#include "engine/resources/BitmapHeader.h"

constexpr u8 kRleAlphaCode = 0x40;
constexpr u8 kRleAlphaPixel = 0x60;
constexpr u8 kRleLiteral = 0x80;
constexpr u8 kRleEndOfRow = 0xFF;
constexpr u32 kRleMaxRun = 64;
constexpr u32 kRleMaxLiteral = 127;
constexpr u32 kRleFullAlpha = 32;

constexpr u32 kRleStartShift = 22;
constexpr u32 kRleOffsetMask = (1u << kRleStartShift) - 1;
constexpr u32 kRleMaxStartColumn = 1023;
constexpr u32 kRleMaxPoolBytes = 1u << kRleStartShift;

// The alpha (in thirty-seconds, 1..32) an alpha code or alpha pixel sets.
constexpr u32 RleAlphaOf(u8 code) { return (code & 0x1Fu) + 1; }

// Formats whose row table is packed and whose rows live in a shared pool.
constexpr bool IsPooledRleFormat(u8 format) {
    return format == kBitmapRunLengthPooled || format == kBitmapRunLength4BitPooled ||
           format == kBitmapRunLengthAlphaPooled;
}
// Formats the run-length blitters draw.
constexpr bool IsDrawnRleFormat(u8 format) {
    return format == kBitmapRowCodedWithTable || format == kBitmapRunLengthPooled || format == kBitmapRunLengthAlpha ||
           format == kBitmapRunLengthAlphaPooled;
}
constexpr bool HasAlphaCodes(u8 format) {
    return format == kBitmapRunLengthAlpha || format == kBitmapRunLengthAlphaPooled;
}

// What a run-length image hands its blitter as its pixels.
struct RleSource {
    const BitmapHeader* header = nullptr;
    const u8* rowTable = nullptr;  // the header + 36
    const u8* data = nullptr;      // row offsets count from here
};

// Where a block's bytes end: the block itself and, for the pooled formats, the pool
// its rows lie in.
struct RleBlockExtent {
    void* block = nullptr;
    u32 size = 0;
    const u8* pool = nullptr;
    u32 poolSize = 0;
};

// Checks a block once and makes its source: the header fits, the format is one the
// blitters draw, one byte per pixel, sides of at most 32767, not kept as stored, and
// every row's offset and codes lie inside the block (or pool) up to the width or an
// end code. False with an empty source otherwise.
bool SetUpRleSource(const RleBlockExtent& extent, RleSource* out);

// One code, read.
struct RleCode {
    enum Kind : u8 { kEnd, kAlpha, kRun, kAlphaPixel, kLiteral };
    Kind kind;
    u8 code;
    u8 index;         // run and alpha pixel
    i32 count;        // pixels: the run's or literal's length, 1 for an alpha pixel
    const u8* bytes;  // literal
};

inline RleCode ReadRleCode(const u8*& p) {
    const u8 c = *p++;
    if (c == kRleEndOfRow) return {RleCode::kEnd, c, 0, 0, nullptr};
    if (c >= kRleLiteral) {
        const u8* bytes = p;
        const i32 n = (c & 0x7F) + 1;
        p += n;
        return {RleCode::kLiteral, c, 0, n, bytes};
    }
    if (c >= kRleAlphaPixel) return {RleCode::kAlphaPixel, c, *p++, 1, nullptr};
    if (c >= kRleAlphaCode) return {RleCode::kAlpha, c, 0, 0, nullptr};
    return {RleCode::kRun, c, *p++, c + 1, nullptr};
}

// A row's walk: the next code, the column it starts at, and the unfinished part of a
// run or literal that straddled the column the walk was asked to reach (a literal's
// remaining bytes start at `codes`).
struct RleRow {
    const u8* codes = nullptr;
    i32 column = 0;
    bool pending = false;
    bool pendingLiteral = false;
    i32 pendingCount = 0;
    u8 pendingIndex = 0;
};

// Finds the codes of `row` for the span of `width` columns from x. True when nothing of
// the row lies in the span (a pooled row starting at or past its end). A pooled row
// starting inside the span begins with a pending transparent run up to its start.
bool LocateRow(const RleSource& source, i32 x, i32 width, i32 row, RleRow* walk);

// Decodes forward to column target without producing pixels; every alpha code passed
// (alone or with a pixel) goes to onAlpha. True when the row ended first.
template <class OnAlpha>
bool SkipToColumn(RleRow* walk, i32 target, OnAlpha&& onAlpha) {
    while (walk->column < target) {
        const u8* at = walk->codes;
        const RleCode code = ReadRleCode(walk->codes);
        switch (code.kind) {
            case RleCode::kEnd:
                return true;
            case RleCode::kAlpha:
                onAlpha(code.code);
                continue;
            case RleCode::kAlphaPixel:
                onAlpha(code.code);
                break;
            default:
                break;
        }
        const i32 passed = target - walk->column;
        if (code.count > passed) {
            walk->pending = true;
            walk->pendingCount = code.count - passed;
            walk->pendingLiteral = code.kind == RleCode::kLiteral;
            walk->pendingIndex = code.index;
            if (walk->pendingLiteral) walk->codes = at + 1 + passed;
            walk->column = target;
            return false;
        }
        walk->column += code.count;
    }
    return false;
}

inline bool SkipToColumn(RleRow* walk, i32 target) {
    return SkipToColumn(walk, target, [](u8) {});
}

// What covers one stored pixel (no mirroring or flipping): nothing (outside the
// image, past an end code), a run or alpha pixel, or a literal byte.
struct RlePixel {
    enum Kind : u8 { kNone, kRun, kLiteral };
    Kind kind = kNone;
    u8 index = 0;
};
RlePixel RlePixelAt(const RleSource& source, i32 x, i32 y);

// The inclusive bounding box, in stored columns and rows, of the pixels of one index;
// the uncoded start of a pooled row counts as index 0. False with (0, 0, 0, 0) when
// no pixel has it.
bool RleColorBounds(const RleSource& source, u8 colour, Rect* out);
