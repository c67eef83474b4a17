// Leaving the hub for an activity: the screen each button builds, the leave line and
// what skips it, the input the hub takes no more; and the welcome-back lines by the
// screen the child comes from.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/core/Random.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/Sprite.h"
#include "engine/drawables/TalkingSprite.h"
#include "game/framework/App.h"
#include "tests/shell/HubTestSupport.h"

namespace {

// Clicks through a hub and checks which activity screen opens, whether a leave line is spoken
// first and which welcome-back lines can come up. Press clicks and then steps the driver once, so
// the tests read the hub's state right after it. A launch may draw rand(2), so the tests that
// depend on that draw set gRandomSeed immediately before the press. The last test skips the input
// and calls PlayReturnLine directly, clearing the line state before each round.
void Press(HubRun& run, const Point& at) {
    run.driver.Click(at.x, at.y);
    run.driver.Step();
}

// The press's own step already sets launchIndex, while the new screen comes later. The seed is
// left alone here, so the wait must be long enough for a launch with or without a leave line.
TEST(HubLaunchTest, EachButtonBuildsItsActivity) {
    for (u32 i = 0; i < kActivityCount; ++i) {
        SCOPED_TRACE(i);
        HubRun run;
        run.OpenQuiet();
        Press(run, run.ButtonCentre(i));
        EXPECT_EQ(run.hub->launchIndex, i16(i));
        ASSERT_TRUE(run.driver.RunUntil([&] { return run.driver.ScreenId() == kActivityScreenIds[i]; }));
    }
}

TEST(HubLaunchTest, TheLeaveLineComesByTheDrawAndEscapeLaunchesAtOnce) {
    struct Case {
        const char* what;
        u32 draw;  // rand(2) at the launch
        bool leaveLine;
    };
    for (const Case& c : {Case{"draw 0", 0, true}, Case{"draw 1", 1, false}}) {
        SCOPED_TRACE(c.what);
        HubRun run;
        run.OpenQuiet();
        const Point music = run.ButtonCentre(0);
        // Set after the button's centre is read and right before the press, because another draw
        // in between would use up the chosen one.
        gRandomSeed = SeedForFirstDraw(2, c.draw);
        Press(run, music);
        ActivitySelectScreen& hub = *run.hub;
        // No further input: the cursor is hidden and neither the exit nor another
        // button answers.
        EXPECT_FALSE(hub.inputEnabled);
        ASSERT_NE(GetAppCursor(), nullptr);
        EXPECT_FALSE(GetAppCursor()->IsShown());
        if (!c.leaveLine) {
            // The small limit is what tests for an immediate launch; the default wait could also
            // be met after a spoken line.
            EXPECT_TRUE(run.driver.RunUntil([&] { return run.driver.ScreenId() == kScreenMusic; }, 3));
            continue;
        }
        EXPECT_EQ(hub.lineState, kHubLeaveLine);
        const std::string leave = run.log.keys.back();
        // Strings compare character by character, so this range check suits one-digit suffixes
        // only.
        EXPECT_TRUE(leave >= "ASLeave1" && leave <= "ASLeave4") << leave;
        // Both presses land while the leave line runs. The exit would change lineState and button
        // 3 would change launchIndex, so the two unchanged values show that the first choice
        // stands.
        Press(run, run.ExitCentre());
        Press(run, run.ButtonCentre(3));
        EXPECT_EQ(hub.lineState, kHubLeaveLine);
        EXPECT_EQ(hub.launchIndex, 0);
        EXPECT_FALSE(run.log.Asked("ASQuit"));
        run.driver.TypeKey(platform::kVkEscape);
        EXPECT_TRUE(run.driver.RunUntil([&] { return run.driver.ScreenId() == kScreenMusic; }, 3));
    }
}

TEST(HubLaunchTest, APressWhileALineRunsLaunchesWithoutALeaveLine) {
    struct Case {
        const char* what;
        bool been;
        bool firstTime;
        u16 from;
        i32 state;
    };
    const Case cases[] = {{"the welcome-back line", true, false, kScreenMusic, kHubWelcomeBack},
                          {"the tour", false, true, kScreenTitle, kHubTourStart}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HubRun run;
        run.OpenLoaded(c.been, c.firstTime, c.from, 0);
        // lineState alone is not enough: it can be set while the key still waits in pendingLine,
        // before a voice is heard.
        ASSERT_TRUE(run.driver.RunUntil([&] { return run.hub->lineState == c.state && run.hub->IsVoicePlaying(); }));
        // Draw 0 is the one that brings a leave line in a quiet hub, so its absence here comes
        // from the running line and not from luck.
        gRandomSeed = SeedForFirstDraw(2, 0);
        Press(run, run.ButtonCentre(1));
        EXPECT_TRUE(run.log.KeysStartingWith("ASLeave").empty());
        EXPECT_TRUE(run.driver.RunUntil([&] { return run.driver.ScreenId() == kScreenRhythm; }, 3));
    }
}

TEST(HubLaunchTest, WelcomeBackLinesByTheScreenTheChildComesFrom) {
    struct Case {
        u16 from;
        const char* own;  // the activity's own line family, or null
        int ownCount;
    };
    const Case cases[] = {{kScreenSentence, "ASABRtrn", 2}, {kScreenMusic, "ASMURtrn", 2},
                          {kScreenPuzzle, "ASTNRtrn", 1},   {kScreenCave, "ASCVRtrn", 3},
                          {kScreenRhythm, "ASTRRtrn", 4},   {kScreenTitle, nullptr, 0},
                          {kScreenRace, nullptr, 0},        {kScreenHub, nullptr, 0}};
    constexpr int kRounds = 2000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        HubRun run;
        run.OpenQuiet();
        run.hub->fromScreenId = c.from;
        // Away from rest Telvo keeps each line waiting, so the key is read without
        // starting a voice 2000 times.
        run.hub->telvo->PlaySequence(kTelvoLongIdleHold);
        std::map<std::string, int> said;
        for (int round = 0; round < kRounds; ++round) {
            // The unsigned product wraps and gives each round its own seed, starting at 1 for
            // round 0. The sample is therefore the same on every run and the bounds below cannot
            // fail by chance.
            gRandomSeed = u32(round) * 2654435761u + 1;
            // Without this reset a round would read the state and key left by the one before.
            run.hub->lineState = kHubNoLine;
            run.hub->pendingLine.clear();
            run.hub->PlayReturnLine();
            if (!c.own) {
                EXPECT_EQ(run.hub->lineState, kHubNoLine);
                EXPECT_TRUE(run.hub->pendingLine.empty());
                continue;
            }
            EXPECT_EQ(run.hub->lineState, kHubWelcomeBack);
            ASSERT_FALSE(run.hub->pendingLine.empty());
            ++said[run.hub->pendingLine];
        }
        if (!c.own) continue;
        std::set<std::string> allowed;
        for (int n = 1; n <= 8; ++n) allowed.insert("ASRtrn" + std::to_string(n));
        for (int n = 1; n <= c.ownCount; ++n) allowed.insert(c.own + std::to_string(n));
        int own = 0;
        for (const auto& [key, count] : said) {
            EXPECT_TRUE(allowed.count(key)) << key;
            // Each family name has eight characters, while a general key such as "ASRtrn1" has
            // seven and cannot match.
            if (key.compare(0, 8, c.own) == 0) own += count;
        }
        // Of 2000 rounds, 400 to 600 must be the activity's own lines, about one in four, however
        // many lines its family has.
        EXPECT_GE(own, kRounds / 5);
        EXPECT_LE(own, kRounds * 3 / 10);
        // Every allowed line comes up.
        EXPECT_EQ(said.size(), allowed.size());
    }
}

}  // namespace
