// The establishing scene of a first visit: its characters, their steps by the shared
// generator, and what ends it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Random.h"
#include "engine/drawables/SequenceSprite.h"
#include "game/music/MUEstablishScreen.h"
#include "tests/music/screen/MusicRun.h"

namespace {

constexpr i32 kLineEnded = -2;

// The scene up over a first visit's music screen, its first frame drawn.
MUEstablishScreen* SceneUp(MusicRun& run) {
    run.Request();
    MUEstablishScreen* scene = nullptr;
    run.driver.RunUntil([&] { return (scene = dynamic_cast<MUEstablishScreen*>(run.driver.CurrentScreen())); }, 10);
    return scene;
}

// The character's run-end event, handled by the scene.
void RunEnded(MUEstablishScreen* scene, u32 type) {
    Event event = MakeEvent(scene, nullptr, type);
    EXPECT_TRUE(scene->HandleEvent(&event));
}

TEST(MusicSceneTest, TheCharactersStartAsTheirTableSays) {
    MusicRun run;
    MUEstablishScreen* scene = SceneUp(run);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetScreenId(), kScreenMusic);
    // The scene's fade-in draws frames already, several on a slow pass: a character
    // whose first sequence is short may have ended it and chosen again by its chances.
    struct Start {
        SequenceSprite* MUEstablishScreen::*sprite;
        i16 layer;
        std::vector<u16> wanted;  // the first, then what its first ends may choose
    };
    const Start starts[] = {
        {&MUEstablishScreen::skivEstSprite, 501, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {&MUEstablishScreen::grundaSprite, 503, {0, 1, 2}},
        {&MUEstablishScreen::ostavelSprite, 499, {2}},
        {&MUEstablishScreen::tenticalSprite, 502, {1, 0, 3, 2}},
        {&MUEstablishScreen::wimbrelSprite, 504, {0}},
        {&MUEstablishScreen::hammerSprite, 500, {0, 1, 2}},
        {&MUEstablishScreen::pockettSprite, 505, {0, 2, 1, 3}},
    };
    for (const Start& s : starts) {
        SequenceSprite* sprite = scene->*s.sprite;
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->layer, s.layer);
        const u16 wanted = sprite->GetWantedSequence();
        EXPECT_NE(std::find(s.wanted.begin(), s.wanted.end(), wanted), s.wanted.end()) << s.layer << ": " << wanted;
        EXPECT_TRUE(sprite->IsShown());
    }
    const u16 gesture = scene->k2voSprite->GetWantedSequence();
    EXPECT_GE(gesture, 1u);
    EXPECT_LE(gesture, 5u);
    EXPECT_TRUE(run.log.Asked("MU_Exterior.afc"));
    EXPECT_TRUE(run.log.Asked("MUIntro1"));
}

TEST(MusicSceneTest, TheK2VONeverRepeatsTheGestureItJustEnded) {
    MusicRun run;
    MUEstablishScreen* scene = SceneUp(run);
    ASSERT_NE(scene, nullptr);
    for (u32 seed = 1; seed <= 40; ++seed) {
        gRandomSeed = seed;
        const u16 ended = u16(1 + seed % 5);
        scene->k2voSprite->PlaySequence(u16(ended + 10));
        RunEnded(scene, kSceneK2VORunEnd);
        const u16 next = scene->k2voSprite->GetWantedSequence();
        EXPECT_NE(next, ended) << seed;
        EXPECT_GE(next, 1u);
        EXPECT_LE(next, 5u);
    }
    // Outside its returns, a run end changes nothing.
    scene->k2voSprite->PlaySequence(6);
    RunEnded(scene, kSceneK2VORunEnd);
    EXPECT_EQ(scene->k2voSprite->GetPlayingSequence(), 6u);
}

