// Races run on the stepped clock: the start line and the computer's release, steering
// by clicks, the player's win and what it records, the computer's win, the close
// finish, and the flag swap when Go comes right after a change of rider.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/SystemUtil.h"
#include "engine/drawables/ImageButton.h"
#include "game/framework/App.h"
#include "game/framework/GlowAnimSprite.h"
#include "platform/Codes.h"
#include "tests/race/RaceScreenRun.h"

namespace {

bool Glowing(RAScreen* r, u32 path) { return r->pathGlows[path] && r->pathGlows[path]->IsShown(); }

// The neighbour of the node joined to it by exactly `count` paths, or -1.
i32 NeighbourJoinedBy(const RaceMap& map, u32 node, u32 count) {
    for (u32 other = 0; other < map.nodeCount; ++other) {
        if (other == node) continue;
        u32 joining = 0;
        for (u32 i = 0; i < map.nodes[node].pathCount; ++i) {
            const RacePath& p = map.paths[map.nodes[node].paths[i]];
            joining += (p.nodeA == node && p.nodeB == other) || (p.nodeB == node && p.nodeA == other);
        }
        if (joining == count) return i32(other);
    }
    return -1;
}

// Holds the computer's rider at the start, so that the player surely wins.
void HoldComputer(RAScreen* r) { r->computerRacer->wait = 1000000; }

TEST(RaceRunTest, GoPlaysTheStartLineWhoseEndReleasesTheComputer) {
    RaceRun run;
    run.Enter();
    RAScreen* r = run.Race();
    run.lookups.Forget();
    run.driver.TypeKey(platform::kVkReturn);
    ASSERT_TRUE(run.RunUntil([&] { return r->voiceState == kRaceStartLine; }));
    EXPECT_TRUE(run.lookups.Asked("#3000"));
    const std::vector<std::string> lines = run.lookups.KeysStartingWith("RAStart");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0] >= "RAStart1" && lines[0] <= "RAStart5") << lines[0];
    EXPECT_TRUE(r->racing);
    // The riders wait for the end of the line: a click steers nothing.
    run.ClickPath(r->map.nodes[0].paths[0]);
    EXPECT_FALSE(r->playerRacer->moving);
    EXPECT_FALSE(r->computerRacer->following);
    ASSERT_TRUE(run.RunUntil([&] { return r->voiceState == kRaceNoLine; }, 100000)) << "the line ends by itself";
    EXPECT_TRUE(run.lookups.Asked("#3002"));
    EXPECT_EQ(run.driver.app()->musicId, 24107);
    EXPECT_TRUE(run.lookups.Asked("RA_CrowdCheer.afc"));
    EXPECT_TRUE(r->computerRacer->following);
    for (u32 p = 0; p < r->map.pathCount; ++p) {
        const RaceNode& start = r->map.nodes[0];
        const bool atStart = std::find(start.paths, start.paths + start.pathCount, p) != start.paths + start.pathCount;
        EXPECT_EQ(Glowing(r, p), atStart) << "path " << p;
    }
    run.CheckNoMisses();
}

TEST(RaceRunTest, ClicksOnAnIntersectionOrAPathSteerThePlayersRider) {
    RaceRun run;
    const u32 seed = FindSeed(0, 1, true, 2);
    run.SetProgress(ProgressBytes({1, 0, 0, 0}, seed));
    run.Enter();
    RAScreen* r = run.Race();
    ASSERT_EQ(r->race, 1u);
    ASSERT_EQ(r->map.mapNumber, 2u);
    run.GoAndSkipStartLine();
    HoldComputer(r);
    // Two paths join the start to the next intersection: a click on it chooses none.
    const i32 twice = NeighbourJoinedBy(r->map, 0, 2);
    ASSERT_GE(twice, 0);
    run.ClickNode(u32(twice));
    EXPECT_FALSE(r->playerRacer->moving);
    EXPECT_TRUE(Glowing(r, r->map.nodes[0].paths[0])) << "still choosing";
    // A click on a path runs it.
    const u32 first = r->map.nodes[0].paths[0];
    run.ClickPath(first);
    EXPECT_TRUE(r->playerRacer->moving);
    EXPECT_EQ(r->playerRacer->path, i32(first));
    EXPECT_FALSE(Glowing(r, first)) << "the glows stop with the choice";
    ASSERT_TRUE(run.RunUntil([&] { return !r->playerRacer->moving; }));
    // One path joins this intersection to the next: a click on it runs that path.
    const u32 here = r->playerRacer->node;
    const i32 once = NeighbourJoinedBy(r->map, here, 1);
    ASSERT_GE(once, 0);
    run.ClickNode(u32(once));
    ASSERT_TRUE(r->playerRacer->moving);
    const RacePath& run2 = r->map.paths[r->playerRacer->path];
    EXPECT_TRUE((run2.nodeA == here && run2.nodeB == u32(once)) || (run2.nodeB == here && run2.nodeA == u32(once)));
}

