// Book-page text in font 23: how words are cut, where lines break and start on the
// page outline, newlines and leading spaces, words too wide for any line, rotated
// pages, lines below the outline, and the shape-puzzle screen's two pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/PaletteManager.h"
#include "game/framework/WrapText.h"
#include "tests/drawables/GoldenPicture.h"
#include "tests/framework/StageWorld.h"

namespace {

// Font 23, noting where each line it draws starts and what it holds.
class LineLog : public Font {
  public:
    LineLog() : Font(kPageFontNumber, kPageFontFile) {}

    struct Line {
        Point start;
        std::string text;
    };
    std::vector<Line> lines;

  protected:
    void BlitRotated(u32 rotation, DrawPort* port, Point* pen, u8 c, u8 colour, u8 level, const Rect* clip) override {
        // A line is what one pen walk draws: its across coordinate stays.
        const bool across = rotation == 0 || rotation == 180;
        // A new entry begins when the pen's across coordinate changes, and also when the pen isn't
        // where the last letter left it, so a second run at the same height is logged apart from
        // the first.
        if (lines.empty() || (across ? lines.back().start.y != pen->y || nextAlong_ != pen->x
                                     : lines.back().start.x != pen->x || nextAlong_ != pen->y)) {
            lines.push_back(Line{*pen, ""});
        }
        lines.back().text += char(c);
        Font::BlitRotated(rotation, port, pen, c, colour, level, clip);
        // This has to follow the base call, which moves the pen on: the place it leaves is where
        // the next letter of the same line must start.
        nextAlong_ = across ? pen->x : pen->y;
    }

  private:
    // Compared only once lines holds an entry, so neither this starting value nor one left over
    // from an earlier page decides anything.
    i32 nextAlong_ = -100000;
};

constexpr Rect kLeftPage{37, 30, 320, 420};
constexpr Rect kRightPage{320, 30, 604, 420};

class WrapTextTest : public ::testing::Test {
  protected:
    std::vector<LineLog::Line> Lay(const std::string& text, const Rect& r, u8 layout, u32 rotation = 0) {
        // The log is emptied first, so the returned copy holds the lines of this page alone and a
        // test can lay several pages with one font.
        font.lines.clear();
        WrapText page(text.c_str(), &font, &r, layout, 17, 0);
        page.SetRotation(rotation);
        page.DrawToScreen(false, nullptr, false);
        return font.lines;
    }
    i32 Width(const std::string& s) { return font.TextWidth(s.c_str(), u32(s.size())); }
    i32 Ascent() { return font.GetHeader().ascent; }
    i32 LineHeight() { return font.GetHeader().lineHeight; }
    // The baseline of line k of a rotation-0 page.
    i32 Baseline(const Rect& r, int k) {
        return r.top + Ascent() + font.GetHeader().topMargin + Ascent() + k * LineHeight();
    }

