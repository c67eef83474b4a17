// Captions: sizing to their text, drawing in their colours and justification inside
// their bounds, and which setters redraw at once.
#include <string>

#include "engine/display/PaletteManager.h"
#include "engine/drawables/Caption.h"
#include "tests/drawables/DrawablesFixture.h"
#include "tests/drawables/FontFixtures.h"
#include "tests/drawables/TextCanvas.h"

namespace {

constexpr u32 kSlot = 5;
constexpr u8 kText = 9, kBack = 4;
// Fills the canvas before drawing; a pixel that still holds it was not touched.
constexpr u16 kUnder = 0x1111;

// Captions draw into a small canvas of the screen's 16-bit layout, so its pixels can be compared
// directly with the palette's 16-bit table.
class CaptionTest : public DrawablesTest {
  protected:
    CaptionTest() {
        std::vector<PaletteEntry> colours(256);
        // The text and background indices must give different colours: 9 becomes {45, 246, 27, 0}
        // and 4 becomes {20, 251, 12, 0}.
        for (int i = 0; i < 256; ++i) colours[i] = PaletteEntry{u8(i * 5), u8(255 - i), u8(i * 3), 0};
        EXPECT_TRUE(display->paletteManager->SetPalette(kSlot, 0, 256, colours.data()));
        const std::vector<u8> bytes = FontBytes(LayoutFontImage());
        EXPECT_EQ(font_.LoadData(bytes.data(), u32(bytes.size())), 0);
        Clear();
    }
    void Clear() {
        for (int y = 0; y < canvas_.Height(); ++y) {
            for (int x = 0; x < canvas_.Width(); ++x) canvas_.Set(x, y, kUnder);
        }
    }
    // Looks in the slot that Make gives to the captions; a caption drawn with another slot would
    // not match.
    u16 Colour(u8 index) const { return display->paletteManager->GetPalette(kSlot)->table16[index]; }
    std::unique_ptr<Caption> Make(const char* text, Rect r, u8 justify = 0, u8 back = 0) {
        auto c = std::make_unique<Caption>(text, &font_, &r, justify, kText, back);
        c->SetPaletteSlot(kSlot);
        return c;
    }
    // The columns of row y that hold the text colour.
    std::vector<int> TextColumns(int y) const {
        std::vector<int> xs;
        for (int x = 0; x < canvas_.Width(); ++x) {
            if (canvas_.Get(x, y) == Colour(kText)) xs.push_back(x);
        }
        return xs;
    }

