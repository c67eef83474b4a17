// The music staff on a bare stage of a headless 640 x 480 display: palette slots 0 and
// 99 hold fixture colours, font 9 is the checked-in letter font and the current
// player's file holds the stored level. Pixels are read back from the window.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/ByteOrder.h"
#include "engine/core/MemAllocator.h"
#include "engine/core/WindowProc.h"
#include "engine/display/Display.h"
#include "engine/display/DisplayWindow.h"
#include "engine/display/OffscreenBitmap.h"
#include "engine/display/PaletteManager.h"
#include "engine/display/Primitives.h"
#include "engine/drawables/SmoothFont.h"
#include "engine/drawables/Stage.h"
#include "engine/startup/StandardServices.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"
#include "game/music/model/MusicStaff.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/drawables/GoldenPicture.h"

namespace {

constexpr DisplayMode kScreenMode{640, 480, 16, 1};
// Left, top, right, bottom, with right and bottom exclusive: 300 x 130 pixels. Expected rectangles
// in the tests are in screen coordinates, not relative to this corner.
constexpr Rect kStaffBounds{100, 170, 400, 300};
constexpr u32 kLetterFont = 9;
// Notes and ledger lines take their colours from slot 0, the bar line and the letters from this
// slot. An index alone therefore does not name a colour; Colour needs the slot as well.
constexpr u32 kInterfaceSlot = 99;
constexpr u8 kLetterColour = 20;
constexpr u8 kLedgerColour = 43;
constexpr u8 kRequestColour = 2;
// Used with both slots: in slot 0 it is the inside of an empty place, in slot 99 the bar line.
constexpr u8 kWhite = 247;

// Slot 0: the notes' colours, 2 a grey, 43 the ledger tan, 247 white; slot 99: 247 a
// cream for the bar line, 20 a cyan for the letters. Other entries are a dim ramp.
std::vector<PaletteEntry> FixturePalette(u32 slot) {
    std::vector<PaletteEntry> p(256);
    // The ramp keeps red below 64, green below 32 and blue below 128, so none of these entries can
    // be mistaken for a fixture colour when pixels are compared by value.
    for (u32 i = 0; i < 256; ++i) p[i] = PaletteEntry{u8(i / 4), u8(i / 8), u8(64 + i / 4), 0};
    if (slot == 0) {
        const u32 notes[] = {0xE03030, 0xF08020, 0xF0E020, 0x30C040, 0x20C0C0,
                             0x3060F0, 0x9040E0, 0xF070C0, 0x906030, 0x909020};
        for (i16 n = 0; n < kNoteCount; ++n) {
            const u32 c = notes[n];
            // Splits 0xRRGGBB into its bytes: 0xE03030 gives red 0xE0, green 0x30 and blue 0x30.
            p[kNoteColours[n]] = PaletteEntry{u8(c >> 16), u8(c >> 8), u8(c), 0};
        }
        p[kRequestColour] = PaletteEntry{120, 120, 120, 0};
        p[kLedgerColour] = PaletteEntry{200, 160, 90, 0};
        p[kWhite] = PaletteEntry{240, 240, 240, 0};
    } else {
        p[kWhite] = PaletteEntry{250, 240, 190, 0};
        p[kLetterColour] = PaletteEntry{0, 230, 255, 0};
    }
    // Set last, over the ramp's dark blue, in both slots: entry 0 is what the background is filled
    // with, and it has to be true black.
    p[0] = PaletteEntry{0, 0, 0, 0};
    return p;
}

// A file that cannot be opened gives an empty vector, not an error, so the caller has to notice
// it.
std::vector<u8> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), {});
}

// Pixels as (x, y), in order.
using Pixels = std::set<std::pair<int, int>>;

