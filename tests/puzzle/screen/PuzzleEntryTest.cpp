// Opening the puzzle screen for new and returning players, and leaving it.
#include <gtest/gtest.h>

#include "engine/core/SystemUtil.h"
#include "engine/core/TimerQueue.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/Stage.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"
#include "game/puzzle/TNEstablishScreen.h"
#include "game/shell/ActivitySelectScreen.h"
#include "game/shell/CertificateScreen.h"
#include "tests/puzzle/screen/PuzzleScreenRun.h"

namespace {

// Stands in for whatever follows the puzzle screen, and loads nothing of its own.
class NextScreen : public Screen {
  public:
    void Enter() override {
        Screen::Enter();
        stage->ResumeUpdates();
    }
};

// Seconds of the program's clock for the pass in which the screen loads.
double LoadingPassSeconds(PuzzleScreenRun& run) {
    // Overwritten in each pass, so what remains is the length of the pass in which loading
    // finished, without the waiting before it. A run that is loaded already gives 0, and one not
    // loaded after 50 passes fails the check below.
    double seconds = 0;
    for (int pass = 0; pass < 50 && !run.Loaded(); ++pass) {
        run.SkipScene();
        const double start = GetSeconds();
        run.driver.Step();
        seconds = GetSeconds() - start;
    }
    EXPECT_TRUE(run.Loaded());
    return seconds;
}

TEST(PuzzleEntry, NewPlayerGetsZeroProgressTheSceneAndTheIntroduction) {
    PuzzleSetup setup;
    setup.beenHere = false;
    setup.firstTime = true;
    setup.noProgress = true;
    setup.level = 2;
    // The run is left unopened so that the test can open it itself and look at the screen while
    // the scene still stands before loading.
    setup.open = false;
    PuzzleScreenRun run(setup);
    run.Open();
    TNScreen* screen = run.Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(run.StoredProgress(), std::vector<u8>(40, 0));
    EXPECT_TRUE(screen->firstVisits);
    ASSERT_NE(screen->establishScene, nullptr);
    EXPECT_EQ(screen->establishScene->firstVisit, 1);
    EXPECT_TRUE(run.driver.RunUntil([&] { return run.driver.CurrentScreen() == screen->establishScene; }, 5));
    EXPECT_EQ(run.driver.ScreenId(), kScreenPuzzle);

    // A half-second fade inside the loading pass would take it well over this limit, so a short
    // pass shows that the screen came up without one after the scene.
    EXPECT_LT(LoadingPassSeconds(run), 0.25);
    EXPECT_EQ(screen->establishScene, nullptr);
    EXPECT_EQ(screen->view, kTNThumbnailView);
    EXPECT_EQ(screen->difficulty, 2u);
    EXPECT_EQ(screen->levelMark->GetFrame(), 2u);
    EXPECT_EQ(screen->voiceState, 3u);
    EXPECT_TRUE(run.lookups.Asked("TNIntro2"));
    EXPECT_TRUE(screen->IsVoicePlaying());
    EXPECT_EQ(screen->certificateButton, nullptr);
}

TEST(PuzzleEntry, ReturningPlayerLoadsAtOnceWithAHalfSecondFadeAndNoLine) {
    PuzzleSetup setup;
    setup.open = false;
    PuzzleScreenRun run(setup);
    run.Open();
    TNScreen* screen = run.Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->establishScene, nullptr);
    // Loaded inside the entering pass, which the fade made long.
    EXPECT_TRUE(run.Loaded());
    EXPECT_EQ(screen->voiceState, 0u);
    EXPECT_FALSE(run.lookups.Asked("TNIntro2"));
}

TEST(PuzzleEntry, FadeTimesByTheFlags) {
    struct Case {
        bool beenHere, firstTime;
        bool scene, line;
    };
    // Either flag is enough for the scene and the spoken line: not having been here, or the first
    // time. The long fade is left for the player with neither.
    for (const Case& c :
         {Case{true, false, false, false}, Case{true, true, true, true}, Case{false, false, true, true}}) {
        PuzzleSetup setup;
        setup.beenHere = c.beenHere;
        setup.firstTime = c.firstTime;
        setup.open = false;
        PuzzleScreenRun run(setup);
        // Taken before opening because without a scene the loading happens inside Open. With a
        // scene this start is not used, and the later loading pass is timed by itself.
        const double start = GetSeconds();
        run.Open();
        const bool scene = run.Screen()->establishScene != nullptr;
        EXPECT_EQ(scene, c.scene);
        const double seconds = scene ? LoadingPassSeconds(run) : GetSeconds() - start;
        if (c.line) {
            EXPECT_LT(seconds, 0.25) << c.beenHere << c.firstTime;
        } else {
            EXPECT_GE(seconds, 0.5) << c.beenHere << c.firstTime;
        }
        EXPECT_EQ(run.lookups.Asked("TNIntro2"), c.line);
    }
}

TEST(PuzzleEntry, AllSolvedGivesTheCertificateButtonAndALevelAboveThreeCountsAsThree) {
    PuzzleSetup setup;
    for (u32 i = 0; i < 40; ++i) setup.solved.push_back(i);
    // The screen works with 3 in place of this level, but the player's stored level must stay 7,
    // as the last check confirms.
    setup.level = 7;
    PuzzleScreenRun run(setup);
    TNScreen* screen = run.Screen();
    ASSERT_TRUE(run.Loaded());
    EXPECT_NE(screen->certificateButton, nullptr);
    EXPECT_FALSE(screen->firstVisits);
    EXPECT_EQ(screen->difficulty, 3u);
    EXPECT_EQ(screen->levelMark->GetFrame(), 3u);
    EXPECT_EQ(screen->pageAtHome, 3u);
    EXPECT_EQ(run.StoredLevel(), 7u);
}

