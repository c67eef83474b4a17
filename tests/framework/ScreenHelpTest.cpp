// The screen base's keys and help mode over the fixture set: the quit command, Escape
// that skips a voice line, the help key, help for the back arrow with its voice, the
// help button's general line, and the help button's tip.
#include <cstring>

#include "engine/drawables/DrawableSprite.h"
#include "engine/sound/VoiceTable.h"
#include "game/framework/HelpButton.h"
#include "game/framework/RolloverTip.h"
#include "game/framework/SharedAssets.h"
#include "game/framework/TextBox.h"
#include "tests/framework/ScreenFixtures.h"

namespace {

// The test listens for this sound to learn that the dialog was open, since by the time it looks
// the dialog has already closed again.
constexpr u16 kQuitClick = 8;  // the dialog's buttons click with it

std::string CaptionText(TextBox* box) { return box ? box->GetText() : "<none>"; }

using ScreenHelpTest = ScreenTest;

// Each row but the last breaks just one condition for the quit command: the title's id, a paused
// screen, or input turned off. The last row meets all of them and is the one that must ask.
TEST_F(ScreenHelpTest, TheQuitCommandAsksOnlyOnARunningScreenThatTakesInput) {
    struct Case {
        const char* what;
        u16 id;
        bool paused;
        bool inputOn;
        bool asks;
    };
    const Case cases[] = {
        {"the title's id", kScreenTitle, false, true, false},
        {"paused", kScreenHub, true, true, false},
        {"input off", kScreenHub, false, false, false},
        {"a running hub", kScreenHub, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show(new NotingScreen(true, c.id));
        if (c.paused) screen->Pause(true);
        // Sets the flag alone. DisableInput would also stop any help in progress.
        screen->inputEnabled = c.inputOn;
        // Escape answers No when the dialog is there.
        driver.TypeControlKey('Q');
        // Typed before the program steps, so the answer is already waiting if the quit key brings
        // up the dialog. In the rows that must not ask, Escape goes to a screen with no help or
        // voice to end, and the program must still be running.
        driver.TypeKey(platform::kVkEscape);
        driver.Step(2);
        EXPECT_EQ(SoundPlaying(kQuitClick), c.asks);
        EXPECT_TRUE(driver.Running());
        EXPECT_EQ(app->modalDepth, 0);
        if (c.paused) screen->Pause(false);
        // A click still sounding would count as the next row's answer. The asking row is last
        // today, so this matters as soon as a row is added after it.
        driver.RunFor(0.3);  // the click dies away
    }
}

// Escape has two jobs here. In help mode it ends that mode and sends no voice-ended event; during
// a voice line it cuts the line off, and one step later the event, the caption and the sound are
// all settled.
TEST_F(ScreenHelpTest, EscapeEndsHelpModeAndSkipsALineAtOnce) {
    TypeHelpKey();
    ASSERT_EQ(screen->helpMode, 1);
    TypeKey(platform::kVkEscape);
    EXPECT_EQ(screen->helpMode, 0);
    EXPECT_TRUE(screen->Seen(kScreenVoiceEnded).empty());

    screen->PlayVoice("XXTalk", 243, 0, kCaptionAlways);
    ASSERT_TRUE(screen->IsVoicePlaying());
    // Drops what was noted so far, so the count of one below can only come from the skip.
    screen->seen.clear();
    driver.TypeKey(platform::kVkEscape);
    driver.Step();
    const auto ended = screen->Seen(kScreenVoiceEnded);
    ASSERT_EQ(ended.size(), 1u);
    // A skipped line reports -2 with no data, which lets a screen recognise the skip in its event
    // handler.
    EXPECT_EQ(ended[0].param, -2);
    EXPECT_EQ(ended[0].data, nullptr);
    EXPECT_FALSE(screen->IsVoicePlaying());
    EXPECT_EQ(screen->voiceCaption, nullptr);
    EXPECT_FALSE(SoundPlaying(kVoiceSoundId));
    // Nothing of the skipped line arrives later.
    driver.RunFor(3.0);
    EXPECT_EQ(screen->Seen(kScreenVoiceEnded).size(), 1u);
}

TEST_F(ScreenHelpTest, TheHelpKeyTogglesHelpModeAndAnyOtherKeyEndsIt) {
    TypeHelpKey();
    EXPECT_EQ(screen->helpMode, 1);
    EXPECT_EQ(GetAppCursor(), HelpCursor);
    TypeHelpKey();
    EXPECT_EQ(screen->helpMode, 0);
    EXPECT_EQ(GetAppCursor(), NormalCursor);

    TypeHelpKey();
    MoveTo(kOnBack);
    // The caption box exists as soon as the pointer arrives, but its voice starts 0.2 seconds
    // later. Waiting 0.3 gets past that, so the silence checked after the key is a voice that was
    // stopped, not one that had yet to begin.
    driver.RunFor(0.3);
    ASSERT_NE(screen->helpCaption, nullptr);
    TypeKey('A');
    EXPECT_EQ(screen->helpMode, 0);
    EXPECT_EQ(screen->helpCaption, nullptr);
    EXPECT_FALSE(SoundPlaying(kHelpSoundId));
    EXPECT_EQ(GetAppCursor(), NormalCursor);

    // Without a help button there is no help mode.
    Show(new NotingScreen(false));
    TypeHelpKey();
    EXPECT_EQ(screen->helpMode, 0);
    EXPECT_NE(GetAppCursor(), HelpCursor);
}

TEST_F(ScreenHelpTest, OverTheBackArrowItsHelpShowsAfterAFifthOfASecondWithItsVoice) {
    TypeHelpKey();
    MoveTo(kOnBack);
    // The box is made at once but stays hidden through the delay. The pointer is kept so that a
    // later comparison can show that it was not replaced.
    TextBox* box = screen->helpCaption;
    ASSERT_NE(box, nullptr);
    // One key, TNIntro8, gives both the caption from the voice table and the sound file, which is
    // the key with .afc added. The literal text on the next check pins the table's own wording.
    EXPECT_EQ(CaptionText(box), VoiceLines->GetText("TNIntro8"));
    EXPECT_EQ(CaptionText(box), "This arrow takes you back.");
    EXPECT_EQ(box->layer, 31999);
    EXPECT_EQ(box->frameColour, 92u);
    EXPECT_EQ(box->fontNumber, 6u);
    EXPECT_EQ(screen->helpVoiceFile, "TNIntro8.afc");
    driver.RunFor(0.1);
    EXPECT_FALSE(box->IsShown());
    EXPECT_FALSE(SoundPlaying(kHelpSoundId));
    // The two waits make 0.25 seconds, just past the fifth of a second; after the first, at 0.1,
    // box and voice must both still be absent.
    driver.RunFor(0.15);
    EXPECT_TRUE(box->IsShown());
    EXPECT_TRUE(SoundPlaying(kHelpSoundId));
    EXPECT_EQ(screen->helpButton->talking, 1);

    // Moving within the arrow restarts nothing.
    MoveTo(kAlsoOnBack);
    EXPECT_EQ(screen->helpCaption, box);
    EXPECT_TRUE(SoundPlaying(kHelpSoundId));
    // Off every item the help stops; help mode stays.
    MoveTo(kOnNothing);
    EXPECT_EQ(screen->helpCaption, nullptr);
    EXPECT_FALSE(SoundPlaying(kHelpSoundId));
    EXPECT_EQ(screen->helpButton->talking, 0);
    EXPECT_EQ(screen->helpMode, 1);
    EXPECT_EQ(GetAppCursor(), HelpCursor);
}

TEST_F(ScreenHelpTest, AClickOnTheHelpButtonEndsHelpModeThenStartsTheGeneralLineAndHelpMode) {
    MoveTo(kOnHelp);
    ClickAt(kOnHelp);
    ASSERT_EQ(screen->helpMode, 1);
    EXPECT_EQ(CaptionText(screen->helpCaption), "Point at anything and I will tell you about it.");
    EXPECT_TRUE(screen->helpCaption->IsShown());
    // The general line is set in font 5, while help for an item such as the back arrow uses font
    // 6.
    EXPECT_EQ(screen->helpCaption->fontNumber, 5u);
    EXPECT_TRUE(SoundPlaying(kHelpSoundId));
    EXPECT_EQ(screen->helpButton->talking, 1);
    EXPECT_EQ(GetAppCursor(), HelpCursor);
    EXPECT_EQ(screen->Seen(kScreenHelpPressed).size(), 1u);

    // In help mode the press itself ends help mode; the command then starts it again.
    driver.RunFor(0.3);
    ClickAt(kOnHelp);
    // Help mode is on before and after the second click, so the mode alone could not tell a
    // restart from a click that did nothing. The second event shows that the command really ran
    // again.
    EXPECT_EQ(screen->Seen(kScreenHelpPressed).size(), 2u);
    EXPECT_EQ(screen->helpMode, 1);
    EXPECT_EQ(CaptionText(screen->helpCaption), "Point at anything and I will tell you about it.");
    EXPECT_TRUE(SoundPlaying(kHelpSoundId));

    // Pointing elsewhere stops the general line, leaving help mode on.
    MoveTo(kOnNothing);
    EXPECT_FALSE(SoundPlaying(kHelpSoundId));
    EXPECT_EQ(screen->helpCaption, nullptr);
    TypeHelpKey();
    EXPECT_EQ(screen->helpMode, 0);
    EXPECT_EQ(GetAppCursor(), NormalCursor);
}

TEST_F(ScreenHelpTest, HelpWithoutAVoiceOrDuringAVoiceLineShowsItsCaptionInSilence) {
    TypeHelpKey();
    const Rect place{200, 200, 260, 240};
    // Called directly with a place of its own, so no button or pointer is involved. The caption
    // must appear although the named line starts no help sound, and the help button must not start
    // talking.
    screen->ShowHelpCaption("No voice here", "XXQuiet10", &place);
    driver.RunFor(0.3);
    ASSERT_NE(screen->helpCaption, nullptr);
    EXPECT_TRUE(screen->helpCaption->IsShown());
    EXPECT_FALSE(SoundPlaying(kHelpSoundId));
    EXPECT_EQ(screen->helpButton->talking, 0);
    // The same text again changes nothing.
    TextBox* box = screen->helpCaption;
    // The text decides whether this is the same help: the voice name differs from the first call,
    // null instead of a key, and the box is still kept.
    screen->ShowHelpCaption("No voice here", nullptr, &place);
    EXPECT_EQ(screen->helpCaption, box);

    screen->PlayVoice("XXTalk", 243, 0, kCaptionAlways);
    ASSERT_TRUE(SoundPlaying(kVoiceSoundId));
    MoveTo(kOnBack);
    // Again longer than the 0.2 second delay, so the help voice has had its chance to start and is
    // silent because the voice line holds the floor.
    driver.RunFor(0.3);
    EXPECT_EQ(CaptionText(screen->helpCaption), "This arrow takes you back.");
    EXPECT_TRUE(screen->helpCaption->IsShown());
    EXPECT_FALSE(SoundPlaying(kHelpSoundId));
    EXPECT_TRUE(SoundPlaying(kVoiceSoundId));
}

TEST_F(ScreenHelpTest, AVoiceLineStartedDuringAHelpLineTakesItsPlace) {
    TypeHelpKey();
    MoveTo(kOnBack);
    driver.RunFor(0.3);
    ASSERT_TRUE(SoundPlaying(kHelpSoundId));
    // The checks follow without a step between, so the help sound must be stopped inside this call
    // and not on a later frame.
    screen->PlayVoice("XXTalk", 243, 0, kCaptionAlways);
    EXPECT_FALSE(SoundPlaying(kHelpSoundId));
    EXPECT_TRUE(SoundPlaying(kVoiceSoundId));
}

TEST_F(ScreenHelpTest, DisablingInputStopsTheHelpAndIgnoresPointerAndHelpKey) {
    TypeHelpKey();
    MoveTo(kOnBack);
    driver.RunFor(0.3);
    ASSERT_NE(screen->helpCaption, nullptr);
    screen->DisableInput();
    EXPECT_EQ(screen->inputEnabled, 0);
    EXPECT_EQ(screen->helpCaption, nullptr);
    EXPECT_FALSE(SoundPlaying(kHelpSoundId));
    // The help key toggles, so from help mode a key that was obeyed would also end at 0. Leaving
    // the mode first makes the 0 below mean that the key was ignored.
    screen->ExitHelpMode();
    TypeHelpKey();
    EXPECT_EQ(screen->helpMode, 0);
    ClickAt(kOnBack);
    EXPECT_TRUE(screen->Seen(kScreenBackPressed).empty());
}

TEST_F(ScreenHelpTest, TheHelpTipOpensOverTheButtonOnlyOnTheScreenWithInputOnAndNotPaused) {
    RolloverTip* tip = screen->helpTip;
    ASSERT_NE(tip, nullptr);
    // Closes the tip before each move and calls MouseMoved directly, so the state returned comes
    // from that one move, with no frame in between to carry the opening further.
    auto stateAfterMoveTo = [&](Point p) {
        tip->state = kTipClosed;
        screen->MouseMoved(&p);
        return tip->state;
    };
    EXPECT_EQ(stateAfterMoveTo(kOnHelp), kTipOpening);
    EXPECT_EQ(stateAfterMoveTo(kOnNothing), kTipClosed);
    screen->inputEnabled = 0;
    EXPECT_EQ(stateAfterMoveTo(kOnHelp), kTipClosed);
    // Input goes back on before the pause, so that the pause alone has to keep the tip closed.
    screen->inputEnabled = 1;
    screen->Pause(true);
    EXPECT_EQ(stateAfterMoveTo(kOnHelp), kTipClosed);
    screen->Pause(false);
    // A button reaching past the screen's edge opens no tip for the part outside.
    screen->helpButton->MoveBy(40, 0);
    // The button spanned x 590 to 634 and now spans 630 to 674, while the screen ends at 640. So
    // 650 is on the button but off the screen, and 635 is on both.
    EXPECT_EQ(stateAfterMoveTo(Point{650, 32}), kTipClosed);
    EXPECT_EQ(stateAfterMoveTo(Point{635, 32}), kTipOpening);
}

}  // namespace
