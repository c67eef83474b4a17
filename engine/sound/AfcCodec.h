#pragma once
// The block ADPCM code of ".afc" sounds. Each 1024-frame block starts from the
// predictor and step index of its record and can be decoded on its own. A code's
// width (4 to 7 bits) follows the step index; a code whose magnitude bits are all
// set escapes to a raw 16-bit sample.
//
// The tables here are shared by the decoder and by the encoder in tools/, which
// must step the index exactly as the decoder does.
#include "engine/core/Types.h"

constexpr u32 kAfcFramesPerBlock = 1024;
constexpr int kAfcStepCount = 89;
constexpr int kAfcMaxStepIndex = kAfcStepCount - 1;
constexpr u8 kAfcMinWidth = 4;
constexpr u8 kAfcMaxWidth = 7;

// Limits stored with the coded data.
struct AfcCodecHeader {
    u8 widthMode = 0;  // 0: code widths follow the step size (the only mode there is)
    u8 minWidth = kAfcMinWidth;
    u8 maxWidth = kAfcMaxWidth;
    u8 reserved = 0;
    i16 minSample = -32768;
    i16 maxSample = 32767;
    i16 reserved2 = 0;
};
constexpr u32 kAfcCodecHeaderBytes = 10;

// Where a block's codes lie and the decoder state it starts from.
struct AfcBlockRecord {
    u32 offset = 0;  // bytes from the start of the coded data
    u32 bits = 0;    // length of the block's codes
    i16 predictor[2] = {0, 0};
    u8 stepIndex[2] = {0, 0};

    u32 Bytes() const { return u32((u64(bits) + 7) / 8); }
};
constexpr u32 kAfcBlockRecordBytes = 14;

// What a code of one width means.
struct AfcWidthParams {
    u8 shift;  // magnitude << shift gives the six-bit delta index
    u8 signBit;
    u8 magnitudeMask;
    u8 roundingBit;         // added to a non-zero delta index
    const i8* indexChange;  // by magnitude
};

namespace afc {

extern const i16 kStepSizes[kAfcStepCount];

// Valid for widths kAfcMinWidth..kAfcMaxWidth.
const AfcWidthParams& WidthParams(u8 width);

// delta[i][m]: the sum over the set bits of the six-bit m of step[i] >> (5 - bit).
struct DeltaTable {
    u16 values[kAfcStepCount][64];
};
extern const DeltaTable kDeltas;
inline int Delta(int stepIndex, int m) { return kDeltas.values[stepIndex][m]; }

// The reconstruction of one non-escape code: the predictor change it stands for.
inline int CodeDelta(int stepIndex, u32 code, const AfcWidthParams& w) {
    u32 m = (code & w.magnitudeMask) << w.shift;
    if (m != 0) m += w.roundingBit;
    int d = Delta(stepIndex, int(m));
    return (code & w.signBit) ? -d : d;
}

inline int StepIndexAfter(int stepIndex, u32 code, const AfcWidthParams& w) {
    int next = stepIndex + w.indexChange[code & w.magnitudeMask];
    return next < 0 ? 0 : (next > kAfcMaxStepIndex ? kAfcMaxStepIndex : next);
}

// What each code of a width means at each step index, in one word, so the decoder
// needs a single lookup per sample: the signed predictor change above the low byte,
// the next step index in bits 0-6, and bit 7 for the escape.
constexpr i32 kAfcEscapeFlag = 0x80;
constexpr i32 kAfcNextIndexMask = 0x7F;
// The row of codes of one width at one step index.
const i32* CodeRow(u8 width, int stepIndex);

}  // namespace afc

// The width of the codes at each step index, from a sound's limits. Each sound keeps
// its own, so sounds with different limits can play together.
class AfcCodeWidths {
  public:
    // False when the limits are not 4 <= min <= max <= 7 or the mode is not 0.
    bool Init(const AfcCodecHeader& header);
    u8 operator[](int stepIndex) const { return widths_[stepIndex]; }
    const AfcWidthParams& Params(int stepIndex) const { return *params_[stepIndex]; }
    const i32* Row(int stepIndex) const { return rows_[stepIndex]; }

  private:
    u8 widths_[kAfcStepCount] = {};
    const AfcWidthParams* params_[kAfcStepCount] = {};
    const i32* rows_[kAfcStepCount] = {};
};

// Codes packed most significant bit first, read through a 64-bit window. Reads
// never look past the stated number of bits: what lies beyond reads as 0 bits.
class AfcBitReader {
  public:
    AfcBitReader(const u8* data, u32 bits)
        : p_(data), end_(data + (u64(bits) + 7) / 8), lastMask_(u8(bits % 8 ? 0xFF << (8 - bits % 8) : 0xFF)) {}

    // n is 1 to 16.
    u32 Get(u32 n) {
        if (have_ < n) Refill();
        u32 value = u32(acc_ >> (64 - n));
        acc_ <<= n;
        have_ -= n;
        return value;
    }

  private:
    void Refill() {
        if (end_ - p_ > 8) {
            // Whole bytes well before the last one: take as many as the window holds.
            u64 word = 0;
            for (int i = 0; i < 8; ++i) word = word << 8 | p_[i];
            u32 take = (64 - have_) >> 3;
            acc_ |= word >> have_;
            p_ += take;
            have_ += take * 8;
            return;
        }
        while (have_ <= 56) {
            u64 byte = 0;
            if (p_ < end_) {
                byte = *p_;
                if (p_ + 1 == end_) byte &= lastMask_;
                ++p_;
            }
            acc_ |= byte << (56 - have_);
            have_ += 8;
        }
    }

    const u8* p_;
    const u8* end_;
    u8 lastMask_;
    u64 acc_ = 0;
    u32 have_ = 0;
};

// Decoder state of one channel.
struct AfcChannelState {
    i32 predictor = 0;
    i32 stepIndex = 0;
};

// Decodes one block of `frames` frames (interleaved for stereo) from codes of `bits`
// bits into 16-bit samples, starting from the block record's state. `state` gets the
// state after the block.
void DecodeAfcBlock(const u8* codes, u32 bits, const AfcBlockRecord& block, u32 channels, u32 frames,
                    const AfcCodecHeader& header, const AfcCodeWidths& widths, i16* out, AfcChannelState state[2]);
