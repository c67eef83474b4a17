// Hand-built code streams against the decoder's arithmetic.
#include <gtest/gtest.h>

#include <initializer_list>
#include <tuple>
#include <vector>

#include "engine/sound/AfcCodec.h"

namespace {

// Packs codes most significant bit first: each entry is {value, width}.
std::vector<u8> Pack(std::initializer_list<std::pair<u32, u32>> codes, u32* bits) {
    std::vector<u8> out(64, 0);
    u32 pos = 0;
    for (auto [value, width] : codes) {
        for (u32 i = width; i-- > 0; ++pos) {
            if ((value >> i) & 1) out[pos / 8] |= u8(0x80 >> (pos % 8));
        }
    }
    *bits = pos;
    return out;
}

struct Decoded {
    std::vector<i16> samples;
    AfcChannelState state[2];
};

Decoded Decode(const std::vector<u8>& codes, u32 bits, AfcBlockRecord block, u32 frames, AfcCodecHeader header,
               u32 channels = 1) {
    AfcCodeWidths widths;
    EXPECT_TRUE(widths.Init(header));
    Decoded d;
    d.samples.assign(frames * channels, 0x5555);
    DecodeAfcBlock(codes.data(), bits, block, channels, frames, header, widths, d.samples.data(), d.state);
    return d;
}

AfcBlockRecord StartAt(i16 predictor, u8 index) {
    AfcBlockRecord b;
    b.predictor[0] = predictor;
    b.stepIndex[0] = index;
    return b;
}

AfcCodecHeader Width4() {
    AfcCodecHeader h;
    h.maxWidth = 4;
    return h;
}

}  // namespace

TEST(AfcCodec, EscapeCarriesARawSampleAndGrowsTheStep) {
    u32 bits = 0;
    auto codes = Pack({{0b0111, 4}, {0x12, 8}, {0x34, 8}}, &bits);
    Decoded d = Decode(codes, bits, StartAt(-500, 10), 1, Width4());
    EXPECT_EQ(d.samples[0], 0x1234);
    EXPECT_EQ(d.state[0].stepIndex, 16);  // the largest magnitude's change, +6

    // The raw sample is taken as it stands, even outside the header's limits.
    AfcCodecHeader narrow = Width4();
    narrow.minSample = -100;
    narrow.maxSample = 100;
    auto negative = Pack({{0b1111, 4}, {0x80, 8}, {0x00, 8}}, &bits);
    EXPECT_EQ(Decode(negative, bits, StartAt(0, 0), 1, narrow).samples[0], -32768);
}

TEST(AfcCodec, SignWithoutMagnitudeKeepsThePredictorAndShrinksTheStep) {
    u32 bits = 0;
    auto codes = Pack({{0b1000, 4}}, &bits);
    Decoded d = Decode(codes, bits, StartAt(1234, 40), 1, Width4());
    EXPECT_EQ(d.samples[0], 1234);
    EXPECT_EQ(d.state[0].stepIndex, 39);
}

TEST(AfcCodec, Width4CodesFollowTheImaReconstruction) {
    // Step 16 at index 8: magnitude 5 (100 + 001) adds step + step/4 + step/8 = 16 + 4 + 2.
    struct Case {
        u32 code;
        int expected;
    } cases[] = {{0b0000, 100},      {0b0001, 100 + 4 + 2},      {0b0101, 100 + 16 + 4 + 2},
                 {0b1101, 100 - 22}, {0b0110, 100 + 16 + 8 + 2}, {0b1011, 100 - (8 + 4 + 2)}};
    for (const Case& c : cases) {
        u32 bits = 0;
        auto codes = Pack({{c.code, 4}}, &bits);
        EXPECT_EQ(Decode(codes, bits, StartAt(100, 8), 1, Width4()).samples[0], c.expected) << "code " << c.code;
    }
}

