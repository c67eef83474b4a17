// Leaving the music screen: the recording saved only when it changed, what goes with
// the screen, and the way back to the hub, at once or after a leave line.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "engine/sound/AfcSound.h"
#include "engine/sound/SoundChannelManager.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/GlowSprite.h"
#include "game/music/MUEstablishScreen.h"
#include "game/music/model/MusicKeyboard.h"
#include "game/music/model/MusicRecording.h"
#include "game/shell/ActivitySelectScreen.h"
#include "game/shell/CertificateScreen.h"
#include "tests/music/screen/MusicRun.h"

namespace {

// The step after the request lets the replacement take place; callers then expect the music screen
// to be gone.
void LeaveForTheHub(MusicRun& run) {
    run.driver.ReplaceScreenWith(kScreenHub);
    run.driver.Step();
}

// Plays three notes into a new recording, or records nothing.
void RecordNotes(MUScreen* music, int notes) {
    // Starting and stopping with no notes between still counts as a change: it leaves an empty
    // recording, which is the emptied case below.
    music->recording->StartRecording();
    for (int i = 0; i < notes; ++i) {
        music->keyboard->NoteDown(i16(i));
        // Each note is released before the next is pressed, so the notes never overlap.
        music->keyboard->NoteUp(true);
    }
    music->recording->StopTransport();
}

// MURS holds the number of events as four bytes, lowest first, and MURC holds 16 bytes for each
// event. The cases check both records after leaving.
TEST(MusicLeaveTest, TheRecordingIsSavedOnlyWhenItChanged) {
    struct Case {
        const char* name;
        int notes;  // -1: nothing recorded
        bool oldRecording;
        bool writesCount;
        bool writesEvents;
    };
    // The last two columns say which records exist afterwards, not which were written: in the
    // second case both are there because they were stored beforehand and left alone.
    const Case cases[] = {{"unchanged", -1, false, false, false},
                          {"unchanged over a stored one", -1, true, true, true},
                          {"three notes", 3, false, true, true},
                          {"emptied", 0, true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MusicRun run;
        run.BeenHere();
        if (c.oldRecording) {
            // A stored recording of one event: the count 1 in four bytes, and 16 bytes of event
            // data to match.
            run.Put("MURS", {1, 0, 0, 0});
            run.Put("MURC", std::vector<u8>(16, 0));
        }
        // Copied before the screen is entered, to be compared byte for byte when nothing was
        // recorded.
        const std::vector<u8> storedEvents = run.Record("MURC");
        ASSERT_TRUE(run.Enter());
        if (c.notes >= 0) RecordNotes(run.Music(), c.notes);
        // Read while the screen still exists, since leaving destroys the recording along with it.
        const u32 count = run.Music()->recording->recordCount;
        LeaveForTheHub(run);
        ASSERT_EQ(run.Music(), nullptr);
        EXPECT_EQ(run.Has("MURS"), c.writesCount);
        if (c.notes >= 0) {
            EXPECT_EQ(run.Record("MURS"), (std::vector<u8>{u8(count), 0, 0, 0}));
            // A count of 2 would need 32 bytes. With an emptied recording the size is 0, because
            // the stored events must go and not stay behind a count of 0.
            EXPECT_EQ(run.Record("MURC").size(), c.writesEvents ? 16u * count : 0u);
        } else {
            EXPECT_EQ(run.Record("MURC"), storedEvents);
        }
        EXPECT_EQ(run.Has("MURC"), c.writesEvents);
    }
}

TEST(MusicLeaveTest, LeavingTakesTheFontsPalettesAndAmbienceWithIt) {
    MusicRun run;
    run.BeenHere();
    ASSERT_TRUE(run.Enter());
    // A plain screen after it, which loads nothing of its own.
    EXPECT_EQ(run.FontCount(9), 1);
    // This pointer is used only while the screen is alive; after leaving, the sounds are looked up
    // by their ids.
    SoundFkt* ambience = run.Music()->ambience;
    SoundChannelManager* sounds = run.driver.app()->soundChannels;
    EXPECT_TRUE(sounds->HasSound(ambience));
    run.driver.app()->ReplaceScreen(new Screen, 1);
    run.driver.Step(2);
    ASSERT_EQ(run.Music(), nullptr);
    for (u32 font : {9u, 29u, 33u, 57u}) EXPECT_EQ(run.FontCount(font), 0) << font;
    PaletteManager* palettes = DisplayPaletteManager();
    for (u32 slot = 1; slot <= 10; ++slot) EXPECT_EQ(palettes->GetPalette(slot), nullptr) << slot;
    EXPECT_FALSE(sounds->IsSoundPlaying(kAmbienceSoundId));
    // These are the first and last ids of the chord samples, 100 to 105, and of the jam samples,
    // 200 to 205.
    for (u16 id : {u16(100), u16(105), u16(200), u16(205)}) EXPECT_FALSE(sounds->IsSoundPlaying(id)) << id;
}

TEST(MusicLeaveTest, LeavingWhileTheSceneIsPushedTakesOnlyTheScene) {
    MusicRun run;
    // BeenHere is not called, so the request leads to the establishing scene, pushed on top of the
    // music screen.
    run.Request();
    run.driver.Step();
    ASSERT_NE(dynamic_cast<MUEstablishScreen*>(run.driver.CurrentScreen()), nullptr);
    run.driver.app()->ReplaceScreen(new ActivitySelectScreen(kScreenMusic, 0), 1);
    run.driver.Step();
    EXPECT_NE(dynamic_cast<ActivitySelectScreen*>(run.driver.CurrentScreen()), nullptr);
    // The replacement must also clear the pushed scene; a depth above 0 would mean a screen was
    // left below the hub.
    EXPECT_EQ(run.driver.app()->stackDepth, 0u);
    for (u32 font : {9u, 29u, 33u}) EXPECT_EQ(run.FontCount(font), 0) << font;
    // No recording was loaded or changed at this point, so leaving must not create an empty
    // record.
    EXPECT_FALSE(run.Has("MURS"));
    // The name was not asked for during the whole run, which shows that the band room behind the
    // scene did not load.
    EXPECT_FALSE(run.log.Asked("MU_Keys.txt"));
}

// Gives the hub that waits to replace the current screen, or null when no replacement is pending
// or another kind of screen is. The app keeps the pointer, so callers must not delete it.
ActivitySelectScreen* PendingHub(MusicRun& run) {
    App* app = run.driver.app();
    return app->screenCommand == kCommandReplace ? dynamic_cast<ActivitySelectScreen*>(app->nextScreen) : nullptr;
}

TEST(MusicLeaveTest, BackPlaysALeaveLineByTheSeedOrLeavesAtOnce) {
    for (u32 wanted : {0u, 1u}) {
        SCOPED_TRACE(wanted);
        MusicRun run;
        run.BeenHere();
        ASSERT_TRUE(run.Enter());
        ASSERT_TRUE(run.WaitForVoiceStateZero());
        // A seed whose first draw gives the wanted value: 0 makes the screen say a leave line, 1
        // makes it leave at once.
        const u32 seed = SeedDrawing(wanted);
        gRandomSeed = seed;
        // The test repeats the screen's draws in their order. This one decides between speaking
        // and leaving, and its result is dropped because the seed was chosen for it.
        RandomBelow(2);
        // The second draw picks the line: 0 to 5 become MULeave1 to MULeave6.
        const std::string line = "MULeave" + std::to_string(NextBelow(6) + 1);
        // The draws above moved the seed on, so it is set back for the screen to draw the same
        // values.
        gRandomSeed = seed;
        Event back = MakeEvent(run.Music(), nullptr, kScreenBackPressed);
        EXPECT_TRUE(run.Music()->HandleEvent(&back));
        // Input goes off in both cases, so a second press during the leave line cannot start
        // another departure.
        EXPECT_EQ(run.Music()->inputEnabled, 0);
        if (wanted == 0) {
            EXPECT_EQ(run.Music()->voiceState, kVoiceLeave);
            EXPECT_EQ(run.log.Starting("MULeave"), std::vector<std::string>{line});
            // While the line runs no replacement may be pending; the hub is asked for when the
            // line is over.
            EXPECT_EQ(PendingHub(run), nullptr);
            ASSERT_TRUE(run.driver.RunUntil([&] { return PendingHub(run) != nullptr; }));
        } else {
            EXPECT_TRUE(run.log.Starting("MULeave").empty());
        }
        ActivitySelectScreen* hub = PendingHub(run);
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(hub->fromScreenId, kScreenMusic);
        EXPECT_EQ(hub->skipIntro, 0);
        EXPECT_EQ(run.driver.app()->noFade, 0u);
        EXPECT_FALSE(run.Music()->thumbGlow->IsShown());
        // Until this step the hub is only the pending screen, and the music screen can still be
        // examined.
        run.driver.Step();
        EXPECT_EQ(run.driver.CurrentScreen(), hub);
    }
}

// Three of the cases have something running that makes Back skip the leave line; the fourth has
// input off, where the event is answered as handled but changes nothing.
TEST(MusicLeaveTest, BackLeavesAtOnceWhileALineOrARequestRunsAndDoesNothingWithInputOff) {
    enum class Busy { kReturnLine, kIdleLine, kRequest, kInputOff };
    for (Busy busy : {Busy::kReturnLine, Busy::kIdleLine, Busy::kRequest, Busy::kInputOff}) {
        SCOPED_TRACE(int(busy));
        MusicRun run;
        run.BeenHere();
        ASSERT_TRUE(run.Enter());
        MUScreen* music = run.Music();
        // Entering after an earlier visit starts a return line. That case skips the wait, so the
        // line is still running when Back arrives.
        if (busy != Busy::kReturnLine) {
            ASSERT_TRUE(run.WaitForVoiceStateZero());
        }
        if (busy == Busy::kIdleLine) music->voiceState = 32;
        // A request counts as running as soon as the screen holds its sound; the voice state stays
        // 0.
        if (busy == Busy::kRequest) music->requestSound = new AfcSound(300, FourCC("SOUN"), "MU_Request01.afc", 1000);
        if (busy == Busy::kInputOff) music->inputEnabled = 0;
        const u32 stateBefore = music->voiceState;
        // On a quiet screen this seed would bring a leave line, so its absence below is due to the
        // busy state and not to chance.
        gRandomSeed = SeedDrawing(0);
        Event back = MakeEvent(music, nullptr, kScreenBackPressed);
        EXPECT_TRUE(music->HandleEvent(&back));
        EXPECT_TRUE(run.log.Starting("MULeave").empty());
        if (busy == Busy::kInputOff) {
            EXPECT_EQ(PendingHub(run), nullptr);
            EXPECT_EQ(music->voiceState, stateBefore);
            continue;
        }
        ActivitySelectScreen* hub = PendingHub(run);
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(hub->fromScreenId, kScreenMusic);
    }
}

TEST(MusicLeaveTest, WithEverySlotSolvedTheCertificateButtonLeadsToTheCertificate) {
    for (bool inputOn : {true, false}) {
        SCOPED_TRACE(inputOn);
        MusicRun run;
        run.BeenHere();
        std::vector<u32> all;
        for (u32 s = 0; s < kThumbSlots; ++s) all.push_back(s);
        run.Solve(all);
        ASSERT_TRUE(run.Enter());
        MUScreen* music = run.Music();
        // Every slot was solved before entering, so loading itself creates the button.
        ASSERT_NE(music->certificateButton, nullptr);
        music->inputEnabled = inputOn ? 1 : 0;
        Event certificate = MakeEvent(music, nullptr, kScreenCertificatePressed);
        EXPECT_TRUE(music->HandleEvent(&certificate));
        App* app = run.driver.app();
        // The command is tested first, so nextScreen counts only while a replacement is really
        // pending.
        auto* next =
            app->screenCommand == kCommandReplace ? dynamic_cast<CertificateScreen*>(app->nextScreen) : nullptr;
        // With input off the event is still answered as handled, but no certificate may be
        // pending.
        if (!inputOn) {
            EXPECT_EQ(next, nullptr);
            continue;
        }
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->activityId, u32(kScreenMusic));
        EXPECT_EQ(music->inputEnabled, 0);
        EXPECT_FALSE(music->thumbGlow->IsShown());
        EXPECT_FALSE(music->introGlow->IsShown());
    }
}

TEST(MusicLeaveTest, TheLastSlotSolvedBringsTheButtonAndWhenAskedTheCertificate) {
    for (bool send : {false, true}) {
        SCOPED_TRACE(send);
        MusicRun run;
        run.BeenHere();
        std::vector<u32> allButOne;
        // Starts at 1, which leaves slot 0 as the one still to be solved.
        for (u32 s = 1; s < kThumbSlots; ++s) allButOne.push_back(s);
        run.Solve(allButOne);
        ASSERT_TRUE(run.Enter());
        MUScreen* music = run.Music();
        // With one slot open the check must do nothing, even when it is asked to send the player
        // on.
        music->CheckAllSolved(send);
        EXPECT_EQ(music->certificateButton, nullptr);
        // Set directly on the screen, so the next check sees the last slot solved without a song
        // being played.
        music->solved[0] = 1;
        music->CheckAllSolved(send);
        EXPECT_NE(music->certificateButton, nullptr);
        App* app = run.driver.app();
        // The button appears in both cases; the argument alone decides whether the certificate
        // screen is also asked for.
        EXPECT_EQ(app->screenCommand == kCommandReplace && dynamic_cast<CertificateScreen*>(app->nextScreen), send);
    }
}

}  // namespace
