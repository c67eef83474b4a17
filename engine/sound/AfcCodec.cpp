/*
 * Decodes ADPCM blocks with tables built at compile time. The step sizes give the delta table,
 * which together with the per-width parameters gives one table word per width, step index and
 * code. A sound's AfcCodeWidths picks a width and a row for each step index, and the block decoder
 * then needs one lookup per sample, carrying predictor and step index from sample to sample.
 */
#include "engine/sound/AfcCodec.h"

#include <cstring>

namespace afc {

constexpr i16 kStepSizes[kAfcStepCount] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

namespace {

// Index changes by magnitude: small magnitudes shrink the step, large ones grow it.
constexpr i8 kChange4[8] = {-1, -1, -1, -1, 1, 2, 4, 6};
constexpr i8 kChange5[16] = {-1, -1, -1, -1, -1, -1, -1, -1, 1, 1, 1, 2, 2, 4, 5, 6};
constexpr i8 kChange6[32] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                             1,  1,  1,  1,  1,  2,  2,  2,  2,  4,  4,  4,  5,  5,  6,  6};
constexpr i8 kChange7[64] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                             -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  2,  2,
                             2,  2,  2,  2,  2,  2,  4,  4,  4,  4,  4,  4,  5,  5,  5,  5,  6,  6,  6,  6};

// The rounding bit is half the spacing that the shift leaves between magnitudes. Width 5 gives
// shift 2, sign bit 16, mask 15 and rounding 2, so magnitude 3 becomes index 12 + 2 = 14; width 7
// fills all six bits and needs no rounding.
constexpr AfcWidthParams MakeParams(u8 width, const i8* change) {
    u8 sign = u8(1u << (width - 1));
    return AfcWidthParams{u8(7 - width), sign, u8(sign - 1), u8(width == 7 ? 0 : 1u << (6 - width)), change};
}

constexpr AfcWidthParams kParams[4] = {MakeParams(4, kChange4), MakeParams(5, kChange5), MakeParams(6, kChange6),
                                       MakeParams(7, kChange7)};

constexpr DeltaTable MakeDeltas() {
    DeltaTable table{};
    for (int i = 0; i < kAfcStepCount; ++i) {
        for (int m = 0; m < 64; ++m) {
            // Each shifted term is truncated on its own, so one multiplication would not give the
            // same sums: step 7 with m = 63 yields 0 + 0 + 0 + 1 + 3 + 7 = 11. The largest sum,
            // 64506 for step 32767, fits u16 but not i16.
            int sum = 0;
            for (int bit = 0; bit < 6; ++bit) {
                if (m & (1 << bit)) sum += kStepSizes[i] >> (5 - bit);
            }
            table.values[i][m] = u16(sum);
        }
    }
    return table;
}

}  // namespace

constexpr DeltaTable kDeltas = MakeDeltas();

const AfcWidthParams& WidthParams(u8 width) { return kParams[width - kAfcMinWidth]; }

namespace {

// Rows of 16, 32, 64 and 128 codes for each step index, widths 4 to 7 one after the other.
constexpr u32 kCodeWords = kAfcStepCount * (16 + 32 + 64 + 128);

// Width 5 starts after 89 rows of 16 codes, at 1424, so its row for step index 2 starts at 1488.
constexpr u32 RowStart(u8 width, int stepIndex) {
    u32 start = 0;
    for (u8 w = kAfcMinWidth; w < width; ++w) start += kAfcStepCount * (1u << w);
    return start + u32(stepIndex) * (1u << width);
}

struct CodeTable {
    i32 words[kCodeWords];
};

constexpr CodeTable MakeCodeTable() {
    CodeTable t{};
    for (u8 width = kAfcMinWidth; width <= kAfcMaxWidth; ++width) {
        const AfcWidthParams& w = kParams[width - kAfcMinWidth];
        for (int i = 0; i < kAfcStepCount; ++i) {
            for (u32 code = 0; code < (1u << width); ++code) {
                u32 magnitude = code & w.magnitudeMask;
                int next = i + w.indexChange[magnitude];
                next = next < 0 ? 0 : (next > kAfcMaxStepIndex ? kAfcMaxStepIndex : next);
                i32 word = next;
                if (magnitude == w.magnitudeMask) {
                    // An escape carries no delta, but its index still moves by the largest change,
                    // +6, capped at 88.
                    word |= kAfcEscapeFlag;
                } else {
                    u32 m = magnitude << w.shift;
                    // Magnitude 0 gets no rounding, so it leaves the predictor unchanged with
                    // either sign.
                    if (m) m += w.roundingBit;
                    i32 d = kDeltas.values[i][m];
                    // Adding a multiple of 256 leaves the index in the low byte intact, even for
                    // negative deltas. Width 4, step index 1, code 12: next is 2 and d is 9, so
                    // the word is 2 - 2304 = -2302, from which >> 8 gives -9 and the mask gives 2.
                    word += (code & w.signBit ? -d : d) * 256;
                }
                t.words[RowStart(width, i) + code] = word;
            }
        }
    }
    return t;
}

constexpr CodeTable kCodeTable = MakeCodeTable();

}  // namespace

