/*
 * Encodes palette-index pictures with optional alpha as run-length rows. RleLevels first reduces
 * alpha to levels of 0 to 32, then EncodeRleRow codes each row from indices and levels, and
 * RleRowStore keeps equal rows once. EncodeRleBitmapEntry returns header, table and rows as one
 * entry, while RlePoolEncoder gathers the rows of many frames in a shared pool and returns only
 * header and table for each.
 */
#include "tools/lib/RleEncoder.h"

#include <algorithm>

#include "engine/core/ByteOrder.h"
#include "engine/resources/BitmapHeader.h"
#include "tools/lib/BitmapEncoder.h"

namespace {

// Code ranges must not overlap: runs take 0x00 to 0x3F, alpha changes 0x40 to 0x5F, single pixels
// with new alpha 0x60 to 0x7F, literals 0x80 to 0xFE. Levels 1 to 32 are stored less one, so they
// fit the five low bits.
constexpr u8 kAlphaCode = 0x40;
constexpr u8 kAlphaPixel = 0x60;
constexpr u8 kLiteral = 0x80;
constexpr u8 kEnd = 0xFF;
constexpr u32 kMaxRun = 64;
// A literal of 128 would collide with the end code.
constexpr u32 kMaxLiteral = 127;
constexpr u8 kFull = 32;
// A pooled row's table entry keeps its pool offset in the low 22 bits and its start column in the
// 10 above, hence the limits of 4 MiB and 1023.
constexpr u32 kStartShift = 22;
constexpr u32 kMaxStart = 1023;
constexpr size_t kMaxPool = size_t(1) << kStartShift;
// A run this long breaks a literal; shorter repeats cost less inside it.
constexpr u32 kRunInsideLiteral = 3;

// Pixels from x on with the same index and level, up to limit.
u32 SameRun(const u8* indices, const u8* levels, u32 x, u32 width, u32 limit) {
    u32 n = 1;
    while (x + n < width && n < limit && indices[x + n] == indices[x] && levels[x + n] == levels[x]) ++n;
    return n;
}

// Hidden pixels are coded as runs of index 0, split at 64: 100 of them give 3F 00 23 00.
void PutHidden(u32 n, std::vector<u8>& out) {
    for (; n > 0; n -= std::min(n, kMaxRun)) {
        out.push_back(u8(std::min(n, kMaxRun) - 1));
        out.push_back(0);
    }
}

// Shown pixels at the row's current alpha, from x: a run of a non-zero index, or a
// literal up to the next long run or change of level. Returns the pixels coded.
u32 PutShown(const u8* indices, const u8* levels, u32 x, u32 width, std::vector<u8>& out) {
    const u32 run = SameRun(indices, levels, x, width, kMaxRun);
    // A run of index 0 would mean hidden pixels, so shown pixels of index 0 go into a literal.
    if (indices[x] != 0 && run >= 2) {
        out.push_back(u8(run - 1));
        out.push_back(indices[x]);
        return run;
    }
    u32 n = 1;
    while (x + n < width && n < kMaxLiteral && levels[x + n] == levels[x]) {
        const u32 at = x + n;
        // Index 0 cannot become a run, so its repeats do not break the literal. Indices 7 8 8 9 at
        // one level stay 83 07 08 08 09, a byte less than with the run split out.
        if (indices[at] != 0 && SameRun(indices, levels, at, width, kRunInsideLiteral) >= kRunInsideLiteral) break;
        ++n;
    }
    out.push_back(u8(kLiteral | (n - 1)));
    out.insert(out.end(), indices + x, indices + x + n);
    return n;
}

BitmapHeader RleHeader(const RlePicture& picture, const RleEntryOptions& options, u8 format, bool hidden) {
    BitmapEntryOptions entry;
    entry.format = format;
    entry.paletteId = options.paletteId;
    // Bit 0 of the draw flags marks a picture with hidden pixels; the caller's other flags pass
    // through.
    entry.drawFlags = u16(options.drawFlags | (hidden ? 1 : 0));
    entry.left = options.left;
    entry.top = options.top;
    return MakeBitmapHeader(picture.indices, entry);
}

}  // namespace

std::vector<u8> HeaderAndTable(const BitmapHeader& header, const std::vector<u32>& table) {
    std::vector<u8> out(kBitmapHeaderSize + 4 * table.size());
    WriteBitmapHeader(header, out.data());
    for (size_t i = 0; i < table.size(); ++i) StoreLE32(out.data() + kBitmapHeaderSize + 4 * i, table[i]);
    return out;
}

// One level per pixel, 0 meaning hidden. Without an alpha plane index 0 alone is hidden; with one,
// the index plays no part and the plane must cover every pixel.
std::vector<u8> RleLevels(const RlePicture& picture, bool alphaCodes) {
    const std::vector<u8>& px = picture.indices.pixels;
    std::vector<u8> levels(px.size());
    for (size_t i = 0; i < px.size(); ++i) {
        if (picture.alpha.empty()) {
            levels[i] = px[i] ? kFull : 0;
        } else if (alphaCodes) {
            // Rounds to the nearest of 33 levels: alpha 255 gives 32, 128 gives 16, 4 gives 1, and
            // 3 or less gives 0 and so hides the pixel.
            levels[i] = u8((u32(picture.alpha[i]) * kFull + 127) / 255);
        } else {
            levels[i] = picture.alpha[i] >= 128 ? kFull : 0;
        }
    }
    return levels;
}