    StageWorld world;
    LineLog font;
    const std::string words = "Turn the big red triangle until its long side lies along the bottom of the ship";
};

TEST(WrapTextWordTest, AWordCarriesTheSpaceBeforeItAndEndsAfterAHyphen) {
    struct Case {
        const char* text;
        u32 length;
    };
    // A leading space or hyphen belongs to the word and does not end it: " abc" is 4 and "-ab" is
    // 3. Later on, a space or newline ends the word uncounted and a hyphen ends it counted. In "
    // ab" the second space already ends the word, which leaves a length of 1.
    for (const Case& c : {Case{" abc def", 4}, Case{"abcd-efg", 5}, Case{"", 0}, Case{"abc\ndef", 3}, Case{"-ab cd", 3},
                          Case{"ab-", 3}, Case{"  ab", 1}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WrapText::WordLength(c.text), c.length);
    }
}

TEST_F(WrapTextTest, TheFirstLeftLineBreaksBeforeTheWordPassingItsWidthAndTheNextFollowsTheOutline) {
    // Without this the text would fit on one line and there would be no break to test.
    ASSERT_GT(Width(words), 180);
    const auto lines = Lay(words, kLeftPage, 0);
    ASSERT_GE(lines.size(), 2u);
    const std::string& first = lines[0].text;
    EXPECT_LE(Width(first), 180);
    const std::string rest = words.substr(first.size());
    // The line must be as full as it can be: with the next word and the space that word carries,
    // it would pass 180 pixels.
    EXPECT_GT(Width(first + rest.substr(0, WrapText::WordLength(rest.c_str()))), 180);
    EXPECT_EQ(lines[0].start, (Point{i16(kLeftPage.left + 55), i16(Baseline(kLeftPage, 0))}));
    // The space the break fell on is not carried over.
    EXPECT_EQ(lines[1].text.substr(0, 1), rest.substr(1, 1));
    const u32 band = u32(Ascent()) / 7;
    EXPECT_EQ(lines[1].start, (Point{i16(kLeftPage.left + WrapText::BandIndent(band)), i16(Baseline(kLeftPage, 1))}));
    // The first line has a fixed width of 180; later ones stay 6 pixels inside the width of their
    // band.
    EXPECT_LE(Width(lines[1].text), WrapText::BandWidth(band) - 6);
}

TEST_F(WrapTextTest, NewlinesLeaveEmptyLinesAndKeepTheSpacesAfterThemOnTheLeftPageOnly) {
    const auto left = Lay("ab\n\n  cd", kLeftPage, 0);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].text, "ab");
    EXPECT_EQ(left[1].text, "  cd");
    EXPECT_EQ(left[1].start.y, Baseline(kLeftPage, 2));
    const auto right = Lay("ab\n\n  cd", kRightPage, 2);
    ASSERT_EQ(right.size(), 2u);
    EXPECT_EQ(right[1].text, "cd");
    // After a soft break the spaces go on the left page too.
    const auto broken = Lay(words, kLeftPage, 0);
    // Reading the first letter is valid because an entry is made only when a letter is drawn.
    for (size_t i = 1; i < broken.size(); ++i) EXPECT_NE(broken[i].text[0], ' ') << i;
}

TEST_F(WrapTextTest, AWordTooWideForAnyLineStopsTheTextAtTheHeightLimit) {
    const std::string wide(40, 'W');
    ASSERT_GT(Width(wide), 180);
    const auto lines = Lay("ab " + wide + " cd\nef", kLeftPage, 0);
    // Breaking before the wide word doesn't help, since it fits on no later line either.
    // Everything behind it is lost with it, including "ef" after the newline.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "ab");
}

TEST_F(WrapTextTest, RightPageLinesStartAtTheMirroredOutline) {
    const auto lines = Lay("ab\ncd", kRightPage, 2);
    ASSERT_EQ(lines.size(), 2u);
    // For this page the first line starts at 604 + 5 - 180 - 55 = 374: the first line's width and
    // indent are taken off from the right edge.
    EXPECT_EQ(lines[0].start.x, kRightPage.right + 5 - 180 - 55);
    const u32 band = u32(Ascent()) / 7;
    EXPECT_EQ(lines[1].start.x, kRightPage.right + 5 - WrapText::BandWidth(band) - WrapText::BandIndent(band));
    const auto centred = Lay("ab", kLeftPage, 1);
    ASSERT_EQ(centred.size(), 1u);
    // Layout 1 centres the line in the 180 pixels from the page's left edge, without the indent of
    // 55 that layout 0 adds.
    EXPECT_EQ(centred[0].start.x, kLeftPage.left + (180 - Width("ab")) / 2);
}

TEST_F(WrapTextTest, RotatedPagesMayUseTheWholeSpanForTheFirstLine) {
    const std::string line = "Turn the big red triangle round";
    ASSERT_GT(Width(line), 180);
    // The line has to lie between the two limits, wider than 180 but narrower than the page's span
    // of 320 - 37 = 283, or the upright and rotated pages would break it alike.
    ASSERT_LT(Width(line), kLeftPage.right - kLeftPage.left);
    for (u32 rotation : {90u, 180u, 270u}) {
        SCOPED_TRACE(rotation);
        const auto lines = Lay(line + " and then the square and the two small ones beside it", kLeftPage, 0, rotation);
        ASSERT_GE(lines.size(), 2u);
        // Just the beginning is compared, because another word may still fit into the span.
        EXPECT_EQ(lines[0].text.substr(0, line.size()), line);
        const u32 band = u32(Ascent()) / 7;
        EXPECT_LE(Width(lines[1].text), WrapText::BandWidth(band) - 6);
    }
    // The same text on an unrotated page is the counter-check: there the limit of 180 breaks it.
    const auto upright = Lay(line, kLeftPage, 0);
    EXPECT_GE(upright.size(), 2u);
}

