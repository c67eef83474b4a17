// The rest of the hub: the buttons' tips, highlights after the quit dialog, the exit
// during the power-up, help answers, the ships, the scan, the clouds, the music from
// the scene, a close request during the scene and the buttons' float.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SystemUtil.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/sound/SoundChannelManager.h"
#include "engine/sound/VoiceTable.h"
#include "game/framework/App.h"
#include "game/framework/AppStrings.h"
#include "game/framework/RolloverTip.h"
#include "game/framework/SharedAssets.h"
#include "game/framework/TextBox.h"
#include "game/shell/ActivitySelectEstablishingScreen.h"
#include "tests/shell/HubTestSupport.h"

namespace {

// Checks the hub's separate parts one at a time, each on its own HubRun. A test opens the hub
// quiet, loaded in the middle of its entry, or not yet loaded when the scene or the music's start
// is the subject. It then sends mouse, keys or timed events and reads the hub's public fields once
// the driver has run, or directly after an event sent with SendHubEvent. The last test judges the
// music by the sound put out, so it clears the capture before it listens.
TEST(HubScreenTest, EachButtonsTipOpensBelowItWhileThePointerIsOnIt) {
    HubRun run;
    run.OpenQuiet();
    ActivitySelectScreen& hub = *run.hub;
    for (u32 i = 0; i < kActivityCount; ++i) {
        SCOPED_TRACE(i);
        const Rect r = *hub.buttons[i]->GetBounds();
        RolloverTip& tip = *hub.tips[i];
        // The anchor is the middle of the button, in whole pixels, and 5 above its bottom edge, so
        // the tip starts slightly inside the button.
        EXPECT_EQ(tip.anchor.x, r.left + (r.right - r.left) / 2);
        EXPECT_EQ(tip.anchor.y, r.bottom - 5);
        EXPECT_EQ(tip.side, kTipBelow);
        // The tips' texts are consecutive strings in button order: 114 for button 0 up to 119 for
        // button 5.
        EXPECT_STREQ(tip.text.CStr(), AppString(114 + i).CStr());
        const Point at = run.ButtonCentre(i);
        run.driver.MoveMouse(at.x, at.y);
        run.driver.RunFor(0.5);
        EXPECT_EQ(tip.state, kTipOpen);
        EXPECT_EQ(hub.buttons[i]->GetFrame(), 1u);
        run.driver.MoveMouse(320, 470);
        run.driver.Step();
        // One step after the pointer leaves, the highlight is already gone while the tip is still
        // on its way out.
        EXPECT_EQ(tip.state, kTipClosing);
        EXPECT_EQ(hub.buttons[i]->GetFrame(), 0u);
    }
}

TEST(HubScreenTest, TheQuitDialogClosingClearsEveryHighlightButThePresentedButtons) {
    HubRun run;
    run.OpenLoaded(false, true, kScreenTitle, 0);
    ActivitySelectScreen& hub = *run.hub;
    ASSERT_TRUE(run.driver.RunUntil([&] { return hub.presentedIndex == 4; }));
    const Point other = run.ButtonCentre(0);
    run.driver.MoveMouse(other.x, other.y);
    run.driver.Step();
    ASSERT_EQ(hub.buttons[0]->GetFrame(), 1u);
    // No, at the dialog's first pass.
    run.driver.TypeControlKey('Q');
    // Both keys are typed before the single step, so the dialog opens, takes the answer and closes
    // within it; modalDepth is back at 0 right after.
    run.driver.TypeKey(platform::kVkEscape);
    run.driver.Step();
    EXPECT_EQ(run.driver.app()->modalDepth, 0);
    EXPECT_TRUE(run.driver.Running());
    EXPECT_EQ(run.driver.CurrentScreen(), &hub);
    // The pointer has not moved from button 0, so it is the closing dialog that puts the light
    // out. Button 4 keeps its light because the tour still presents it.
    EXPECT_EQ(hub.buttons[0]->GetFrame(), 0u);
    EXPECT_EQ(hub.buttons[4]->GetFrame(), 1u);
    // Yes ends the program.
    run.driver.TypeControlKey('Q');
    run.driver.TypeKey(platform::kVkReturn);
    run.driver.Step();
    EXPECT_FALSE(run.driver.Running());
}

TEST(HubScreenTest, TheExitWorksDuringThePowerUp) {
    HubRun run;
    // With both player keys set the hub loads with its power-up, which the next checks confirm
    // before the exit is pressed.
    run.OpenLoaded(true, true, kScreenHub, 0);
    ActivitySelectScreen& hub = *run.hub;
    ASSERT_NE(hub.powerUp, nullptr);
    ASSERT_TRUE(hub.powerUp->IsPlaying());
    const Point exit = run.ExitCentre();
    run.driver.Click(exit.x, exit.y);
    run.driver.Step();
    EXPECT_EQ(hub.lineState, kHubQuitLine);
    EXPECT_EQ(run.log.keys.back(), "ASQuit");
}

TEST(HubScreenTest, HelpAnswersForTheExitAndTheButtonsButNoHelpMode) {
    HubRun run;
    run.OpenQuiet();
    ActivitySelectScreen& hub = *run.hub;
    struct Case {
        const char* what;
        Point at;
        const char* line;  // null: no help here
        const Sprite* item;
    };
    Case cases[] = {{"the exit", run.ExitCentre(), "ASHBack", hub.exitButton},
                    {"nowhere", Point{320, 470}, nullptr, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // HelpForItemAt takes a pointer to a point it may change, so it gets a copy of the
        // constant case.
        Point at = c.at;
        EXPECT_EQ(hub.HelpForItemAt(&at), c.line != nullptr);
        if (!c.line) continue;
        ASSERT_NE(hub.helpCaption, nullptr);
        EXPECT_STREQ(hub.helpCaption->GetText(), VoiceLines->GetText(c.line));
        // The caption is made at once but stays hidden at first; a quarter of a second later it
        // shows and the help sound plays.
        EXPECT_FALSE(hub.helpCaption->IsShown());
        run.driver.RunFor(0.25);
        EXPECT_TRUE(hub.helpCaption->IsShown());
        EXPECT_TRUE(run.driver.app()->soundChannels->IsSoundPlaying(kHelpSoundId));
        // Ends this answer so that the next item is asked with no help running.
        hub.StopHelp();
    }
    for (u32 i = 0; i < kActivityCount; ++i) {
        SCOPED_TRACE(i);
        Point at = run.ButtonCentre(i);
        EXPECT_TRUE(hub.HelpForItemAt(&at));
        ASSERT_NE(hub.helpCaption, nullptr);
        // A button has no help line of its own here: its answer carries the text of the line that
        // presents it in the tour.
        EXPECT_STREQ(hub.helpCaption->GetText(), VoiceLines->GetText(kHubActivities[i].tourLine));
        hub.StopHelp();
    }
    run.driver.TypeKey(platform::kVkF1);
    run.driver.Step();
    EXPECT_EQ(hub.helpMode, 0);
}

TEST(HubScreenTest, CloseShipsTakeTurnsAndTheScanSweepsEveryThreeSeconds) {
    HubRun run;
    run.OpenQuiet();
    ActivitySelectScreen& hub = *run.hub;
    // A ship already in flight would pass the IsPlaying check below without any event, so both are
    // stopped first.
    hub.closeShipA->Stop();
    hub.closeShipB->Stop();
    for (const auto& [ship, sound] : {std::pair{hub.closeShipA, "#3002"}, std::pair{hub.closeShipB, "#3003"}}) {
        SCOPED_TRACE(sound);
        // Cleared for each ship, so the sound found afterwards was asked for by this event.
        run.log.names.clear();
        SendHubEvent(hub, kHubShipPass);
        EXPECT_TRUE(ship->IsPlaying());
        EXPECT_TRUE(run.log.Asked(sound));
    }
    // After A and then B the turn is back at the first ship.
    EXPECT_EQ(hub.nextShip, 0);
    for (int sweep = 0; sweep < 2; ++sweep) {
        // The measurement starts at the end of a sweep, whatever part of one is running now. The
        // three seconds are thus the pause between two sweeps and not the time from start to
        // start.
        ASSERT_TRUE(run.driver.RunUntil([&] { return !hub.scan->IsPlaying(); }));
        const double ended = GetSeconds();
        ASSERT_TRUE(run.driver.RunUntil([&] { return hub.scan->IsPlaying(); }));
        EXPECT_NEAR(GetSeconds() - ended, 3.0, 0.1);
    }
}

TEST(HubScreenTest, CloudsDriftAPixelAFrameOnAFastMachineAndStandStillOnASlowOne) {
    {
        SCOPED_TRACE("fast");
        HubRun run;
        run.OpenQuiet();
        ActivitySelectScreen& hub = *run.hub;
        const i16 w = i16(hub.cloudsA->GetBounds()->right - hub.cloudsA->GetBounds()->left);
        const i16 x = hub.cloudsA->GetPosition().x;
        // Waits until the strip has moved at least three pixels, so that the single step measured
        // next falls in a drift well under way.
        ASSERT_TRUE(run.driver.RunUntil([&] { return hub.cloudsA->GetPosition().x < x - 2; }));
        const i16 a = hub.cloudsA->GetPosition().x;
        ASSERT_TRUE(run.driver.RunUntil([&] { return hub.cloudsA->GetPosition().x != a; }));
        EXPECT_EQ(hub.cloudsA->GetPosition().x, a - 1);
        // B lies exactly one strip width to the right of A, which makes the two a continuous band.
        EXPECT_EQ(hub.cloudsB->GetPosition().x, a - 1 + w);
        // The drift starts again when A has gone its whole width; the strips never part.
        ASSERT_TRUE(run.driver.RunUntil(
            [&] {
                // Checked at each look: a distance above the width would leave a gap in the sky,
                // while a smaller one merely overlaps.
                EXPECT_LE(hub.cloudsB->GetPosition().x - hub.cloudsA->GetPosition().x, w);
                return hub.cloudsA->GetPosition().x == 0;
            },
            12000));
        EXPECT_TRUE(hub.cloudsA->IsGliding());
        EXPECT_TRUE(hub.cloudsB->IsGliding());
    }
    {
        SCOPED_TRACE("slow");
        ProgramDriverOptions slow = TestSetOptions();
        // A low frame rate makes the hub treat the machine as slow; after a whole second the
        // strips still lie at 0 and one width, with no glide running.
        slow.renderFrameRate = 10;
        HubRun run(slow);
        run.OpenQuiet();
        ActivitySelectScreen& hub = *run.hub;
        run.driver.RunFor(1.0);
        const i16 w = i16(hub.cloudsA->GetBounds()->right - hub.cloudsA->GetBounds()->left);
        EXPECT_EQ(hub.cloudsA->GetPosition().x, 0);
        EXPECT_EQ(hub.cloudsB->GetPosition().x, w);
        EXPECT_FALSE(hub.cloudsA->IsGliding());
    }
}

TEST(HubScreenTest, TheScenesMusicPlaysOnIntoTheHub) {
    HubRun run;
    run.Open(false, true, kScreenTitle, 0);
    ASSERT_TRUE(run.driver.RunUntil(
        [&] { return dynamic_cast<ActivitySelectEstablishingScreen*>(run.driver.CurrentScreen()) != nullptr; }));
    App& app = *run.driver.app();
    // Kept to compare with the hub's music after the scene is skipped: the same sound object,
    // still playing, means that the hub took it over and did not start its own.
    AfcSound* music = app.musicSound;
    ASSERT_NE(music, nullptr);
    run.driver.Click(320, 240);
    ASSERT_TRUE(run.driver.RunUntil([&] { return run.Loaded(); }));
    EXPECT_EQ(app.musicSound, music);
    EXPECT_TRUE(app.soundChannels->IsSoundPlaying(app.musicId));
}

TEST(HubScreenTest, ACloseRequestDuringTheSceneEndsWithoutLoadingTheHub) {
    HubRun run;
    run.Open(false, true, kScreenTitle, 0);
    ASSERT_TRUE(run.driver.RunUntil(
        [&] { return dynamic_cast<ActivitySelectEstablishingScreen*>(run.driver.CurrentScreen()) != nullptr; }));
    run.driver.system().RequestClose(true);
    ASSERT_TRUE(run.driver.RunUntil([&] { return !run.driver.Running(); }));
    // The log is read after the shutdown, so a picture loaded on the way out would be found as
    // well.
    run.driver.Shutdown();
    EXPECT_FALSE(run.log.Asked("AS_Sky.bmc"));
}

TEST(HubScreenTest, AFloatGlidesEachButtonNearItsHomePoint) {
    const Point home[kActivityCount] = {{60, 140}, {205, 0}, {10, 10}, {420, 200}, {230, 210}, {370, 70}};
    HubRun run;
    run.OpenQuiet();
    ActivitySelectScreen& hub = *run.hub;
    for (u32 i = 0; i < kActivityCount; ++i) {
        SCOPED_TRACE(i);
        AnimSprite& b = *hub.buttons[i];
        EXPECT_EQ(b.GetPosition().x, home[i].x);
        EXPECT_EQ(b.GetPosition().y, home[i].y);
        // Pushes the button off its home so that a target measured from home can be told from one
        // measured from where it stands. Button 0 goes from (60, 140) to (67, 135), yet its target
        // x must lie from 57 to 63.
        b.MoveBy(7, -5);
        const Point from = b.GetPosition();
        const double started = GetSeconds();
        SendHubEvent(hub, kHubButtonFloatDone + i);
        Point target{0, 0};
        u32 steps = 0, delay = 0;
        b.GetGlide(&target, &steps, &delay, nullptr);
        // The longer axis sets the number of steps, so neither axis moves more than a pixel a
        // step: from (67, 135) to (62, 141) the distances are 5 and 6, which gives 6 steps.
        EXPECT_EQ(steps, u32(std::max(std::abs(target.x - from.x), std::abs(target.y - from.y))));
        EXPECT_EQ(delay, 1u);
        // The offset in x is never 0, so a target never falls on the home point itself; the offset
        // in y may be 0.
        EXPECT_GE(std::abs(target.x - home[i].x), 1);
        EXPECT_LE(std::abs(target.x - home[i].x), 3);
        EXPECT_LE(std::abs(target.y - home[i].y), 3);
        // Its end starts the next float from the target.
        bool stepped = false;
        ASSERT_TRUE(run.driver.RunUntil([&] {
            // glideStep is 0 both before the first step and when the next glide has just begun.
            // The wait must therefore see it above 0 once before a 0 counts as the end.
            stepped = stepped || b.glideStep > 0;
            return stepped && b.glideStep == 0;
        }));
        EXPECT_EQ(b.GetPosition().x, target.x);
        EXPECT_EQ(b.GetPosition().y, target.y);
        // With a delay of 1 each step takes two ticks of a twelfth of a second, so 6 steps last 6
        // * 2 / 12 = 1 second.
        EXPECT_NEAR(GetSeconds() - started, steps * 2 / 12.0, 0.1);
    }
}

// The pitch of a tone as heard: half-waves of the left channel between its first and
// its last sign change, over the time between them (22050 frames a second).
double HeardPitch(const std::vector<i16>& out) {
    int changes = 0;
    size_t first = 0, last = 0;
    i16 previous = 0;
    // The samples alternate between left and right, so every second one belongs to the left
    // channel.
    for (size_t i = 0; i < out.size(); i += 2) {
        // Zeros have no sign: skipping them keeps silence or a sample exactly on the axis from
        // counting as a change.
        if (out[i] == 0) continue;
        if (previous != 0 && (out[i] > 0) != (previous > 0)) {
            if (changes++ == 0) first = i;
            last = i;
        }
        previous = out[i];
    }
    // One change fewer than counted gives the half-waves, and half the index distance gives the
    // frames. For example, 11 changes over 250 frames are 5 waves in 250 / 22050 s, or 441 Hz.
    // Fewer than two changes span no time, and the result is 0.
    return changes < 2 ? 0.0 : (changes - 1) / 2.0 / (double(last - first) / 2 / 22050.0);
}

TEST(HubScreenTest, WithoutTheSceneTheMusicStartsAtItsMarkerOneDrawInTwo) {
    // The set's piece opens on a G (392 Hz); its marker starts the second half on an A.
    struct Case {
        u32 draw;
        double pitch;
    };
    for (const Case& c : {Case{0, 440.0}, Case{1, 392.0}}) {
        SCOPED_TRACE(c.draw);
        HubRun run;
        run.Open(true, false, kScreenTitle, 0);
        // Seeded after the hub is opened but before it loads, because the draw for the music's
        // start falls within the loading.
        gRandomSeed = SeedForFirstDraw(2, c.draw);
        ASSERT_TRUE(run.driver.RunUntil([&] { return run.Loaded(); }));
        // Drops what was heard during the loading, so the pitch is taken from the music's first
        // quarter second in the loaded hub.
        run.driver.system().Audio().ClearCapture();
        constexpr double kListen = 0.25;
        run.driver.RunFor(kListen);
        // The two pitches are 48 Hz apart, so a tolerance of 5 cannot mistake one start for the
        // other.
        EXPECT_NEAR(HeardPitch(run.driver.system().Audio().Output()), c.pitch, 5.0);
    }
}

}  // namespace
