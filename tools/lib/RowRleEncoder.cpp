/*
 * Packs rows of bytes into run codes, copy codes and an end code for trailing zeros. EncodeRunRow
 * scans left to right and leaves bytes that start no worthwhile run pending, until a run, a zero
 * tail or the row's end makes FlushCopy emit them. EncodeRunRows appends the rows to one buffer
 * and can note where they start.
 */
#include "tools/lib/RowRleEncoder.h"

#include <algorithm>

#include "engine/resources/RowRle.h"

namespace {
constexpr u32 kLongestRun = kRowCodeRunMax + 1u;
// Copy codes lie above the run codes and stop one short of the end code, so even the longest copy
// cannot read as an end of row.
constexpr u32 kLongestCopy = kRowCodeEndOfRow - 1u - kRowCodeRunMax;
// Shorter runs cost as much as copying the bytes and would split a copy.
constexpr u32 kShortestRun = 3;

u32 RunLength(const u8* row, u32 at, u32 width) {
    u32 n = 1;
    while (at + n < width && row[at + n] == row[at] && n < kLongestRun) ++n;
    return n;
}

bool RestIsZero(const u8* row, u32 at, u32 width) {
    return std::all_of(row + at, row + width, [](u8 v) { return v == 0; });
}

void FlushCopy(const u8* row, u32 from, u32 to, std::vector<u8>& out) {
    while (from < to) {
        u32 n = std::min(kLongestCopy, to - from);
        out.push_back(u8(kRowCodeRunMax + n));
        out.insert(out.end(), row + from, row + from + n);
        from += n;
    }
}
}  // namespace

void EncodeRunRow(const u8* row, u32 width, std::vector<u8>& out) {
    // Bytes from copyFrom up to at are pending. The row 5 5 5 7 0 0 gives run code 2 with 5, a
    // one-byte copy of 7, then the end code.
    u32 copyFrom = 0, at = 0;
    while (at < width) {
        bool zerosToEnd = row[at] == 0 && width - at > 1 && RestIsZero(row, at, width);
        u32 run = RunLength(row, at, width);
        if (!zerosToEnd && run < kShortestRun) {
            ++at;
            continue;
        }
        FlushCopy(row, copyFrom, at, out);
        if (zerosToEnd) {
            out.push_back(kRowCodeEndOfRow);
            return;
        }
        out.push_back(u8(run - 1));
        out.push_back(row[at]);
        at += run;
        copyFrom = at;
    }
    FlushCopy(row, copyFrom, width, out);
}

std::vector<u8> EncodeRunRows(const IndexImage& image, std::vector<u32>* rowStarts) {
    std::vector<u8> out;
    for (u32 y = 0; y < image.height; ++y) {
        if (rowStarts) rowStarts->push_back(u32(out.size()));
        EncodeRunRow(image.Row(y), image.width, out);
    }
    return out;
}
