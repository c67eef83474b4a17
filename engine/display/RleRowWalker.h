#pragma once
// The one decoder behind every run-length row that is drawn. The walker turns a row's
// codes into runs, literals and alpha changes and hands each pixel to a small pixel
// rule; direction and scaling are parameters of the walk, so each blitter's rows are a
// rule, not a loop of their own.
//
// A rule has:
//   static constexpr int kBytes;       destination bytes per pixel (1 or 2)
//   bool Hidden(u8 index) const;       a run or alpha pixel of this index is not drawn
//   void Alpha(u8 code);               an alpha code was read (also while skipping)
//   void Put(u8* d, u8 index);         a pixel of a run or an alpha pixel
//   void PutLiteral(u8* d, u8 index);  a literal byte (never hidden)
// and, when every pixel of a run or literal gives a destination value of its index
// alone, whatever lies under it, `RunValue(u8 index)` returning that value, which lets
// runs be filled and literals stored several at a time; such a rule also says by
// `kCopiesIndices` whether that value is the index itself.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/display/RleFormat.h"
#include "engine/display/StretchBlit.h"

namespace rle_walk {

template <class V>
inline void Store(u8* d, V v) {
    std::memcpy(d, &v, sizeof v);
}

// n 16-bit pixels of one value from d on, four at a time.
inline void Fill16(u8* d, u16 v, i32 n) {
    const u64 four = v * 0x0001000100010001ull;
    for (; n >= 4; n -= 4, d += 8) Store(d, four);
    for (; n > 0; --n, d += 2) Store(d, v);
}

template <class Rule>
concept ConstantRuns = requires(const Rule& rule, u8 index) {
    rule.RunValue(index);
};

template <std::ptrdiff_t Step, class Rule>
inline void PutRun(Rule& rule, u8* d, u8 index, i32 n) {
    if (rule.Hidden(index)) return;
    if constexpr (ConstantRuns<Rule>) {
        const auto v = rule.RunValue(index);
        u8* first = Step > 0 ? d : d + (n - 1) * Step;  // the run's leftmost pixel
        if constexpr (sizeof v == 1) {
            std::memset(first, v, size_t(n));
        } else {
            Fill16(first, v, n);
        }
    } else {
        for (i32 i = 0; i < n; ++i, d += Step) rule.Put(d, index);
    }
}

template <std::ptrdiff_t Step, class Rule>
inline void PutLiterals(Rule& rule, u8* d, const u8* bytes, i32 n) {
    i32 i = 0;
    if constexpr (ConstantRuns<Rule>) {
        if constexpr (Step == 1 && Rule::kCopiesIndices) {
            std::memcpy(d, bytes, size_t(n));
            return;
        } else if constexpr (Step == 2) {
            // Four table lookups, one store.
            for (; i + 4 <= n; i += 4, d += 8) {
                const u64 four = u64(rule.RunValue(bytes[i])) | (u64(rule.RunValue(bytes[i + 1])) << 16) |
                                 (u64(rule.RunValue(bytes[i + 2])) << 32) | (u64(rule.RunValue(bytes[i + 3])) << 48);
                Store(d, four);
            }
        }
    }
    for (; i < n; ++i, d += Step) rule.PutLiteral(d, bytes[i]);
}

}  // namespace rle_walk

// One unscaled row: `columns` pixels from source column `first`, written from dst on,
// forwards (Dir 1) or backwards (Dir -1). A row that ends early leaves the rest of the
// span untouched.
template <int Dir, class Rule>
void WalkRleRow(const RleSource& source, i32 first, i32 columns, i32 row, u8* dst, Rule rule) {
    constexpr std::ptrdiff_t kStep = std::ptrdiff_t(Dir) * Rule::kBytes;
    RleRow walk;
    if (LocateRow(source, first, columns, row, &walk)) return;
    if (SkipToColumn(&walk, first, [&](u8 c) { rule.Alpha(c); })) return;
    u8* d = dst;
    i32 left = columns;
    if (walk.pending) {
        const i32 n = std::min(walk.pendingCount, left);
        if (walk.pendingLiteral) {
            rle_walk::PutLiterals<kStep>(rule, d, walk.codes, n);
            walk.codes += n;
        } else {
            rle_walk::PutRun<kStep>(rule, d, walk.pendingIndex, n);
        }
        d += n * kStep;
        left -= n;
    }
    while (left > 0) {
        const RleCode code = ReadRleCode(walk.codes);
        switch (code.kind) {
            case RleCode::kEnd:
                return;
            case RleCode::kAlpha:
                rule.Alpha(code.code);
                continue;
            case RleCode::kAlphaPixel:
                rule.Alpha(code.code);
                break;
            default:
                break;
        }
        const i32 n = std::min(code.count, left);
        if (code.kind == RleCode::kLiteral) {
            rle_walk::PutLiterals<kStep>(rule, d, code.bytes, n);
        } else {
            rle_walk::PutRun<kStep>(rule, d, code.index, n);
        }
        d += n * kStep;
        left -= n;
    }
}