TEST(AfcCodec, StepIndexAndPredictorStayInsideTheirLimits) {
    AfcCodecHeader h = Width4();
    h.minSample = -1000;
    h.maxSample = 1000;
    u32 bits = 0;
    struct Case {
        i16 predictor;
        u8 index;
        u32 code;
        int sample;
        int index_after;
    } cases[] = {
        {900, 88, 0b0110, 1000, 88},    // large positive step clamps to the maximum, index stays 88
        {-900, 88, 0b1110, -1000, 88},  // and to the minimum
        {5, 0, 0b0000, 5, 0},           // index never goes below 0
        {5, 85, 0b0110, 1000, 88},      // +4 from 85 stops at 88
    };
    for (const Case& c : cases) {
        auto codes = Pack({{c.code, 4}}, &bits);
        Decoded d = Decode(codes, bits, StartAt(c.predictor, c.index), 1, h);
        EXPECT_EQ(d.samples[0], c.sample);
        EXPECT_EQ(d.state[0].stepIndex, c.index_after);
    }
}

TEST(AfcCodec, CodeWidthFollowsTheStepSizeWithinTheLimits) {
    AfcCodecHeader h;  // widths 4..7
    AfcCodeWidths widths;
    ASSERT_TRUE(widths.Init(h));
    // Half the step's binary digits, at least 4: steps 494 and 544 sit on either side of 512.
    struct Case {
        int index;
        u8 width;
    } cases[] = {{0, 4}, {38, 4}, {44, 4}, {45, 5}, {58, 5}, {59, 6}, {73, 6}, {74, 7}, {88, 7}};
    for (const Case& c : cases) EXPECT_EQ(widths[c.index], c.width) << "index " << c.index;

    h.minWidth = 5;
    h.maxWidth = 6;
    ASSERT_TRUE(widths.Init(h));
    EXPECT_EQ(widths[0], 5);
    EXPECT_EQ(widths[88], 6);

    for (auto [mode, lo, hi] : {std::tuple{1, 4, 7}, {0, 3, 7}, {0, 4, 8}, {0, 6, 5}}) {
        AfcCodecHeader bad;
        bad.widthMode = u8(mode);
        bad.minWidth = u8(lo);
        bad.maxWidth = u8(hi);
        EXPECT_FALSE(widths.Init(bad)) << mode << " " << lo << " " << hi;
    }
}

TEST(AfcCodec, WiderCodesScaleTheirMagnitudeIntoTheDeltaIndex) {
    // Width 7 at index 88 (step 32767): magnitude 32 is bit 5 alone, the whole step;
    // width 5 at index 45 (step 544): magnitude 8 becomes delta index 32 + rounding 2.
    AfcCodecHeader h;
    u32 bits = 0;
    auto wide = Pack({{32, 7}}, &bits);
    EXPECT_EQ(Decode(wide, bits, StartAt(-32000, 88), 1, h).samples[0], -32000 + 32767);
    auto five = Pack({{8, 5}}, &bits);
    Decoded d = Decode(five, bits, StartAt(0, 45), 1, h);
    EXPECT_EQ(d.samples[0], 544 + (544 >> 4));
    EXPECT_EQ(d.state[0].stepIndex, 46);
}

TEST(AfcCodec, BitsPastTheBlockLengthReadAsZero) {
    // Two frames but only the first code is in the block; the byte holds more set
    // bits that must not be read.
    std::vector<u8> codes = {0b0001'1111, 0xFF, 0xFF};
    Decoded d = Decode(codes, 4, StartAt(100, 8), 3, Width4());
    EXPECT_EQ(d.samples[0], 106);
    EXPECT_EQ(d.samples[1], 106);  // code 0000: no change
    EXPECT_EQ(d.samples[2], 106);
    EXPECT_EQ(d.state[0].stepIndex, 8 - 1 - 1 - 1);
}

TEST(AfcCodec, StereoCodesAlternateLeftAndRight) {
    u32 bits = 0;
    auto codes = Pack({{0b0001, 4}, {0b1001, 4}, {0b0111, 4}, {0x00, 8}, {0x07, 8}, {0b0000, 4}}, &bits);
    AfcBlockRecord b;
    b.predictor[0] = 100;
    b.predictor[1] = -100;
    b.stepIndex[0] = 8;
    b.stepIndex[1] = 8;
    Decoded d = Decode(codes, bits, b, 2, Width4(), 2);
    EXPECT_EQ(d.samples, (std::vector<i16>{106, -106, 7, -106}));
    EXPECT_EQ(d.state[0].stepIndex, 8 - 1 + 6);
    EXPECT_EQ(d.state[1].stepIndex, 8 - 1 - 1);
}