Pixels Union(Pixels a, const Pixels& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// Pixels of b that a does not hold are ignored, so a covering shape may reach beyond the one it
// covers.
Pixels Minus(Pixels a, const Pixels& b) {
    for (const auto& p : b) a.erase(p);
    return a;
}

// Right and bottom are exclusive: {143, 187, 147, 267} gives 4 columns of 80 rows, 320 pixels.
Pixels RectPixels(const Rect& r) {
    Pixels out;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) out.insert({x, y});
    }
    return out;
}

// The pixels of r for which the test holds.
template <class Test>
Pixels PixelsWhere(const Rect& r, Test&& test) {
    // The coordinates stay those of the screen, so a set taken from a canvas can be compared
    // directly with one read from the window.
    Pixels out;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            if (test(x, y)) out.insert({x, y});
        }
    }
    return out;
}

// A blank 16-bit canvas over the screen to draw the expected pictures into.
class Canvas {
  public:
    // The image stays locked for the canvas's whole life, because the port keeps the pixel pointer
    // that Lock handed out; the destructor unlocks it.
    Canvas() : image_(640, 480, 16, 0) {
        image_.Fill(0);
        image_.Lock(&port_.pixels, &port_.rowBytes);
        port_.image = &image_;
    }
    ~Canvas() { image_.Unlock(); }
    DrawPort* Port() { return &port_; }
    // rowBytes counts bytes, so the row is found on the byte pointer before the cast to 16-bit
    // pixels.
    u16 At(int x, int y) const { return reinterpret_cast<const u16*>(port_.pixels + i64(port_.rowBytes) * y)[x]; }
    Pixels Where(const Rect& r) const {
        // The canvas starts at 0, so any other value counts as drawn.
        return PixelsWhere(r, [this](int x, int y) { return At(x, y) != 0; });
    }

  private:
    OffscreenBitmap image_;
    DrawPort port_;
};

// The engine's oval over r.
Pixels Oval(const Rect& r) {
    Canvas canvas;
    // Entry 255 is not black in either fixture slot, so the whole oval is found whichever slot is
    // selected. The expected shape comes from the engine's own routine: the tests check where
    // ovals stand and in which colour, not how they are rounded.
    DrawImageOval(canvas.Port(), &r, 255, nullptr);
    return canvas.Where(r);
}

// The stage's background: black everywhere, so that what the staff no longer shows
// is gone.
class BlackFill : public Drawable {
  public:
    BlackFill() { bounds = Rect{0, 0, 640, 480}; }
    bool Draw(DrawPort* port, const Rect* area) override {
        // Fills only the area being redrawn.
        FillImageRect(port, area, 0, nullptr);
        return true;
    }
};

class MusicStaffTest : public ::testing::Test {
  protected:
    // Tests that start several worlds have already torn down the last one by now, so TearDownWorld
    // must also work when nothing is left.
    ~MusicStaffTest() override { TearDownWorld(); }

    void TearDownWorld() {
        // The stage goes first because it refers to the staff and the background; the font leaves
        // the app while the app still exists; the globals are cleared last, when nothing built on
        // them remains.
        stage.reset();
        if (app && app->GetFont(kLetterFont)) app->RemoveFont(kLetterFont);
        app.reset();
        gDefaultAllocator = nullptr;
        platform::SetCurrent(nullptr);
    }

