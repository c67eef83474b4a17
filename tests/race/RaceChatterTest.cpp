// Between races: the idle chatter's timing and its lines, the heads that pop up, talk
// and go down again, and the lose and end lines after a race.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Random.h"
#include "engine/core/SystemUtil.h"
#include "engine/drawables/ImageButton.h"
#include "engine/drawables/TalkingSprite.h"
#include "game/framework/App.h"
#include "tests/race/RaceScreenRun.h"

namespace {

// Turns seconds into pass limits: 25 seconds is 2500 passes.
constexpr int kPassesPerSecond = 100;

// Hands the event straight to the screen, so its effect can be checked on the next line without
// waiting for a timer.
void Send(RAScreen* r, u32 type) {
    Event e = MakeEvent(r, r, type);
    r->HandleEvent(&e);
}

bool HeadShown(RAScreen* r) { return r->nyHead->IsShown() || r->boHead->IsShown(); }

// Lets a head that popped up run to its end: up, its line, down, hidden.
void LetHeadFinish(RaceRun& run) {
    RAScreen* r = run.Race();
    // The line ends before the head has gone down, so both conditions are needed. A failed
    // assertion here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(run.RunUntil([&] { return !HeadShown(r) && r->voiceState == kRaceNoLine; }, 60 * kPassesPerSecond));
}

TEST(RaceChatterTest, TheFirstChatterComesEightToTwentySecondsAfterLoading) {
    RaceRun run;
    run.Enter();
    RAScreen* r = run.Race();
    const double loaded = GetSeconds();
    // Either kind of chatter ends the wait. The limit of 25 seconds lies beyond the latest allowed
    // time, so a late line is measured and reported as late.
    ASSERT_TRUE(run.RunUntil([&] { return r->voiceState != kRaceNoLine || HeadShown(r); }, 25 * kPassesPerSecond));
    const double after = GetSeconds() - loaded;
    EXPECT_GE(after, 8.0);
    EXPECT_LE(after, 20.1);
}

TEST(RaceChatterTest, IdleLinesNeverRepeatAndSkipTheKeptNumbers) {
    RaceRun run;
    // Looks for a seed that leads to map 1, which is asserted below because the check on RARtn02
    // depends on it.
    const u32 seed = FindSeed(0, 0, true, 1);
    run.SetProgress(ProgressBytes({0, 0, 0, 0}, seed));
    run.Enter();
    RAScreen* r = run.Race();
    ASSERT_EQ(r->map.mapNumber, 1u);
    u32 idle = 0, heads = 0;
    for (int i = 0; i < 120; ++i) {
        // Empties the log each round, so the key checks see only this chatter's requests.
        run.lookups.Forget();
        const u32 before = r->lastIdleLine;
        Send(r, kRaceIdleChatter);
        if (r->voiceState == kRaceIdleLine) {
            ++idle;
            const u32 n = r->lastIdleLine;
            // Only an immediate repeat is ruled out; 120 rounds over 33 allowed numbers must reuse
            // some.
            EXPECT_NE(n, before);
            EXPECT_TRUE(n >= 1 && n <= 36 && n != 21 && n != 23 && n != 28) << n;
            EXPECT_EQ(run.lookups.KeysStartingWith("RAIdle").size(), 1u);
            // Cuts the line short and clears the state by hand, since the next chatter would stay
            // silent while a line is on.
            r->StopVoice();
            r->voiceState = kRaceNoLine;
        } else {
            ASSERT_EQ(r->voiceState, u32(kRaceHeadChatter));
            ++heads;
            EXPECT_TRUE(run.lookups.Asked("#3003"));
            EXPECT_TRUE(r->nyHead->IsShown()) << "the player rides the Ny rider";
            EXPECT_NE(r->headLine, "RARtn02") << "not on map 1";
            // Comparing as text works because the keys have equal length and zero-padded numbers.
            EXPECT_TRUE(r->headLine >= "RARtn01" && r->headLine <= "RARtn08") << r->headLine;
            LetHeadFinish(run);
        }
    }
    // Makes sure that both branches above were really taken.
    EXPECT_GT(idle, 0u);
    EXPECT_GT(heads, 0u);
    run.CheckNoMisses();
}

TEST(RaceChatterTest, NothingIsSaidWhileALineOrARaceOrHelpRuns) {
    RaceRun run;
    run.Enter();
    RAScreen* r = run.Race();
    // Each case sets one obstacle and removes it again, so the next case is blocked by its own
    // reason alone.
    struct Case {
        const char* what;
        std::function<void()> set, unset;
    };
    const Case cases[] = {
        {"a line", [&] { r->voiceState = kRaceWinnerLine; }, [&] { r->voiceState = kRaceNoLine; }},
        {"a race", [&] { r->racing = 1; }, [&] { r->racing = 0; }},
        {"help", [&] { r->helpMode = 1; }, [&] { r->helpMode = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        run.lookups.Forget();
        Send(r, kRaceIdleChatter);
        EXPECT_FALSE(HeadShown(r));
        EXPECT_TRUE(run.lookups.KeysStartingWith("RAIdle").empty());
        c.unset();
    }
}

TEST(RaceChatterTest, AHeadPopsUpTalksAndGoesDownGivingTheButtonsBack) {
    RacePlayer player;
    player.level = 1;  // the BO rider
    RaceRun run(player);
    run.Enter();
    RAScreen* r = run.Race();
    ASSERT_FALSE(r->PlayerRidesNy());
    // Draw until a head comes up.
    for (int i = 0; i < 50 && r->voiceState != kRaceHeadChatter; ++i) {
        Send(r, kRaceIdleChatter);
        if (r->voiceState == kRaceIdleLine) {
            r->StopVoice();
            r->voiceState = kRaceNoLine;
        }
    }
    ASSERT_EQ(r->voiceState, u32(kRaceHeadChatter));
    ASSERT_TRUE(r->boHead->IsShown());
    EXPECT_FALSE(r->nyHead->IsShown());
    u32 first = 0, last = 0;
    // The head rises by playing frames 1 to 12.
    r->boHead->GetPlay(&first, &last, nullptr, nullptr);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(last, 12u);
    // The Go button that goes with this head is disabled while the head is up.
    EXPECT_FALSE(r->goButtons[1]->IsEnabled());
    const bool endLine = r->headLine == "RAEnd27";
    EXPECT_TRUE(endLine || (r->headLine >= "RARtn10" && r->headLine <= "RARtn18")) << r->headLine;
    // Clears the log so that the wait below sees the line being asked for after the head has come
    // up.
    run.lookups.Forget();
    ASSERT_TRUE(run.RunUntil([&] { return run.lookups.Asked(r->headLine); }, 5 * kPassesPerSecond));
    EXPECT_TRUE(r->boHead->talking);
    ASSERT_TRUE(run.RunUntil([&] { return r->voiceState == kRaceNoLine; }, 60 * kPassesPerSecond));
    const double ended = GetSeconds();
    // The head playing again marks the start of its way down, so the time since the line ended is
    // the pause.
    ASSERT_TRUE(run.RunUntil([&] { return r->boHead->IsPlaying(); }, 2 * kPassesPerSecond));
    EXPECT_NEAR(GetSeconds() - ended, 1.0, 0.05) << "down a second after the line";
    ASSERT_TRUE(run.RunUntil([&] { return !r->boHead->IsShown(); }, 5 * kPassesPerSecond));
    // Back on its first frame, ready to rise again.
    EXPECT_EQ(r->boHead->GetFrame(), 1u);
    EXPECT_TRUE(r->goButtons[1]->IsEnabled());
}

TEST(RaceChatterTest, NoHeadRisesWhileAnItemHoldsTheMouse) {
    RaceRun run;
    run.Enter();
    RAScreen* r = run.Race();
    // Held down on the Go button, the press is the button's until it is let go.
    const Rect go = *r->goButtons[0]->GetBounds();
    // Pressed and not released, so the button keeps the mouse through all the tries below.
    run.driver.system().PressButton((go.left + go.right) / 2, (go.top + go.bottom) / 2);
    run.driver.Step();
    ASSERT_NE(r->ownDispatcher->Capture(), nullptr);
    for (int i = 0; i < 30; ++i) {
        Send(r, kRaceIdleChatter);
        EXPECT_FALSE(HeadShown(r));
        // A line may still be spoken here. Clearing it leaves the held mouse as the only thing
        // that can stop a head in the next try.
        r->StopVoice();
        r->voiceState = kRaceNoLine;
    }
}

}  // namespace