TEST(PuzzleEntry, TheCertificateButtonBringsThePuzzlesCertificate) {
    PuzzleSetup setup;
    for (u32 i = 0; i < 40; ++i) setup.solved.push_back(i);
    PuzzleScreenRun run(setup);
    run.ClickOn(run.Screen()->certificateButton);
    ASSERT_TRUE(run.driver.RunUntil([&] { return dynamic_cast<CertificateScreen*>(run.driver.CurrentScreen()); }, 50));
    // The plain cast is valid because the wait above ended on a successful dynamic cast of the
    // same screen.
    EXPECT_EQ(static_cast<CertificateScreen*>(run.driver.CurrentScreen())->activityId, kScreenPuzzle);
}

TEST(PuzzleEntry, TenSolvedIsNoLongerAFirstVisit) {
    // The two counts on either side of the limit: nine solved still counts as a first visit, ten
    // does not.
    for (u32 count : {9u, 10u}) {
        PuzzleSetup setup;
        for (u32 i = 0; i < count; ++i) setup.solved.push_back(i);
        PuzzleScreenRun run(setup);
        EXPECT_EQ(run.Screen()->firstVisits, count < 10 ? 1 : 0);
    }
}

TEST(PuzzleEntry, TheBackButtonLeadsToTheHub) {
    PuzzleScreenRun run;
    // A player back from an activity has been through the hub's intro, so the hub
    // loads at once rather than under its scene.
    run.Player()->Put(kHubBeenThereKey, nullptr, 0);
    run.Command(kScreenBackPressed);
    // Input goes off with the command itself, before the steps below bring the next screen.
    EXPECT_EQ(run.Screen()->inputEnabled, 0);
    run.driver.Step(2);
    App* app = run.driver.app();
    // The hub may have pushed its establishing scene over itself by now.
    auto* hub = dynamic_cast<ActivitySelectScreen*>(app->stackDepth ? app->stackedScreens[0] : app->currentScreen);
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->fromScreenId, kScreenPuzzle);
    EXPECT_EQ(hub->skipIntro, 0);
}

TEST(PuzzleEntry, LeavingReleasesTheSlotsAndFonts) {
    PuzzleScreenRun run;
    App* app = run.driver.app();
    PaletteManager* palettes = DisplayPaletteManager();
    std::vector<u32> slots = {1, 2, 3, 6, 7};
    for (u32 slot = 20; slot < 60; ++slot) slots.push_back(slot);
    // Slots and fonts are first shown to be filled. Without this, finding them empty after leaving
    // could just mean that they were never loaded.
    for (u32 slot : slots) EXPECT_NE(palettes->GetPalette(slot), nullptr) << slot;
    for (u32 font : {4u, 21u, 23u}) EXPECT_NE(app->GetFont(font), nullptr) << font;

    app->ReplaceScreen(new NextScreen, 1);
    run.driver.Step(2);
    for (u32 slot : slots) EXPECT_EQ(palettes->GetPalette(slot), nullptr) << slot;
    for (u32 font : {4u, 21u, 23u}) EXPECT_EQ(app->GetFont(font), nullptr) << font;
}

TEST(PuzzleEntry, LeavingDuringASlideOrADissolveLeavesNothingToFire) {
    for (bool slide : {true, false}) {
        PuzzleScreenRun run;
        TNScreen* screen = run.Screen();
        u16 timer = 0;
        if (slide) {
            run.ClickOn(screen->levelSelectors[2]);
            // The timer's number is copied now because the screen must not be read once it has
            // been replaced.
            timer = screen->slideTimer;
            ASSERT_NE(timer, 0);
        } else {
            run.Command(kTNFirstThumbnail + 5);
            // The snapshot exists while one view dissolves into the other, so this makes sure that
            // the screen is left in the middle of it.
            ASSERT_NE(screen->viewSnapshot, nullptr);
        }
        run.driver.app()->ReplaceScreen(new NextScreen, 1);
        run.driver.Step(2);
        ASSERT_NE(dynamic_cast<NextScreen*>(run.driver.CurrentScreen()), nullptr);
        if (slide) {
            // Cancelling fails when the queue no longer holds the timer, so false means that
            // leaving had already taken it out.
            EXPECT_FALSE(run.driver.app()->timerQueue->CancelEvent(timer));
        }
        // Runs on past the moment of leaving, so that a timer or dissolve step still pending would
        // get its chance to fire under the next screen.
        run.driver.RunFor(3.0);
    }
}

TEST(PuzzleEntry, QuittingDuringTheSceneFreesIt) {
    PuzzleSetup setup;
    setup.firstTime = true;
    setup.open = false;
    PuzzleScreenRun run(setup);
    run.Open();
    // Waits until the scene is the current screen; shutting down sooner would not test the case
    // where the scene is on show and the puzzle screen has yet to load.
    ASSERT_TRUE(run.driver.RunUntil([&] { return dynamic_cast<TNEstablishScreen*>(run.driver.CurrentScreen()); }, 5));
    // The leak check of the sanitizer build holds the scene's memory to account.
    run.driver.Shutdown();
    EXPECT_FALSE(run.driver.Running());
}

}  // namespace