    // The world at the given 16-bit layout, with a player whose level is stored (or
    // none), and the staff on its stage.
    void Start(bool is565 = true, std::optional<u32> level = 0, bool withFont = true, bool withPlayer = true) {
        // The platform and its pixel layout have to be in place before the app is initialised and
        // the mode set, since the display is built on them. A failed assertion below leaves only
        // this method, not the test.
        platform::SetCurrent(&system);
        system.DisplayConfig().format16 = is565 ? platform::Format565() : platform::Format555();
        gDisplayWindow = platform::kNoWindow;
        gMarkerWindow = platform::kNoWindow;
        InstallEngineServices();
        app = std::make_unique<App>();
        // The engine alone: the program's own start-up would want its data files.
        AppConfig config;
        // The qualified call bypasses any override of Init in App.
        ASSERT_EQ(app->Application::Init(&config), 0);
        ASSERT_EQ(app->display->SetMode(&kScreenMode), 0);
        for (u32 slot : {0u, kInterfaceSlot}) {
            const std::vector<PaletteEntry> colours = FixturePalette(slot);
            ASSERT_TRUE(Palettes()->SetPalette(slot, 0, 256, colours.data()));
        }
        if (withFont) {
            auto* font = new SmoothFont(kLetterFont, nullptr);
            const std::vector<u8> bytes = FileBytes(VINTREL_MUSIC_DATA "/StaffLetters.fnt");
            ASSERT_EQ(font->LoadData(bytes.data(), u32(bytes.size())), 0);
            app->AddFont(font);
        }
        if (withPlayer) app->playerFile = new PlayerDataFile("Ana");
        // Without a level the player's file exists but lacks the record, which is a different case
        // from having no player.
        if (withPlayer && level) {
            u8 bytes[4];
            StoreLE32(bytes, *level);
            app->playerFile->Put(FourCC("DFMU"), bytes, sizeof bytes);
        }
        stage = std::make_unique<Stage>(12, nullptr);
        stage->SetBackground(&black, 0, 1);
        stage->AddDrawable(&staff, 0);
        stage->ResumeUpdates();
    }

    PaletteManager* Palettes() { return app->display->GetPaletteManager(); }
    // table16 holds the palette in the display's current 16-bit layout, so an expected colour
    // follows 5-6-5 or 5-5-5 without further work.
    u16 Colour(u8 index, u32 slot = 0) { return Palettes()->GetPalette(slot)->table16[index]; }

    // Redraws the changed staff into the window.
    void Show() { stage->Refresh(1); }
    u16 At(int x, int y) { return u16(system.ScreenPixel(x, y)); }

    // Where the window shows the value within the staff.
    Pixels PixelsOf(u16 value) {
        // The match is exact, so colours that a test tells apart must still differ once reduced to
        // 16 bits.
        return PixelsWhere(kStaffBounds, [&](int x, int y) { return At(x, y) == value; });
    }
    int CountOf(u16 value) { return int(PixelsOf(value).size()); }

    // The staff's part of the window as RGB, each channel widened to 8 bits.
    RgbPicture StaffPicture(bool is565) {
        // Green has 6 bits in one layout and 5 in the other, which also moves red: it starts at
        // bit 11 or at bit 10.
        const u32 green = is565 ? 6 : 5;
        const u32 shifts[3] = {5 + green, 5, 0};
        const u32 bits[3] = {5, green, 5};
        RgbPicture picture{
            u32(kStaffBounds.right - kStaffBounds.left), u32(kStaffBounds.bottom - kStaffBounds.top), {}};
        for (i16 y = kStaffBounds.top; y < kStaffBounds.bottom; ++y) {
            for (i16 x = kStaffBounds.left; x < kStaffBounds.right; ++x) {
                const u32 p = At(x, y);
                for (int i = 0; i < 3; ++i) {
                    const u32 max = (1u << bits[i]) - 1;
                    // Scales the channel's own maximum to 255: a green of 32 out of 63 becomes 32
                    // * 255 / 63 = 129. The shift binds tighter than the mask.
                    picture.rgb.push_back(u8((p >> shifts[i] & max) * 255 / max));
                }
            }
        }
        return picture;
    }

    platform::HeadlessPlatform system;
    std::unique_ptr<App> app;
    BlackFill black;
    // A member and not part of the started world, so its rows and colour setting survive
    // TearDownWorld. Tests that loop over worlds have to clear what they add again.
    MusicStaff staff{kStaffBounds, 1000};
    std::unique_ptr<Stage> stage;
};

