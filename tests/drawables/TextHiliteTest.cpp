// Clickable texts: the sensitive box follows the wrapped text and its justification,
// the colour follows the state, drawing inside a stage's flush paints only what the
// stage asked for, and the item-list creator.
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/TextReader.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/Palette.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/Stage.h"
#include "engine/drawables/TextHilite.h"
#include "tests/drawables/FontFixtures.h"
#include "tests/drawables/ItemFixtures.h"

namespace {

// Letters are 5 wide with one pixel just above the baseline at the pen, the space 3;
// lines 6 high with the baseline 4 below the line's top.
constexpr u8 kNormal = 21, kHilite = 22, kDisabled = 23;

// FontServices is the first base, so it is set up before ItemTest and the font and is destroyed
// after them.
class TextHiliteTest : private FontServices, public ItemTest {
  protected:
    TextHiliteTest() : font(MakeFont<Font>(LayoutFontImage())) {}

    std::unique_ptr<TextHilite> Make(const char* text, const Rect& r, u8 justify, u8 back = 0) {
        auto item = std::make_unique<TextHilite>(4, text, font.get(), &r, justify, kNormal, kHilite, kDisabled, back);
        // Pointer moves and clicks are sent through the dispatcher, so the item has to be
        // registered to react to them.
        Dispatcher()->AddHandler(item.get());
        return item;
    }