TEST(RaceRunTest, ThePlayersWinIsCountedAndTheNextRaceFollowsTheWinnerLine) {
    RaceRun run;
    run.Enter();
    RAScreen* r = run.Race();
    run.GoAndSkipStartLine();
    HoldComputer(r);
    run.lookups.Forget();
    ASSERT_TRUE(run.RidePlayerRoute());
    const double won = GetSeconds();
    EXPECT_TRUE(run.lookups.Asked("#3032"));
    EXPECT_EQ(r->finishLine->GetFrame(), 1u);
    const u16 loser = r->computerRacer->GetPlayingSequence();
    EXPECT_TRUE(loser == 17 || loser == 18) << loser;
    EXPECT_FALSE(r->computerRacer->following);
    EXPECT_EQ(run.lookups.KeysStartingWith("RANyWin").size() + run.lookups.KeysStartingWith("RANyClWin").size(), 1u);
    EXPECT_EQ(r->voiceState, kRaceWinnerLine);
    RAProgress stored;
    stored.FromBytes(run.StoredProgress().data());
    EXPECT_EQ(stored.racesDone[0], 1u);
    EXPECT_EQ(r->race, 1u);
    EXPECT_EQ(r->goButtons[0]->captionText.CStr(), std::string("2"));
    EXPECT_TRUE(r->goButtons[0]->IsEnabled());
    // The next race is built once the line has ended and seven seconds have passed.
    const u32 built = r->racesBuilt;
    ASSERT_TRUE(run.RunUntil([&] { return r->racesBuilt != built; }, 200000));
    EXPECT_GE(GetSeconds() - won, 7.0);
    EXPECT_EQ(r->voiceState, kRaceNoLine);
    EXPECT_FALSE(r->rebuildPending);
    EXPECT_EQ(r->finishLine->GetFrame(), 0u);
    // The jingle's end brought the crowd back.
    EXPECT_EQ(run.driver.app()->musicId, 24106);
    run.CheckNoMisses();
}

TEST(RaceRunTest, TheLastRaceOfALevelMovesOnAndTheVeryLastStays) {
    struct Case {
        u32 level;
        u32 done[4];
        u32 levelAfter, raceAfter;
    };
    const Case cases[] = {{0, {9, 0, 0, 0}, 1, 0}, {3, {10, 10, 10, 9}, 3, 9}};
    for (const Case& c : cases) {
        RacePlayer player;
        player.level = c.level;
        player.progress = ProgressBytes(c.done, 5);
        RaceRun run(player);
        run.Enter();
        RAScreen* r = run.Race();
        ASSERT_EQ(r->race, 9u);
        run.GoAndSkipStartLine();
        HoldComputer(r);
        ASSERT_TRUE(run.RidePlayerRoute()) << c.level;
        RAProgress stored;
        stored.FromBytes(run.StoredProgress().data());
        EXPECT_EQ(stored.racesDone[c.level], 10u) << c.level;
        EXPECT_EQ(r->difficulty, c.levelAfter) << c.level;
        EXPECT_EQ(r->race, c.raceAfter) << c.level;
        EXPECT_TRUE(r->goButtons[c.levelAfter]->IsShown()) << c.level;
    }
}

TEST(RaceRunTest, TheComputersWinStopsThePlayerAndTheCrowdComesBack) {
    RaceRun run;
    run.Enter();
    RAScreen* r = run.Race();
    run.GoAndSkipStartLine();
    run.lookups.Forget();
    ASSERT_TRUE(run.RunUntil([&] { return !r->racing; }, 200000));
    EXPECT_EQ(r->winner, r->computerRacer);
    EXPECT_TRUE(run.lookups.Asked("#3033"));
    EXPECT_EQ(r->playerRacer->GetPlayingSequence(), 17);
    EXPECT_FALSE(r->playerRacer->moving);
    EXPECT_FALSE(Glowing(r, r->map.nodes[0].paths[0])) << "the decision clock stopped";
    EXPECT_EQ(run.lookups.KeysStartingWith("RABOWin").size() + run.lookups.KeysStartingWith("RABOClWin").size(), 1u);
    RAProgress stored;
    stored.FromBytes(run.StoredProgress().data());
    EXPECT_EQ(stored.racesDone[0], 0u) << "no win recorded";
    // A click after the finish steers nothing.
    run.ClickPath(r->map.nodes[0].paths[0]);
    EXPECT_FALSE(r->playerRacer->moving);
    ASSERT_TRUE(run.RunUntil([&] { return run.driver.app()->musicId == 24106; }, 100000));
}

