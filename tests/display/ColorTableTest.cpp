/*
 * Checks how palette colours become 16-bit screen pixels. Brightness is applied to each component
 * first, the result is packed as 5-5-5 or 5-6-5, and a spread form of the pixel feeds the
 * blending. The palette tests then check that whole tables agree with these single-pixel
 * functions, both when a palette is built and when the manager rebuilds it for a new level.
 */
#include <cmath>
#include <limits>

#include "engine/core/Crc32.h"
#include "engine/display/ColorTable.h"
#include "tests/display/DisplayTestSupport.h"

namespace {

// Dimming truncates, so 255 at 0.5 is 127.5 and gives 127. Brightening rounds 255 * (c / 255)^(1 /
// level), so 64 at 2.0 is about 127.7 and gives 128.
TEST(ColorTable, BrightnessOfOneComponent) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        u8 component;
        double level;
        u8 expected;
    } cases[] = {
        {255, 1.0, 255}, {128, 0.5, 64},  {255, 0.5, 127}, {8, 0.5, 4},     // linear toward black
        {64, 2.0, 128},  {0, 2.0, 0},     {0, 0.5, 0},     {16, 4.0, 128},  // power curve toward white
        {255, 4.0, 255}, {16, 10.0, 128},                                   // above 4 counts as 4
        {255, 0.0, 0},   {200, -1.0, 0},  {200, nan, 0},                    // 0, below 0 and NaN: black
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ApplyBrightness(c.component, c.level), c.expected) << int(c.component) << " at " << c.level;
    }
}

TEST(ColorTable, ScreenPixelsInBothLayouts) {
    struct Case {
        double level;
        u8 greenBits;
        u8 r, g, b;
        u16 expected;
    } cases[] = {
        {1.0, 5, 255, 128, 8, 0x7E01}, {1.0, 6, 255, 128, 8, 0xFC01},   {0.5, 5, 255, 128, 8, 0x3D00},
        {0.5, 6, 255, 128, 8, 0x7A00}, {2.0, 5, 64, 64, 64, 0x4210},    {2.0, 6, 64, 64, 64, 0x8410},
        {0.0, 6, 255, 255, 255, 0},    {1.0, 6, 255, 255, 255, 0xFFFF}, {1.0, 5, 255, 255, 255, 0x7FFF},
    };
    // Brightness acts before the low bits are cut. At 0.5 in 5-5-5, (255, 128, 8) becomes (127,
    // 64, 4), then 15, 8 and 0, which pack to 0x3D00.
    for (const Case& c : cases) {
        EXPECT_EQ(ScreenPixel(c.r, c.g, c.b, c.level, c.greenBits), c.expected)
            << "level " << c.level << " green " << int(c.greenBits);
    }
}

// Spreading moves green above bit 16, leaving five free bits over each channel for a
// multiplication by up to 32. Halfway from 0 to 31 is 15.5, cut to 15 in each channel: 0x3DEF.
TEST(ColorTable, SpreadKeepsOnlyFiveGreenBitsAndBlendsByLevel) {
    EXPECT_EQ(Spread565(0x07E0), 0x03E00000u);
    EXPECT_EQ(Spread555(0x03E0), 0x01F00000u);
    EXPECT_EQ(Unspread565(Spread565(0xFFFF) * 32), 0xFFDF);  // lowest green bit dropped
    EXPECT_EQ(Blend555(0x0000, Spread555(0x7FFF), 16), 0x3DEF);
    EXPECT_EQ(Blend555(0x1234, Spread555(0xFFFF), 32), 0x7FFF);  // the source, bit 15 cleared
    EXPECT_EQ(Blend555(0x1234, Spread555(0x7FFF), 0), 0x1234);
}

class PaletteTest : public DisplayTest {};

TEST_F(PaletteTest, TablesFollowTheDisplayLevelAndScreenLayout) {
    std::vector<PaletteEntry> colors = DefaultColors();
    colors[1] = PaletteEntry{255, 128, 8, 0};
    Palette plain(256, colors.data());
    EXPECT_EQ(plain.table16[1], 0x7E01);  // no screen: 5-5-5
    EXPECT_EQ(plain.id, CalcCRC32(reinterpret_cast<const u8*>(colors.data()), 1024));
    EXPECT_EQ(plain.blendTable, nullptr);

    UseScreen(true);
    display_.level = 0.5;
    Palette dim(256, colors.data());
    EXPECT_EQ(dim.table16[1], ScreenPixel(255, 128, 8, 0.5, 6));
    EXPECT_EQ(dim.level, 0.5);
    dim.BuildBlendTable(false);
    ASSERT_NE(dim.blendTable, nullptr);
    EXPECT_EQ(dim.blendTable[1], Spread565(dim.table16[1]));
    EXPECT_TRUE(dim.Equals(&plain)) << "equal colours are equal palettes whatever their level";
}

TEST_F(PaletteTest, ShortPaletteTablesStillCoverEveryIndex) {
    const PaletteEntry two[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    Palette p(2, two);
    p.BuildBlendTable(false);
    EXPECT_EQ(p.table16[1], 0x7FFF);
    EXPECT_EQ(p.table16[255], ScreenPixel(255, 0, 255, 1.0, 5)) << "indices past the colours show the default colour";
    EXPECT_EQ(p.blendTable[1], Spread555(0x7FFF));
    // Magenta has no green to move, so its spread form equals its 5-5-5 pixel.
    EXPECT_EQ(p.blendTable[2], 0x7C1Fu);
    EXPECT_EQ(p.blendTable[255], 0x7C1Fu);
}

TEST_F(PaletteTest, RebuildAllFollowsANewLevelAndKeepsIds) {
    PaletteManager& manager = UsePaletteManager();
    const std::vector<PaletteEntry> colors = DefaultColors();
    manager.SetPalette(3, 0, 256, colors.data());
    Palette* p = manager.GetPalette(3);
    p->BuildBlendTable(false);
    const u32 id = p->id;

    display_.level = 2.0;
    manager.RebuildAll();
    EXPECT_EQ(p->id, id);
    EXPECT_EQ(p->level, 2.0);
    // Default colour 64 is (64, 191, 192). The same Palette object is rebuilt in place, so p stays
    // usable.
    EXPECT_EQ(p->table16[64], ScreenPixel(64, 191, 192, 2.0, 5));
    EXPECT_EQ(p->blendTable[64], Spread555(p->table16[64]));
    EXPECT_EQ(manager.GetPalette(0)->table16[64], p->table16[64]);

    display_.level = -3.0;
    manager.RebuildAll();
    EXPECT_EQ(p->level, 0.0) << "the level the tables were built with";
    EXPECT_EQ(p->table16[200], 0);
    EXPECT_EQ(p->blendTable[200], 0u);
}

}  // namespace
