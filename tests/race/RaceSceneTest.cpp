// The establishing scene on both machine classes: the landscape's climb and the bird,
// the switch to the start line after the first line and the scroll, the end after
// the second line, a click that ends it at any moment, and its palettes.
#include <gtest/gtest.h>

#include "engine/core/SystemUtil.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "game/framework/App.h"
#include "game/race/RAEstablishScreen.h"
#include "platform/Codes.h"
#include "tests/race/RaceScreenRun.h"

namespace {

constexpr int kPassesPerSecond = 100;

// A program whose fixed frame rates (as VINTREL_FRAME_RATES sets them) make it a
// fast or a slow machine.
class SceneRun {
  public:
    explicit SceneRun(bool fast) {
        RacePlayer player;
        player.beenHere = false;
        ProgramDriverOptions options;
        options.renderFrameRate = fast ? 30 : 12;
        options.blendFrameRate = fast ? 12 : 4;
        run = std::make_unique<RaceRun>(player, options);
        run->driver.ReplaceScreenWith(kScreenRace);
        EXPECT_TRUE(run->RunUntil([&] { return Scene() && Scene()->IsEntered(); }, 10));
    }
    // The scene while it is the screen on top.
    RAEstablishScreen* Scene() const { return dynamic_cast<RAEstablishScreen*>(run->driver.CurrentScreen()); }
    i16 Bottom() const { return Scene()->landscape->GetBounds()->bottom; }
    // Ends the line that plays as its sound's end would.
    void EndLine() {
        Event ended = MakeEvent(Scene(), Scene(), kScreenVoiceEnded, -2);
        Scene()->HandleEvent(&ended);
    }
    std::unique_ptr<RaceRun> run;
};

TEST(RaceSceneTest, OnAFastMachineTheLandscapeClimbsAndTheBirdTakesOff) {
    SceneRun s(true);
    RAEstablishScreen* scene = s.Scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(s.run->driver.app()->musicId, 24105);
    EXPECT_EQ(scene->lineState, u32(kSceneFirstLine));
    EXPECT_TRUE(s.run->lookups.Asked("RAIntro1"));
    const i16 height = i16(scene->landscape->GetBounds()->bottom - scene->landscape->GetBounds()->top);
    ASSERT_GT(height, 480 + 64) << "tall enough to climb";
    EXPECT_EQ(scene->landscape->GetBounds()->top, -64);
    EXPECT_EQ(scene->falls->GetBounds()->top - scene->landscape->GetBounds()->top, 460) << "the falls go with it";
    // Two pixels every twenty-fourth of a second, the bird flying from 624 on.
    const i16 start = s.Bottom();
    const double from = GetSeconds();
    ASSERT_TRUE(s.run->RunUntil([&] { return s.Bottom() <= start - 20; }, 2 * kPassesPerSecond));
    // Each step waits for the first pass after its due time.
    EXPECT_GE(GetSeconds() - from, 10.0 / 24.0 - 0.01);
    EXPECT_LE(GetSeconds() - from, 10 * 0.05 + 0.02);
    EXPECT_EQ(scene->bird->IsPlaying(), s.Bottom() <= 624 + 2);
    ASSERT_TRUE(s.run->RunUntil([&] { return scene->bird->IsPlaying(); }, 5 * kPassesPerSecond));
    EXPECT_LE(s.Bottom(), 624);
    EXPECT_GE(s.Bottom(), 620);
    ASSERT_TRUE(s.run->RunUntil([&] { return s.Bottom() <= 480; }, 10 * kPassesPerSecond));
    EXPECT_EQ(s.Bottom(), 480);
}

TEST(RaceSceneTest, AFirstLineEndingBeforeTheScrollSwitchesTwoSecondsAfterIt) {
    SceneRun s(true);
    RAEstablishScreen* scene = s.Scene();
    ASSERT_GT(s.Bottom(), 480);
    s.EndLine();
    EXPECT_TRUE(scene->firstLineDone);
    EXPECT_TRUE(scene->landscape->IsShown()) << "still scrolling";
    ASSERT_TRUE(s.run->RunUntil([&] { return s.Bottom() <= 480; }, 10 * kPassesPerSecond));
    const double scrolled = GetSeconds();
    ASSERT_TRUE(s.run->RunUntil([&] { return scene->startLine->IsShown(); }, 5 * kPassesPerSecond));
    EXPECT_NEAR(GetSeconds() - scrolled, 2.0 + 1.0 / 24.0, 0.06);
}

TEST(RaceSceneTest, TheStartLineShowsBothRidersAndTheSceneEndsTwoSecondsAfterItsLine) {
    for (const bool fast : {true, false}) {
        SCOPED_TRACE(fast ? "fast" : "slow");
        SceneRun s(fast);
        RAEstablishScreen* scene = s.Scene();
        if (fast) {
            ASSERT_TRUE(s.run->RunUntil([&] { return s.Bottom() <= 480; }, 10 * kPassesPerSecond));
            scene->lineState = kSceneFirstLine;  // a first line longer than the scroll
        } else {
            EXPECT_EQ(s.Bottom(), 480) << "no scroll on a slow machine";
            s.run->driver.Step(3 * kPassesPerSecond);
            EXPECT_TRUE(scene->landscape->IsShown()) << "the switch waits for the first line";
        }
        s.run->lookups.Forget();
        s.EndLine();
        ASSERT_TRUE(scene->startLine->IsShown()) << "at once";
        EXPECT_FALSE(scene->landscape->IsShown());
        EXPECT_FALSE(scene->falls->IsShown());
        EXPECT_FALSE(scene->bird->IsShown());
        for (AnimSprite* a : {scene->startFalls, scene->boRider, scene->nyRider}) {
            EXPECT_TRUE(a->IsShown());
            EXPECT_TRUE(a->IsPlaying());
        }
        EXPECT_EQ(scene->lineState, u32(kSceneStartLine));
        EXPECT_TRUE(s.run->lookups.Asked("RAIntro2"));
        s.EndLine();
        const double ended = GetSeconds();
        ASSERT_TRUE(s.run->RunUntil([&] { return s.run->Loaded(); }, 5 * kPassesPerSecond));
        EXPECT_NEAR(GetSeconds() - ended, 2.0, 0.05);
        s.run->CheckNoMisses();
    }
}

TEST(RaceSceneTest, AClickAtAnyMomentEndsTheSceneAndTheRaceLoads) {
    for (const double after : {0.0, 2.0, 6.0}) {
        SCOPED_TRACE(after);
        SceneRun s(true);
        ASSERT_NE(s.Scene(), nullptr);
        s.run->driver.RunFor(after);
        ASSERT_NE(s.Scene(), nullptr);
        s.run->driver.Click(320, 240);
        ASSERT_TRUE(s.run->RunUntil([&] { return s.run->Loaded(); }, 50));
        RAScreen* r = s.run->Race();
        EXPECT_EQ(r->voiceState, u32(kRaceIntroFirst)) << "the introduction starts as after a full scene";
        EXPECT_EQ(s.run->driver.app()->musicId, 24106);
    }
}

TEST(RaceSceneTest, LeavingReleasesTheScenesPaletteSlots) {
    RaceRun run;
    PaletteManager* palettes = DisplayPaletteManager();
    ASSERT_NE(palettes, nullptr);
    RAEstablishScreen scene(true);
    run.driver.app()->PushScreen(&scene);
    ASSERT_TRUE(run.RunUntil([&] { return scene.IsEntered(); }, 10));
    for (u32 slot = 1; slot <= 6; ++slot) EXPECT_NE(palettes->GetPalette(slot), nullptr) << slot;
    // Checked before the screen below takes its own palettes back.
    scene.Leave();
    for (u32 slot = 1; slot <= 6; ++slot) EXPECT_EQ(palettes->GetPalette(slot), nullptr) << slot;
    run.driver.app()->PopScreen(0);
    ASSERT_TRUE(run.RunUntil([&] { return run.driver.CurrentScreen() != &scene; }, 10));
}

}  // namespace
