// The announcer during scripted races on the stepped clock: the early line and whom
// it names, the prompt to a rider left standing, and the chain's rules over a whole
// race: a pause of a second after each line, no subject twice running but the
// terrain, and no tick left over from the race before.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/SystemUtil.h"
#include "game/framework/App.h"
#include "platform/Codes.h"
#include "tests/race/RaceScreenRun.h"

namespace {

constexpr int kPassesPerSecond = 100;

struct Said {
    double start;
    double afterEnd;  // seconds since the last commentary line ended; -1 for the first
    u32 category;
    i32 terrain;  // the player's rider's terrain as the line began
    std::string key;
};

// The commentary lines said while the race runs, from the line's state each pass and
// the key last asked for.
class CommentaryLog {
  public:
    explicit CommentaryLog(RaceRun& run) : run_(run), state_(run.Race()->voiceState) {}
    void RunUntil(const std::function<bool()>& until, int maxPasses) {
        RAScreen* r = run_.Race();
        for (int i = 0; i < maxPasses && !until(); ++i) {
            run_.driver.Step();
            const u32 now = r->voiceState;
            if (now == kRaceCommentLine && state_ != kRaceCommentLine) {
                const double t = GetSeconds();
                said.push_back({t, lastEnd_ < 0 ? -1.0 : t - lastEnd_, r->lastCategory, i32(r->playerRacer->terrain),
                                run_.lookups.names.empty() ? "" : run_.lookups.names.back()});
            }
            if (state_ == kRaceCommentLine && now != kRaceCommentLine) lastEnd_ = GetSeconds();
            state_ = now;
        }
    }
    std::vector<Said> said;

