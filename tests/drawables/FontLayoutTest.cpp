// Measuring and line breaking, and where DrawTextInRect puts each line.
#include <string>
#include <vector>

#include "tests/drawables/FontFixtures.h"
#include "tests/drawables/TextCanvas.h"

namespace {

class FontLayoutTest : public FontTest {
  protected:
    std::unique_ptr<Font> font_ = MakeFont(LayoutFontImage());
};

TEST_F(FontLayoutTest, TextWidthAddsAdvancesUpToCountOrNul) {
    struct Case {
        const char* text;
        u32 count;
        i32 width;
    } cases[] = {
        {"abc", 3, 15},
        {"abc", 2, 10},
        {"ab", 10, 10},
        {"a b", 3, 13},
        {"W", 1, 9},
        {"", 5, 0},
        {"\x01"
         "a",
         2, 5},
        {"a\xF0", 2, 5},
        {"a\nb", 3, 10},  // no glyph for 10
    };
    for (const Case& c : cases) EXPECT_EQ(font_->TextWidth(c.text, c.count), c.width) << c.text;
}

TEST_F(FontLayoutTest, CharIndexAtXLandsOnTheNearerSideOfACharacter) {
    struct Case {
        const char* text;
        i16 x;
        u32 index;
    } cases[] = {
        {"abc", 0, 0}, {"abc", -4, 0}, {"abc", 2, 0},     {"abc", 3, 1}, {"abc", 7, 1},
        {"abc", 8, 2}, {"abc", 99, 3}, {"ab\ncd", 99, 2}, {"", 5, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(font_->CharIndexAtX(c.text, c.x), c.index) << c.text << " at " << c.x;
}

TEST_F(FontLayoutTest, CharsThatFitWithAndWithoutEllipsis) {
    struct Case {
        const char* text;
        i16 width;
        u32 plain;
        u32 ellipsis;
    } cases[] = {
        {"abcd", 20, 4, 4},                      // fits whole: full length either way
        {"abcd", 25, 4, 4}, {"abcd", 19, 3, 3},  // 3 letters 15 + ellipsis 4 = 19
        {"abcd", 18, 3, 2}, {"abcd", 4, 0, 0},  {"abcd", 9, 1, 1}, {"ab\ncd", 99, 2, 2},  // the first line only
        {"abcd", -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
        const u32 plain = font_->CharsThatFit(c.text, c.width, false);
        const u32 withEllipsis = font_->CharsThatFit(c.text, c.width, true);
        EXPECT_EQ(plain, c.plain);
        EXPECT_EQ(withEllipsis, c.ellipsis);
        EXPECT_LE(withEllipsis, plain);
    }
}

TEST_F(FontLayoutTest, WordLengthCarriesThePrecedingSeparator) {
    struct Case {
        const char* text;
        u32 length;
    } cases[] = {{" ab", 3}, {"ab cd", 2}, {"\n", 1}, {"", 0}, {"ab\ncd", 2}, {"abc", 3}, {"\nab", 3}, {"  a", 1}};
    for (const Case& c : cases) EXPECT_EQ(Font::WordLength(c.text), c.length) << '"' << c.text << '"';
}

// Offsets of the line starts WrapText finds, with a table large enough for all.
std::vector<int> Wrap(const Font& font, const char* text, u16 width, u32 maxSteps = 1000) {
    const char* starts[32];
    const u32 n = font.WrapText(text, width, maxSteps, starts, 32);
    std::vector<int> offsets;
    for (u32 i = 0; i < n; ++i) offsets.push_back(int(starts[i] - text));
    EXPECT_EQ(font.WrapText(text, width, maxSteps), n) << "the count without a table";
    return offsets;
}

TEST_F(FontLayoutTest, WrapTextLineStarts) {
    struct Case {
        const char* name;
        const char* text;
        u16 width;
        std::vector<int> starts;
    } cases[] = {
        {"empty lines between newlines", "a\n\nb", 200, {0, 2, 3}},
        {"wrap keeps the space", "ab cd", 13, {0, 2}},
        {"words share a line", "ab cd ef", 28, {0, 5}},
        {"over-wide word is cut", "abcdefg", 12, {0, 2, 4, 6}},
        {"cut after a wrap takes the space", "a bcdefg", 12, {0, 1, 3, 5, 7}},
        {"trailing newline", "ab\n", 200, {0}},
        {"empty text", "", 200, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Wrap(*font_, c.text, c.width), c.starts) << c.name;
}

TEST_F(FontLayoutTest, WrapTextStopsAfterMaxSteps) {
    EXPECT_EQ(Wrap(*font_, "ab cd ef gh", 10, 2), (std::vector<int>{0}));  // the second word does not fit
    EXPECT_EQ(font_->WrapText("ab cd", 200, 0), 0u);
}

TEST_F(FontLayoutTest, WrapTextNeverWritesPastItsTable) {
    const char* text = "ab cd ef gh";
    const char* starts[3] = {nullptr, nullptr, nullptr};
    EXPECT_EQ(font_->WrapText(text, 13, 1000, starts, 2), 2u);
    EXPECT_EQ(starts[0], text);
    EXPECT_EQ(starts[1], text + 2);
    EXPECT_EQ(starts[2], nullptr);
    EXPECT_EQ(font_->WrapText(text, 13, 1000), 4u);
}

TEST_F(FontLayoutTest, WrapTextEndsWhenOneCharacterIsWiderThanTheLine) {
    const char* starts[8];
    // 'W' (9) does not fit in 8: "a" and "b" are cut off one by one, then the line at
    // 'W' cannot take anything and the scan ends with it.
    EXPECT_EQ(font_->WrapText("abW", 8, 1000000, starts, 8), 3u);
    EXPECT_EQ(starts[2][0], 'W');
    EXPECT_EQ(font_->WrapText("W", 4, 1000000), 1u);
}

TEST_F(FontLayoutTest, MissingFontMeasuresNothing) {
    Font empty(3, nullptr);
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(empty.TextWidth("abc", 3), 0);
    EXPECT_EQ(empty.CharsThatFit("abc", 2, true), 3u);
    EXPECT_EQ(empty.GetHeader().lineHeight, 0);
    GlyphMetrics m{1, 1, 1, 1};
    empty.GetCharBounds('a', &m);
    EXPECT_EQ(m.advance, 0);
}

// DrawTextInRect through a recording font: the pens of each line's first character.
class TextInRectTest : public FontTest {
  protected:
    TextInRectTest() {
        const std::vector<u8> bytes = FontBytes(LayoutFontImage());
        EXPECT_EQ(font_.LoadData(bytes.data(), u32(bytes.size())), 0);
    }
    // Rect (10, 20)-(40, 60) in a 64 x 64 8-bit canvas.
    void Draw(const char* text, u32 rotation = 0, u8 justify = 0, u32 maxSteps = 1000) {
        font_.drawn.clear();
        font_.DrawTextInRect(rotation, canvas_.Port(), &rect_, text, 255, 32, justify, nullptr, maxSteps);
    }
    // First pen of every line (a character whose pen jumps back along the text).
    std::vector<std::pair<std::string, Point>> DrawnLines() const {
        std::vector<std::pair<std::string, Point>> lines;
        for (size_t i = 0; i < font_.drawn.size(); ++i) {
            const DrawnGlyph& g = font_.drawn[i];
            const bool across = i > 0 && (g.rotation % 180 == 0 ? g.pen.y != font_.drawn[i - 1].pen.y
                                                                : g.pen.x != font_.drawn[i - 1].pen.x);
            if (i == 0 || across) lines.push_back({"", g.pen});
            lines.back().first += char(g.character);
        }
        return lines;
    }

    RecordingFont font_;
    TextCanvas canvas_{64, 64, 8};
    Rect rect_{10, 20, 40, 60};
};

using LineList = std::vector<std::pair<std::string, Point>>;

TEST_F(TextInRectTest, StartPenAndJustificationOfEveryRotation) {
    // W = 30 along rotation 0 and 180, 40 along 90 and 270; "ab" is 10 wide. The
    // baseline lies ascent 4 inside the start edge.
    struct Case {
        u32 rotation;
        u8 justify;
        Point first;
        Point second;  // next line
    } cases[] = {
        {0, 0, {10, 24}, {10, 30}},   {0, 1, {20, 24}, {20, 30}},   {0, 2, {29, 24}, {29, 30}},
        {90, 0, {35, 20}, {29, 20}},  {90, 1, {35, 35}, {29, 35}},  {90, 2, {35, 49}, {29, 49}},
        {180, 0, {39, 55}, {39, 49}}, {180, 1, {29, 55}, {29, 49}}, {180, 2, {20, 55}, {20, 49}},
        {270, 0, {14, 59}, {20, 59}}, {270, 1, {14, 44}, {20, 44}}, {270, 2, {14, 30}, {20, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rotation) + " justify " + std::to_string(c.justify));
        Draw("ab\ncd", c.rotation, c.justify);
        EXPECT_EQ(DrawnLines(), (LineList{{"ab", c.first}, {"cd", c.second}}));
        for (const DrawnGlyph& g : font_.drawn) EXPECT_EQ(g.clip, rect_);
    }
}

TEST_F(TextInRectTest, SpacesAfterNewlineAndAfterWrap) {
    struct Case {
        const char* name;
        const char* text;
        u8 justify;
        LineList lines;
    } cases[] = {
        // "ab" then "  cd" (13 + 10): kept after a newline with justify 0.
        {"newline, start", "ab\n  cd", 0, {{"ab", {10, 24}}, {"  cd", {10, 30}}}},
        {"newline, centre", "ab\n  cd", 1, {{"ab", {20, 24}}, {"cd", {20, 30}}}},
        {"newline, end", "ab\n  cd", 2, {{"ab", {29, 24}}, {"cd", {29, 30}}}},
        // "abcd" (20) and " efg" (18) do not share a line of 30: the wrap drops the space.
        {"wrap, start", "abcd efg", 0, {{"abcd", {10, 24}}, {"efg", {10, 30}}}},
        {"wrap, centre", "abcd efg", 1, {{"abcd", {15, 24}}, {"efg", {17, 30}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Draw(c.text, 0, c.justify);
        // Spaces have no pixels but are still drawn as glyphs; compare the whole line.
        EXPECT_EQ(DrawnLines(), c.lines);
    }
}

TEST_F(TextInRectTest, EmptyLineTakesALineHeight) {
    Draw("ab\n\ncd");
    EXPECT_EQ(DrawnLines(), (LineList{{"ab", {10, 24}}, {"cd", {10, 36}}}));
}

TEST_F(TextInRectTest, OverWideWordIsCutStrictlyInsideTheLine) {
    // 30 wide: 5 letters make 25, a sixth would make exactly 30 and is not taken.
    Draw("abcdefghij");
    EXPECT_EQ(DrawnLines(), (LineList{{"abcde", {10, 24}}, {"fghij", {10, 30}}}));
}

TEST_F(TextInRectTest, StopsOnceTheLineOffsetPassesTheHeight) {
    // H = 40, ascent 4: line offsets 0, 6, ..., 42 are drawn (42 - 4 = 38), 48 is not (44 > 40).
    Draw("a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk");
    EXPECT_EQ(font_.Text(), "abcdefgh");
    EXPECT_EQ(font_.drawn.back().pen, (Point{10, 24 + 42}));
}

TEST_F(TextInRectTest, NothingForLevelZeroOddRotationsOrAMissedClip) {
    font_.DrawTextInRect(0, canvas_.Port(), &rect_, "ab", 255, 0, 0, nullptr, 1000);
    font_.DrawTextInRect(45, canvas_.Port(), &rect_, "ab", 255, 32, 0, nullptr, 1000);
    const Rect away{50, 0, 60, 10};
    font_.DrawTextInRect(0, canvas_.Port(), &rect_, "ab", 255, 32, 0, &away, 1000);
    EXPECT_TRUE(font_.drawn.empty());
}

TEST_F(TextInRectTest, OneCharacterWiderThanTheLineEndsTheDrawing) {
    const Rect narrow{10, 20, 18, 60};  // 8 wide; 'W' is 9
    font_.DrawTextInRect(0, canvas_.Port(), &narrow, "abWab", 255, 32, 0, nullptr, 90000000);
    EXPECT_EQ(font_.Text(), "ab");
}

TEST_F(TextInRectTest, AStepLimitDropsTheUnfinishedLine) {
    Draw("ab cd\nef", 0, 0, 1);
    EXPECT_EQ(font_.Text(), "");
    Draw("ab cd\nef", 0, 0, 2);
    EXPECT_EQ(font_.Text(), "ab cd");
}

TEST_F(TextInRectTest, DrawTextStartsEachLineBackAtThePen) {
    struct Case {
        u32 rotation;
        Point second;  // the pen of the first character after the newline
        Point end;
    } cases[] = {
        {0, {30, 36}, {35, 36}},
        {90, {24, 30}, {24, 35}},
        {180, {30, 24}, {25, 24}},
        {270, {36, 30}, {36, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        font_.drawn.clear();
        Point pen{30, 30};
        font_.DrawText(c.rotation, canvas_.Port(), &pen, "ab\ncd", 255, 32, nullptr, 4);
        ASSERT_EQ(font_.Text(), "ab\nc");
        EXPECT_EQ(font_.drawn[3].pen, c.second);
        EXPECT_EQ(pen, c.end);
    }
}

}  // namespace
