// The scene before the rhythm screen on a first visit, on both kinds of machine: the
// pan, the tree, the battle, the music and the line, and when it pops.
#include <gtest/gtest.h>

#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "game/rhythm/TREstablishScreen.h"
#include "tests/rhythm/RhythmRoundWorld.h"

namespace {

// What the scene did, and when, from its entry.
struct SceneRun {
    double entered = 0.0;
    Rect firstPicture{};
    Rect firstTree{};
    double panEnded = -1.0;
    double firstSound = -1.0;
    double battleSound = -1.0;
    double battleShown = -1.0;
    double lineEnded = -1.0;
    double battleEnded = -1.0;
    double swaySound = -1.0;
    bool treeSwayed = false;
    double popped = -1.0;
    bool palettesHeld = false;
    // The tree's place against the picture's once the pan has ended.
    i16 treeOffsetAtEnd = 0;
};

class SceneWorld : public RoundWorld {
  public:
    using RoundWorld::RoundWorld;
    TREstablishScreen* scene = nullptr;

    bool Begin() {
        if (!Started()) return false;
        MakePlayer(PlayerWith(false));
        driver().ReplaceScreenWith(kScreenRhythm);
        driver().Step();
        scene = dynamic_cast<TREstablishScreen*>(driver().CurrentScreen());
        return scene != nullptr;
    }
    // Runs until the scene has popped, or `until` seconds after entry.
    SceneRun Run(double until = 60.0) {
        SceneRun run;
        run.entered = Now();
        run.firstPicture = *scene->picture->GetBounds();
        run.firstTree = *scene->tree->GetBounds();
        PaletteManager* palettes = DisplayPaletteManager();
        run.palettesHeld = palettes && palettes->IsOwned(1) && palettes->IsOwned(2);
        auto mark = [&](double& when, bool happened) {
            if (when < 0 && happened) when = Now() - run.entered;
        };
        RunUntil(
            [&] {
                if (driver().CurrentScreen() != scene) {
                    mark(run.popped, true);
                    return true;
                }
                if (run.panEnded < 0 && scene->picture->GetBounds()->right <= 640) {
                    run.treeOffsetAtEnd = i16(scene->tree->GetBounds()->left - scene->picture->GetBounds()->left);
                }
                mark(run.panEnded, scene->picture->GetBounds()->right <= 640);
                mark(run.firstSound, lookups.AskedForSound(3062));
                mark(run.battleSound, lookups.AskedForSound(3073));
                mark(run.battleShown, scene->battle->IsShown());
                mark(run.lineEnded, scene->lineFinished != 0);
                mark(run.battleEnded, scene->battleFinished != 0);
                mark(run.swaySound, lookups.AskedForSound(3061));
                run.treeSwayed |= scene->tree->IsPlaying();
                return Now() - run.entered > until;
            },
            100000);
        return run;
    }
};

TEST(TREstablishScreenTest, OnAFastMachineThePictureAndTreePanIntoPlaceBeforeTheBattle) {
    SceneWorld w(30);
    ASSERT_TRUE(w.Begin());
    EXPECT_EQ(w.app()->musicId, kTRMusicId);
    const SceneRun run = w.Run();
    EXPECT_TRUE(run.palettesHeld);
    EXPECT_EQ(run.firstPicture.left, -256);
    EXPECT_EQ(run.treeOffsetAtEnd, run.firstTree.left - run.firstPicture.left);
    // 2 pixels each 1/24 s until the right edge is at the screen's; each step waits
    // for the driver's next 10 ms pass, so the whole pan comes out a little longer.
    const double pan = (run.firstPicture.right - 640) / 2 / 24.0;
    EXPECT_GE(run.panEnded, pan - 0.05);
    EXPECT_LE(run.panEnded, pan * 1.15);
    EXPECT_NEAR(run.firstSound, 1.0, 0.05);
    EXPECT_NEAR(run.battleSound, run.panEnded + 2.0, 0.1);
    EXPECT_NEAR(run.battleShown, run.battleSound, 0.02);
    ASSERT_GE(run.lineEnded, 0.0);
    // It pops at the later of the two ends and the rhythm screen loads.
    EXPECT_NEAR(run.popped, std::max(run.lineEnded, run.battleEnded), 0.05);
    ASSERT_TRUE(w.RunUntil([&] { return w.Loaded(); }, 200));
    EXPECT_EQ(w.screen()->establishScreen, nullptr);
}

TEST(TREstablishScreenTest, OnASlowMachineThePictureStandsInPlaceAndTheBattleComesAfterNineSeconds) {
    SceneWorld w(10);
    ASSERT_TRUE(w.Begin());
    const SceneRun run = w.Run();
    EXPECT_EQ(run.firstPicture.right, 640);
    EXPECT_NEAR(run.battleSound, 9.0, 0.1);
    EXPECT_NEAR(run.popped, std::max(run.lineEnded, run.battleEnded), 0.05);
}

TEST(TREstablishScreenTest, AClickAtAnyMomentPopsTheScene) {
    for (const double at : {0.1, 3.0, 5.5}) {
        SCOPED_TRACE(at);
        SceneWorld w;
        ASSERT_TRUE(w.Begin());
        w.RunFor(at);
        ASSERT_EQ(w.driver().CurrentScreen(), w.scene);
        w.driver().Click(320, 240);
        ASSERT_TRUE(w.RunUntil([&] { return w.Loaded(); }, 50));
    }
}

TEST(TREstablishScreenTest, TheSceneWaitsForWhicheverOfTheLineAndTheBattleEndsLast) {
    for (const bool lineFirst : {true, false}) {
        SCOPED_TRACE(lineFirst);
        SceneWorld w;
        ASSERT_TRUE(w.Begin());
        TREstablishScreen* scene = w.scene;
        Event first = MakeEvent(scene, scene, lineFirst ? u32(kScreenVoiceEnded) : u32(kTREstablishBattleDone), -2);
        scene->HandleEvent(&first);
        w.driver().Step();
        if (lineFirst) {
            // The tree sways 2 s after the line, with its sound.
            w.RunFor(1.9);
            EXPECT_FALSE(w.lookups.AskedForSound(3061));
            w.RunFor(0.15);
            EXPECT_TRUE(w.lookups.AskedForSound(3061));
            EXPECT_TRUE(scene->tree->IsPlaying());
        }
        // One end alone, even reported twice, leaves the scene up.
        scene->HandleEvent(&first);
        w.driver().Step();
        ASSERT_EQ(w.driver().CurrentScreen(), scene);
        Event second = MakeEvent(scene, scene, lineFirst ? u32(kTREstablishBattleDone) : u32(kScreenVoiceEnded), -2);
        scene->HandleEvent(&second);
        EXPECT_TRUE(w.RunUntil([&] { return w.Loaded(); }, 50));
    }
}

}  // namespace
