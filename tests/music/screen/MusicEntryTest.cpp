// Entering the music screen: the progress record, the first visit's scene and line or
// the return line, the novice rule and the stored level.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/SystemUtil.h"
#include "engine/drawables/AnimSprite.h"
#include "game/framework/PlayerDataFile.h"
#include "game/music/MUEstablishScreen.h"
#include "game/shell/ActivitySelectScreen.h"
#include "tests/music/screen/MusicRun.h"

namespace {

TEST(MusicEntryTest, APlayerWhoHasBeenHereHearsAReturnLineChosenByTheSeedAfterAHalfSecondFade) {
    for (u32 seed : {1u, 7u, 1234u, 99999u, 31337u, 4242424u}) {
        SCOPED_TRACE(seed);
        MusicRun run;
        run.BeenHere();
        gRandomSeed = seed;
        // The band players' idle timers draw first, as the players take their places.
        for (u32 i = 0; i < kBandPlayers; ++i) RandomBelow(4);
        // The draw is 0 to 3 and the lines are numbered from 1, so a draw of 2 expects MUReturn3.
        const std::string line = "MUReturn" + std::to_string(RandomBelow(4) + 1);
        // The draws above used up random numbers. Seeding again lets the screen start from the
        // same point and make the same draws in the same order.
        gRandomSeed = seed;
        const double start = GetSeconds();
        run.Request();
        const double took = GetSeconds() - start;
        ASSERT_TRUE(run.Loaded());
        EXPECT_EQ(run.driver.app()->stackDepth, 0u);
        // The time measured covers the whole request, so only a lower bound can be checked:
        // loading may add to the half second of the fade.
        EXPECT_GE(took, 0.5);
        EXPECT_EQ(run.Music()->voiceState, kVoiceReturn);
        EXPECT_EQ(run.log.Starting("MUReturn"), std::vector<std::string>{line});
        EXPECT_FALSE(run.log.Asked("MUIntro2"));
        EXPECT_EQ(run.Music()->indexHintsOn, 0);
    }
}

TEST(MusicEntryTest, AFirstVisitRunsTheSceneThenFadesInAtOnceWithTheIntroduction) {
    struct Case {
        bool beenHere;
        bool firstTime;
        u32 solvedCount;
        u8 novice;
    };
    // Either flag alone still leads to the scene, as does having neither. The counts 7 and 8 sit
    // on both sides of the novice rule: seven solved slots still make a novice, eight do not.
    const Case cases[] = {{false, false, 0, 1}, {true, true, 7, 1}, {false, true, 8, 0}, {false, false, 31, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.beenHere << c.firstTime << " " << c.solvedCount);
        MusicRun run;
        if (c.beenHere) run.Flag("MUBT");
        if (c.firstTime) run.Flag("MUFT");
        std::vector<u32> slots;
        // Steps of 3 spread the solved slots over the levels. As 3 shares no factor with the 32
        // slots, none repeats: s = 10 gives 30 and s = 11 gives 33 % 32 = 1.
        for (u32 s = 0; s < c.solvedCount; ++s) slots.push_back(s * 3 % kThumbSlots);
        run.Solve(slots);
        run.Request();
        run.driver.Step();
        ASSERT_NE(run.Music(), nullptr);
        EXPECT_NE(dynamic_cast<MUEstablishScreen*>(run.driver.CurrentScreen()), nullptr);
        // The music screen exists already but waits beneath the scene: it keeps a pointer to the
        // scene and takes no input until that is gone.
        EXPECT_EQ(run.Music()->establishScreen, run.driver.CurrentScreen());
        EXPECT_EQ(run.Music()->inputEnabled, 0);
        EXPECT_FALSE(run.Loaded());
        // A click pops the scene; the pass that loads the band room has no fade to wait for.
        run.driver.Click(320, 240);
        double passStart = 0;
        // passStart is read again before every step, so after the loop it belongs to the pass that
        // loaded the room. The limit of 100 keeps a room that never loads from hanging the test.
        for (int passes = 0; !run.Loaded() && passes < 100; ++passes) {
            passStart = GetSeconds();
            run.driver.Step();
        }
        ASSERT_TRUE(run.Loaded());
        // A fade of half a second, as on a return visit, would make this one pass take at least
        // that long.
        EXPECT_LT(GetSeconds() - passStart, 0.5);
        EXPECT_EQ(run.driver.CurrentScreen(), run.Music());
        EXPECT_EQ(run.Music()->establishScreen, nullptr);
        EXPECT_EQ(run.Music()->inputEnabled, 1);
        EXPECT_EQ(run.Music()->voiceState, kVoiceIntro);
        EXPECT_TRUE(run.log.Asked("MUIntro2"));
        EXPECT_TRUE(run.log.Starting("MUReturn").empty());
        EXPECT_EQ(run.Music()->novice, c.novice);
        EXPECT_EQ(run.Music()->indexHintsOn, c.novice);
    }
}

TEST(MusicEntryTest, AMissingOrShortSolvedRecordIsWrittenAsThirtyTwoZeros) {
    const std::vector<u8> zeros(kThumbSlots, 0);
    // A length of -1 stands for no record at all, and 31 is one byte short of a whole one.
    for (int length : {-1, 0, 10, 31}) {
        SCOPED_TRACE(length);
        MusicRun run;
        run.BeenHere();
        // The short records are filled with ones, so keeping them would show. Ten kept ones would
        // be above the novice limit, and the check for novice below would fail.
        if (length >= 0) run.Put("MUUI", std::vector<u8>(size_t(length), 1));
        ASSERT_TRUE(run.Enter());
        EXPECT_EQ(run.Record("MUUI"), zeros);
        EXPECT_EQ(run.Music()->novice, 1);
    }
}

TEST(MusicEntryTest, AWholeSolvedRecordIsKept) {
    MusicRun run;
    run.BeenHere();
    // Eight slots are the fewest that end the novice state, and they include the first and the
    // last slot.
    run.Solve({0, 1, 2, 9, 17, 25, 30, 31});
    const std::vector<u8> stored = run.Record("MUUI");
    ASSERT_TRUE(run.Enter());
    EXPECT_EQ(run.Record("MUUI"), stored);
    EXPECT_EQ(run.Music()->novice, 0);
    EXPECT_EQ(std::vector<u8>(run.Music()->solved, run.Music()->solved + kThumbSlots), stored);
}

TEST(MusicEntryTest, AStoredLevelAboveTheLastShowsTheLastAndStaysStored) {
    struct Case {
        u32 stored;
        u32 shown;
    };
    // Both stored values above 3 are shown as 3, and the largest one shows that the level is
    // compared as unsigned. Levels 2 and 0 pass through as they are.
    for (const Case& c : {Case{7, 3}, Case{0xFFFFFFFF, 3}, Case{2, 2}, Case{0, 0}}) {
        SCOPED_TRACE(c.stored);
        MusicRun run;
        run.BeenHere();
        // The record is written with its lowest byte first, so 7 becomes 7, 0, 0, 0. The same
        // bytes are compared at the end to show that limiting the level on screen does not write
        // it back.
        const std::vector<u8> bytes{u8(c.stored), u8(c.stored >> 8), u8(c.stored >> 16), u8(c.stored >> 24)};
        run.Put("DFMU", bytes);
        ASSERT_TRUE(run.Enter());
        EXPECT_EQ(run.Music()->difficulty, c.shown);
        EXPECT_EQ(run.Music()->layoutLevel, c.shown);
        EXPECT_EQ(run.Music()->levelMarker->GetFrame(), c.shown);
        EXPECT_EQ(run.Record("DFMU"), bytes);
    }
}

TEST(MusicEntryTest, ChangingTheLevelStoresItAndMovesTheMarker) {
    MusicRun run;
    run.BeenHere();
    ASSERT_TRUE(run.Enter());
    run.Music()->SetDifficulty(2);
    EXPECT_EQ(run.Record("DFMU"), (std::vector<u8>{2, 0, 0, 0}));
    EXPECT_EQ(run.Music()->levelMarker->GetFrame(), 2u);
}

TEST(MusicEntryTest, TheHubsMusicButtonBuildsTheMusicScreen) {
    MusicRun run;
    run.BeenHere();
    // The record has no data, so its mere presence marks the hub as visited.
    run.driver.app()->playerFile->Put(kHubBeenThereKey, nullptr, 0);
    run.driver.app()->ReplaceScreen(new ActivitySelectScreen(kScreenTitle, 0), 1);
    // The current screen is looked up on every call, as it can change between passes. The result
    // is null while another kind of screen is on top, so the wait below tests it first.
    auto hub = [&] { return dynamic_cast<ActivitySelectScreen*>(run.driver.CurrentScreen()); };
    // Once the hub has said its welcome-back line.
    ASSERT_TRUE(run.driver.RunUntil(
        [&] { return hub() && hub()->telvo && hub()->lineState == kHubNoLine && !hub()->IsVoicePlaying(); }, 20000));
    // The button's place comes from the hub itself, and its bounds are read before the click,
    // while the hub is still the current screen.
    const Rect* at = hub()->buttons[0]->GetBounds();
    run.driver.Click((at->left + at->right) / 2, (at->top + at->bottom) / 2);
    const bool loaded = run.driver.RunUntil([&] { return run.Loaded(); }, 20000);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(run.driver.ScreenId(), kScreenMusic);
}

}  // namespace