const i32* CodeRow(u8 width, int stepIndex) { return kCodeTable.words + RowStart(width, stepIndex); }

}  // namespace afc

bool AfcCodeWidths::Init(const AfcCodecHeader& header) {
    if (header.widthMode != 0 || header.minWidth < kAfcMinWidth || header.maxWidth > kAfcMaxWidth ||
        header.minWidth > header.maxWidth) {
        return false;
    }
    for (int i = 0; i < kAfcStepCount; ++i) {
        int digits = 0;
        for (int v = afc::kStepSizes[i]; v != 0; v >>= 1) ++digits;
        // Half the step's binary digits, then clamped: step 7 has 3 digits and is raised to at
        // least 4, step 544 has 10 and gets 5, step 8630 has 14 and gets 7, limits permitting.
        int width = digits / 2;
        if (width < header.minWidth) width = header.minWidth;
        if (width > header.maxWidth) width = header.maxWidth;
        widths_[i] = u8(width);
        params_[i] = &afc::WidthParams(u8(width));
        rows_[i] = afc::CodeRow(u8(width), i);
    }
    return true;
}

namespace {

inline void DecodeSample(AfcBitReader& bits, AfcChannelState& s, const AfcCodecHeader& header,
                         const AfcCodeWidths& widths, i16* out) {
    i32 word = widths.Row(s.stepIndex)[bits.Get(widths[s.stepIndex])];
    if (word & afc::kAfcEscapeFlag) {
        // Escape: the sample itself follows, high byte first.
        u32 high = bits.Get(8);
        s.predictor = i16(u16(high << 8 | bits.Get(8)));
    } else {
        s.predictor += word >> 8;
        // Clamping the predictor itself, not just the output, makes the next delta start from the
        // limited value.
        if (s.predictor < header.minSample) s.predictor = header.minSample;
        if (s.predictor > header.maxSample) s.predictor = header.maxSample;
    }
    *out = i16(s.predictor);
    s.stepIndex = word & afc::kAfcNextIndexMask;
}

}  // namespace

// codes must already point at the block's first byte, since the record's offset is not applied
// here, and the record's step indexes must be 0 to 88. Mono leaves state[1] untouched.
void DecodeAfcBlock(const u8* codes, u32 bits, const AfcBlockRecord& block, u32 channels, u32 frames,
                    const AfcCodecHeader& header, const AfcCodeWidths& widths, i16* out, AfcChannelState state[2]) {
    AfcBitReader reader(codes, bits);
    AfcChannelState left{block.predictor[0], block.stepIndex[0]};
    if (channels == 1) {
        for (u32 f = 0; f < frames; ++f) DecodeSample(reader, left, header, widths, out + f);
        state[0] = left;
        return;
    }
    AfcChannelState right{block.predictor[1], block.stepIndex[1]};
    // Both channels share one bit stream, left code before right, and each code's width depends on
    // its own channel's step index, so the calls cannot be reordered or split by channel.
    for (u32 f = 0; f < frames; ++f) {
        DecodeSample(reader, left, header, widths, out + 2 * f);
        DecodeSample(reader, right, header, widths, out + 2 * f + 1);
    }
    state[0] = left;
    state[1] = right;
}