  private:
    RaceRun& run_;
    u32 state_;
    double lastEnd_ = -1.0;
};

TEST(RaceCommentaryTest, TheEarlyLineNamesTheRiderByTheRules) {
    struct Case {
        const char* what;
        double clickAfter;  // seconds after the release; < 0: never
        std::vector<std::string> lines;
    };
    // The computer's rider waits three seconds at the start of a first-level race.
    const Case cases[] = {
        {"the player set off long before", 0.0, {"RAEarly2"}},
        {"the player set off just before", 2.5, {"RAEarly1", "RAEarly5"}},
        {"the player stands", -1.0, {"RAEarly3", "RAEarly4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaceRun run;
        run.Enter();
        RAScreen* r = run.Race();
        run.GoAndSkipStartLine();
        if (c.clickAfter >= 0) {
            run.driver.RunFor(c.clickAfter);
            run.ClickPath(r->map.nodes[0].paths[0]);
            ASSERT_TRUE(r->playerRacer->moving);
        }
        run.lookups.Forget();
        double setOff = 0.0;
        ASSERT_TRUE(run.RunUntil(
            [&] {
                if (setOff == 0.0 && !r->computerRacer->waiting) setOff = GetSeconds();
                return r->earlySaid != 0;
            },
            10 * kPassesPerSecond));
        EXPECT_EQ(r->lastCategory, u32(kCategoryEarly));
        const std::vector<std::string> early = run.lookups.KeysStartingWith("RAEarly");
        ASSERT_EQ(early.size(), 1u);
        EXPECT_NE(std::find(c.lines.begin(), c.lines.end(), early[0]), c.lines.end()) << early[0];
        // A standing player hears it a second after the computer's rider sets off.
        const double expected = c.clickAfter < 0 ? 1.0 : 0.0;
        EXPECT_NEAR(GetSeconds() - setOff, expected, 0.1);
    }
}

TEST(RaceCommentaryTest, ARiderLeftStandingIsPromptedToChooseAPath) {
    RaceRun run;
    run.Enter();
    RAScreen* r = run.Race();
    run.GoAndSkipStartLine();
    ASSERT_TRUE(run.RunUntil([&] { return r->earlySaid != 0; }, 10 * kPassesPerSecond));
    run.lookups.Forget();
    ASSERT_TRUE(run.RunUntil([&] { return r->lastCategory == kCategoryPathPrompt; }, 30 * kPassesPerSecond));
    const std::vector<std::string> prompts = run.lookups.KeysStartingWith("RANyPath");
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_TRUE(prompts[0] >= "RANyPath1" && prompts[0] <= "RANyPath9") << prompts[0];
    run.CheckNoMisses();
}

TEST(RaceCommentaryTest, AWholeRaceKeepsTheChainsRules) {
    for (const u32 level : {0u, 1u}) {
        SCOPED_TRACE(level);
        RacePlayer player;
        player.level = level;
        RaceRun run(player);
        run.Enter();
        RAScreen* r = run.Race();
        run.GoAndSkipStartLine();
        // The player rides its route slowly, waiting two seconds at every node.
        const RouteRecord route = r->playerRacer->bestRoute;
        CommentaryLog log(run);
        for (u32 i = 0; i < route.pathCount && r->racing; ++i) {
            const double arrived = GetSeconds();
            log.RunUntil([&] { return !r->racing || (!r->playerRacer->moving && GetSeconds() - arrived > 2.0); },
                         60 * kPassesPerSecond);
            if (!r->racing) break;
            run.ClickPath(route.paths[i]);
            log.RunUntil([&] { return !r->racing || !r->playerRacer->moving; }, 60 * kPassesPerSecond);
        }
        const std::vector<Said>& said = log.said;
        ASSERT_FALSE(r->racing);
        ASSERT_GE(said.size(), 2u);
        EXPECT_EQ(said[0].category, u32(kCategoryEarly));
        for (size_t i = 1; i < said.size(); ++i) {
            SCOPED_TRACE(said[i].key);
            EXPECT_GE(said[i].afterEnd, 0.99) << "a second's pause after every line";
            if (said[i].category == kCategoryTerrain) {
                EXPECT_NE(said[i].terrain, 0);
            } else {
                EXPECT_NE(said[i].category, said[i - 1].category);
            }
        }
        run.CheckNoMisses();
    }
}

// As on a route of one short path, whose start and last stretch notify a frame apart.
TEST(RaceCommentaryTest, TwoNotificationsBeforeTheEarlyLineMakeOneChain) {
    RaceRun run;
    run.Enter();
    RAScreen* r = run.Race();
    run.GoAndSkipStartLine();
    ASSERT_TRUE(run.RunUntil([&] { return !r->computerRacer->waiting; }, 5 * kPassesPerSecond));
    Event news = MakeEvent(r, r, kComputerRacerEvent);
    r->HandleEvent(&news);
    run.driver.Step();
    r->HandleEvent(&news);
    r->computerRacer->wait = 1000000;  // no further news from it
    CommentaryLog log(run);
    log.RunUntil([&] { return log.said.size() >= 4; }, 120 * kPassesPerSecond);
    ASSERT_GE(log.said.size(), 2u);
    for (size_t i = 1; i < log.said.size(); ++i) EXPECT_GE(log.said[i].afterEnd, 0.99) << log.said[i].key;
}

TEST(RaceCommentaryTest, GoRightAfterAFinishLeavesNoTickFromTheLastRace) {
    RaceRun run;
    run.Enter();
    RAScreen* r = run.Race();
    run.GoAndSkipStartLine();
    r->computerRacer->wait = 1000000;
    ASSERT_TRUE(run.RidePlayerRoute());
    // The commentary of the won race may have left a tick pending.
    run.driver.TypeKey(platform::kVkReturn);
    ASSERT_TRUE(run.RunUntil([&] { return r->voiceState == kRaceStartLine; }));
    run.driver.TypeKey(platform::kVkEscape);
    ASSERT_TRUE(run.RunUntil([&] { return r->voiceState != kRaceStartLine; }));
    run.lookups.Forget();
    // Nothing is said before the computer's rider sets off three seconds later.
    ASSERT_TRUE(run.RunUntil([&] { return !r->computerRacer->waiting; }, 5 * kPassesPerSecond));
    EXPECT_TRUE(run.lookups.KeysStartingWith("RAEarly").empty());
    EXPECT_FALSE(r->earlySaid);
}

}  // namespace
