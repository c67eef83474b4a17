// The shape font: the shape test between texts, letter boxes painted at the glyph's
// cell with their margin (opaque and blended, in both 16-bit layouts), drawing as a
// smooth font with shape mode off, and the sentence drawn through it.
#include "engine/display/ColorTable.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "game/sentence/model/ShapeSentence.h"
#include "tests/drawables/ColourTables.h"
#include "tests/drawables/GoldenPicture.h"
#include "tests/drawables/TextCanvas.h"
#include "tests/sentence/SentenceFixture.h"

namespace {

constexpr u16 kBackground = 0x1234;
constexpr u8 kInk = 7;

// (old * (32 - level) + colour * level) / 32 per channel; of the 5-6-5 green only its
// upper five bits take part.
u16 Mix(u16 old, u16 colour, u32 level, bool green6) {
    const u32 greenShift = green6 ? 6 : 5, redShift = green6 ? 11 : 10;
    auto channel = [&](u32 shift) {
        const u32 a = (old >> shift) & 31, b = (colour >> shift) & 31;
        return ((a * (32 - level) + b * level) >> 5) << shift;
    };
    return u16(channel(redShift) | channel(greenShift) | channel(0));
}

void FillInside(TextCanvas& c, u16 value) {
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) c.Set(x, y, value);
    }
}