// One scaled row: setup.countX destination pixels from dst on (backwards when Dir is
// -1), pixel i showing the source column reached from startX by the set-up's steps and
// carries. Enlarging repeats a source pixel, reducing passes over the ones between two
// samples; either way every code on the way is read, so alpha codes take effect. The
// row ends early at an end code or at the source's width.
template <int Dir, class Rule>
void WalkRleRowScaled(const StretchSetup& setup, const RleSource& source, i32 startX, i32 sourceWidth, i32 row, u8* dst,
                      Rule rule) {
    constexpr std::ptrdiff_t kStep = std::ptrdiff_t(Dir) * Rule::kBytes;
    RleRow walk;
    if (startX < 0 || LocateRow(source, startX, sourceWidth, row, &walk)) return;
    if (SkipToColumn(&walk, startX, [&](u8 c) { rule.Alpha(c); })) return;
    const i32 width = std::min<i32>(sourceWidth, i32(source.header->pixels.width));
    // The stretch of source columns [stretchStart, stretchEnd) the sample lies in.
    i32 stretchStart = startX;
    i32 stretchEnd = startX;
    bool literal = false;
    const u8* bytes = nullptr;
    u8 index = 0;
    if (walk.pending) {
        stretchEnd = startX + walk.pendingCount;
        literal = walk.pendingLiteral;
        bytes = walk.codes;
        index = walk.pendingIndex;
        if (literal) walk.codes += walk.pendingCount;
    }
    i32 column = startX;
    i32 acc = setup.accX;
    u8* d = dst;
    for (i32 i = 0; i < setup.countX && column < width; ++i) {
        while (column >= stretchEnd) {
            const RleCode code = ReadRleCode(walk.codes);
            if (code.kind == RleCode::kEnd) return;
            if (code.kind == RleCode::kAlpha || code.kind == RleCode::kAlphaPixel) rule.Alpha(code.code);
            if (code.kind == RleCode::kAlpha) continue;
            stretchStart = stretchEnd;
            stretchEnd += code.count;
            literal = code.kind == RleCode::kLiteral;
            bytes = code.bytes;
            index = code.index;
        }
        if (literal) {
            rule.PutLiteral(d, bytes[column - stretchStart]);
        } else if (!rule.Hidden(index)) {
            rule.Put(d, index);
        }
        d += kStep;
        StretchAdvance(&column, &acc, setup.stepX, setup.remX, setup.extentWidth);
    }
}

// The same walks with the direction chosen at run time, once per row.
template <class Rule>
void WalkRleRowEither(bool mirrored, const RleSource& source, i32 first, i32 columns, i32 row, u8* dst, Rule rule) {
    if (mirrored) {
        WalkRleRow<-1>(source, first, columns, row, dst, rule);
    } else {
        WalkRleRow<1>(source, first, columns, row, dst, rule);
    }
}

template <class Rule>
void WalkRleRowScaledEither(bool mirrored, const StretchSetup& setup, const RleSource& source, i32 startX,
                            i32 sourceWidth, i32 row, u8* dst, Rule rule) {
    if (mirrored) {
        WalkRleRowScaled<-1>(setup, source, startX, sourceWidth, row, dst, rule);
    } else {
        WalkRleRowScaled<1>(setup, source, startX, sourceWidth, row, dst, rule);
    }
}