    // The items are given a bare pointer to this font. They are locals of the tests and go before
    // the fixture does.
    std::unique_ptr<Font> font;
};

TEST_F(TextHiliteTest, TheSensitiveBoxIsTheTextsOwn) {
    std::string sixtyLines;
    // Ten lines more than the line table takes, so the limit is really met.
    for (int i = 0; i < 60; ++i) sixtyLines += "A\n";
    struct Case {
        const char* name;
        const char* text;
        Rect rect;
        u8 justify;
        std::vector<Point> in, out;
    };
    // "ABC" is 3 * 5 = 15 wide and 6 high, so at the start it covers x 100 to 114 and y 100 to
    // 105. Centred it begins at 285 / 2 = 142, and at the end at 200 - 15 = 185. The wrapped text
    // is one box as wide as its widest line: (122, 117) counts, although "CCCC" ends at 119.
    const Case cases[] = {
        {"start: right of a short text is not sensitive",
         "ABC",
         {100, 100, 200, 160},
         0,
         {{100, 100}, {114, 105}},
         {{115, 100}, {150, 100}, {100, 106}, {99, 100}}},
        {"centre: (100 + 200 - 15) / 2",
         "ABC",
         {100, 100, 200, 160},
         1,
         {{142, 100}, {156, 105}},
         {{141, 100}, {157, 100}, {150, 106}}},
        {"end: hugs the right edge",
         "ABC",
         {100, 100, 200, 160},
         2,
         {{185, 100}, {199, 105}},
         {{184, 100}, {200, 100}}},
        // Three lines in a 30-wide rectangle: "AAAA " and "BBBB " measure 23 with their
        // spaces, "CCCC" 20.
        {"three wrapped lines, whatever the rectangle's height",
         "AAAA BBBB CCCC",
         {100, 100, 130, 300},
         0,
         {{100, 100}, {122, 117}, {110, 112}},
         {{123, 110}, {110, 118}, {110, 200}}},
        {"a newline ends a line", "AB\nABCD", {100, 100, 200, 120}, 0, {{119, 111}}, {{120, 106}, {110, 112}}},
        {"an empty text", "", {100, 100, 200, 120}, 0, {}, {{100, 100}, {150, 110}}},
        {"the line table holds 50 lines",
         sixtyLines.c_str(),
         {100, 100, 200, 1000},
         0,
         {{100, 100 + 49 * 6}},
         {{100, 100 + 50 * 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = Make(c.text, c.rect, c.justify);
        for (Point p : c.in) EXPECT_TRUE(item->Contains(&p)) << p;
        for (Point p : c.out) EXPECT_FALSE(item->Contains(&p)) << p;
    }
}

TEST_F(TextHiliteTest, OnlyTheTextHilitesAndClicks) {
    JournalReceiver receiver(&journal);
    Dispatcher()->AddHandler(&receiver);
    auto item = Make("ABC", {100, 100, 200, 160}, 0);
    // Inside the item's rectangle but right of the text, which ends before x = 115.
    Move(150, 102);
    EXPECT_FALSE(item->IsHilited());
    Click(150, 102);
    EXPECT_TRUE(journal.empty()) << "the empty part of the rectangle";
    Move(110, 102);
    EXPECT_TRUE(item->IsHilited());
    Press(110, 102);
    // The command is sent on the press, before the button is released.
    EXPECT_EQ(journal, Journal{"cmd 4"});
    Release(110, 102);
    // The receiver is a local, so the dispatcher must let go of it before the test ends.
    Dispatcher()->RemoveHandler(&receiver);
}

TEST_F(TextHiliteTest, TheColourFollowsTheState) {
    auto item = Make("ABC", {100, 100, 200, 160}, 0);
    // The first letter's pixel: the pen starts at x = 100, and the row just above the baseline is
    // 100 + 4 - 1 = 103.
    EXPECT_EQ(ShownAt(*item, 100, 103), kNormal);
    Move(101, 101);
    EXPECT_EQ(ShownAt(*item, 100, 103), kHilite);
    item->Disable();
    EXPECT_EQ(ShownAt(*item, 100, 103), kDisabled) << "even with the pointer over it";
    Move(102, 101);
    EXPECT_EQ(ShownAt(*item, 100, 103), kDisabled);
    item->Enable();
    // Enabling leaves the pointer where it was, over the text, so it is moved off before the
    // normal colour is expected.
    Move(300, 300);
    EXPECT_EQ(ShownAt(*item, 100, 103), kNormal);
}

TEST_F(TextHiliteTest, AMovedItemTakesItsTextAlong) {
    auto item = Make("ABC", {100, 100, 200, 160}, 0);
    item->MoveBy(0, 100);
    EXPECT_EQ(ShownAt(*item, 100, 203), kNormal);
    // -1 stands for nothing drawn there, so the old place is really empty.
    EXPECT_EQ(ShownAt(*item, 100, 103), -1);
    Point moved{101, 201};
    EXPECT_TRUE(item->Contains(&moved));
}

TEST_F(TextHiliteTest, DrawnByTheStageItPaintsOnlyWhatTheStageRedraws) {
    PaletteEntry colours[256];
    // Text colours are palette indexes, so the 16-bit screen needs a palette to turn them into
    // pixels. The grey ramp gives each index its own entry.
    for (int i = 0; i < 256; ++i) colours[i] = PaletteEntry{u8(i), u8(i), u8(i), 0};
    ASSERT_TRUE(DisplayPaletteManager()->SetPalette(0, 0, 256, colours));
    Stage stage(12, nullptr);
    auto item = Make("ABC", {100, 100, 200, 120}, 0, 7);
    item->SetStage(&stage);
    // Added with 0 because the unique_ptr owns the item; the stage only borrows it.
    stage.AddSprite(item.get(), 0, 1);
    // Covers the right half of the item from a higher layer, so an item that paints its whole
    // rectangle would show at (160, 110).
    auto* above = new BoxSprite({150, 100, 200, 120}, 2, 0x1234);
    stage.AddDrawable(above, 1);
    stage.Refresh(1);
    ASSERT_EQ(ScreenImagePixel(160, 110), 0x1234);
    const u16 background = ScreenImagePixel(130, 110);
    ASSERT_NE(background, 0) << "the background fill shows";
    // Forgets the marks of the first refresh, so that a mark found later must come from the
    // drawing below.
    Screen()->ClearDirtyRects();

    Move(101, 101);  // hilites and redraws through the stage at once
    // Ends at x = 120, short of the upper sprite at 150. The stage then has no cause to repaint
    // that sprite, and damage done to it would stay visible.
    const Rect part{100, 100, 120, 120};
    stage.InvalidateRect(&part);
    stage.Refresh(1);
    EXPECT_EQ(ScreenImagePixel(160, 110), 0x1234) << "the higher layer is not painted over";
    EXPECT_TRUE(IsEmptyRect(Screen()->dirtyBounds)) << "nothing drawn to the screen outside the stage's flush";
    // The item is declared after the stage and so is destroyed first. It has to be off the stage
    // before that.
    stage.RemoveLayerRange(0, 32000);
}

TEST_F(TextHiliteTest, TheCreatorReadsTextFontJustificationAndColours) {
    // The app takes the font over, and the records below refer to it by its number.
    app->AddFont(MakeFont<Font>(LayoutFontImage()).release());  // number 7
    struct Case {
        const char* record;
        bool built;
    };
    // A record holds the text, the font number, the justification and three colours, in that
    // order. A field that is missing, or a font that cannot be found, gives no item at all instead
    // of one with defaults.
    const Case cases[] = {
        {"\"ABC\", 7, 2, 21, 22, 23", true},
        {"\"ABC\", 7, 2, 21, 22", false},
        {"\"ABC\", 8, 2, 21, 22, 23", false},  // no such font
        {"\"ABC\", 7", false},
        {"7, 2, 21, 22, 23", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        TextReader reader(reinterpret_cast<const u8*>(c.record), u32(std::strlen(c.record)));
        const Rect r{100, 100, 200, 120};
        std::unique_ptr<Drawable> made(TextHilite::Create(6, &r, &reader));
        ASSERT_EQ(made != nullptr, c.built);
        if (!made) continue;
        auto* item = dynamic_cast<TextHilite*>(made.get());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->dispatcher, Dispatcher());
        EXPECT_EQ(item->caption->GetJustify(), 2);
        // The record has no field for the background, so a created item has 0 there.
        EXPECT_EQ(item->caption->GetBackColor(), 0);
        EXPECT_STREQ(item->caption->Text().CStr(), "ABC");
        EXPECT_EQ((std::vector<u8>{item->normalColor, item->hiliteColor, item->disabledColor}),
                  (std::vector<u8>{21, 22, 23}));
        // Justification 2 puts the text against the right edge at 200, so x = 199 is its last
        // column.
        Point atEnd{199, 101};
        EXPECT_TRUE(item->Contains(&atEnd));
    }
    app->RemoveFont(7);
}

TEST_F(TextHiliteTest, ARectangleWithoutSizeTakesTheTextsSize) {
    auto item = Make("ABC", {100, 100, 0, 0}, 0);
    // The right and bottom edges of 0 lie before the corner, so the text decides the size: 100 +
    // 15 = 115 and 100 + 6 = 106.
    EXPECT_EQ(item->bounds, (Rect{100, 100, 115, 106}));
    Point p{110, 102};
    EXPECT_TRUE(item->Contains(&p));
}

}  // namespace
