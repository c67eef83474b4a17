/*
 * Writes small PNG and palette files to a temporary folder and reads them back through
 * ReadPngIndexImage and ReadPaletteFile. Paletted images must keep their indices, while RGB and
 * RGBA images are matched by colour against the palette the caller passes. The remaining tests
 * cover ties between equally near colours and files that are missing or malformed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "tests/tools/PngFixtures.h"

namespace {
class PngImageTest : public testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep tests that run in parallel from sharing, or
        // removing, each other's folder.
        dir_ = std::filesystem::temp_directory_path() / ("vintrel-png-" + std::to_string(::getpid()) + "-" +
                                                         testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Path(const char* name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
};

TEST_F(PngImageTest, PalettedPngGivesItsIndices) {
    IndexImage expected(13, 7);
    std::mt19937 random(1);
    for (u8& v : expected.pixels) v = u8(random() % 256);
    // The file's own palette is not the one given: indices are taken as they stand.
    std::vector<Rgb> fileColours(256, Rgb{1, 2, 3});
    // All 256 colours in the file are equal, so a reader that went through colours would return
    // one index for the whole image and fail here.
    ASSERT_TRUE(WritePng(Path("p.png"), 13, 7, 1, expected.pixels, fileColours));
    IndexImage got;
    std::string error;
    ASSERT_TRUE(ReadPngIndexImage(Path("p.png"), TestColours(), got, error)) << error;
    EXPECT_EQ(got.width, 13u);
    EXPECT_EQ(got.height, 7u);
    EXPECT_EQ(got.pixels, expected.pixels);
}

TEST_F(PngImageTest, TrueColourPngMapsToTheNearestEntry) {
    std::vector<Rgb> palette = TestColours();
    IndexImage expected(16, 16);
    std::vector<u8> rgba;
    std::mt19937 random(2);
    for (u32 i = 0; i < 256; ++i) {
        u8 index = u8(random() % 256);
        // Alpha 127 must give index 0 whatever the colour, while the other pixels have alpha
        // 128..255 and count as opaque. This pins the limit between 127 and 128.
        bool transparent = i % 17 == 0;
        expected.pixels[i] = transparent ? 0 : index;
        // Odd pixels get the lowest bit of red flipped. Index 10 is (10, 245, 70); with red 11 it
        // is still only 1 away, while entry 11 at (11, 244, 77) is farther off.
        Rgb c = palette[index];
        // Slightly off the palette colour, still nearest to it.
        rgba.insert(rgba.end(), {u8(c.r ^ (i & 1)), c.g, c.b, u8(transparent ? 127 : 128 + i % 128)});
    }
    ASSERT_TRUE(WritePng(Path("t.png"), 16, 16, 4, rgba));
    IndexImage got;
    std::string error;
    ASSERT_TRUE(ReadPngIndexImage(Path("t.png"), palette, got, error)) << error;
    EXPECT_EQ(got.pixels, expected.pixels);

    std::vector<u8> rgb;
    // One pixel per palette entry, in order, so the expected index is simply the column.
    for (u32 i = 0; i < 256; ++i) rgb.insert(rgb.end(), {palette[i].r, palette[i].g, palette[i].b});
    ASSERT_TRUE(WritePng(Path("rgb.png"), 256, 1, 3, rgb));
    ASSERT_TRUE(ReadPngIndexImage(Path("rgb.png"), palette, got, error)) << error;
    for (u32 i = 0; i < 256; ++i) EXPECT_EQ(got.pixels[i], i);
}

TEST_F(PngImageTest, NearestColourPrefersTheLowestIndexOnTies) {
    std::vector<Rgb> palette = {{10, 0, 0}, {0, 0, 0}, {20, 0, 0}, {0, 0, 0}};
    // 15 lies 5 away from both 10 and 20, and index 0 wins. Next, entries 1 and 3 are the same
    // black, and index 1 wins.
    EXPECT_EQ(NearestColour(palette, {15, 0, 0}), 0);
    EXPECT_EQ(NearestColour(palette, {1, 0, 0}), 1);
    EXPECT_EQ(NearestColour(palette, {255, 0, 0}), 2);
}

TEST_F(PngImageTest, PaletteFiles) {
    std::vector<Rgb> colours = TestColours();
    WritePalette(Path("p.act"), colours);
    {
        std::FILE* f = std::fopen(Path("p.act").c_str(), "ab");
        std::fwrite("\x01\x02\x03\x04", 1, 4, f);  // a 772-byte palette: the extra bytes are ignored
        std::fclose(f);
    }
    std::vector<Rgb> got;
    std::string error;
    ASSERT_TRUE(ReadPaletteFile(Path("p.act"), got, error));
    EXPECT_EQ(got, colours);
    // Six bytes make two entries: a short file gives a short palette and is not padded to 256.
    WritePalette(Path("short.pal"), {{1, 2, 3}, {4, 5, 6}});
    ASSERT_TRUE(ReadPaletteFile(Path("short.pal"), got, error));
    EXPECT_EQ(got.size(), 2u);
    EXPECT_FALSE(ReadPaletteFile(Path("missing.act"), got, error));
    EXPECT_FALSE(error.empty());
}

TEST_F(PngImageTest, FilesThatAreNotPngAreRefused) {
    // The file exists but holds raw colour triples without a PNG signature, which is a different
    // failure from the missing file below.
    WritePalette(Path("not.png"), TestColours());
    IndexImage got;
    std::string error;
    EXPECT_FALSE(ReadPngIndexImage(Path("not.png"), TestColours(), got, error));
    EXPECT_FALSE(ReadPngIndexImage(Path("missing.png"), TestColours(), got, error));
    EXPECT_FALSE(error.empty());
}
}  // namespace
