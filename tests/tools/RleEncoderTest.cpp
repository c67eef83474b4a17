// The run-length encoder's choice of codes; that the codes decode to the picture is
// shown by the display tests, which read them back through the images.
#include <gtest/gtest.h>

#include <random>

#include "engine/core/ByteOrder.h"
#include "engine/resources/BitmapHeader.h"
#include "tools/lib/RleEncoder.h"

namespace {

// Levels say how much of a pixel shows, in steps from 0 to 32. The row cases hand indices and
// levels straight to EncodeRleRow, the level test checks how RleLevels derives them from a
// picture, and the last two tests check how coded rows are stored in a bitmap entry and in a pool.
constexpr u8 H = 0;   // hidden
constexpr u8 F = 32;  // fully shown

// One picture row and the exact bytes wanted for it. indices and levels run in parallel, and
// coding begins at column from, so {0, 0, 9, 9} from column 2 gives just the run 0x01 9.
struct RowCase {
    const char* name;
    std::vector<u8> indices;
    std::vector<u8> levels;
    u32 from;
    std::vector<u8> codes;
};

std::vector<u8> Repeat(u8 v, size_t n) { return std::vector<u8>(n, v); }

// A byte up to 0x3F repeats the next index byte + 1 times, 0x80 to 0xFE copies byte - 0x7F
// indices, and 0xFF ends a row whose rest is hidden. 0x40 + level - 1 sets the level for what
// follows; 0x60 + level - 1 does the same and draws one pixel. A run of index 0 means hidden
// pixels, so a shown 0 has to go into a literal.
std::vector<RowCase> RowCases() {
    std::vector<RowCase> cases = {
        {"run_and_literal", {7, 7, 7, 1, 2}, {F, F, F, F, F}, 0, {0x02, 7, 0x81, 1, 2}},
        {"shown_zero_is_a_literal", {0, 0, 5}, {F, F, F}, 0, {0x82, 0, 0, 5}},
        {"hidden_inside_is_a_run_of_zero", {4, 0, 0, 4}, {F, H, H, F}, 0, {0x80, 4, 0x01, 0, 0x80, 4}},
        {"hidden_at_the_end_is_an_end_code", {4, 0, 0}, {F, H, H}, 0, {0x80, 4, 0xFF}},
        {"all_hidden", {0, 0}, {H, H}, 0, {0xFF}},
        {"short_repeat_stays_in_the_literal", {1, 2, 2, 3}, {F, F, F, F}, 0, {0x83, 1, 2, 2, 3}},
        {"coded_from_the_start_column", {0, 0, 9, 9}, {H, H, F, F}, 2, {0x01, 9}},
        {"start_at_the_width", {0, 0}, {H, H}, 2, {0xFF}},
        {"alpha_code_before_a_run", {6, 6, 6}, {16, 16, 16}, 0, {0x4F, 0x02, 6}},
        {"alpha_pixel_for_a_single_pixel", {6, 8, 8}, {16, F, F}, 0, {0x6F, 6, 0x5F, 0x01, 8}},
        {"alpha_code_before_a_shown_zero", {0, 9}, {8, 8}, 0, {0x47, 0x81, 0, 9}},
        {"literal_split_where_alpha_changes", {1, 2, 3, 4}, {F, F, 4, 4}, 0, {0x81, 1, 2, 0x63, 3, 0x80, 4}},
    };
    RowCase longRun{"runs_of_at_most_64", Repeat(3, 70), Repeat(F, 70), 0, {0x3F, 3, 0x05, 3}};
    cases.push_back(longRun);
    RowCase longHidden{"hidden_runs_of_at_most_64", Repeat(0, 70), Repeat(H, 70), 0, {0x3F, 0, 0x05, 0}};
    // The shown pixel at the end keeps the 70 hidden ones from shrinking to a single 0xFF.
    longHidden.indices.push_back(1);
    longHidden.levels.push_back(F);
    longHidden.codes.insert(longHidden.codes.end(), {0x80, 1});
    cases.push_back(longHidden);
    RowCase longLiteral{"literals_of_at_most_127", {}, {}, 0, {0xFE}};
    // Zeros alternate with odd values, so no two neighbours are equal and no run can form; 130
    // pixels then split into literals of 127 and 3.
    for (u32 i = 0; i < 130; ++i) longLiteral.indices.push_back(u8(i % 2 ? 0 : 1 + i % 250));
    longLiteral.levels = Repeat(F, 130);
    longLiteral.codes.insert(longLiteral.codes.end(), longLiteral.indices.begin(), longLiteral.indices.begin() + 127);
    longLiteral.codes.push_back(0x82);
    longLiteral.codes.insert(longLiteral.codes.end(), longLiteral.indices.begin() + 127, longLiteral.indices.end());
    cases.push_back(longLiteral);
    return cases;
}

TEST(RleEncoderTest, RowsGetTheCodesTheirPixelsNeed) {
    for (const RowCase& c : RowCases()) {
        std::vector<u8> out;
        EncodeRleRow(c.indices.data(), c.levels.data(), c.from, u32(c.indices.size()), out);
        EXPECT_EQ(out, c.codes) << c.name;
    }
}

TEST(RleEncoderTest, LevelsFollowAlphaOrIndexZero) {
    RlePicture p;
    p.indices = IndexImage(4, 1);
    p.indices.pixels = {0, 3, 0, 3};
    EXPECT_EQ(RleLevels(p, false), (std::vector<u8>{0, 32, 0, 32}));  // no alpha: index 0 hidden
    p.alpha = {255, 127, 128, 4};
    // Once there is alpha, index 0 no longer hides a pixel. With false a level is all or nothing,
    // and the switch lies between 127 and 128.
    EXPECT_EQ(RleLevels(p, false), (std::vector<u8>{32, 0, 32, 0}));
    EXPECT_EQ(RleLevels(p, true), (std::vector<u8>{32, 16, 16, 1}));
}

TEST(RleEncoderTest, EntriesShareIdenticalRows) {
    RlePicture p;
    p.indices = IndexImage(3, 3, 5);
    p.indices.At(1, 1) = 6;
    const std::vector<u8> entry = EncodeRleBitmapEntry(p, {});
    BitmapHeader h;
    ASSERT_TRUE(ReadBitmapHeader(entry.data(), entry.size(), h));
    EXPECT_EQ(h.format, kBitmapRowCodedWithTable);
    EXPECT_EQ(h.drawFlags, 0);  // nothing hidden
    EXPECT_EQ(h.pixels.width, 3u);
    EXPECT_EQ(h.pixels.bytesPerPixel, 1u);
    const u8* table = entry.data() + kBitmapHeaderSize;
    EXPECT_EQ(LoadLE32(table), LoadLE32(table + 8));
    EXPECT_NE(LoadLE32(table), LoadLE32(table + 4));
    // Three table words take 12 bytes; rows 0 and 2 share one 2-byte run, which stored twice would
    // add 2 bytes.
    EXPECT_EQ(entry.size(), kBitmapHeaderSize + 12 + 2 + 4);  // 0x02 5 and 0x82 5 6 5
}

TEST(RleEncoderTest, PackedRowsStartAtMost1023AndThePoolStaysUnder4MiB) {
    RlePicture wide;
    wide.indices = IndexImage(1100, 2);
    // The first shown pixel lies beyond 1023, the most that the top 10 bits of a row word can
    // hold, so the row starts at 1023 and its codes must cover the hidden pixels up to 1050.
    wide.indices.At(1050, 0) = 4;
    wide.indices.At(20, 1) = 4;
    RlePoolEncoder pool;
    std::vector<u8> block;
    std::string error;
    ASSERT_TRUE(pool.AddFrame(wide, {}, block, error));
    EXPECT_EQ(block[0], kBitmapRunLengthPooled);
    EXPECT_EQ(LoadLE32(block.data() + kBitmapHeaderSize) >> 22, 1023u);
    EXPECT_EQ(LoadLE32(block.data() + kBitmapHeaderSize + 4) >> 22, 20u);

    // Noise codes at about a byte a pixel: 4.3 million pixels pass the limit.
    std::mt19937 random(9);
    RlePicture noise;
    noise.indices = IndexImage(2048, 2100);
    for (u8& v : noise.indices.pixels) v = u8(1 + random() % 255);
    RlePoolEncoder full;
    EXPECT_FALSE(full.AddFrame(noise, {}, block, error));
    EXPECT_NE(error.find("4 MiB"), std::string::npos);
}

}  // namespace
