// Push buttons with image faces, driven through the dispatcher: the sounds and
// commands of each press cycle, the hot key, the face frame of each state, faces with
// transparent pixels or missing frames, and the caption.
#include <memory>

#include "engine/display/DisplayLink.h"
#include "engine/display/Palette.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/ImageButton.h"
#include "tests/drawables/FontFixtures.h"
#include "tests/drawables/ItemFixtures.h"

namespace {

// Not the button's number, which is 7; the hot key test also sends 76 to show that a neighbouring
// key does nothing.
constexpr u16 kHotKey = 75;
constexpr i16 kOnX = 110, kOnY = 55;  // inside the face at (100, 50, 120, 60)
constexpr i16 kOffX = 200, kOffY = 200;

// Sounds and commands are written to one journal, so a test can compare their order as well as
// their number.
class ButtonTest : public ItemTest {
  protected:
    ButtonTest() : sounds(&journal), receiver(&journal) {
        // Both faces stand at the same place and differ in their frame count. A disabled button
        // shows frame 2, which the second face does not have.
        AddFace("Face.amc", 3, 100, 50);
        AddFace("TwoFrames.amc", 2, 100, 50);
    }

    // Button 7 with sound ids 1, 2 and 3, which the journal shows as "s1" to "s3" and "cmd 7". The
    // dispatcher is given a plain pointer, so the caller must hold the result for as long as it
    // sends input.
    std::unique_ptr<ImageButton> MakeButton(const char* face = "Face.amc") {
        auto button = std::make_unique<ImageButton>(7, &receiver, kHotKey, kFaceType, face);
        button->SetSounds(&sounds, 1, 2, 3);
        Dispatcher()->AddHandler(button.get());
        return button;
    }

