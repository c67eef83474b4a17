/*
 * Encodes frames of values 0 to 15 as run-length codes over pixel pairs, with the rows of all
 * frames in one shared pool. AddFrame checks each row, has EncodeRle4Row code it from its first
 * non-zero value, and stores the codes in rows_, which reuses equal rows. The returned block holds
 * only the header and row table, so it is usable only with the pool.
 */
#include "tools/lib/Rle4Encoder.h"

#include <algorithm>

#include "engine/display/RleFormat.h"
#include "engine/resources/BitmapHeader.h"
#include "tools/lib/BitmapEncoder.h"

namespace {

constexpr u8 kEnd = 0xFF;
constexpr u8 kLiteral = 0x80;
// A run stores its count less one: 128 pairs give 0x7F, the highest code below the literal bit.
constexpr u32 kMaxRunPairs = 128;
// 127 pairs give 0xFE; one more would give 0xFF, the end code.
constexpr u32 kMaxLiteralBytes = 127;
// A run of this many pairs breaks a literal; shorter repeats cost less inside it.
constexpr u32 kRunInsideLiteral = 3;
constexpr u8 kHighestValue = 15;

// Identical pairs from pair k on, up to limit.
u32 SamePairs(const std::vector<u8>& pairs, size_t k, u32 limit) {
    u32 n = 1;
    while (k + n < pairs.size() && n < limit && pairs[k + n] == pairs[k]) ++n;
    return n;
}

}  // namespace

// Zeros at the row's end are cut and replaced by the end code. Values 5 5 5 5 0 0 from column 0
// give pairs 55 55, coded 01 55, and then FF because 4 of 6 pixels are covered.
void EncodeRle4Row(const u8* values, u32 from, u32 width, std::vector<u8>& out) {
    u32 last = width;
    while (last > from && values[last - 1] == 0) --last;
    std::vector<u8> pairs;
    for (u32 x = from; x < last; x += 2) {
        // Pairs count from the start column, which may be odd. A last pixel without a partner gets
        // a zero, which can reach one past the width.
        const u8 odd = x + 1 < last ? values[x + 1] : 0;
        pairs.push_back(u8((values[x] << 4) | odd));
    }
    for (size_t k = 0; k < pairs.size();) {
        const u32 run = SamePairs(pairs, k, kMaxRunPairs);
        if (run >= 2) {
            out.push_back(u8(run - 1));
            out.push_back(pairs[k]);
            k += run;
            continue;
        }
        // Pairs 12 34 34 56 stay one literal, 83 12 34 34 56, of five bytes; splitting out the run
        // would take six.
        size_t n = 1;
        while (k + n < pairs.size() && n < kMaxLiteralBytes &&
               SamePairs(pairs, k + n, kRunInsideLiteral) < kRunInsideLiteral)
            ++n;
        out.push_back(u8(kLiteral | (n - 1)));
        out.insert(out.end(), pairs.begin() + std::ptrdiff_t(k), pairs.begin() + std::ptrdiff_t(k + n));
        k += n;
    }
    // A row with nothing to code still holds its end code, so its offset lies in the pool.
    if (pairs.empty() || from + 2 * pairs.size() < width) out.push_back(kEnd);
}

// On failure block is unchanged, but rows added before it stay in the pool.
bool Rle4PoolEncoder::AddFrame(const IndexImage& image, const RleEntryOptions& options, std::vector<u8>& block,
                               std::string& error) {
    std::vector<u32> table;
    bool hidden = false;
    for (u32 y = 0; y < image.height; ++y) {
        const u8* row = image.Row(y);
        for (u32 x = 0; x < image.width; ++x) {
            if (row[x] <= kHighestValue) continue;
            error = "a 4-bit frame holds values 0 to 15; pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                    ") is " + std::to_string(row[x]);
            return false;
        }
        const u32 shown = u32(std::find_if(row, row + image.width, [](u8 v) { return v != 0; }) - row);
        // One zero anywhere in the frame sets bit 0 of the draw flags below.
        hidden |= std::find(row, row + image.width, 0) != row + image.width;
        // Zeros beyond the highest start column are coded as ordinary pairs. An all-zero row
        // within that limit starts at its width and holds just the end code.
        const u32 start = std::min(shown, kRleMaxStartColumn);
        std::vector<u8> codes;
        EncodeRle4Row(row, start, image.width, codes);
        table.push_back((start << kRleStartShift) | rows_.Add(codes));
        if (rows_.Bytes().size() > kRleMaxPoolBytes) {
            error = "the animation's row pool passes 4 MiB";
            return false;
        }
    }
    BitmapEntryOptions entry;
    entry.format = kBitmapRunLength4BitPooled;
    entry.paletteId = options.paletteId;
    entry.drawFlags = u16(options.drawFlags | (hidden ? 1 : 0));
    entry.left = options.left;
    entry.top = options.top;
    block = HeaderAndTable(MakeBitmapHeader(image, entry), table);
    return true;
}