TEST_F(MusicStaffTest, NoteAAtPositionOneWithItsTwoLedgerLines) {
    Start();
    staff.AddPlayed(kNoteA);
    Show();
    const Pixels note = Oval(Rect{158, 269, 174, 282});
    // Comparing whole sets checks more than the oval's place: a stray pixel of the note's colour
    // anywhere in the staff fails too.
    EXPECT_EQ(PixelsOf(Colour(kNoteColours[kNoteA])), note);
    // The ledger lines show wherever the note leaves them.
    const Pixels ledgers = Union(RectPixels(Rect{154, 274, 177, 277}), RectPixels(Rect{154, 262, 177, 265}));
    EXPECT_EQ(PixelsOf(Colour(kLedgerColour)), Minus(ledgers, note));
}

TEST_F(MusicStaffTest, TheChordStandsLeftOfTheBarLine) {
    Start();
    staff.SetChord(kChordC);
    Show();
    // C, E and G at position 0: x 121, each at its own height.
    EXPECT_EQ(PixelsOf(Colour(kNoteColours[kNoteC])), Oval(Rect{121, 261, 137, 274}));
    EXPECT_EQ(PixelsOf(Colour(kNoteColours[kNoteE])), Oval(Rect{121, 247, 137, 260}));
    EXPECT_EQ(PixelsOf(Colour(kNoteColours[kNoteG])), Oval(Rect{121, 230, 137, 243}));
    // The bar line in slot 99's colour: four columns from y 187 to 266.
    EXPECT_EQ(PixelsOf(Colour(kWhite, kInterfaceSlot)), RectPixels(Rect{143, 187, 147, 267}));

    // Removing the chord takes its notes away, but the bar line stays with all of its 4 x 80
    // pixels.
    staff.SetChord(kNoChord);
    Show();
    EXPECT_EQ(CountOf(Colour(kNoteColours[kNoteC])), 0);
    EXPECT_EQ(CountOf(Colour(kWhite, kInterfaceSlot)), 4 * 80);
}

TEST_F(MusicStaffTest, RowsFillToNinePlacesAndATenthNoteStartsOver) {
    Start();
    for (i16 n : {kNoteC, kNoteD, kNoteE}) {
        staff.AddOutline(n);
        staff.AddRequestNote(n);
    }
    for (i16 i = 0; i < 9; ++i) staff.AddPlayed(i16(i % kNoteCount));
    EXPECT_EQ(staff.played.count, 9);
    // The tenth note does not just wrap its own row: it becomes the first played note, the other
    // places go back to -1, and the request and outline rows are emptied with it.
    staff.AddPlayed(kNoteG);
    EXPECT_EQ(staff.played.count, 1);
    EXPECT_EQ(staff.played.notes[0], kNoteG);
    EXPECT_EQ(staff.played.notes[1], -1);
    EXPECT_EQ(staff.request.count, 0);
    EXPECT_EQ(staff.outline.count, 0);

    // The outline row behaves differently when full: the last three notes are dropped and it stays
    // at nine.
    for (i16 i = 0; i < 12; ++i) staff.AddOutline(kNoteA);
    EXPECT_EQ(staff.outline.count, 9);
    // Notes run from 0 to 9, so these are the nearest values outside on either side.
    staff.AddRequestNote(10);
    staff.AddRequestNote(-1);
    EXPECT_EQ(staff.request.count, 0) << "values that are no notes are not kept";
    // One note is left in the played row. The first call removes it and the second meets an empty
    // row, where the count must not fall below 0.
    staff.RemoveLastPlayed();
    staff.RemoveLastPlayed();
    EXPECT_EQ(staff.played.count, 0);
    EXPECT_EQ(staff.played.notes[0], -1);
}