    JournalPlayList sounds;
    JournalReceiver receiver;
};

// A move ignores the button field; a press or release that leaves it out uses button 1.
struct Step {
    char op;  // 'p' press, 'm' move, 'r' release
    i16 x, y;
    u16 button = 1;
};

// Going down plays s1, coming up plays s2, and only a release on the face adds s3 and the command.
// Dragging off and back therefore gives s1, s2, s1, and the release then adds s2, s3 and cmd 7.
TEST_F(ButtonTest, PressCyclesPlayTheirSoundsAndClickOnlyOnARelease) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Journal expected;
    };
    const Case cases[] = {
        {"press and release on it", {{'p', kOnX, kOnY}, {'r', kOnX, kOnY}}, {"s1", "s2", "s3", "cmd 7"}},
        {"drag off and release", {{'p', kOnX, kOnY}, {'m', kOffX, kOffY}, {'r', kOffX, kOffY}}, {"s1", "s2"}},
        {"drag off, back on, release",
         {{'p', kOnX, kOnY}, {'m', kOffX, kOffY}, {'m', kOnX, kOnY}, {'r', kOnX, kOnY}},
         {"s1", "s2", "s1", "s2", "s3", "cmd 7"}},
        {"moves on it while held", {{'p', kOnX, kOnY}, {'m', 111, 56}, {'r', 111, 56}}, {"s1", "s2", "s3", "cmd 7"}},
        {"press and release outside", {{'p', kOffX, kOffY}, {'r', kOffX, kOffY}}, {}},
        {"press outside, release on it", {{'p', kOffX, kOffY}, {'m', kOnX, kOnY}, {'r', kOnX, kOnY}}, {}},
        {"passing over it without a press", {{'m', kOnX, kOnY}, {'m', kOffX, kOffY}}, {}},
        {"the right button", {{'p', kOnX, kOnY, 2}, {'r', kOnX, kOnY, 2}}, {"s1", "s2", "s3", "cmd 7"}},
        {"on a transparent pixel", {{'p', 100, 50}, {'r', 100, 50}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto button = MakeButton();
        // The journal belongs to the fixture and outlives each case's button, so entries of the
        // case before would be compared too.
        journal.clear();
        for (const Step& s : c.steps) {
            if (s.op == 'p') Press(s.x, s.y, s.button);
            if (s.op == 'm') Move(s.x, s.y);
            if (s.op == 'r') Release(s.x, s.y, s.button);
        }
        EXPECT_EQ(journal, c.expected);
        EXPECT_EQ(button->hilited, 0);
        EXPECT_EQ(button->hoverOff, 1) << "back to ignoring the hover";
    }
}

// Frame n is painted in kFaceColour + n: 0 at rest, 1 held down with the pointer on it, 2
// disabled. ShownAt gives -1 where the button draws nothing.
TEST_F(ButtonTest, TheFaceFrameFollowsTheStateAndIsShownAtOnce) {
    auto button = MakeButton();
    EXPECT_EQ(ShownAt(*button, kOnX, kOnY), kFaceColour + 0);
    Press(kOnX, kOnY);
    EXPECT_EQ(ShownAt(*button, kOnX, kOnY), kFaceColour + 1);
    EXPECT_EQ(TakeCopies(), std::vector<Rect>{(Rect{100, 50, 120, 60})}) << "redrawn on the window at once";
    Move(kOffX, kOffY);
    EXPECT_EQ(ShownAt(*button, kOnX, kOnY), kFaceColour + 0);
    Move(kOnX, kOnY);
    EXPECT_EQ(ShownAt(*button, kOnX, kOnY), kFaceColour + 1);
    Release(kOnX, kOnY);
    EXPECT_EQ(ShownAt(*button, kOnX, kOnY), kFaceColour + 0);
    button->Disable();
    EXPECT_EQ(ShownAt(*button, kOnX, kOnY), kFaceColour + 2);
    EXPECT_EQ(ShownAt(*button, 100, 50), -1) << "transparent";
}

// The key sent after Enable proves that the earlier silence came from the disabled state and not
// from a key that never arrives.
TEST_F(ButtonTest, ADisabledButtonTakesNothing) {
    auto button = MakeButton();
    button->Disable();
    Press(kOnX, kOnY);
    Release(kOnX, kOnY);
    Key(kHotKey);
    EXPECT_TRUE(journal.empty());
    button->Enable();
    Key(kHotKey);
    EXPECT_EQ(journal, (Journal{"s1", "s2", "s3", "cmd 7"}));
}

// The second handler covers the whole face. Where both contain the point the button, added first,
// takes the press, so the count stays at 1; only at the transparent corner (100, 50) does the
// press pass through.
TEST_F(ButtonTest, APressOnATransparentPixelGoesToTheHandlerBehind) {
    auto button = MakeButton();
    ProbeHilite behind(Rect{90, 40, 130, 70}, 1);
    Dispatcher()->AddHandler(&behind);
    Press(100, 50);
    Release(100, 50);
    EXPECT_EQ(behind.presses, 1);
    Press(kOnX, kOnY);
    Release(kOnX, kOnY);
    EXPECT_EQ(behind.presses, 1);
    EXPECT_EQ(journal.back(), "cmd 7");
}

// A focused handler hears the key first, and the button gets it only if that handler lets it pass.
TEST_F(ButtonTest, TheHotKeyFlashesThenClicksUnlessAFocusedFieldTakesIt) {
    struct Case {
        const char* name;
        int focus;  // 0 none, 1 a field that takes keys, 2 one that does not
        u16 key;
        Journal expected;
    };
    const Case cases[] = {
        {"no focus", 0, kHotKey, {"s1", "s2", "s3", "cmd 7"}},
        {"a focused field takes the key", 1, kHotKey, {}},
        {"a focused field lets it pass", 2, kHotKey, {"s1", "s2", "s3", "cmd 7"}},
        {"another key", 0, kHotKey + 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto button = MakeButton();
        FocusStub field(c.focus == 1);
        Dispatcher()->AddHandler(&field);
        if (c.focus != 0) Dispatcher()->SetFocus(&field);
        journal.clear();
        // Drops the copies made so far, so that the count below covers only what the key causes.
        TakeCopies();
        // The flash happens inside the key's handling: the clock has moved on by at least 100 by
        // the time Key returns.
        const u32 before = system.Now();
        Key(c.key);
        EXPECT_EQ(journal, c.expected);
        if (!c.expected.empty()) {
            EXPECT_GE(system.Now() - before, 100u) << "the pressed look stays 0.1 seconds";
            EXPECT_EQ(TakeCopies().size(), 2u) << "pressed, then released, each shown at once";
        }
        // The field is a handler in each case, but it hears the key only when it has the focus,
        // and then whether it takes it or not.
        EXPECT_EQ(field.keys.size(), c.focus != 0 ? 1u : 0u);
        // The field is a local of this pass, so it leaves the dispatcher before it goes out of
        // scope.
        Dispatcher()->RemoveHandler(&field);
    }
}

// A sound id of 0 mutes just that sound, and a null play list mutes all three whatever their ids.
// The command is sent either way.
TEST_F(ButtonTest, WithoutPlayListOrSoundIdsAButtonIsSilent) {
    auto button = MakeButton();
    button->SetSounds(&sounds, 0, 2, 0);
    Click(kOnX, kOnY);
    EXPECT_EQ(journal, (Journal{"s2", "cmd 7"}));
    journal.clear();
    button->SetSounds(nullptr, 1, 2, 3);
    Click(kOnX, kOnY);
    EXPECT_EQ(journal, Journal{"cmd 7"});
}

// The face has frames 0 and 1, so disabling asks for a missing frame 2. Hit testing goes by the
// shown frame, so the button cannot be hit until Enable brings frame 0 back.
TEST_F(ButtonTest, AStateWhoseFrameTheFaceLacksDrawsNothingAndIsNotHit) {
    auto button = MakeButton("TwoFrames.amc");
    Point on{kOnX, kOnY};
    EXPECT_TRUE(button->HitTest(&on));
    button->Disable();
    EXPECT_EQ(ShownAt(*button, kOnX, kOnY), -1);
    EXPECT_FALSE(button->HitTest(&on));
    EXPECT_FALSE(button->Contains(&on));
    button->Enable();
    EXPECT_EQ(ShownAt(*button, kOnX, kOnY), kFaceColour);
}

// The bounds come from the face and SetBounds cannot change them, while MoveTo carries the face
// along. After the move to (300, 200) the point (310, 205) is the same face pixel as (110, 55)
// before.
TEST_F(ButtonTest, TheButtonTakesTheFacesPlaceAndMovesWithIt) {
    auto button = MakeButton();
    EXPECT_EQ(button->bounds, (Rect{100, 50, 120, 60}));
    button->SetBounds(Rect{0, 0, 5, 5});
    EXPECT_EQ(button->bounds, (Rect{100, 50, 120, 60})) << "ignored";
    button->MoveTo(300, 200);
    EXPECT_EQ(ShownAt(*button, 310, 205), kFaceColour);
    EXPECT_EQ(ShownAt(*button, kOnX, kOnY), -1);
    Click(310, 205);
    EXPECT_EQ(journal.back(), "cmd 7");

    auto* face = new AnimatedImage(kFaceType, "Face.amc");
    {
        // The last argument leaves the face with the caller, so the test itself deletes it after
        // the button is gone.
        ImageButton borrowed(8, nullptr, 0, face, false);
        EXPECT_EQ(borrowed.bounds, (Rect{100, 50, 120, 60}));
    }
    EXPECT_EQ(face->GetFrameCount(), 3u) << "a face not owned outlives the button";
    delete face;
}

// Notes the colour, pen and selected palette slot of every glyph drawn.
class CaptionFont : public Font {
  public:
    CaptionFont() : Font(3, nullptr) {
        const std::vector<u8> bytes = FontBytes(LayoutFontImage());
        EXPECT_EQ(LoadData(bytes.data(), u32(bytes.size())), 0);
    }
    void BlitGlyph0(DrawPort* port, Point* pen, u8 c, u8 colour, u8 level, const Rect* clip) override {
        // Noted during the draw, because the palette slot is back at 0 once the button has
        // finished.
        glyphs.push_back({*pen, colour, DisplayPaletteManager()->GetCurrent()});
        Font::BlitGlyph0(port, pen, c, colour, level, clip);
    }
    struct Glyph {
        Point pen;
        u8 colour;
        u32 slot;
    };
    std::vector<Glyph> glyphs;
};

TEST_F(ButtonTest, TheCaptionIsCentredInColour0UntilTheOwnerSetsOne) {
    CaptionFont font;
    ImageButton button(7, nullptr, 0, kFaceType, "Face.amc", "AB", &font);
    // Face height 10, ascent 4: the box starts (10 - 4 - 1) / 2 = 2 down, one line of 6.
    EXPECT_EQ(button.captionOffset, (Point{0, 2}));
    EXPECT_EQ(button.captionHeight, 6);
    // Called for its drawing alone; the pixel it returns does not matter here.
    ShownAt(button, 0, 0);
    ASSERT_EQ(font.glyphs.size(), 2u);
    // Across: 100 + (20 - 10) / 2 = 105. Down: 50 + 2 for the box + 4 for the ascent = 56.
    EXPECT_EQ(font.glyphs[0].pen, (Point{105, 56})) << "10 wide in 20, baseline 4 below the box top";
    EXPECT_EQ(font.glyphs[0].colour, 0);

    const PaletteEntry grey[256] = {};
    ASSERT_TRUE(DisplayPaletteManager()->SetPalette(5, 0, 256, grey));
    button.captionColour = 246;
    button.SetPaletteSlot(5);
    // Without this, glyphs[0] would still be the one from the first drawing.
    font.glyphs.clear();
    ShownAt(button, 0, 0);
    ASSERT_FALSE(font.glyphs.empty());
    EXPECT_EQ(font.glyphs[0].colour, 246);
    EXPECT_EQ(font.glyphs[0].slot, 5u) << "the caption's slot follows the item's";
    EXPECT_EQ(DisplayPaletteManager()->GetCurrent(), 0u) << "slot 0 afterwards";

    // The caption slot followed the item to 5 above. Once it is set to a value that differs from
    // the item's slot, SetPaletteSlot changes the face and leaves the caption alone.
    button.captionPaletteSlot = 99;
    button.SetPaletteSlot(6);
    EXPECT_EQ(button.captionPaletteSlot, 99u) << "a slot of its own stays";
    EXPECT_EQ(button.face->paletteSlot, 6u);
}

}  // namespace