    RecordingFont font_;
    TextCanvas canvas_{40, 16, 16, ScreenIs565()};
};

// Right and bottom are filled in separately, each only when it is 0: 10 + 20 = 30 across and 20 +
// 6 = 26 down. The line break adds neither width nor a second line.
TEST_F(CaptionTest, ZeroRightOrBottomSizesToOneLineOfTheText) {
    struct Case {
        Rect given;
        Rect sized;
    } cases[] = {
        {{10, 20, 0, 0}, {10, 20, 30, 26}},  // "ab\ncd" measured as one line: 5 + 5 + 0 + 5 + 5
        {{10, 20, 50, 0}, {10, 20, 50, 26}},
        {{10, 20, 0, 40}, {10, 20, 30, 40}},
        {{10, 20, 10, 20}, {10, 20, 10, 20}},  // empty, but not by zeros
    };
    for (const Case& c : cases) {
        Caption caption("ab\ncd", &font_, &c.given, 0, kText, 0);
        EXPECT_EQ(*caption.GetBounds(), c.sized);
    }
}

// With justify 1 the first letter is at 4 + (30 - 10) / 2 = 14. With justify 2 it is at 23, one
// pixel short of 34 - 10 = 24. The letter pixels are in row 2 + 4 - 1 = 5.
TEST_F(CaptionTest, JustifiedTextOverItsBackground) {
    // Bounds 30 wide from x = 4; "ab" is 10 wide; the baseline is ascent 4 below the top
    // and each letter one pixel just above it at its pen.
    struct Case {
        u8 justify;
        std::vector<int> columns;
    } cases[] = {{0, {4, 9}}, {1, {14, 19}}, {2, {23, 28}}};
    for (const Case& c : cases) {
        for (u8 back : {u8(0), kBack}) {
            SCOPED_TRACE(std::to_string(c.justify) + " on " + std::to_string(back));
            // The canvas is shared by all six drawings, and letters of the last one would add
            // columns.
            Clear();
            auto caption = Make("ab", {4, 2, 34, 12}, c.justify, back);
            ASSERT_TRUE(caption->DrawClipped(canvas_.Port(), nullptr, false));
            EXPECT_EQ(TextColumns(5), c.columns);
            EXPECT_EQ(display->paletteManager->GetCurrent(), 0u);
            // Background 0 means no fill, so what was on the canvas shows between the letters.
            const u16 between = back ? Colour(kBack) : kUnder;
            EXPECT_EQ(canvas_.Get(5, 5), between);
            EXPECT_EQ(canvas_.Get(33, 11), between);
            // Right and bottom are exclusive: (33, 11) is the last pixel filled, while column 34
            // and row 12 stay as they were.
            EXPECT_EQ(canvas_.Get(34, 5), kUnder);
            EXPECT_EQ(canvas_.Get(4, 12), kUnder);
            EXPECT_TRUE(canvas_.BorderIntact());
        }
    }
}

// The clip ends before column 8, which keeps the "a" at 4 and cuts the "b" at 9. The background
// stops at column 7 too.
TEST_F(CaptionTest, DrawsOnlyInsideTheClip) {
    auto caption = Make("ab", {4, 2, 34, 12}, 0, kBack);
    const Rect clip{0, 0, 8, 16};
    caption->DrawClipped(canvas_.Port(), &clip, false);
    EXPECT_EQ(TextColumns(5), (std::vector<int>{4}));
    EXPECT_EQ(canvas_.Get(7, 2), Colour(kBack));
    EXPECT_EQ(canvas_.Get(8, 2), kUnder);
}

// The level applies to the text alone; the background is filled as usual.
TEST_F(CaptionTest, LevelZeroDrawsTheBackgroundAndNoText) {
    auto caption = Make("ab", {4, 2, 34, 12}, 0, kBack);
    caption->SetLevel(0);
    caption->DrawClipped(canvas_.Port(), nullptr, false);
    EXPECT_TRUE(TextColumns(5).empty());
    EXPECT_EQ(canvas_.Get(4, 5), Colour(kBack));
}

// The bounds are 15 wide and each word takes 10, so every word gets a line of its own. Lines start
// at 2, 8 and 14, which puts the letter pixels of the first two in rows 5 and 11 and the third
// line below the bottom at 12.
TEST_F(CaptionTest, ALongerTextWrapsInsideTheSameBounds) {
    auto caption = Make("ab", {4, 2, 19, 12});
    caption->SetText("ab cd ef");
    EXPECT_EQ(*caption->GetBounds(), (Rect{4, 2, 19, 12}));
    caption->DrawClipped(canvas_.Port(), nullptr, false);
    EXPECT_EQ(TextColumns(5), (std::vector<int>{4, 9}));
    EXPECT_EQ(TextColumns(11), (std::vector<int>{4, 9})) << "the second line drops the wrapped space";
    EXPECT_EQ(font_.Text(), "abcdef") << "the third line is drawn but lies below the bounds";
    for (int y = 12; y < canvas_.Height(); ++y) EXPECT_TRUE(TextColumns(y).empty()) << y;
}

TEST_F(CaptionTest, RotationAndClipReachTheFont) {
    auto caption = Make("ab", {4, 2, 34, 14});
    caption->SetRotation(270);
    const Rect clip{0, 0, 20, 10};
    caption->DrawClipped(canvas_.Port(), &clip, false);
    ASSERT_EQ(font_.drawn.size(), 2u);
    // The font is handed the overlap of the bounds {4, 2, 34, 14} and the clip {0, 0, 20, 10}, not
    // the caller's clip.
    EXPECT_EQ(font_.drawn[0], (DrawnGlyph{270, 'a', {8, 13}, {4, 2, 20, 10}}));
}

TEST_F(CaptionTest, ColourChangesRedrawAtOnceOtherChangesWait) {
    auto caption = Make("ab", {4, 2, 34, 12});
    caption->SetTextColor(11);  // redraws into the screen image
    const u16 eleven = Colour(11);
    EXPECT_EQ(ScreenImagePixel(4, 5), eleven);
    EXPECT_EQ(caption->GetTextColor(), 11);

    caption->SetJustify(kJustifyEnd);
    caption->SetText("cd");
    caption->SetLevel(16);
    caption->SetRotation(180);
    EXPECT_EQ(ScreenImagePixel(4, 5), eleven) << "no redraw yet";
    // The end-justified second letter will be at (28, 5); two equal pixels there show that it has
    // not been drawn yet.
    EXPECT_EQ(ScreenImagePixel(28, 5), ScreenImagePixel(28, 6));

    // Back to upright text and level 32 before the redraw, so that the letters land at columns 23
    // and 28 as in the justification test.
    caption->SetRotation(0);
    caption->SetLevel(32);
    caption->SetBackColor(kBack);  // redraws with everything set so far
    EXPECT_EQ(ScreenImagePixel(4, 5), Colour(kBack));
    EXPECT_EQ(ScreenImagePixel(28, 5), eleven);
}

// With all zeros the bounds come from "first", 5 letters of 5 = 25 wide and 6 high, and no later
// text changes them. A length argument keeps only that many characters, so 2 of "abcdef" leaves
// "ab".
TEST_F(CaptionTest, TextsOfAnyLengthAreKeptWhole) {
    auto caption = Make("first", {0, 0, 0, 0});
    String out;
    caption->GetText(out);
    EXPECT_STREQ(out.CStr(), "first");
    const std::string longText(300, 'x');
    caption->SetText(longText.c_str());
    caption->GetText(out);
    EXPECT_EQ(out.Length(), 300u);
    caption->SetText(String("abc"));
    EXPECT_STREQ(caption->Text().CStr(), "abc");
    caption->SetText("abcdef", 2);
    EXPECT_STREQ(caption->Text().CStr(), "ab");
    EXPECT_EQ(*caption->GetBounds(), (Rect{0, 0, 25, 6})) << "sized once, for the first text";
}

}  // namespace
