// The shell's data beyond what its needs list asks: the hub's buttons, tips, exit and
// Telvo kept apart on the screen, the title's captions on their faces, the dialogs'
// item kinds, and the certificate's texts inside their places, on screen and printed.
#include <memory>
#include <string>

#include "engine/core/ByteOrder.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/KeyMap.h"
#include "engine/core/RectTable.h"
#include "engine/core/ResourceBlock.h"
#include "engine/core/StringList.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/Font.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/AfcSound.h"
#include "tests/data/DataSetFixture.h"
#include "tests/data/NeedsList.h"
#include "tests/data/NeedsWalker.h"

namespace {

// Reads the shell's resources through the program's own classes and checks them against the
// places, string numbers and font numbers the shell uses. Most layout checks take a rectangle from
// a picture, dialog or rectangle table, take a text from the string list, and pass both to
// ExpectFits, which wraps the text in the real font and measures it. The fixture serves the test
// set first, then opens the string list at its first use and keeps every font it loads until the
// test ends. The certificate is checked twice, as printed and as previewed, and a last test ties
// the two together by scale.
constexpr u32 kAnmc = FourCC("ANMC"), kBmpc = FourCC("BMPC");

bool Overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
// Shared edges count as inside, so a rectangle lies inside itself.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}
std::string Show(const Rect& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// Returns a copy, because the bounds are reached through an image that is gone once the function
// returns.
Rect AnimationBounds(const char* name) {
    AnimatedImage image(kAnmc, name);
    return *image.GetBounds();
}
Rect BitmapBounds(const char* name) {
    DrawableImage image(kBmpc, name);
    return *image.GetBounds();
}

class ShellSetTest : public DataSetTest {
  protected:
    void SetUp() override {
        DataSetTest::SetUp();
        Serve(TestSetFolder());
    }
    // The font of that number as the program loads it, kept for the test.
    Font& FontOf(u32 number) {
        // Each call loads the font anew, even for a number seen before. The vector holds pointers,
        // so a reference returned earlier stays good when the vector grows.
        StringList names("FontNames.str");
        const char* file = nullptr;
        EXPECT_EQ(names.GetStringPtr(u16(number), &file), 0);
        fonts_.push_back(std::make_unique<Font>(number, file ? file : ""));
        EXPECT_TRUE(fonts_.back()->IsValid()) << "font " << number;
        return *fonts_.back();
    }
    std::string Text(u16 index) {
        const char* text = nullptr;
        if (!strings_) strings_ = std::make_unique<StringList>("Strings.str");
        EXPECT_EQ(strings_->GetStringPtr(index, &text), 0) << "string " << index;
        // A failed lookup leaves the pointer null, and a std::string must not be built from null;
        // the check above has already recorded the failure.
        return text ? text : "";
    }
    // Whether the text, wrapped as the program wraps it, fits `length` pixels along
    // its lines and `depth` across them.
    static bool Fits(const Font& font, const std::string& text, i16 length, i16 depth, std::string& why) {
        // Room for 32 line starts, the same limit that is passed to WrapText.
        const char* starts[32] = {};
        const u32 lines = font.WrapText(text.c_str(), u16(length), 1000, starts, 32);
        for (u32 i = 0; i < lines; ++i) {
            // A line runs up to the start of the next, so the spaces at the break belong to it.
            // They are trimmed before measuring, or a line that fits could seem too long.
            const char* end = i + 1 < lines ? starts[i + 1] : text.c_str() + text.size();
            while (end > starts[i] && end[-1] == ' ') --end;
            const i32 w = font.TextWidth(starts[i], u32(end - starts[i]));
            // Wrapping alone does not prove the width: a single word longer than the line can
            // still stick out.
            if (w > length) why = "a line " + std::to_string(w) + " pixels long";
        }
        // Three lines of 14 pixels need 42 and fail a depth of 40. This reason replaces one about
        // width, so a text that fails both ways reports only its depth.
        if (lines * font.GetHeader().lineHeight > u32(depth)) {
            why = std::to_string(lines) + " lines of " + std::to_string(font.GetHeader().lineHeight) + " pixels";
        }
        // An empty reason is what means success, so the caller must pass in an empty string.
        return why.empty();
    }
    void ExpectFits(u32 fontNumber, const std::string& text, i16 length, i16 depth, const std::string& where) {
        std::string why;
        EXPECT_TRUE(Fits(FontOf(fontNumber), text, length, depth, why))
            << "\"" << text << "\" in font " << fontNumber << " at " << where << ": " << why;
    }

    std::unique_ptr<StringList> strings_;  // made once the set is served
    std::vector<std::unique_ptr<Font>> fonts_;
};

TEST_F(ShellSetTest, EveryShellNeedResolvesThroughTheProgramsReaders) {
    std::vector<Need> needs;
    std::string error;
    ASSERT_TRUE(ReadNeedsList("shell", needs, error)) << error;
    for (const Need& need : needs) {
        // Needs marked optional may be absent from the set, so they are not resolved at all.
        if (need.optional) continue;
        // ResolveNeed answers with an empty string on success and otherwise with the text that the
        // failed check prints.
        EXPECT_EQ(ResolveNeed(need), "") << need.where << ": " << need.kind << " " << need.name;
    }
}

TEST_F(ShellSetTest, HubButtonsStandApartAtTheirHomePointsWithTheirTipsOnTheScreen) {
    // Home is where the picture's top left corner must be, and tip is the index of its text in the
    // string list.
    struct Button {
        const char* name;
        Point home;
        u16 tip;
    } buttons[] = {{"AS_MU_Button.amc", {60, 140}, 114},  {"AS_TR_Button.amc", {205, 0}, 115},
                   {"AS_CV_Button.amc", {10, 10}, 116},   {"AS_AB_Button.amc", {420, 200}, 117},
                   {"AS_RA_Button.amc", {230, 210}, 118}, {"AS_TN_Button.amc", {370, 70}, 119}};
    const Rect screen{0, 0, 640, 480};
    Font& tipFont = FontOf(39);
    // The joint width of the tip's two end pieces, which is the same however long the text is.
    const i32 caps = BitmapBounds("AS_Rollover_Left.bmc").right - BitmapBounds("AS_Rollover_Left.bmc").left +
                     BitmapBounds("AS_Rollover_Right.bmc").right - BitmapBounds("AS_Rollover_Right.bmc").left;
    const Rect tile = BitmapBounds("AS_Rollover_Middle.bmc");
    const i32 tileWidth = tile.right - tile.left;
    // Stops the test before a width of 0 becomes a divisor below.
    ASSERT_GT(tileWidth, 0);
    std::vector<Rect> faces;
    for (const Button& b : buttons) {
        const Rect r = AnimationBounds(b.name);
        EXPECT_EQ(r.left, b.home.x) << b.name;
        EXPECT_EQ(r.top, b.home.y) << b.name;
        // The tip as the hub asks for it: below the anchor, centred on it, before the
        // tip keeps itself on the screen.
        const std::string text = Text(b.tip);
        // Rounds up to whole tiles so that the text is covered: 95 pixels of text on 10 pixel
        // tiles give 104 / 10 = 10 tiles.
        const i32 tiles = (tipFont.TextWidth(text.c_str(), u32(text.size())) + tileWidth - 1) / tileWidth;
        const i32 width = caps + tiles * tileWidth;
        const i16 ax = i16(r.left + (r.right - r.left) / 2), ay = i16(r.bottom - 5);
        // The right edge is the left edge plus the full width, so an odd width loses no pixel: at
        // anchor 100 a width of 121 runs from 40 to 161.
        const Rect tipRect{i16(ax - width / 2), ay, i16(ax - width / 2 + width), i16(ay + tile.bottom - tile.top)};
        EXPECT_TRUE(Inside(tipRect, screen)) << b.name << " tip " << Show(tipRect);
        faces.push_back(r);
    }
    // Visits each pair once. Faces were added in the order of the buttons, so one index serves for
    // both.
    for (size_t i = 0; i < faces.size(); ++i) {
        for (size_t j = i + 1; j < faces.size(); ++j) {
            EXPECT_FALSE(Overlap(faces[i], faces[j])) << buttons[i].name << " and " << buttons[j].name;
        }
    }
    Rect exit = AnimationBounds("AS_Exit.amc");
    exit = {i16(exit.left + 17), i16(exit.top + 2), i16(exit.right + 17), i16(exit.bottom + 2)};  // the hub's move
    const Rect telvo = AnimationBounds("AS_Telvo.amc");
    EXPECT_TRUE(Inside(exit, screen)) << Show(exit);
    EXPECT_TRUE(Inside(telvo, screen)) << Show(telvo);
    // Measured against the middle of the 640 by 480 screen: wholly right of 320 and above 240.
    EXPECT_GT(exit.left, 320) << "the exit stands top right";
    EXPECT_LT(exit.bottom, 240);
    for (size_t i = 0; i < faces.size(); ++i) {
        EXPECT_FALSE(Overlap(exit, faces[i])) << "the exit and " << buttons[i].name;
        EXPECT_FALSE(Overlap(telvo, faces[i])) << "Telvo and " << buttons[i].name;
    }
}

// The resource's bytes, copied out of its block.
std::vector<u8> Bytes(u32 type, const char* name) {
    // The block is released before returning, so callers get their own copy and have nothing to
    // free. A resource that is not found gives an empty vector, which the callers' size checks
    // then catch.
    void* block = nullptr;
    EXPECT_EQ(gApplication->resources->GetResource(type, name, &block), 0) << name;
    if (!block) return {};
    u32 size = 0;
    GetResourceInfo(block, nullptr, nullptr, 0, &size);
    const u8* p = static_cast<const u8*>(block);
    std::vector<u8> bytes(p, p + size);
    ReleaseResource(block);
    return bytes;
}

TEST_F(ShellSetTest, TitleKeysSweepsAndTextColours) {
    KeyMap keys(FourCC("KEYS"), "TS_Keys.txt");
    // The values expected are character codes: 13 is carriage return, 78 is N and 81 is Q. A key
    // without a mapping gives 0, as N does without Ctrl.
    EXPECT_EQ(keys.Lookup(kKeyReturn, 0), 13) << "Return plays";
    EXPECT_EQ(keys.Lookup('N', kModControl), 78) << "Ctrl+N makes a new player";
    EXPECT_EQ(keys.Lookup('Q', kModControl), 81) << "Ctrl+Q quits";
    EXPECT_EQ(keys.Lookup('N', 0), 0);
    // The sweeps keep their x in the frames' offsets, so mirroring them to the right
    // edge works frame by frame: the placement is at x 0 and the first frame at the edge.
    for (const char* sweep : {"TS_Sweep01.amc", "TS_Sweep02.amc", "TS_Sweep_03.amc", "TS_Sweep_04.amc"}) {
        const std::vector<u8> bytes = Bytes(kAnmc, sweep);
        // Makes sure that the two bytes read at offset 8 are there.
        ASSERT_GE(bytes.size(), 12u);
        // Read as signed, so a placement left of the edge would show as a negative number and not
        // as a large one.
        EXPECT_EQ(i16(LoadLE16(bytes.data() + 8)), 0) << sweep;
        AnimatedImage image(kAnmc, sweep);
        EXPECT_EQ(image.GetFrameRect(0)->left, 0) << sweep << " comes in from the left edge";
    }
    // The prompts' glow rings the New Player button (frame 0), then the player list (1).
    AnimatedImage glows(kAnmc, "TS_Glows.amc");
    const Rect newPlayer = AnimationBounds("TS_M_NewPl_button.amc"), list{78, 228, 361, 348};
    const Rect ring0 = *glows.GetFrameRect(0), ring1 = *glows.GetFrameRect(1);
    // Each ring must hold its own target and keep clear of the other's, so swapped frames would
    // fail too.
    EXPECT_TRUE(Inside(newPlayer, ring0) && !Overlap(list, ring0)) << Show(ring0);
    EXPECT_TRUE(Inside(list, ring1) && !Overlap(newPlayer, ring1)) << Show(ring1);
    // Text colours the shell draws in: readable where it draws them.
    const std::vector<u8> text = Bytes(FourCC("PALX"), "Text.act");
    ASSERT_EQ(text.size(), 256u * 4);
    // Adds the three low bytes of an entry and ignores the fourth, so the scale runs from 0 to
    // 765. An entry of 0x00C0A080 gives 128 + 160 + 192 = 480, too dark for the light colours'
    // limit of 500.
    auto brightness = [&](u32 i) {
        const u32 rgb = LoadLE32(text.data() + i * 4);
        return (rgb & 0xFF) + (rgb >> 8 & 0xFF) + (rgb >> 16 & 0xFF);
    };
    for (u32 light : {4u, 96u, 97u, 98u}) EXPECT_GT(brightness(light), 500) << "colour " << light << " on dark boxes";
    EXPECT_LT(brightness(247), 200) << "247, the name field's background and the printed ink, is dark";
}

TEST_F(ShellSetTest, TheHubsMusicHasItsStartMarker) {
    AfcSound hub(24103, FourCC("SOUN"), "AS_Music.afc", 135168);
    hub.Open();
    u32 frame = 0;
    // The sound must be open before its marks are looked up. Without the mark there is no position
    // to check, so the test stops here.
    ASSERT_TRUE(hub.FindMarkByName("#1", &frame));
    // The mark has to lie strictly between the first frame and the end of the sound.
    EXPECT_GT(frame, 0u);
    EXPECT_LT(frame, hub.lengthFrames);
}

TEST_F(ShellSetTest, TitleCaptionsFitTheirFaces) {
    struct Case {
        const char* face;
        u16 caption;
        u32 font;
        u32 lines;
    } cases[] = {{"TS_M_CR_button.amc", 123, 11, 1},       {"TS_M_Options_button.amc", 124, 11, 1},
                 {"TS_M_PlayGame_button.amc", 177, 11, 1}, {"TS_M_Quit_button.amc", 125, 11, 1},
                 {"TS_M_NewPl_button.amc", 163, 12, 2},    {"TS_M_RM_button.amc", 164, 12, 2}};
    for (const Case& c : cases) {
        const Rect face = AnimationBounds(c.face);
        // The depth allowed is that of the lines planned, not of the whole face. With 18 pixel
        // lines and two planned, a caption that wraps to three needs 54 against 36 and fails,
        // however tall the button is.
        const i16 depth = i16(FontOf(c.font).GetHeader().lineHeight * i16(c.lines));
        EXPECT_LE(depth, face.bottom - face.top) << c.face;
        ExpectFits(c.font, Text(c.caption), i16(face.right - face.left), depth, c.face);
    }
    // The header and the corner captions.
    ExpectFits(10, Text(122), 297 - 108, 202 - 172, "the list header");
    ExpectFits(58, Text(168), 84, 50, "a corner");
}

TEST_F(ShellSetTest, DialogsHaveTheItemsTheTitleSetsUp) {
    using Kinds = std::map<u32, std::string>;
    // Whole maps are compared, so an extra item fails as surely as a missing one or one of the
    // wrong kind.
    EXPECT_EQ(ItemKinds("TS_NewPlayer.txt"),
              (Kinds{{1, "ImageButton"}, {2, "ImageButton"}, {3, "Caption"}, {4, "Caption"}}));
    EXPECT_EQ(ItemKinds("TS_Remove.txt"),
              (Kinds{{4, "ImageButton"}, {2, "ImageButton"}, {5, "Caption"}, {6, "Caption"}}));
    EXPECT_EQ(ItemKinds("XX_Options.txt"),
              (Kinds{{1, "ImageButton"}, {2, "ImageButton"}, {3, "Caption"}, {7, "Caption"}, {8, "Caption"}}));
    // Item 5 is not among the kinds listed above, so items that are neither image buttons nor
    // captions are checked only through BuiltItems.
    EXPECT_EQ(BuiltItems("TS_NewPlayer.txt"), (std::set<u32>{1, 2, 3, 4, 5})) << "item 5 is the name field";
    EXPECT_EQ(BuiltItems("XX_Options.txt"), (std::set<u32>{1, 2, 3, 4, 5, 6, 7, 8})) << "two sliders and a check box";
    // The texts the title puts in them, with the longest name a player can have.
    const std::string name(20, 'W');
    // String 159 carries the mark ^0 where the player's name goes; its two characters give way to
    // twenty W's, a wide letter in most fonts. If the mark were missing, find would return npos
    // and replace would throw, failing the test.
    struct Case {
        const char* list;
        u32 item;
        std::string text;
    } cases[] = {
        {"TS_NewPlayer.txt", 3, Text(120)}, {"TS_NewPlayer.txt", 4, Text(155)},
        {"TS_Remove.txt", 5, Text(126)},    {"TS_Remove.txt", 6, Text(159).replace(Text(159).find("^0"), 2, name)},
        {"XX_Options.txt", 3, Text(124)},   {"XX_Options.txt", 7, Text(160)},
        {"XX_Options.txt", 8, Text(161)}};
    for (const Case& c : cases) {
        // Throws, and so fails the test, if the dialog has no caption with that number.
        const CaptionItem item = CaptionItems(c.list).at(c.item);
        ExpectFits(item.font, c.text, i16(item.bounds.right - item.bounds.left),
                   i16(item.bounds.bottom - item.bounds.top), std::string(c.list) + " item " + std::to_string(c.item));
    }
}

// The certificate's rows: the activity's own strings A, B and C.
struct Row {
    const char* prefix;
    u16 a, b, c;
};
// The first two strings are each activity's own, while the third can be shared: CV and TR both use
// 143, RA and TN both use 144.
constexpr Row kRows[] = {{"AB", 128, 135, 145}, {"CV", 129, 136, 143}, {"MU", 130, 137, 146},
                         {"RA", 131, 138, 144}, {"TN", 132, 139, 144}, {"TR", 133, 140, 143}};

TEST_F(ShellSetTest, PrintedTextsFitTheirRectanglesInsideThePicture) {
    RectTable rects("AS_Certificates.rct");
    // The rectangles below are picked by index up to 10, so the count is settled before any is
    // used.
    ASSERT_EQ(rects.Count(), 11u);
    const std::string name(20, 'W');
    for (const Row& row : kRows) {
        const std::string picture = std::string(row.prefix) + "_Certificate.bmc";
        const Rect page = BitmapBounds(picture.c_str());
        EXPECT_EQ(page.left, 0) << picture << " is stored at x 0";
        EXPECT_GT(page.bottom - page.top, page.right - page.left) << picture << " lies turned, taller than wide";
        for (u32 i = 0; i < rects.Count(); ++i) EXPECT_TRUE(Inside(*rects.GetRect(i), page)) << "rectangle " << i;
        // Turned a quarter: the lines run down the rectangle's height.
        struct Placed {
            // Rectangles 5, 6 and 9 get no text in this test, but the loop above still holds them
            // to the page.
            u32 rect;
            std::string text;
            u32 font;
        } texts[] = {{0, Text(127), 41},   {1, Text(row.a), 42}, {2, Text(134), 43}, {3, name, 44},
                     {4, Text(row.b), 45}, {7, Text(row.c), 48}, {8, Text(141), 46}, {10, Text(142), 48}};
        for (const Placed& t : texts) {
            const Rect& r = *rects.GetRect(t.rect);
            // Height is passed as the line length and width as the depth: a rectangle 40 wide and
            // 600 tall takes lines of 600 pixels, stacked within 40.
            ExpectFits(t.font, t.text, i16(r.bottom - r.top), i16(r.right - r.left),
                       picture + " rectangle " + std::to_string(t.rect));
        }
        // The fine print runs along the strip left of the picture, one line wide.
        ExpectFits(57, Text(166), i16(page.bottom - page.top), FontOf(57).GetHeader().lineHeight, "the fine print");
    }
}

TEST_F(ShellSetTest, PreviewTextsFitTheirItemsOverThePicture) {
    const std::map<u32, CaptionItem> items = CaptionItems("UI_Certificate.txt");
    EXPECT_EQ(ItemKinds("UI_Certificate.txt").at(1), "ImageButton");
    EXPECT_EQ(ItemKinds("UI_Certificate.txt").at(2), "ImageButton");
    // Maps each caption item to the font it must name. The doubling test at the end relies on
    // these numbers, as it finds a printed font by taking 8 away.
    const std::map<u32, u32> fonts{{3, 49}, {4, 50}, {5, 51}, {6, 52}, {7, 53}, {8, 54}, {9, 56}};
    for (const auto& [item, font] : fonts) {
        // Stops before at() can throw, and so names the item that is missing.
        ASSERT_TRUE(items.count(item)) << "item " << item << " is a Caption";
        EXPECT_EQ(items.at(item).font, font) << "item " << item;
    }
    const std::string name(20, 'W');
    for (const Row& row : kRows) {
        const std::string picture = std::string("UI_") + row.prefix + "_Certificate_Screen.bmc";
        const Rect shown = BitmapBounds(picture.c_str());
        // The printout's wording under the dialog's item numbers, without string 141, which only
        // the printout carries.
        const std::pair<u32, std::string> texts[] = {{3, Text(127)},   {4, Text(row.a)}, {5, Text(134)}, {6, name},
                                                     {7, Text(row.b)}, {8, Text(row.c)}, {9, Text(142)}};
        for (const auto& [item, text] : texts) {
            const Rect& r = items.at(item).bounds;
            EXPECT_TRUE(Inside(r, shown)) << picture << " item " << item;
            // The preview is upright, so width is the line length here and height the depth, the
            // reverse of the printout.
            ExpectFits(items.at(item).font, text, i16(r.right - r.left), i16(r.bottom - r.top),
                       picture + " item " + std::to_string(item));
        }
    }
}

TEST_F(ShellSetTest, PrintedFontsMatchThePreviewsAtThePrintedScale) {
    // The printout is the preview at twice the size, turned: font n - 8 is font n doubled.
    const Rect shown = BitmapBounds("UI_MU_Certificate_Screen.bmc");
    const Rect printed = BitmapBounds("MU_Certificate.bmc");
    // Width is held against height because of the turn: a preview of 400 by 300 needs a printed
    // picture 600 wide and 800 tall.
    ASSERT_EQ((printed.bottom - printed.top), 2 * (shown.right - shown.left));
    ASSERT_EQ((printed.right - printed.left), 2 * (shown.bottom - shown.top));
    // Font 55 is left out, as no preview item uses it. Taking 8 away gives 41 to 46 and 48, the
    // fonts that the printed texts are measured in.
    for (u32 n : {49u, 50u, 51u, 52u, 53u, 54u, 56u}) {
        const i32 small = FontOf(n).GetHeader().lineHeight, large = FontOf(n - 8).GetHeader().lineHeight;
        // Leaves 3 pixels for rounding in the fonts: a preview line of 15 allows a printed line
        // from 27 to 33.
        EXPECT_NEAR(large, 2 * small, 3) << "fonts " << n - 8 << " and " << n;
    }
}

}  // namespace
