// The drawn scroll bar: its layout and thumb length, the bevels and arrow marks pixel
// by pixel, and whole bars against checked-in pictures.
#include <functional>
#include <memory>
#include <set>
#include <utility>

#include "engine/drawables/ScrollBar.h"
#include "tests/drawables/GoldenPicture.h"
#include "tests/drawables/ItemFixtures.h"
#include "tests/drawables/TextCanvas.h"

namespace {

const std::string kData = VINTREL_DRAWABLES_DATA;

constexpr u8 kArrow = 6, kLit = 7, kFace = 247, kShade = 248;

using Pixels = std::set<std::pair<int, int>>;

class ScrollBarTest : public ItemTest {
  protected:
    // An 8-bit canvas of colour 0.
    static std::unique_ptr<TextCanvas> Blank(int w, int h) {
        auto canvas = std::make_unique<TextCanvas>(w, h, 8);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) canvas->Set(x, y, 0);
        }
        return canvas;
    }
    // The bar drawn alone.
    static std::unique_ptr<TextCanvas> DrawAlone(ScrollBar& bar, int w, int h) {
        auto canvas = Blank(w, h);
        bar.DrawClipped(canvas->Port(), nullptr, false);
        return canvas;
    }
    // The pixels of one colour inside r.
    static Pixels Where(const TextCanvas& c, const Rect& r, u8 colour) {
        Pixels out;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                if (c.Get(x, y) == colour) out.insert({x, y});
            }
        }
        return out;
    }
};