// Each row starts at full alpha, so opaque rows need no alpha codes. Indices 5 5 0 9 with levels
// 32 32 0 16 give 01 05, 00 00, 6F 09: a run, one hidden pixel, and a single pixel at level 16.
void EncodeRleRow(const u8* indices, const u8* levels, u32 from, u32 width, std::vector<u8>& out) {
    u8 alpha = kFull;
    u32 x = from;
    while (x < width) {
        if (levels[x] == 0) {
            u32 n = 1;
            while (x + n < width && levels[x + n] == 0) ++n;
            // Hidden pixels up to the row's end are not coded; leaving x short of the width makes
            // the end code follow.
            if (x + n == width) break;
            PutHidden(n, out);
            x += n;
            continue;
        }
        if (levels[x] != alpha) {
            alpha = levels[x];
            // A pixel that starts no run takes its new level and index in two bytes, where an
            // alpha code and a literal would take three. The level stays in force for the pixels
            // after it.
            if (indices[x] != 0 && SameRun(indices, levels, x, width, 2) == 1) {
                out.push_back(u8(kAlphaPixel | (alpha - 1)));
                out.push_back(indices[x]);
                ++x;
                continue;
            }
            out.push_back(u8(kAlphaCode | (alpha - 1)));
        }
        x += PutShown(indices, levels, x, width, out);
    }
    // A row that starts at its width has no pixels to code but still gets one byte, so its offset
    // points at a code.
    if (x < width || from >= width) out.push_back(kEnd);
}

// Returns the offset of an earlier equal row if there is one, else appends the codes. Offsets
// count from the start of the stored bytes and stay valid as more rows are added.
u32 RleRowStore::Add(const std::vector<u8>& codes) {
    auto found = offsets_.find(codes);
    if (found != offsets_.end()) return found->second;
    const u32 offset = u32(bytes_.size());
    bytes_.insert(bytes_.end(), codes.begin(), codes.end());
    offsets_.emplace(codes, offset);
    return offset;
}

std::vector<u8> EncodeRleBitmapEntry(const RlePicture& picture, const RleEntryOptions& options) {
    const IndexImage& image = picture.indices;
    const std::vector<u8> levels = RleLevels(picture, options.alphaCodes);
    RleRowStore rows;
    std::vector<u32> table;
    for (u32 y = 0; y < image.height; ++y) {
        std::vector<u8> codes;
        // Rows start at column 0 here, so the table holds plain offsets and leading hidden pixels
        // are part of the codes.
        EncodeRleRow(image.Row(y), levels.data() + size_t(y) * image.width, 0, image.width, codes);
        table.push_back(rows.Add(codes));
    }
    // Tested on levels, not indices: a non-zero index with alpha 0 counts as hidden too.
    const bool hidden = std::find(levels.begin(), levels.end(), 0) != levels.end();
    const u8 format = options.alphaCodes ? kBitmapRunLengthAlpha : kBitmapRowCodedWithTable;
    std::vector<u8> out = HeaderAndTable(RleHeader(picture, options, format, hidden), table);
    out.insert(out.end(), rows.Bytes().begin(), rows.Bytes().end());
    return out;
}

// The start column lives in the table, so rows that differ only in their leading gap can share
// codes: two opaque pixels of index 5 followed by hidden ones give 01 05 FF at column 10 or 20. On
// failure block is unchanged, but the rows already added remain.
bool RlePoolEncoder::AddFrame(const RlePicture& picture, const RleEntryOptions& options, std::vector<u8>& block,
                              std::string& error) {
    const IndexImage& image = picture.indices;
    const std::vector<u8> levels = RleLevels(picture, options.alphaCodes);
    std::vector<u32> table;
    for (u32 y = 0; y < image.height; ++y) {
        const u8* rowLevels = levels.data() + size_t(y) * image.width;
        const u32 shown =
            u32(std::find_if(rowLevels, rowLevels + image.width, [](u8 l) { return l != 0; }) - rowLevels);
        // A gap past the limit is coded in part: with 1100 hidden pixels the row starts at 1023
        // and codes the other 77 as 3F 00 0C 00.
        const u32 start = std::min(shown, kMaxStart);
        std::vector<u8> codes;
        EncodeRleRow(image.Row(y), rowLevels, start, image.width, codes);
        table.push_back((start << kStartShift) | rows_.Add(codes));
        // Each row holds at least one byte, so a pool within the limit means that the row's offset
        // fits its 22 bits.
        if (rows_.Bytes().size() > kMaxPool) {
            error = "the animation's row pool passes 4 MiB";
            return false;
        }
    }
    const bool hidden = std::find(levels.begin(), levels.end(), 0) != levels.end();
    const u8 format = options.alphaCodes ? kBitmapRunLengthAlphaPooled : kBitmapRunLengthPooled;
    block = HeaderAndTable(RleHeader(picture, options, format, hidden), table);
    return true;
}
