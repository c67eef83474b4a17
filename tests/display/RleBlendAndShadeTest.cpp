// The blending and shading run-length blitters: their pixel rules as a table of
// examples, and where the alpha of a row comes from.
#include <gtest/gtest.h>

#include "engine/display/BlitterRegistry.h"
#include "engine/display/BlitterRleBlended.h"
#include "engine/display/BlitterRleRemap.h"
#include "engine/display/ColorTable.h"
#include "engine/display/PixelFormat.h"
#include "tests/display/RleFixtures.h"

namespace {

// Draws small images through BlitterRleBlended and BlitterRleRemap and compares the canvas with
// worked values. A test calls UsePalettes first, which picks the 555 or 565 layout and fills slot
// 1, then makes an image, sets its palette slot where colours are looked up, attaches a blitter
// and draws. On 16-bit canvases blending mixes in thirty-seconds: the blitter's level times the
// row's current alpha, over 32. Shading takes away one to three quarters for indices 1 to 3 and
// draws higher indices as colours. Both leave runs of 0 alone.
constexpr u8 kWhite = 5;  // palette slot 1 holds white here
constexpr u32 kSlot = 1;

enum class Kind { kBlend, kShade };

struct PixelCase {
    const char* name;
    Kind kind;
    u8 level;  // blending only
    bool green6;
    std::vector<u8> codes;
    u16 under;
    // Its length is also the width of the image and the canvas, so the codes must cover just that
    // many pixels.
    std::vector<u16> expected;
    int draws = 1;
    u16 flags = 0;
};

// White over black at level 16 gives 31 * 16 / 32 = 15 in each five-bit channel, 0x3DEF; in 565
// the green comes out as 30, 0x7BCF. Alpha code 0x4F means 16, so level 20 becomes 20 * 16 / 32 =
// 10, and 31 * 10 / 32 = 9 gives 0x2529. Shading white by one quarter leaves 31 * 3 / 4 = 23,
// 0x5EF7, and a second draw 23 * 3 / 4 = 17, 0x4631. A literal 0 shades by nothing, yet in 565 it
// clears the lowest green bit.
const PixelCase kPixelCases[] = {
    {"blend_555_level_16", Kind::kBlend, 16, false, {0x80, kWhite}, 0x0000, {0x3DEF}},
    {"blend_565_level_16", Kind::kBlend, 16, true, {0x80, kWhite}, 0x0000, {0x7BCF}},
    {"blend_level_20_alpha_code_0x4F_gives_10", Kind::kBlend, 20, false, {0x4F, 0x80, kWhite}, 0x0000, {0x2529}},
    {"blend_level_1_alpha_code_0x40_leaves_the_row",
     Kind::kBlend,
     1,
     false,
     {0x40, 0x81, kWhite, kWhite},
     0x1234,
     {0x1234, 0x1234}},
    {"blend_alpha_holds_for_later_runs", Kind::kBlend, 32, false, {0x4F, 0x01, kWhite}, 0x0000, {0x3DEF, 0x3DEF}},
    {"blend_alpha_pixel", Kind::kBlend, 32, false, {0x6F, kWhite, 0x80, kWhite}, 0x0000, {0x3DEF, 0x3DEF}},
    {"blend_level_32_is_the_colour", Kind::kBlend, 32, true, {0x80, kWhite}, 0x1234, {0xFFFF}},
    {"blend_level_0_leaves_the_destination", Kind::kBlend, 0, true, {0x80, kWhite}, 0x1235, {0x1235}},
    {"blend_never_draws_runs_of_zero",
     Kind::kBlend,
     32,
     false,
     {0x00, 0, 0x7F, 0, 0x80, 0},
     0x1234,
     {0x1234, 0x1234, 0x03E0}},  // a literal 0 is colour 0, green
    {"shade_555_one_quarter", Kind::kShade, 0, false, {0x00, 1}, 0x7FFF, {0x5EF7}},
    {"shade_555_two_quarters", Kind::kShade, 0, false, {0x00, 2}, 0x7FFF, {0x3DEF}},
    {"shade_555_three_quarters", Kind::kShade, 0, false, {0x00, 3}, 0x7FFF, {0x1CE7}},
    {"shade_565_two_quarters", Kind::kShade, 0, true, {0x00, 2}, 0xFFFF, {0x7BEF}},
    {"shade_565_literal_zero", Kind::kShade, 0, true, {0x80, 0}, 0xFFFF, {0xFFDF}},
    {"shade_555_literal_zero", Kind::kShade, 0, false, {0x80, 0}, 0x7FFF, {0x7FFF}},
    {"shade_twice_darkens_twice", Kind::kShade, 0, false, {0x00, 1}, 0x7FFF, {0x4631}, 2},
    {"shade_run_of_zero_untouched_when_transparent",
     Kind::kShade,
     0,
     false,
     {0x01, 0},
     0x7FFF,
     {0x7FFF, 0x7FFF},
     1,
     kImageTransparent},
    {"shade_run_of_zero_untouched_when_opaque", Kind::kShade, 0, false, {0x01, 0}, 0x7FFF, {0x7FFF, 0x7FFF}},
    {"shade_higher_indices_are_colours", Kind::kShade, 0, false, {0x81, 4, kWhite}, 0x1234, {0x09FE, 0x7FFF}},
    {"shade_alpha_codes_do_nothing", Kind::kShade, 0, false, {0x45, 0x62, 2}, 0x7FFF, {0x3DEF}},
};

class BlendShadeTest : public RleTest {
  protected:
    // Palette slot 1: white at kWhite, green at 0, (16, 120, 240) at 4.
    void UsePalettes(bool green6) {
        UseScreen(green6);
        PaletteManager& palettes = UsePaletteManager();
        std::vector<PaletteEntry> colours = DefaultColors();
        // Green at index 0 makes a drawn literal 0 show as 0x03E0, unlike a hidden run of 0, which
        // leaves the canvas as it was.
        colours[0] = PaletteEntry{0, 255, 0, 0};
        colours[4] = PaletteEntry{16, 120, 240, 0};
        colours[kWhite] = PaletteEntry{255, 255, 255, 0};
        ASSERT_TRUE(palettes.SetPalette(kSlot, 0, 256, colours.data()));
    }
    Palette* SlotPalette() { return palettes_->GetPalette(kSlot); }
};

class PixelCases : public BlendShadeTest, public ::testing::WithParamInterface<PixelCase> {};

TEST_P(PixelCases, DrawAsTheRuleSays) {
    const PixelCase& c = GetParam();
    UsePalettes(c.green6);
    const int w = int(c.expected.size());
    CodedImage coded(RleEntry(u32(w), {c.codes}, kBitmapRunLengthAlpha, c.flags));
    auto image = coded.MakeImage();
    image->SetPaletteSlot(kSlot);
    BlitterRleBlended blended;
    blended.level = c.level;
    BlitterRleRemap remap;
    image->SetBlitter(c.kind == Kind::kBlend ? static_cast<Blitter*>(&blended) : &remap);
    Canvas canvas(w, 1, 16, c.green6);
    for (int x = 0; x < w; ++x) canvas.Set(x, 0, c.under);
    for (int i = 0; i < c.draws; ++i) EXPECT_TRUE(image->Draw(canvas.Port(), 0, 0, nullptr));
    for (int x = 0; x < w; ++x) EXPECT_EQ(canvas.Get(x, 0), c.expected[x]) << std::hex << "pixel " << x;
    EXPECT_TRUE(canvas.BorderIntact());
}

INSTANTIATE_TEST_SUITE_P(Rules, PixelCases, ::testing::ValuesIn(kPixelCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlendShadeTest, TheBlendTableIsBuiltWhenFirstNeeded) {
    UsePalettes(false);
    ASSERT_EQ(SlotPalette()->blendTable, nullptr);
    CodedImage coded(RleEntry(1, {{0x80, kWhite}}));
    auto image = coded.MakeImage();
    image->SetPaletteSlot(kSlot);
    BlitterRleBlended blended;
    blended.level = 16;
    image->SetBlitter(&blended);
    Canvas canvas(1, 1, 16);
    canvas.Set(0, 0, 0);
    // Draw has to build the missing table by itself; the 0x3DEF below shows that this first draw
    // already blends.
    EXPECT_TRUE(image->Draw(canvas.Port(), 0, 0, nullptr));
    EXPECT_NE(SlotPalette()->blendTable, nullptr);
    EXPECT_EQ(canvas.Get(0, 0), 0x3DEFu);
}

// A row's alpha is running state, so codes left of the clip still have to be read. Both rows set 8
// of 32 in or before column 0, which is clipped away; the columns that remain show 31 * 8 / 32 = 7
// per channel, 0x1CE7.
TEST_F(BlendShadeTest, AlphaCodesInClippedAwayColumnsStillCount) {
    UsePalettes(false);
    // The level keeps its default, which must be 32 for the row's 8 to come through unchanged.
    BlitterRleBlended blended;
    for (const std::vector<u8>& row :
         {std::vector<u8>{0x47, 0x82, kWhite, kWhite, kWhite}, std::vector<u8>{0x67, kWhite, 0x81, kWhite, kWhite}}) {
        CodedImage coded(RleEntry(3, {row}, kBitmapRunLengthAlpha));
        auto image = coded.MakeImage();
        image->SetPaletteSlot(kSlot);
        image->SetBlitter(&blended);
        Canvas canvas(3, 1, 16);
        for (int x = 0; x < 3; ++x) canvas.Set(x, 0, 0);
        const Rect clip{1, 0, 3, 1};
        EXPECT_TRUE(image->Draw(canvas.Port(), 0, 0, &clip));
        EXPECT_EQ(canvas.Get(0, 0), 0u);
        EXPECT_EQ(canvas.Get(1, 0), 0x1CE7u);  // 8 thirty-seconds of white
        EXPECT_EQ(canvas.Get(2, 0), 0x1CE7u);
        // Scaled, the same columns skipped by the set-up.
        for (int x = 0; x < 3; ++x) canvas.Set(x, 0, 0);
        // From -1 to 2 onto a source 3 wide is one to one, so source column 0 falls off the left
        // edge and canvas columns 0 and 1 show source columns 1 and 2.
        const Rect dest{-1, 0, 2, 1};
        const Rect sourceExtent{0, 0, 3, 1};
        const Rect wider{-1, 0, 5, 1};  // a dest of another size, so the draw is scaled
        const Point origin{0, 0};
        EXPECT_TRUE(image->DrawScaled(canvas.Port(), &wider, nullptr, &dest, &sourceExtent, &origin));
        EXPECT_EQ(canvas.Get(0, 0), 0x1CE7u);
        EXPECT_EQ(canvas.Get(1, 0), 0x1CE7u);
    }
}

TEST_F(BlendShadeTest, MirroredScaledBlendingWritesBackwardsInBothLayouts) {
    for (bool green6 : {false, true}) {
        UsePalettes(green6);
        // Column 0 white, column 1 a hidden run; 2 onto 4 samples 0, 0, 0, 1.
        CodedImage coded(RleEntry(2, {{0x80, kWhite, 0x00, 0}}, kBitmapRunLengthAlpha));
        auto image = coded.MakeImage();
        image->SetPaletteSlot(kSlot);
        BlitterRleBlended blended;
        blended.level = 16;
        image->SetBlitter(&blended);
        const u16 half = green6 ? 0x7BCF : 0x3DEF;
        for (u16 flags : {u16(0), kImageMirrored}) {
            image->flags = flags;
            // A fresh canvas for each orientation, as blending again over the last result would
            // give other values.
            Canvas canvas(4, 1, 16, green6);
            for (int x = 0; x < 4; ++x) canvas.Set(x, 0, 0);
            const Rect dest{0, 0, 4, 1};
            const Rect sourceExtent{0, 0, 2, 1};
            const Point origin{0, 0};
            EXPECT_TRUE(image->DrawScaled(canvas.Port(), &dest, nullptr, &dest, &sourceExtent, &origin));
            // Mirroring reverses the drawn result, not the sampling: 0, 0, 0, 1 is written from
            // right to left, so the hidden pixel lands at column 0.
            const std::vector<u32> want =
                flags ? std::vector<u32>{0, half, half, half} : std::vector<u32>{half, half, half, 0};
            for (int x = 0; x < 4; ++x) EXPECT_EQ(canvas.Get(x, 0), want[x]) << green6 << " " << flags << " " << x;
            EXPECT_TRUE(canvas.BorderIntact());
        }
    }
}

TEST_F(BlendShadeTest, AtLevel32WithoutAlphaCodesBlendingDrawsAsTheKeyedBlitter) {
    for (bool green6 : {false, true}) {
        UsePalettes(green6);
        std::mt19937 rng(77 + green6);
        BlitterRle plain;
        BlitterRleBlended blended;
        for (int t = 0; t < 60; ++t) {
            PictureShape shape;
            const u32 w = 1 + rng() % 60, h = 1 + rng() % 10;
            CodedImage coded(RandomPicture(rng, w, h, shape), false, rng() % 2);
            auto image = coded.MakeImage();
            image->SetPaletteSlot(kSlot);
            const u16 mirrorFlip = u16((rng() % 2 ? kImageMirrored : 0) | (rng() % 2 ? kImageFlipped : 0));
            // Left and top are at most 4 and right and bottom at least 5, so the rectangle is
            // never empty. At w = 60 the right side can reach 124, past the canvas's 70 columns,
            // which brings in clipping.
            const Rect dest{i16(rng() % 5), i16(rng() % 5), i16(5 + rng() % (2 * w)), i16(5 + rng() % (2 * h))};
            const Rect sourceExtent{0, 0, i16(w), i16(h)};
            const Point origin{0, 0};
            Canvas a(70, 30, 16, green6), b(70, 30, 16, green6);
            image->SetBlitter(&blended);
            image->flags = mirrorFlip;  // the image's own flag does not matter here
            EXPECT_TRUE(image->DrawScaled(a.Port(), &dest, nullptr, &dest, &sourceExtent, &origin));
            image->SetBlitter(&plain);
            // The plain blitter needs the transparent flag to hide runs of 0, while the blended
            // one hides them whatever the flag.
            image->flags = mirrorFlip | kImageTransparent;
            EXPECT_TRUE(image->DrawScaled(b.Port(), &dest, nullptr, &dest, &sourceExtent, &origin));
            ASSERT_EQ(a.Snapshot(), b.Snapshot()) << t;
        }
    }
}

TEST_F(BlendShadeTest, EightBitDestinationsAreNotBlended) {
    UsePalettes(false);
    // A literal, a hidden run, an alpha pixel; transparent flag set.
    CodedImage coded(RleEntry(4, {{0x40, 0x80, kWhite, 0x01, 0, 0x61, 9}}, kBitmapRunLengthAlpha, kImageTransparent));
    auto image = coded.MakeImage();
    BlitterRleBlended blended;
    // In 16 bits level 0 would leave the canvas untouched, so the indices drawn below show that
    // the level is ignored here.
    blended.level = 0;
    image->SetBlitter(&blended);
    Canvas canvas(4, 1, 8);
    EXPECT_TRUE(image->Draw(canvas.Port(), 0, 0, nullptr));
    const u32 want[] = {kWhite, kSentinel8, kSentinel8, 9};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(canvas.Get(x, 0), want[x]) << x;
}

TEST_F(BlendShadeTest, ShadowsInEightBitsUseTheShadeTableOrLeaveTheDestination) {
    UsePalettes(false);
    // Shades of 1, 2, 3 quarters, a literal 0, a colour, a hidden run.
    CodedImage coded(RleEntry(6, {{0x82, 1, 2, 3, 0x81, 0, 40, 0x00, 0}}));
    auto image = coded.MakeImage();
    BlitterRleRemap remap;
    image->SetBlitter(&remap);
    std::vector<u8> shades(3 * 256);
    // Table k serves shade index k + 1 and holds i / (k + 2) for destination i, so 100 becomes 50,
    // 33 and 25; three different divisors show which table was used.
    for (u32 k = 0; k < 3; ++k)
        for (u32 i = 0; i < 256; ++i) shades[k * 256 + i] = u8(i / (k + 2));
    struct Case {
        const u8* table;
        std::vector<u32> want;
    } cases[] = {
        {nullptr, {100, 100, 100, 100, 40, 100}},
        {shades.data(), {50, 33, 25, 100, 40, 100}},
    };
    for (const Case& c : cases) {
        // Set after SetBlitter and still takes effect, since the image was given the blitter's
        // address. With null, indices 1 to 3 leave the destination at 100, as the literal 0 and
        // the hidden run do in both cases.
        remap.shadeTable = c.table;
        Canvas canvas(6, 1, 8);
        for (int x = 0; x < 6; ++x) canvas.Set(x, 0, 100);
        EXPECT_TRUE(image->Draw(canvas.Port(), 0, 0, nullptr));
        for (int x = 0; x < 6; ++x) EXPECT_EQ(canvas.Get(x, 0), c.want[x]) << x;
    }
}

// Shading reads what it darkens, so a source pixel spread over three columns must touch each of
// them once: 31 becomes 23, 0x5EF7, where a second pass would show 0x4631.
TEST_F(BlendShadeTest, AnEnlargedShadowDarkensEachCoveredPixelOnce) {
    UsePalettes(false);
    CodedImage coded(RleEntry(2, {{0x80, 1, 0x80, 0}}));
    auto image = coded.MakeImage();
    BlitterRleRemap remap;
    image->SetBlitter(&remap);
    for (u16 flags : {u16(0), kImageMirrored}) {
        image->flags = flags;
        Canvas canvas(4, 1, 16);
        for (int x = 0; x < 4; ++x) canvas.Set(x, 0, 0x7FFF);
        const Rect dest{0, 0, 4, 1};
        const Rect sourceExtent{0, 0, 2, 1};
        const Point origin{0, 0};
        EXPECT_TRUE(image->DrawScaled(canvas.Port(), &dest, nullptr, &dest, &sourceExtent, &origin));
        // 2 onto 4 samples 0, 0, 0, 1: three quarter-shades and a shade by nothing.
        const std::vector<u32> want =
            flags ? std::vector<u32>{0x7FFF, 0x5EF7, 0x5EF7, 0x5EF7} : std::vector<u32>{0x5EF7, 0x5EF7, 0x5EF7, 0x7FFF};
        for (int x = 0; x < 4; ++x) EXPECT_EQ(canvas.Get(x, 0), want[x]) << flags << " " << x;
    }
}

}  // namespace