TEST_F(ScrollBarTest, TheLayoutPutsSquareArrowsAtTheEndsAndSizesTheThumbByThePage) {
    struct Case {
        const char* name;
        Rect bounds;
        i32 page;
        Rect decrement, increment, track;
        i32 thumbLength;
    };
    const Case cases[] = {
        {"vertical, a quarter page", {0, 0, 20, 200}, 25, {0, 0, 20, 20}, {0, 180, 20, 200}, {0, 20, 20, 180}, 40},
        {"vertical, no page: three quarters of the width",
         {0, 0, 20, 200},
         0,
         {0, 0, 20, 20},
         {0, 180, 20, 200},
         {0, 20, 20, 180},
         15},
        {"horizontal, a quarter page",
         {10, 50, 210, 70},
         25,
         {10, 50, 30, 70},
         {190, 50, 210, 70},
         {30, 50, 190, 70},
         40},
        {"a thick bar, a tiny page", {0, 0, 40, 400}, 1, {0, 0, 40, 40}, {0, 360, 40, 400}, {0, 40, 40, 360}, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollBar bar(&c.bounds, 3, nullptr, 0, 100, 0, c.page);
        EXPECT_EQ(bar.decrementArrow, c.decrement);
        EXPECT_EQ(bar.incrementArrow, c.increment);
        EXPECT_EQ(bar.track, c.track);
        const bool vertical = bar.vertical;
        EXPECT_EQ(vertical ? bar.thumb.bottom - bar.thumb.top : bar.thumb.right - bar.thumb.left, c.thumbLength);
        EXPECT_EQ(vertical ? bar.thumb.top : bar.thumb.left, vertical ? c.track.top : c.track.left);
        EXPECT_EQ(bar.thumbShown, 1);
        EXPECT_EQ(bar.tabOrder, 0);
    }
    // At the last page the thumb ends where the track ends.
    const Rect r{0, 0, 20, 200};
    ScrollBar bar(&r, 3, nullptr, 0, 100, 0, 25);
    bar.SetValue(100);
    EXPECT_EQ(bar.value, 75);
    EXPECT_EQ(bar.thumb, (Rect{0, 140, 20, 180}));
}

TEST_F(ScrollBarTest, ArrowsHaveTwoPixelBevelsAndAMarkFromAFourPixelBox) {
    const Rect r{0, 0, 20, 200};
    ScrollBar bar(&r, 3, nullptr, 0, 100, 0, 25);
    auto c = DrawAlone(bar, 20, 200);
    EXPECT_TRUE(c->BorderIntact());
    struct Probe {
        const char* what;
        int x, y;
        u8 colour;
    };
    const Probe probes[] = {
        // Two rings of bevel, lit on the top and left, shaded on the bottom and right.
        {"outer ring, top left", 0, 0, kLit},
        {"inner ring, top left", 1, 1, kLit},
        {"inner ring, left side", 1, 10, kLit},
        {"outer ring, right side", 19, 10, kShade},
        {"inner ring, bottom right", 18, 18, kShade},
        {"outer ring, bottom", 10, 19, kShade},
        {"the face inside", 2, 2, kFace},
        // The sunken track: shade on the left, light on the right, along its length only.
        {"track, left", 0, 100, kShade},
        {"track, left inner", 1, 100, kShade},
        {"track, right inner", 18, 100, kLit},
        {"track, right", 19, 100, kLit},
        {"track face", 10, 100, kFace},
        // The raised thumb (20..60): lit at its top and left, shaded at its bottom and right.
        {"thumb top", 10, 20, kLit},
        {"thumb bottom", 10, 59, kShade},
        {"thumb left", 0, 40, kLit},
        {"thumb right", 19, 40, kShade},
        {"thumb face", 10, 40, kFace},
    };
    for (const Probe& p : probes) EXPECT_EQ(c->Get(p.x, p.y), p.colour) << p.what;
    // Six rows of half-widths 0 to 5 from the apex, centred on column 9.
    const auto mark = [](int apexRow, int direction) {
        Pixels p;
        for (int k = 0; k <= 5; ++k) {
            for (int x = 9 - k; x <= 9 + k; ++x) p.insert({x, apexRow + direction * k});
        }
        return p;
    };
    // The up mark: the box (8, 8)-(12, 12) moved by (-1, -2), apex on its top row.
    EXPECT_EQ(Where(*c, bar.decrementArrow, kArrow), mark(6, 1));
    // The down mark: the box moved by (-1, 0), apex on its bottom row.
    EXPECT_EQ(Where(*c, bar.incrementArrow, kArrow), mark(180 + 12, -1));
}

TEST_F(ScrollBarTest, APressedArrowSwapsItsBevelsAndShiftsItsMarkByHalfAUnit) {
    const Rect r{0, 0, 20, 200};
    ScrollBar bar(&r, 3, nullptr, 0, 100, 0, 25);
    const Pixels before = Where(*DrawAlone(bar, 20, 200), bar.incrementArrow, kArrow);
    Point p{10, 190};
    ASSERT_TRUE(bar.MouseDown(&p, 1, 0, 1));
    auto pressed = DrawAlone(bar, 20, 200);
    Pixels shifted;
    for (const auto& [x, y] : before) shifted.insert({x + 1, y + 1});
    EXPECT_EQ(Where(*pressed, bar.incrementArrow, kArrow), shifted);
    EXPECT_EQ(pressed->Get(0, 180), kShade);
    EXPECT_EQ(pressed->Get(19, 199), kLit);
    // The other arrow keeps its look.
    EXPECT_EQ(pressed->Get(0, 0), kLit);
    bar.MouseUp(&p);
    EXPECT_EQ(DrawAlone(bar, 20, 200)->Get(0, 180), kLit);
}

TEST_F(ScrollBarTest, ADisabledBarIsShadeWithTheArrowMarks) {
    const Rect r{0, 0, 20, 200};
    ScrollBar bar(&r, 3, nullptr, 0, 100, 30, 25);
    bar.Disable();
    auto c = DrawAlone(bar, 20, 200);
    const Pixels marks = Where(*c, r, kArrow);
    EXPECT_EQ(marks.size(), 2u * 36u);
    EXPECT_EQ(Where(*c, r, kShade).size(), 20u * 200u - marks.size());
}

// The three looks of a 20-pixel vertical bar, a 20-pixel horizontal bar and a
// 45-pixel one (bevels of 3), each at page 25 and value 30 of 100.
TEST_F(ScrollBarTest, TheLooksMatchThePictures) {
    struct Case {
        const char* file;
        std::function<void(ScrollBar&)> set;
    };
    const Case cases[] = {
        {"ScrollBarEnabled.png", [](ScrollBar&) {}},
        {"ScrollBarDisabled.png", [](ScrollBar& b) { b.Disable(); }},
        {"ScrollBarPressed.png",
         [](ScrollBar& b) {
             Point p{i16(b.incrementArrow.left + 5), i16(b.incrementArrow.top + 5)};
             b.MouseDown(&p, 1, 0, 1);
         }},
    };
    const Rect bars[] = {{2, 2, 22, 202}, {26, 2, 226, 22}, {26, 30, 226, 75}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto blank = Blank(228, 204);
        TextCanvas& canvas = *blank;
        for (const Rect& r : bars) {
            ScrollBar bar(&r, 3, nullptr, 0, 100, 30, 25);
            c.set(bar);
            bar.DrawClipped(canvas.Port(), nullptr, false);
        }
        EXPECT_TRUE(canvas.BorderIntact());

        const RgbPicture drawn = IndexedPicture(
            u32(canvas.Width()), u32(canvas.Height()), [&](int x, int y) { return canvas.Get(x, y); },
            {{0, 0x203040}, {kArrow, 0x000080}, {kLit, 0xFFFFFF}, {kFace, 0xC0C0C0}, {kShade, 0x808080}});
        MatchGoldenPicture(drawn, kData + "/" + c.file);
    }
}

}  // namespace
