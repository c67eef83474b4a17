/*
 * Runs the row decoder UnpackRunRows on hand-written codes, on codes that end early, on a target
 * with a negative row stride and on what EncodeRunRows produces. The first, second and last tests
 * share Decode, which gives the decoder a tightly packed buffer and hands back both the pixels and
 * the success flag. The bottom-up test builds its own target, because it needs padding and a
 * stride that runs backwards.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/resources/RowRle.h"
#include "tests/resources/ImageFixtures.h"
#include "tools/lib/RowRleEncoder.h"

namespace {
struct RowCase {
    const char* name;
    std::vector<u8> code;
    u32 width;
    u32 height;
    std::vector<u8> expected;  // rows top first
};

// Decodes into a buffer prefilled with 0xEE so that untouched bytes show.
std::vector<u8> Decode(const std::vector<u8>& code, u32 width, u32 height, bool* complete = nullptr) {
    // Widening before the multiplication keeps the product from wrapping at 32 bits.
    std::vector<u8> pixels(size_t(width) * height, 0xEE);
    PixelBuffer target{pixels.data(), width, height, 1, i32(width)};
    bool ok = UnpackRunRows(code.data(), code.data() + code.size(), target);
    if (complete) *complete = ok;
    return pixels;
}

TEST(RowRle, ControlBytes) {
    // A code below 0x80 repeats the next byte code + 1 times, so 0x02 gives three. From 0x80 to
    // 0xFE it copies (code & 0x7F) + 1 literal bytes, so 0x81 copies two.
    const RowCase cases[] = {
        {"run of three", {0x02, 0x07}, 3, 1, {7, 7, 7}},
        {"copy of two", {0x81, 0x05, 0x06}, 2, 1, {5, 6}},
        {"0x80 copies one byte", {0x80, 0x09, 0x00, 0x04}, 2, 1, {9, 4}},
        {"0xFF clears the row", {0x00, 0x03, 0xFF}, 4, 1, {3, 0, 0, 0}},
        {"0xFF as the first code", {0xFF, 0x01, 0x02, 0xFF}, 3, 2, {0, 0, 0, 2, 2, 0}},
        {"longest run", {0x7F, 0x01}, 128, 1, std::vector<u8>(128, 1)},
        {"run clipped at the row end", {0x05, 0x01, 0x01, 0x02, 0xFF}, 3, 2, {1, 1, 1, 2, 2, 0}},
        {"copy past the row end is consumed", {0x82, 1, 2, 3, 0x81, 4, 5}, 2, 2, {1, 2, 4, 5}},
        {"no run continues into the next row", {0x00, 0x08, 0x02, 0x09}, 1, 3, {8, 9, 0xEE}},
    };
    for (const RowCase& c : cases) {
        bool complete = false;
        std::vector<u8> got = Decode(c.code, c.width, c.height, &complete);
        if (c.expected.back() == 0xEE) {
            // The last row found no code: it is zero-filled, and the decode fails.
            std::vector<u8> expected = c.expected;
            expected.back() = 0;
            EXPECT_EQ(got, expected) << c.name;
            EXPECT_FALSE(complete) << c.name;
        } else {
            EXPECT_EQ(got, c.expected) << c.name;
            EXPECT_TRUE(complete) << c.name;
        }
    }
}

TEST(RowRle, CodeThatRunsOutZeroFillsTheRest) {
    const std::vector<std::vector<u8>> codes = {
        {0x02, 0x07},        // ends after the first row
        {0x03},              // a run without its byte
        {0x83, 0x07, 0x07},  // a copy missing two of its bytes
        {},
    };
    for (const auto& code : codes) {
        bool complete = true;
        std::vector<u8> got = Decode(code, 4, 2, &complete);
        EXPECT_FALSE(complete);
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NE(got[i], 0xEE) << "byte " << i << " left unwritten";
        // Bytes 4 and 7 are the ends of the second row, which none of the codes reaches.
        EXPECT_EQ(got[4], 0);
        EXPECT_EQ(got[7], 0);
    }
}

TEST(RowRle, BottomUpTargetWritesTheTopRowAtTheHighestAddress) {
    std::vector<u8> pixels(3 * 4, 0xEE);  // row bytes 4 with one byte of padding
    // Row 0 starts at offset 8, and the stride of -4 puts row 1 at 4 and row 2 at 0.
    PixelBuffer target{pixels.data() + 2 * 4, 3, 3, 1, -4};
    std::vector<u8> code = {0x02, 0x01, 0x02, 0x02, 0x02, 0x03};
    EXPECT_TRUE(UnpackRunRows(code.data(), code.data() + code.size(), target));
    EXPECT_EQ(pixels, (std::vector<u8>{3, 3, 3, 0xEE, 2, 2, 2, 0xEE, 1, 1, 1, 0xEE}));
}

TEST(RowRle, EncodedRowsComeBack) {
    std::mt19937 random(17);
    // The widths lie around 128, the longest run one code can give, so the encoder has to split
    // longer runs.
    for (u32 width : {1u, 2u, 127u, 128u, 129u, 255u, 256u, 700u}) {
        for (int pass = 0; pass < 3; ++pass) {
            IndexImage image = RandomIndexImage(random, width, 5);
            std::vector<u8> code = EncodeRunRows(image);
            EXPECT_EQ(Decode(code, width, 5), image.pixels) << "width " << width;
        }
    }
}
}  // namespace