TEST_F(MusicStaffTest, EveryChangeOfThePictureMarksTheSprite) {
    Start();
    struct Case {
        const char* name;
        void (*change)(MusicStaff&);
        bool changes;
    };
    // The order matters, for the cases share one staff and each starts from what the last one
    // left: the removal that changes nothing needs the row just emptied, and the repeated chord
    // and colour need their first call. Clearing the played row counts as a change although it is
    // already empty here.
    const Case cases[] = {
        {"a played note", [](MusicStaff& s) { s.AddPlayed(kNoteB); }, true},
        {"the last played note removed", [](MusicStaff& s) { s.RemoveLastPlayed(); }, true},
        {"removing from an empty row", [](MusicStaff& s) { s.RemoveLastPlayed(); }, false},
        {"an outline note", [](MusicStaff& s) { s.AddOutline(kNoteB); }, true},
        {"a request note", [](MusicStaff& s) { s.AddRequestNote(kNoteB); }, true},
        {"the request cleared", [](MusicStaff& s) { s.ClearRequest(); }, true},
        {"the played row cleared", [](MusicStaff& s) { s.ClearPlayed(); }, true},
        {"the outline cleared", [](MusicStaff& s) { s.ClearOutline(); }, true},
        {"a chord", [](MusicStaff& s) { s.SetChord(kChordAm); }, true},
        {"the same chord", [](MusicStaff& s) { s.SetChord(kChordAm); }, false},
        {"coloured", [](MusicStaff& s) { s.SetColouredRequest(true); }, true},
        {"coloured again", [](MusicStaff& s) { s.SetColouredRequest(true); }, false},
    };
    for (const Case& c : cases) {
        // Cleared before each change, so a mark seen afterwards comes from that change alone.
        staff.ClearChangeFlags();
        c.change(staff);
        EXPECT_EQ((staff.GetChangeFlags() & kSpriteLookChanged) != 0, c.changes) << c.name;
    }
}

TEST_F(MusicStaffTest, OutlineAndRequestNotesInTheirColours) {
    Start();
    staff.AddOutline(kNoteC);
    staff.AddOutline(kNoteD);
    // One request note against two outlines, so place 1 is revealed and place 2 stays empty.
    staff.AddRequestNote(kNoteC);
    staff.SetColouredRequest(true);
    Show();
    // Place 2 is an empty place: a grey ring round white. Place 1 is the revealed C:
    // a ring of its colour round grey.
    const Rect d{184, 248, 200, 261}, dInside{186, 250, 198, 259};
    // Places are 26 pixels apart, from x 158 to 184, and the inner oval is 2 pixels smaller on
    // each side.
    const Rect c{158, 257, 174, 270}, cInside{160, 259, 172, 268};
    EXPECT_EQ(PixelsOf(Colour(kWhite)), Oval(dInside));
    EXPECT_EQ(PixelsOf(Colour(kNoteColours[kNoteC])), Minus(Oval(c), Oval(cInside)));
    EXPECT_EQ(PixelsOf(Colour(kRequestColour)), Union(Oval(cInside), Minus(Oval(d), Oval(dInside))));

    // Without colours the revealed C is one grey oval.
    staff.SetColouredRequest(false);
    Show();
    EXPECT_EQ(CountOf(Colour(kNoteColours[kNoteC])), 0);
    EXPECT_EQ(PixelsOf(Colour(kRequestColour)), Union(Oval(c), Minus(Oval(d), Oval(dInside))));
}

class MusicStaffLetters : public MusicStaffTest {
  protected:
    u16 LetterColour() { return Colour(kLetterColour, kInterfaceSlot); }
    // The letter colour's pixels of glyphs drawn straight from font 9 at the pens.
    Pixels Glyphs(const std::vector<std::pair<Point, u8>>& glyphs) {
        Canvas canvas;
        // The letter's index means cyan only in slot 99, so that slot is selected for drawing;
        // slot 0 is put back before anything else draws.
        Palettes()->SelectPalette(kInterfaceSlot);
        Font* font = app->GetFont(kLetterFont);
        // The loop takes each pair by value because DrawChar is given the pen's address, and the
        // caller's list stays as it was.
        for (auto [pen, c] : glyphs) font->DrawChar(0, canvas.Port(), &pen, c, kLetterColour, 32, nullptr);
        Palettes()->SelectPalette(0);
        return PixelsWhere(kStaffBounds, [&](int x, int y) { return canvas.At(x, y) == LetterColour(); });
    }
};