TEST(RaceRunTest, AFinishIsCloseWithinFiftyPixels) {
    RaceRun run;
    run.Enter();
    RAScreen* r = run.Race();
    struct Case {
        u32 ny, bo;
        bool close;
    };
    for (const Case c : {Case{0, 50, true}, Case{0, 51, false}, Case{300, 250, true}, Case{249, 300, false}}) {
        r->nyDistance = c.ny;
        r->boDistance = c.bo;
        EXPECT_EQ(r->IsCloseFinish(), c.close) << c.ny << " " << c.bo;
    }
}

// The loser is measured before it stops: one just started on a long last path is far
// from the finish, not at it.
TEST(RaceRunTest, ALoserNearTheStartOfALongLastPathIsNotClose) {
    RaceRun run;
    run.Enter();
    RAScreen* r = run.Race();
    run.GoAndSkipStartLine();
    const RaceMap& map = r->map;
    i32 last = -1;
    for (u32 p = 0; p < map.pathCount; ++p) {
        if (map.paths[p].nodeB == map.FinishNode() && map.paths[p].length > 100) last = i32(p);
    }
    ASSERT_GE(last, 0);
    r->playerRacer->node = map.paths[last].nodeA;
    r->StopDecisionClock();
    r->playerRacer->StartPath(u32(last));
    run.driver.RunFor(0.3);
    ASSERT_TRUE(r->playerRacer->moving);
    r->computerRacer->StopRacing();
    Event finished = MakeEvent(r, r->computerRacer, kComputerRacerEvent);
    r->HandleEvent(&finished);
    EXPECT_EQ(r->winner, r->computerRacer);
    EXPECT_GT(r->nyDistance, 50u);
    EXPECT_FALSE(r->IsCloseFinish());
    EXPECT_FALSE(r->playerRacer->moving) << "stopped after it was measured";
}

// Level 1 is ridden on the BO rider: Go right after the change, and Go while the Ny
// flag comes down after it, both run a race on the BO rider to its end.
TEST(RaceRunTest, GoRightAfterAChangeOfRiderRacesTheNewRider) {
    for (const bool whileLowering : {false, true}) {
        RaceRun run;
        run.Enter();
        RAScreen* r = run.Race();
        ASSERT_TRUE(r->nyBearer->IsShown());
        run.RunUntil([&] { return r->fadeTimer == 0 && r->nyBearer->GetPlayingSequence() == 3; });
        const Rect* tab = r->levelTabs[1]->GetVisibleBounds();
        run.driver.Click((tab->left + tab->right) / 2, (tab->top + tab->bottom) / 2);
        run.driver.Step();
        ASSERT_EQ(r->difficulty, 1u) << whileLowering;
        if (whileLowering) {
            run.lookups.Forget();
            ASSERT_TRUE(run.RunUntil([&] { return r->nyBearer->GetPlayingSequence() == 5; }));
            EXPECT_TRUE(run.lookups.Asked("#3031")) << "the flag comes down with its sound";
            EXPECT_FALSE(r->rebuildPending);
        } else {
            EXPECT_TRUE(r->rebuildPending);
        }
        run.GoAndSkipStartLine();
        EXPECT_TRUE(r->racing) << whileLowering;
        EXPECT_EQ(r->playerRacer, r->boRacer) << whileLowering;
        EXPECT_TRUE(r->boBearer->IsShown()) << whileLowering;
        EXPECT_FALSE(r->nyBearer->IsShown()) << whileLowering;
        EXPECT_TRUE(r->computerRacer->following) << whileLowering;
        ASSERT_TRUE(run.RunUntil([&] { return !r->racing; }, 300000)) << whileLowering;
        EXPECT_EQ(r->winner, r->computerRacer) << whileLowering;
    }
}

}  // namespace
