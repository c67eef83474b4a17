/*
 * Encodes images with EncodeOvb, decodes the stream with DecodeOVBFrame and requires the same
 * pixels back. The encoder's statistics show which kinds of block were chosen, so the tests can
 * also tell that a coding path was really taken. The random generators have fixed seeds, which
 * makes a failure repeatable.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/resources/OvbDecoder.h"
#include "tests/resources/ImageFixtures.h"
#include "tools/lib/OvbEncoder.h"

namespace {
// The buffer starts as 0xEE so that a pixel the decoder skips shows up as a difference, unless the
// image holds 0xEE there.
std::vector<u8> Decode(const std::vector<u8>& code, u32 width, u32 height) {
    std::vector<u8> pixels(size_t(width) * height, 0xEE);
    DecodeOVBFrame(code.data(), code.size(), PixelBuffer{pixels.data(), width, height, 1, i32(width)});
    return pixels;
}

struct Restriction {
    const char* name;
    OvbEncodeOptions options;
};

// Each restriction leaves the encoder one way to code most blocks, so every path of
// the decoder meets real streams.
TEST(OvbEncoder, RandomImagesComeBackUnderEveryRestriction) {
    // The last two options are bit masks of allowed palettes and codes: 0x01 table, 0x02 rising,
    // 0x04 stepped and 0x08 last palette; 0x01 escape and 0x02 prefix code. So 0x0A with 0x03
    // allows the last or rising palette with either code.
    const Restriction restrictions[] = {
        {"everything", {}},
        {"table palette, escape code", {false, false, false, 0x01, 0x01}},
        {"table palette, prefix code", {false, false, false, 0x01, 0x02}},
        {"rising palette, escape code", {false, false, false, 0x02, 0x01}},
        {"rising palette, prefix code", {false, false, false, 0x02, 0x02}},
        {"stepped palette, escape code", {false, false, false, 0x04, 0x01}},
        {"stepped palette, prefix code", {false, false, false, 0x04, 0x02}},
        {"last palette or rising", {false, false, false, 0x0A, 0x03}},
        {"solid and copies", {true, true, true, 0x02, 0x03}},
    };
    std::mt19937 random(5);
    // Blocks are 8x8, so sizes such as 9x17 and 123x45 leave partial blocks at the right and
    // bottom edges, and 1x1 is nothing but a partial block.
    const std::pair<u32, u32> sizes[] = {{1, 1}, {700, 480}, {1, 480}, {700, 1}, {8, 8}, {9, 17}, {123, 45}};
    for (const Restriction& r : restrictions) {
        for (auto [w, h] : sizes) {
            IndexImage image = RandomIndexImage(random, w, h);
            OvbEncodeStats stats;
            std::vector<u8> code = EncodeOvb(image, r.options, &stats);
            ASSERT_EQ(Decode(code, w, h), image.pixels) << r.name << " " << w << "x" << h;
        }
    }
}

TEST(OvbEncoder, UsesEveryKindOfBlockWhereItIsSmallest) {
    // Flat areas give solid blocks and repeats, a tile stamped twice gives copies, few
    // colours per block with one frequent colour favour the listed palettes.
    std::mt19937 random(9);
    OvbEncodeStats total;
    for (int pass = 0; pass < 6; ++pass) {
        IndexImage image = RandomIndexImage(random, 320, 200);
        // Source and target both start on block boundaries (8, 8 and 200, 96). The area filled
        // next ends at column 159 and leaves the copy intact.
        for (u32 y = 0; y < 16; ++y)
            for (u32 x = 0; x < 16; ++x) image.At(200 + x, 96 + y) = image.At(8 + x, 8 + y);
        // Six pixels in seven are 200 on average; the others are spread over 190..199.
        for (u32 y = 100; y < 200; ++y)
            for (u32 x = 0; x < 160; ++x) image.At(x, y) = random() % 7 ? 200 : u8(190 + random() % 10);
        OvbEncodeStats stats;
        std::vector<u8> code = EncodeOvb(image, {}, &stats);
        ASSERT_EQ(Decode(code, 320, 200), image.pixels);
        total.solid += stats.solid;
        total.repeated += stats.repeated;
        total.copies += stats.copies;
        // The first index is the palette kind, the second the code: 0 for escape, 1 for prefix.
        // Totals run over six images, since a single image need not use each kind.
        for (int m = 0; m < 4; ++m)
            for (int c = 0; c < 2; ++c) total.palette[m][c] += stats.palette[m][c];
    }
    EXPECT_GT(total.solid, 0u);
    EXPECT_GT(total.repeated, 0u);
    EXPECT_GT(total.copies, 0u);
    EXPECT_GT(total.palette[kOvbTablePalette][0] + total.palette[kOvbTablePalette][1], 0u);
    EXPECT_GT(total.palette[kOvbRisingPalette][0] + total.palette[kOvbRisingPalette][1], 0u);
    EXPECT_GT(total.palette[kOvbSteppedPalette][0] + total.palette[kOvbSteppedPalette][1], 0u);
    u32 escape = 0, prefix = 0;
    for (int m = 0; m < 4; ++m) {
        escape += total.palette[m][0];
        prefix += total.palette[m][1];
    }
    EXPECT_GT(escape, 0u);
    EXPECT_GT(prefix, 0u);
}

// A 64x64 image has 64 blocks: one solid and 63 repeats. The terms before the 7 add up to 40 bits,
// and the 7 rounds up to whole bytes, giving 5.
TEST(OvbEncoder, FlatImageIsOneSolidBlockWithARepeat) {
    IndexImage image(64, 64, 42);
    OvbEncodeStats stats;
    std::vector<u8> code = EncodeOvb(image, {}, &stats);
    EXPECT_EQ(stats.solid, 1u);
    EXPECT_EQ(stats.repeated, 63u);
    EXPECT_EQ(code.size(), size_t((1 + 8 + 8 + 2 + 8 + 1 + 12 + 7) / 8));
    EXPECT_EQ(Decode(code, 64, 64), image.pixels);
}
}  // namespace