TEST_F(SentenceTest, SameShapeComparesTheGlyphMetricsOfEveryLetter) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const std::string outside(1, char(kOutsideFont));
    const std::string withOutside = "c" + outside;
    const Case cases[] = {
        {"can", "run", true},                // different letters of equal metrics
        {"bag", "dog", true},                // tall, small and descending letters alike
        {"can", "cans", false},              // one letter more
        {"cans", "can", false},              //
        {"Cat", "cat", false},               // the capital is taller
        {"mum", "nun", false},               // wider letters
        {"ca", withOutside.c_str(), false},  // no glyph
        {outside.c_str(), outside.c_str(), false},
        {"", "", true},
        {"can", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(font->SameShape(c.a, c.b), c.same) << c.a << " / " << c.b;
    EXPECT_TRUE(IsCharInSet('.', " .,"));
    EXPECT_FALSE(IsCharInSet('a', " .,"));
    EXPECT_FALSE(IsCharInSet('\0', " .,")) << "the set's NUL is not a member";
}

TEST_F(SentenceTest, ALetterBoxCoversTheGlyphCellAndItsMarginWithinTheClip) {
    for (bool g6 : {false, true}) {
        for (u8 level : {u8(32), u8(16)}) {
            SCOPED_TRACE(std::string(g6 ? "5-6-5" : "5-5-5") + " at level " + std::to_string(level));
            ColourTables tables(g6);
            TextCanvas canvas(40, 30, 16, g6);
            FillInside(canvas, kBackground);
            font->shapeMode = 1;
            font->PrepareForPort(canvas.Port(), level);
            // 'b': advance 5, 8 high, top 8 above the baseline at y 20: the box is
            // {8, 10, 17, 22}; the clip cuts its left column and its bottom row.
            Point pen{10, 20};
            const Rect clip{9, 0, 40, 21};
            font->BlitGlyph0(canvas.Port(), &pen, 'b', kInk, level, &clip);
            EXPECT_EQ(pen, (Point{15, 20}));
            const Rect filled{9, 10, 17, 21};
            const u16 ink = level == 32 ? tables.colours[kInk] : Mix(kBackground, tables.colours[kInk], level, g6);
            int wrong = 0;
            for (int y = 0; y < canvas.Height(); ++y) {
                for (int x = 0; x < canvas.Width(); ++x) {
                    const Point p{i16(x), i16(y)};
                    const u32 expected = PointInRect(&p, &filled) ? ink : kBackground;
                    if (canvas.Get(x, y) != expected && wrong++ < 3) ADD_FAILURE() << "pixel " << x << ", " << y;
                }
            }
            EXPECT_TRUE(canvas.BorderIntact());

            const std::vector<u32> before = canvas.Snapshot();
            font->BlitGlyph0(canvas.Port(), &pen, kOutsideFont, kInk, level, nullptr);
            EXPECT_EQ(pen, (Point{15, 20})) << "no glyph: the pen stays";
            EXPECT_EQ(canvas.Snapshot(), before) << "and nothing is drawn";
        }
    }
}

TEST_F(SentenceTest, WithShapeModeOffTheFontDrawsAsASmoothFont) {
    std::vector<u8> bytes;
    std::string error;
    ASSERT_TRUE(BuildFontResource(ShapeFontImage(), bytes, error)) << error;
    SmoothFont smooth(3, nullptr);
    ASSERT_EQ(smooth.LoadData(bytes.data(), u32(bytes.size())), 0);
    const Rect rect{2, 2, 70, 40};
    for (bool g6 : {false, true}) {
        for (u8 level : {u8(32), u8(16)}) {
            ColourTables tables(g6);
            TextCanvas shaped(72, 42, 16, g6), plain(72, 42, 16, g6);
            FillInside(shaped, kBackground);
            FillInside(plain, kBackground);
            font->shapeMode = 0;
            font->DrawTextInRect(0, shaped.Port(), &rect, "Big dogs, run.", kInk, level, kJustifyStart, nullptr, 1000);
            smooth.DrawTextInRect(0, plain.Port(), &rect, "Big dogs, run.", kInk, level, kJustifyStart, nullptr, 1000);
            EXPECT_EQ(shaped.Snapshot(), plain.Snapshot()) << (g6 ? "5-6-5" : "5-5-5") << " level " << int(level);
        }
    }
}

class SentenceDrawTest : public SentenceTest {
  protected:
    SentenceDrawTest() { Install(); }

    std::unique_ptr<ShapeSentence> Revealed(const char* text, const Rect& bounds) {
        auto s = std::make_unique<ShapeSentence>(bounds, text, font.get(), 751);
        s->SetPaletteSlot(kTestPaletteSlot);
        while (s->RevealSlots(2)) {
        }
        return s;
    }
};

TEST_F(SentenceDrawTest, WordsShowAsBoxesInTheirColourAndSeparatorsAsGlyphs) {
    auto s = Revealed("Mum can, run", Rect{4, 4, 200, 60});
    s->HighlightSlot(2);
    Canvas canvas(210, 70, 16);
    DisplayPaletteManager()->SelectPalette(kTestPaletteSlot);
    font->shapeMode = 1;
    s->DrawClipped(canvas.Port(), nullptr, false);
    EXPECT_EQ(font->shapeMode, 0);
    EXPECT_EQ(DisplayPaletteManager()->GetCurrent(), 0u);

    const i16 baseline = 4 + kFixtureBaseline;
    auto interior = [&](u16 slot) { return canvas.At(s->slots[slot].rect.left + 3, baseline - 3); };
    EXPECT_EQ(interior(0), ScreenColour(247));
    EXPECT_EQ(interior(2), ScreenColour(23)) << "highlighted";
    EXPECT_EQ(interior(5), ScreenColour(247));
    // A word reads as one silhouette: its boxes overlap, so the row just above the
    // baseline is filled from the slot's left edge to its right edge.
    const Rect& mum = s->slots[0].rect;
    for (i16 x = mum.left; x < mum.right; ++x) EXPECT_EQ(canvas.At(x, baseline - 1), ScreenColour(247)) << x;
    // The comma is its glyph: ink in its second column, nothing where its box would be.
    const i16 comma = s->slots[3].rect.left;
    EXPECT_EQ(canvas.At(comma + 1, baseline), ScreenColour(247));
    EXPECT_EQ(canvas.At(comma + 1, baseline - 3), 0u);
    EXPECT_EQ(canvas.At(comma + 1, baseline + 3), 0u);

    // A placed word changes nothing: the screen draws it itself.
    const std::vector<u32> before = canvas.Area(Rect{0, 0, 210, 70});
    Point at{i16(s->slots[2].rect.left + 1), i16(s->slots[2].rect.top + 1)};
    ASSERT_TRUE(s->DropWord(String("run"), &at));
    Canvas again(210, 70, 16);
    s->DrawClipped(again.Port(), nullptr, false);
    EXPECT_EQ(again.Area(Rect{0, 0, 210, 70}), before);
}

// The screen's pixels as RGB, from either 16-bit layout.
RgbPicture ScreenPicture(Canvas& canvas, u16 w, u16 h) {
    const bool g6 = canvas.image.channelBits[kGreen] == 6;
    RgbPicture picture{w, h, {}};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const u32 p = canvas.At(x, y);
            const u32 r = g6 ? p >> 11 : (p >> 10) & 31;
            const u32 g = g6 ? ((p >> 5) & 63) >> 1 : (p >> 5) & 31;
            picture.rgb.insert(picture.rgb.end(), {u8(r << 3), u8(g << 3), u8((p & 31) << 3)});
        }
    }
    return picture;
}

TEST_F(SentenceDrawTest, ARevealedSentenceLooksAsItDid) {
    auto s = Revealed("The big dog ran, then sat.", Rect{4, 4, 100, 44});
    s->HighlightSlot(2);
    Canvas canvas(120, 40, 16);
    s->DrawClipped(canvas.Port(), nullptr, false);
    MatchGoldenPicture(ScreenPicture(canvas, 120, 40), VINTREL_SENTENCE_DATA "/RevealedSentence.png");
}

}  // namespace
