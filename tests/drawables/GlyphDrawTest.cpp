// One asymmetric glyph drawn by the plain and the smoothed font at every rotation, into
// 8-bit, 5-5-5 and 5-6-5 destinations, opaque and blended, compared pixel by pixel with
// a reference written from the placement and pixel rules channel by channel.
#include <string>

#include "engine/display/ColorTable.h"
#include "engine/display/PaletteManager.h"
#include "tests/drawables/ColourTables.h"
#include "tests/drawables/DrawablesFixture.h"
#include "tests/drawables/FontFixtures.h"
#include "tests/drawables/TextCanvas.h"

namespace {

constexpr u8 kGlyphChar = 'A';
// Differs from every code in the glyph, so in 8 bits a replaced 255 cannot be mistaken for a code
// copied as it is.
constexpr u8 kTextColour = 7;
constexpr int kGlyphW = 4, kGlyphH = 3;
// Codes 1..3 (quarters), 200 (a fixed palette colour) and 255 (the text colour).
constexpr u8 kGlyphPixels[kGlyphH][kGlyphW] = {
    {255, 1, 0, 200},
    {2, 255, 3, 0},
    {0, 0, 255, 255},
};
// The glyph covers columns 1 to 4 and rows -3 to -1 relative to the pen. Unequal offsets and sides
// make a swapped axis or a wrong sign show up in the rotated cases.
constexpr i8 kXOffset = 1, kYOffset = -3, kAdvance = 6;

FontImage GlyphFontImage() {
    FontImage image;
    image.lineHeight = 5;
    image.ascent = 3;
    image.first = kGlyphChar;
    FontGlyphImage g;
    g.advance = kAdvance;
    g.xOffset = kXOffset;
    g.yOffset = kYOffset;
    g.width = kGlyphW;
    g.height = kGlyphH;
    for (const auto& row : kGlyphPixels) g.pixels.insert(g.pixels.end(), row, row + kGlyphW);
    image.glyphs.push_back(g);
    return image;
}

enum class Dest { k8, k555, k565 };

struct Channels {
    u32 r, g, b;  // green as its upper five bits in both layouts
};
Channels Split(u16 p, bool g6) {
    // The lowest green bit is dropped here, so 0x1234 splits into 2, 8 and 20 although its six-bit
    // green is 17.
    if (g6) return {u32(p >> 11), u32((p >> 6) & 31), u32(p & 31)};
    return {u32((p >> 10) & 31), u32((p >> 5) & 31), u32(p & 31)};
}
// Green must already have the width of the layout, and no channel is masked: a value too large
// would spill into its neighbour.
u16 Join(u32 r, u32 g6or5, u32 b, bool g6) {
    return g6 ? u16(r << 11 | g6or5 << 5 | b) : u16(r << 10 | g6or5 << 5 | b);
}

// d * (32 - a) + s * a, per channel, over 32.
u16 Mix(u16 d, u16 s, u32 a, bool g6) {
    const Channels x = Split(d, g6), y = Split(s, g6);
    auto m = [a](u32 p, u32 q) { return (p * (32 - a) + q * a) >> 5; };
    // Green is mixed in five bits and then shifted up, so a 5-6-5 result has its lowest green bit
    // clear. White at level 16 over black gives 31 * 16 >> 5 = 15 in each channel, stored as 30 in
    // green.
    const u32 g = m(x.g, y.g);
    return Join(m(x.r, y.r), g6 ? g << 1 : g, m(x.b, y.b), g6);
}

// v quarters of s over d; the 5-6-5 green keeps one more bit of the sum.
u16 Quarters(u16 d, u16 s, u32 v, bool g6) {
    const Channels x = Split(d, g6), y = Split(s, g6);
    // The weights add up to 4, so a sum is at most 31 * 4 = 124: shifted by 2 it fits five bits,
    // and by 1 it gives a six-bit green of at most 62.
    auto sum = [v](u32 p, u32 q) { return p * (4 - v) + q * v; };
    return Join(sum(x.r, y.r) >> 2, sum(x.g, y.g) >> (g6 ? 1 : 2), sum(x.b, y.b) >> 2, g6);
}

using Tables = ColourTables;

// What one glyph code does to a destination pixel.
u32 ExpectedPixel(u32 d, u8 v, bool smooth, Dest dest, u8 level, u32 rotation, const Tables& t) {
    if (v == 0) return d;
    // An 8-bit destination stores palette indices, so level and smoothing play no part: codes 1 to
    // 3 are written as indices too, and only 255 is replaced.
    if (dest == Dest::k8) return v == 255 ? kTextColour : v;
    const bool g6 = dest == Dest::k565;
    const u16 text = t.colours[kTextColour];
    // Smoothed text that is both rotated and below full level follows the plain rule. Codes 1 to 3
    // then stand for palette colours 1 to 3, not for quarters of the text colour.
    if (!smooth || (level < 32 && rotation != 0)) {
        const u16 s = t.colours[v == 255 ? kTextColour : v];
        return level == 32 ? s : Mix(u16(d), s, level, g6);
    }
    if (level == 32) {
        if (v == 255) return text;
        return v <= 3 ? Quarters(u16(d), text, v, g6) : t.colours[v];
    }
    // Upright smoothed text below full level leaves pixels with a palette code untouched.
    if (v != 255 && v > 3) return d;
    // Coverage scales the level: code 3 at level 16 mixes with 3 * 16 >> 2 = 12 parts of 32, and
    // code 255 with the full 16.
    return Mix(u16(d), text, v == 255 ? level : (v * level) >> 2, g6);
}

// Where glyph pixel (c, r) lands for a pen, and where the pen goes.
Point Place(u32 rotation, Point pen, int c, int r) {
    // For pen (8, 8), the pixel in column 3 of row 0 lands at (12, 5) for rotation 0, (11, 12) for
    // 90, (4, 11) for 180 and (5, 4) for 270.
    switch (rotation) {
        case 90:
            return {i16(pen.x - kYOffset - r), i16(pen.y + kXOffset + c)};
        case 180:
            return {i16(pen.x - kXOffset - c), i16(pen.y - kYOffset - r)};
        case 270:
            return {i16(pen.x + kYOffset + r), i16(pen.y - kXOffset - c)};
        default:
            return {i16(pen.x + kXOffset + c), i16(pen.y + kYOffset + r)};
    }
}
// The pen moves by the advance along the text direction only; from (8, 8) it goes to (14, 8), (8,
// 14), (2, 8) or (8, 2).
Point PenAfter(u32 rotation, Point pen) {
    switch (rotation) {
        case 90:
            return {pen.x, i16(pen.y + kAdvance)};
        case 180:
            return {i16(pen.x - kAdvance), pen.y};
        case 270:
            return {pen.x, i16(pen.y - kAdvance)};
        default:
            return {i16(pen.x + kAdvance), pen.y};
    }
}

// Neighbouring pixels differ, so a blend that reads the wrong destination pixel gives a wrong
// result. In 5-5-5 some values have the top bit set; Split ignores it and Join leaves it clear, so
// a blended pixel is expected without it.
u32 Background(int x, int y, Dest dest) {
    return dest == Dest::k8 ? u32((x * 13 + y * 7 + 1) & 255) : u32((x * 977 + y * 4099) & 0xFFFF);
}

// clip counts only when clipped is set; otherwise the font gets a null clip.
struct Placement {
    const char* name;
    Point pen;
    bool clipped;
    Rect clip;
};

constexpr int kSize = 16;
// Upright at (8, 8) the glyph covers x 9 to 12 and y 5 to 7, so the second clip cuts it at the top
// and right. At (1, 1) only its bottom row is on the canvas, at (14, 14) only its first column,
// and there the oversized clip must not let drawing leave the image.
const Placement kPlacements[] = {
    {"inside", {8, 8}, false, {}},
    {"clip cuts the glyph", {8, 8}, true, {6, 6, 11, 11}},
    {"top-left edge of the image", {1, 1}, false, {}},
    {"bottom-right edge, clip past the image", {14, 14}, true, {-4, -4, 30, 30}},
};

class GlyphDrawTest : public FontTest {};

TEST_F(GlyphDrawTest, EveryRotationDepthLevelAndFontMatchesTheRules) {
    const FontImage image = GlyphFontImage();
    // Indexed by smooth, 0 or 1. The same two fonts serve every destination, so they must also
    // follow the change from 5-5-5 to 5-6-5.
    const std::unique_ptr<Font> fonts[] = {MakeFont<Font>(image), MakeFont<SmoothFont>(image)};
    for (Dest dest : {Dest::k8, Dest::k555, Dest::k565}) {
        const bool g6 = dest == Dest::k565;
        const Tables tables(g6);
        for (int smooth = 0; smooth < 2; ++smooth) {
            for (u8 level : {u8(32), u8(16)}) {
                for (u32 rotation : {0u, 90u, 180u, 270u}) {
                    for (const Placement& p : kPlacements) {
                        SCOPED_TRACE(std::string(smooth ? "smooth" : "plain") + " depth " + std::to_string(int(dest)) +
                                     " level " + std::to_string(level) + " rotation " + std::to_string(rotation) + " " +
                                     p.name);
                        TextCanvas canvas(kSize, kSize, dest == Dest::k8 ? 8 : 16, g6);
                        for (int y = 0; y < kSize; ++y) {
                            for (int x = 0; x < kSize; ++x) canvas.Set(x, y, Background(x, y, dest));
                        }
                        std::vector<u32> expected(kSize * kSize);
                        for (int y = 0; y < kSize; ++y) {
                            for (int x = 0; x < kSize; ++x) expected[y * kSize + x] = Background(x, y, dest);
                        }
                        for (int r = 0; r < kGlyphH; ++r) {
                            for (int c = 0; c < kGlyphW; ++c) {
                                const Point at = Place(rotation, p.pen, c, r);
                                // This has to come before the lookup in expected, where a negative
                                // or too large coordinate would give a wrong index.
                                if (at.x < 0 || at.y < 0 || at.x >= kSize || at.y >= kSize) continue;
                                if (p.clipped && !PointInRect(&at, &p.clip)) continue;
                                u32& d = expected[at.y * kSize + at.x];
                                d = ExpectedPixel(d, kGlyphPixels[r][c], smooth, dest, level, rotation, tables);
                            }
                        }
                        Point pen = p.pen;
                        fonts[smooth]->DrawChar(rotation, canvas.Port(), &pen, kGlyphChar, kTextColour, level,
                                                p.clipped ? &p.clip : nullptr);
                        // The pen moves by the whole advance even when part of the glyph is cut
                        // off.
                        EXPECT_EQ(pen, PenAfter(rotation, p.pen));
                        EXPECT_TRUE(canvas.BorderIntact());
                        int wrong = 0;
                        for (int y = 0; y < kSize; ++y) {
                            for (int x = 0; x < kSize; ++x) {
                                // wrong goes up only on a mismatch, because && skips it otherwise;
                                // the first four are reported and the rest stay silent.
                                if (canvas.Get(x, y) != expected[y * kSize + x] && wrong++ < 4) {
                                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << canvas.Get(x, y)
                                                  << ", expected " << expected[y * kSize + x];
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}

TEST_F(GlyphDrawTest, BelowFullLevelUprightSmoothTextSkipsPaletteCodesAndRotatedTextBlendsThem) {
    const Tables tables(true);
    auto font = MakeFont<SmoothFont>(GlyphFontImage());
    // The code-200 pixel is column 3 of row 0.
    for (u32 rotation : {0u, 90u}) {
        TextCanvas canvas(kSize, kSize, 16, true);
        const Point pen{8, 8};
        const Point at = Place(rotation, pen, 3, 0);
        // A known value under the code-200 pixel: upright drawing must leave it, while at 90
        // degrees it is mixed half and half with palette colour 200.
        canvas.Set(at.x, at.y, 0x1234);
        Point moving = pen;
        font->DrawChar(rotation, canvas.Port(), &moving, kGlyphChar, kTextColour, 16, nullptr);
        const u32 expected = rotation == 0 ? 0x1234u : Mix(0x1234, tables.colours[200], 16, true);
        EXPECT_EQ(canvas.Get(at.x, at.y), expected) << rotation;
    }
}

TEST_F(GlyphDrawTest, HalfCoverageHalvesOverBlackAndKeepsTheTextColour) {
    FontImage image = GlyphFontImage();
    // A single pixel of code 2 without offsets, so it lands on the pen itself.
    image.glyphs[0] = FontGlyphImage{1, 0, 0, 1, 1, {2}};
    auto font = MakeFont<SmoothFont>(image);
    // White over white separates the layouts: the green sum is 124 in both, but 5-6-5 keeps 124 >>
    // 1 = 62 of 63, while 5-5-5 gets 124 >> 2 = 31 and loses nothing.
    struct Case {
        bool g6;
        u16 text, under, result;
    } cases[] = {
        {true, 0xFFFF, 0x0000, 0x7BEF},                                    // 31, 63, 31 -> 15, 31, 15
        {true, 0xFFFF, 0xFFFF, 0xFFDF},                                    // the lowest green bit is lost
        {true, 0xF800, 0x0000, 0x7800},  {false, 0x7FFF, 0x0000, 0x3DEF},  // 31, 31, 31 -> 15, 15, 15
        {false, 0x7FFF, 0x7FFF, 0x7FFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        const Tables tables(c.g6);
        const_cast<u16&>(tables.colours[kTextColour]) = c.text;
        TextCanvas canvas(4, 4, 16, c.g6);
        canvas.Set(1, 1, c.under);
        Point pen{1, 1};
        font->DrawChar(0, canvas.Port(), &pen, kGlyphChar, kTextColour, 32, nullptr);
        EXPECT_EQ(canvas.Get(1, 1), c.result);
    }
}

TEST_F(GlyphDrawTest, NoGlyphNoLevelOrNoTablesDrawNothing) {
    auto font = MakeFont<SmoothFont>(GlyphFontImage());
    TextCanvas canvas(kSize, kSize, 16, true);
    const std::vector<u32> before = canvas.Snapshot();
    Point pen{8, 8};
    font->DrawChar(0, canvas.Port(), &pen, 'B', kTextColour, 32, nullptr);  // outside the font
    EXPECT_EQ(pen, (Point{8, 8}));
    font->DrawChar(0, canvas.Port(), &pen, kGlyphChar, kTextColour, 0, nullptr);
    EXPECT_EQ(pen, (Point{8, 8}));
    // This test makes no ColourTables, so a 16-bit draw has no colours to look up. The opaque
    // upright and the blended rotated draw must both cope with that.
    font->DrawChar(0, canvas.Port(), &pen, kGlyphChar, kTextColour, 32, nullptr);  // no colour table
    font->DrawChar(90, canvas.Port(), &pen, kGlyphChar, kTextColour, 16, nullptr);
    EXPECT_EQ(canvas.Snapshot(), before);
}

class GlyphPaletteTest : public DrawablesTest {};

TEST_F(GlyphPaletteTest, BlendedDrawingBuildsTheCurrentPalettesBlendTable) {
    PaletteManager& palettes = *display->paletteManager;
    std::vector<PaletteEntry> colours(256);
    for (int i = 0; i < 256; ++i) colours[i] = PaletteEntry{u8(i), u8(255 - i), u8(i * 3), 0};
    ASSERT_TRUE(palettes.SetPalette(3, 0, 256, colours.data()));
    palettes.SelectPalette(3);
    ASSERT_EQ(gCurrentBlendTable, nullptr);

    auto font = MakeFont<SmoothFont>(GlyphFontImage());
    TextCanvas canvas(kSize, kSize, 16, true);
    Point pen{8, 8};
    font->DrawChar(0, canvas.Port(), &pen, kGlyphChar, kTextColour, 32, nullptr);
    EXPECT_EQ(gCurrentBlendTable, nullptr) << "an opaque draw needs no blend table";
    EXPECT_EQ(font->GetGreenBits(), 6);
    // The first draw moved the pen to (14, 8), so only the glyph's first column, at x 15, still
    // lands on the canvas. The table has to appear both in palette 3 and as the current one,
    // without changing which palette is selected.
    font->DrawChar(0, canvas.Port(), &pen, kGlyphChar, kTextColour, 16, nullptr);
    ASSERT_NE(palettes.GetPalette(3)->blendTable, nullptr);
    EXPECT_EQ(gCurrentBlendTable, palettes.GetPalette(3)->blendTable);
    EXPECT_EQ(palettes.GetCurrent(), 3u);

    TextCanvas other(kSize, kSize, 16, false);
    // By now the pen is at x 20, outside the canvas, yet the green width is still expected to
    // follow the new port.
    font->DrawChar(0, other.Port(), &pen, kGlyphChar, kTextColour, 32, nullptr);
    EXPECT_EQ(font->GetGreenBits(), 5);
}

}  // namespace
