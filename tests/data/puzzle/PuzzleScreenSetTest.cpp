// The shape puzzle's screen data against where the screen puts things: pieces start and
// lie on the play area clear of the index button, the solved picture clear of the page
// texts, the printed picture and texts inside their places on paper, the thumbnails
// inside their faces.
#include <cstring>
#include <string>

#include "engine/core/KeyMap.h"
#include "engine/core/String.h"
#include "engine/core/StringList.h"
#include "engine/core/TextReader.h"
#include "engine/display/OffscreenBitmap.h"
#include "engine/display/ResourceImage.h"
#include "engine/drawables/Font.h"
#include "game/framework/WrapText.h"
#include "tests/data/puzzle/PuzzleDataFixture.h"
#include "tools/data/puzzle/PuzzleSolutions.h"
#include "tools/data/recipes/PuzzleScreens.h"

namespace {

// The area is 966 wide and 786 high, the same figures the centring sum in the printed picture test
// uses.
constexpr Rect kPrintPicture{124, 156, 1090, 942};
// Indexed by side, 0 for the left text and 1 for the right, as in PageText. The boxes are 638 by
// 470 and 346 by 464.
constexpr Rect kPrintTexts[] = {{86, 1002, 724, 1472}, {780, 1002, 1126, 1466}};

class PuzzleScreenSetTest : public PuzzleDataTest {
  protected:
    static std::string FontName(u32 number) {
        const char* name = nullptr;
        StringList names("FontNames.str");
        EXPECT_EQ(names.GetStringPtr(u16(number), &name), 0);
        // The name is copied into the returned string before the local list is destroyed. A failed
        // lookup gives an empty string, since a std::string must not be built from a null pointer.
        return name ? name : "";
    }
    // The page text of the puzzle: on screen up to its "|", on paper with it as a space.
    static std::string PageText(u32 index, u32 side, bool printed) {
        String text;
        // Each puzzle has two texts in a row, starting at string 12: puzzle 0 has 12 and 13,
        // puzzle 5 has 22 and 23.
        EXPECT_EQ(StringList("Strings.str").GetString(u16(2 * index + 12 + side), &text), 0);
        std::string s = text.CStr();
        // Only the first bar counts. "One|two" reads "One" on screen and "One two" on paper; a
        // text without a bar is the same in both.
        const size_t bar = s.find('|');
        if (bar != std::string::npos) {
            if (printed)
                s[bar] = ' ';
            else
                s.resize(bar);
        }
        return s;
    }
};

// Shared edges count as inside, so a rectangle lies inside itself.
bool Inside(const Rect& outer, const Rect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Edges that only touch do not meet: a piece whose right edge is 100 is clear of a button whose
// left edge is 100.
bool Meets(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST_F(PuzzleScreenSetTest, PiecesStartAndLieOnThePlayAreaClearOfTheIndexButton) {
    ResourceImage table(FourCC("BMPC"), "TN_InterfacePuzzle.bmc");
    ASSERT_EQ(table.width, 640);
    for (const PuzzleSolution& solution : PuzzleSolutions) {
        for (bool laid : {false, true}) {
            auto pieces = laid ? LaySolution(solution) : MakeStartPieces(solution.name);
            for (auto& piece : pieces) {
                EXPECT_TRUE(Inside(kPuzzlePlayArea, *piece->GetBounds())) << solution.name << (laid ? " laid" : "");
                EXPECT_FALSE(Meets(kPuzzleIndexButton, *piece->GetBounds())) << solution.name;
                // The bounds were checked against the play area; each corner is also tested
                // against the table picture itself.
                for (const Point& v : piece->vertices) {
                    EXPECT_TRUE(table.Contains(&v)) << solution.name << " corner " << v.x << ", " << v.y;
                }
            }
        }
    }
}

TEST_F(PuzzleScreenSetTest, SolvedPictureStandsClearOfThePageTexts) {
    Font pages(23, FontName(23).c_str());
    ASSERT_TRUE(pages.IsValid());
    TextReader offsets(FourCC("TOFS"), "TN_Offsets.txt");
    for (u32 i = 0; i < kSolutionCount; ++i) {
        Point offset{0, 0};
        // The file is read in step with the puzzle list, one point for each puzzle. A failed read
        // ends the test, because later offsets could no longer be matched to their puzzles.
        ASSERT_EQ(offsets.ReadPoint(&offset), 0) << i;
        OffscreenBitmap screen(640, 480, 8, 0);
        u8* pixels = nullptr;
        i32 rowBytes = 0;
        ASSERT_TRUE(screen.Lock(&pixels, &rowBytes));
        // Clears the bitmap to 0, so any other byte found after drawing must come from the text.
        std::memset(pixels, 0, size_t(rowBytes) * 480);
        DrawPort port{&screen, pixels, rowBytes};
        for (u32 side = 0; side < 2; ++side) {
            const std::string text = PageText(i, side, false);
            const Rect r = side == 0 ? kPuzzleLeftPage : kPuzzleRightPage;
            WrapText block(text.c_str(), &pages, &r, u8(side * 2), 17, 0);
            block.Draw(&port, nullptr);
        }
        const std::string name = PuzzleSolutions[i].name;
        ResourceImage picture(FourCC("BMPC"), (name + "_c.bmc").c_str());
        // The picture is centred on the screen and then shifted: 300 wide with an x offset of 10
        // starts at 170 + 10 = 180 and covers columns 180 to 479.
        const i16 x = i16((640 - picture.width) / 2 + offset.x), y = i16((480 - picture.height) / 2 + offset.y);
        u32 textPixels = 0, under = 0;
        for (i32 row = 0; row < 480; ++row) {
            for (i32 col = 0; col < 640; ++col) {
                // Rows are rowBytes apart, which may be more than the 640 columns looked at.
                if (pixels[row * rowBytes + col] == 0) continue;
                ++textPixels;
                const bool inPicture = col >= x && col < x + picture.width && row >= y && row < y + picture.height;
                under += inPicture ? 1 : 0;
            }
        }
        screen.Unlock();
        // Without this check a page that drew nothing would pass the overlap test below.
        EXPECT_GT(textPixels, 0u) << name << ": no text drawn";
        EXPECT_EQ(under, 0u) << name << ": the picture covers its page text";
    }
}

TEST_F(PuzzleScreenSetTest, PrintedPicturesLieInsideThePictureArea) {
    for (const PuzzleSolution& solution : PuzzleSolutions) {
        for (bool colour : {true, false}) {
            const std::string name = std::string(solution.name) + (colour ? "_c.bmc" : "_b.bmc");
            ResourceImage picture(FourCC("BMPC"), name.c_str());
            ASSERT_GT(picture.width, 0) << name;
            // Colour pictures print at twice the scale of the others. One 151 wide becomes 389,
            // the fraction dropped, and is centred from x = 412 to 801.
            const float scale = colour ? 2 * 1.29f : 1.29f;
            const i32 w = i32(float(picture.width) * scale), h = i32(float(picture.height) * scale);
            const i32 x = (966 - w) / 2 + 124, y = (786 - h) / 2 + 156;
            // A picture too large for the area fails here even by one unit: at width 967 the
            // halved margin rounds to 0, but the right edge is 1091, past 1090.
            EXPECT_TRUE(Inside(kPrintPicture, Rect{i16(x), i16(y), i16(x + w), i16(y + h)})) << name;
        }
    }
}

// Lines as the caption breaks them: at newlines and, when too wide, after a space.
u32 LinesNeeded(const Font& font, const std::string& text, i32 width) {
    u32 lines = 0;
    size_t start = 0;
    // The bound includes text.size(), so an empty text counts as one line and a text ending in a
    // newline gets an empty last line: "a\n" needs two.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string rest = text.substr(start, end - start);
        do {
            size_t cut = rest.size();
            while (font.TextWidth(rest.c_str(), u32(cut)) > width) {
                // Moves the cut back one space at a time until the part before it fits: "one two
                // three" is tried whole, then as "one two", then as "one".
                const size_t space = rest.rfind(' ', cut - 1);
                EXPECT_NE(space, std::string::npos) << "a word wider than its box: " << rest;
                // When no usable break is left, returns a count so large that the caller's height
                // check fails as well. A leading space also ends here, as cutting at it would
                // leave an empty line.
                if (space == std::string::npos || space == 0) return 1000;
                cut = space;
            }
            ++lines;
            // Carries on after the space at the cut, so that space is counted on neither line.
            rest = cut < rest.size() ? rest.substr(cut + 1) : "";
        } while (!rest.empty());
        start = end + 1;
    }
    return lines;
}

TEST_F(PuzzleScreenSetTest, PrintedTextsFitTheirBoxes) {
    Font print(37, FontName(37).c_str());
    ASSERT_TRUE(print.IsValid());
    for (u32 i = 0; i < kSolutionCount; ++i) {
        for (u32 side = 0; side < 2; ++side) {
            const Rect box = kPrintTexts[side];
            const std::string text = PageText(i, side, true);
            const u32 lines = LinesNeeded(print, text, box.right - box.left);
            // The height is the line count times the font's line height, and it may fill the box
            // exactly.
            EXPECT_LE(i32(lines) * print.GetHeader().lineHeight, box.bottom - box.top) << text;
        }
    }
}

TEST_F(PuzzleScreenSetTest, ThumbnailsFitTheirFacesAndNoKeyTakesTheSolveKey) {
    for (const PuzzleSolution& solution : PuzzleSolutions) {
        ResourceImage thumb(FourCC("BMPC"), (std::string(solution.name) + "_t.bmc").c_str());
        EXPECT_GT(thumb.width, 0) << solution.name;
        EXPECT_LE(thumb.width, 80) << solution.name;
        EXPECT_LE(thumb.height, 80) << solution.name;
        // Both limits must hold, the fixed 80 by 80 and the face's own size, so the smaller one
        // decides.
        EXPECT_LE(thumb.width, kThumbFaceWidth);
        EXPECT_LE(thumb.height, kThumbFaceHeight);
    }
    // A solve hands key 83 to the screen's KeyDown; the program's keys must leave it.
    KeyMap keys(FourCC("KEYS"), "XX_Keys.txt");
    EXPECT_EQ(keys.Lookup(83, 0), 0);
}

}  // namespace