TEST_F(WrapTextTest, LinesBelowTheOutlineTakeItsLastBand) {
    constexpr Rect kTall{37, 0, 320, 470};
    std::string text;
    // Sixty short lines are more than enough to run past the end of the outline on this taller
    // page.
    for (int i = 0; i < 60; ++i) text += "ab\n";
    const auto lines = Lay(text, kTall, 0);
    ASSERT_GT(lines.size(), 2u);
    int deep = 0;
    for (size_t k = 1; k < lines.size(); ++k) {
        const i32 previousOffset = Ascent() + i32(k - 1) * LineHeight();
        // The outline has 53 bands of 7 pixels, 0 to 52. An offset of 370 still falls in band 52;
        // 371 / 7 = 53 is the first one past the end and must be held at 52.
        if (previousOffset < 371) continue;
        ++deep;
        EXPECT_EQ(lines[k].start.x, kTall.left + WrapText::BandIndent(52)) << k;
    }
    // Guards against a loop that skipped every line and so checked nothing.
    EXPECT_GT(deep, 0);
    EXPECT_EQ(WrapText::BandIndent(200), 55);
}

// The text holds an empty line, spaces after a newline, a hyphenated word and many soft breaks, so
// both pictures cover these rules together.
const char kStory[] =
    "The little boat sailed out of the harbour one grey morning, and the wind pushed it past the "
    "lighthouse and the last of the rocks.\n\n"
    "  On the open sea the waves grew tall. The captain, a small brown bear with a red scarf, held "
    "the wheel with both paws and sang a song about fish-soup and warm blankets.\n"
    "By noon the clouds had gone and the sun shone on the water like a thousand coins. A gull "
    "landed on the mast and asked where they were going. \"To the island of seven hills,\" said the "
    "bear, \"where the shapes grow on trees.\" The gull laughed, but it stayed all the same, and "
    "together they watched for the first green hill to rise out of the sea.";

// The page in 8-bit colours per channel, from the 5-6-5 screen.
RgbPicture PageOnScreen(StageWorld& world, const Rect& r) {
    RgbPicture picture{u32(r.right - r.left), u32(r.bottom - r.top), {}};
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            const u16 p = world.Pixel(x, y);
            const u32 red = p >> 11 & 31, green = p >> 5 & 63, blue = p & 31;
            // The top bits are repeated in the low ones so that the full range is reached: red 31
            // becomes 248 + 7 = 255, red 16 becomes 128 + 4 = 132, and 0 stays 0.
            picture.rgb.insert(picture.rgb.end(),
                               {u8(red << 3 | red >> 2), u8(green << 2 | green >> 4), u8(blue << 3 | blue >> 2)});
        }
    }
    return picture;
}

TEST_F(WrapTextTest, TheShapePuzzlePagesMatchTheirPictures) {
    constexpr u32 kTextSlot = 99;
    ASSERT_TRUE(world.display->GetPaletteManager()->LoadPalette(kTextSlot, "Text.act"));
    // The compared picture includes the ground between the letters, so it needs a known colour
    // before anything is drawn.
    world.FillScreen(0xFFFF);
    Font pageFont(kPageFontNumber, kPageFontFile);
    ASSERT_TRUE(pageFont.IsValid());
    struct Page {
        Rect r;
        u8 layout;
        const char* picture;
    };
    // Both pages go onto one screen without a refill between them. They share the edge x = 320,
    // but the right edge is not read, so neither picture contains pixels of the other page.
    for (const Page& page :
         {Page{kLeftPage, 0, "ShapePuzzleLeftPage.png"}, Page{kRightPage, 2, "ShapePuzzleRightPage.png"}}) {
        SCOPED_TRACE(page.picture);
        WrapText text(kStory, &pageFont, &page.r, page.layout, 17, 0);
        text.SetPaletteSlot(kTextSlot);
        text.DrawToScreen(false, nullptr, false);
        MatchGoldenPicture(PageOnScreen(world, page.r), std::string(VINTREL_FRAMEWORK_DATA) + "/" + page.picture);
    }
    world.display->GetPaletteManager()->ReleasePalette(kTextSlot);
}

}  // namespace