TEST(MusicSceneTest, GrundaAndTheOstavelOnceGoneStayGoneAndTheHammerRestartsTheOstavel) {
    MusicRun run;
    MUEstablishScreen* scene = SceneUp(run);
    ASSERT_NE(scene, nullptr);
    // Each run end of the Hammer's lift or lowering starts the Ostavel again.
    scene->ostavelSprite->PlaySequence(4);
    scene->hammerSprite->PlaySequence(1);
    RunEnded(scene, kSceneHammerRunEnd);
    EXPECT_EQ(scene->ostavelSprite->GetPlayingSequence(), 2u);
    scene->hammerSprite->PlaySequence(2);
    RunEnded(scene, kSceneHammerRunEnd);
    EXPECT_EQ(scene->ostavelSprite->GetPlayingSequence(), 0u);

    scene->grundaSprite->PlaySequence(2);
    RunEnded(scene, kSceneGrundaRunEnd);
    scene->ostavelSprite->PlaySequence(3);
    RunEnded(scene, kSceneOstavelRunEnd);
    for (u32 i = 0; i < 3; ++i) {
        RunEnded(scene, kSceneGrundaRunEnd);
        RunEnded(scene, kSceneOstavelRunEnd);
        scene->hammerSprite->PlaySequence(u16(1 + i % 2));
        RunEnded(scene, kSceneHammerRunEnd);
    }
    run.driver.Step(20);
    EXPECT_FALSE(scene->grundaSprite->IsShown());
    EXPECT_FALSE(scene->ostavelSprite->IsShown());
}

TEST(MusicSceneTest, AClickOnTheFirstFramePopsTheSceneAndTheScreenLoadsWithItsIntroduction) {
    MusicRun run;
    MUEstablishScreen* scene = SceneUp(run);
    ASSERT_NE(scene, nullptr);
    run.driver.Click(320, 240);
    ASSERT_TRUE(run.driver.RunUntil([&] { return run.Loaded(); }, 10));
    EXPECT_EQ(run.driver.CurrentScreen(), run.Music());
    EXPECT_EQ(run.Music()->establishScreen, nullptr);
    EXPECT_TRUE(run.log.Asked("MUIntro2"));
}

TEST(MusicSceneTest, TheLinesEndPopsTheSceneWhileTheBasesHelpKeyAndOtherEventsDoNot) {
    MusicRun run;
    MUEstablishScreen* scene = SceneUp(run);
    ASSERT_NE(scene, nullptr);
    scene->KeyDown(kHelpKey, 0);
    Event wimbrel = MakeEvent(scene, nullptr, kSceneWimbrelRunEnd);
    EXPECT_FALSE(scene->HandleEvent(&wimbrel));
    Event marker = MakeEvent(scene, nullptr, kScreenVoiceEnded, 3);
    EXPECT_TRUE(scene->HandleEvent(&marker));
    run.driver.Step(3);
    ASSERT_EQ(run.driver.CurrentScreen(), scene);
    Event ended = MakeEvent(scene, nullptr, kScreenVoiceEnded, kLineEnded);
    EXPECT_TRUE(scene->HandleEvent(&ended));
    ASSERT_TRUE(run.driver.RunUntil([&] { return run.Loaded(); }, 10));
    EXPECT_EQ(run.driver.CurrentScreen(), run.Music());
}

TEST(MusicSceneTest, TheQuitKeyAsksInsteadOfPoppingAndNoLeavesTheSceneRunning) {
    MusicRun run;
    MUEstablishScreen* scene = SceneUp(run);
    ASSERT_NE(scene, nullptr);
    int passes = 0;
    run.app->onModalPass = [&] {
        // The answer comes from inside the dialog's own loop, after a few of its passes.
        if (++passes == 5) run.driver.TypeKey(platform::kVkEscape);
    };
    run.driver.TypeControlKey('Q');
    run.driver.Step();
    run.app->onModalPass = nullptr;
    EXPECT_GE(passes, 5);
    EXPECT_TRUE(run.driver.Running());
    EXPECT_EQ(run.driver.CurrentScreen(), scene);
    EXPECT_FALSE(run.Loaded());
    // The scene goes on after the dialog, and a click still ends it.
    run.driver.Click(320, 240);
    ASSERT_TRUE(run.driver.RunUntil([&] { return run.Loaded(); }, 10));
    EXPECT_EQ(run.driver.CurrentScreen(), run.Music());
}

TEST(MusicSceneTest, TheSceneWatchedToTheEndOfItsLinePops) {
    MusicRun run;
    ASSERT_NE(SceneUp(run), nullptr);
    ASSERT_TRUE(run.driver.RunUntil([&] { return run.Loaded(); }, 20000));
    EXPECT_EQ(run.driver.CurrentScreen(), run.Music());
}

TEST(MusicSceneTest, LeavingTheMusicScreenWhileTheSceneIsUpFreesTheScene) {
    MusicRun run;
    ASSERT_NE(SceneUp(run), nullptr);
    run.driver.ReplaceScreenWith(kScreenHub);
    ASSERT_TRUE(run.driver.RunUntil([&] { return run.driver.ScreenId() == kScreenHub; }, 100));
    EXPECT_EQ(run.Music(), nullptr);
}

}  // namespace