TEST_F(MusicStaffLetters, AHighNoteShowsItsLetterWithTheMarkBeside) {
    Start(true, 0);
    staff.AddRequestNote(kNoteA2);
    Show();
    const i16 width = i16(app->GetFont(kLetterFont)->TextWidth("A", 1));
    // Position 1, note A2: y = 210 + 15 - 6.
    const i16 x = i16(166 - width / 2), y = 219;
    const Pixels letters = PixelsOf(LetterColour());
    // Without this, a staff that drew no letters could match an equally empty expected set.
    EXPECT_FALSE(letters.empty());
    // The mark's pen stands one pixel more than a letter's width to the left and 6 pixels up, at y
    // 213. For a width of 10 the letter starts at x 161 and the mark at 150.
    EXPECT_EQ(letters, Glyphs({{Point{x, y}, 'A'}, {Point{i16(x - width - 1), i16(y - 6)}, 151}}));
    EXPECT_NE(letters, Glyphs({{Point{x, y}, 'A'}})) << "the mark shows";
}

TEST_F(MusicStaffLetters, LettersOnlyAtTheTwoEasiestLevels) {
    struct Case {
        const char* name;
        std::optional<u32> level;
        bool font;
        bool player;
        bool letters;
    };
    const Case cases[] = {
        {"level 0", 0, true, true, true},           {"level 1", 1, true, true, true},
        {"level 2", 2, true, true, false},          {"level 3", 3, true, true, false},
        {"no level stored", {}, true, true, false}, {"no player", 0, true, false, false},
        {"no font 9", 0, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(true, c.level, c.font, c.player);
        // The staff still holds the notes of the case before, and this row must begin at place 1
        // each time.
        staff.ClearRequest();
        staff.AddRequestNote(kNoteC);
        staff.AddRequestNote(kNoteD);
        Show();
        // The letters stand clear of the notes: the grey ovals checked next must be complete in
        // each case, with letters or without.
        EXPECT_EQ(CountOf(LetterColour()) > 0, c.letters);
        // Uncoloured, the revealed notes are grey ovals.
        EXPECT_EQ(PixelsOf(Colour(kRequestColour)),
                  Union(Oval(Rect{158, 257, 174, 270}), Oval(Rect{184, 248, 200, 261})));
        EXPECT_EQ(CountOf(Colour(kNoteColours[kNoteC])), 0);
        // The next Start builds a new app and stage, so this world has to be gone by then.
        TearDownWorld();
    }
}

TEST_F(MusicStaffTest, GoldenStaffInBothLayouts) {
    for (bool is565 : {true, false}) {
        SCOPED_TRACE(is565 ? "5-6-5" : "5-5-5");
        Start(is565, 0);
        staff.ClearPlayed();
        staff.ClearRequest();
        // Level 0: the revealed notes in their colours, with their letters.
        staff.SetColouredRequest(true);
        // The row takes in the low A, which needs ledger lines, and the high A2, whose letter
        // carries the mark. Only the first four are requested below, so revealed and empty places
        // both appear.
        for (i16 n : {kNoteC, kNoteD, kNoteE, kNoteA2, kNoteB, kNoteC2, kNoteA}) staff.AddOutline(n);
        for (i16 n : {kNoteC, kNoteD, kNoteE, kNoteA2}) staff.AddRequestNote(n);
        for (i16 n : {kNoteC, kNoteF}) staff.AddPlayed(n);
        staff.SetChord(kChordF);
        Show();
        // Each layout has its own picture, since a channel of 5 bits and one of 6 widen to
        // different values: the middle greens come out as 131 and 129.
        MatchGoldenPicture(StaffPicture(is565),
                           std::string(VINTREL_MUSIC_DATA) + (is565 ? "/Staff565.png" : "/Staff555.png"));
        TearDownWorld();
    }
}

}  // namespace
