// After a race: the lose line chosen by the child's waits, the terrain met and the
// distance left, and the end line a head pops up to say; in a whole race lost by
// waiting, and as tables of the reasons.
#include <gtest/gtest.h>

#include <set>

#include "engine/drawables/TalkingSprite.h"
#include "game/framework/App.h"
#include "tests/race/RaceScreenRun.h"

namespace {

// Turns seconds into the pass counts that RunUntil takes as its limit, so 60 seconds allow 6000
// passes.
constexpr int kPassesPerSecond = 100;

bool HeadShown(RAScreen* r) { return r->nyHead->IsShown() || r->boHead->IsShown(); }

// The screen as after a finish, heads down and no line playing.
void AfterFinish(RAScreen* r, Racer* winner, u32 playerLeft, u32 computerLeft) {
    // A shown head, a playing line or a running race would each keep SayEndLine silent. Tests that
    // call it in a loop still have the head of the pass before, so all three are cleared here.
    for (TalkingSprite* head : {r->nyHead, r->boHead}) head->Hide(true);
    r->StopVoice();
    r->voiceState = kRaceNoLine;
    r->racing = 0;
    // The distances are given by who rides, not by rider: playerLeft goes to nyDistance when the
    // player rides Ny, else to boDistance. A case can then say "the player had 1000 left" on
    // either level.
    r->winner = winner;
    (r->PlayerRidesNy() ? r->nyDistance : r->boDistance) = playerLeft;
    (r->PlayerRidesNy() ? r->boDistance : r->nyDistance) = computerLeft;
}

// After the start the test gives no more input, so the computer's racer finishes first and the
// player's waiting is what the lose line must blame.
TEST(RaceEndLinesTest, LosingByWaitingGivesTheTimeLineThenAHeadsEndLine) {
    RaceRun run;
    run.Enter();
    RAScreen* r = run.Race();
    run.GoAndSkipStartLine();
    for (u32 t = 0; t < 8; ++t) r->playerRacer->terrainMet[t] = 1;  // whatever was met
    // Drops the keys asked for so far, so that the counts below cover only what is looked up from
    // here on.
    run.lookups.Forget();
    ASSERT_TRUE(run.RunUntil([&] { return !r->racing; }, 300 * kPassesPerSecond));
    ASSERT_EQ(r->winner, r->computerRacer);
    // Taken before any line is said: a change from this number is how the test later sees that the
    // next race was built.
    const u32 built = r->racesBuilt;
    ASSERT_TRUE(run.RunUntil([&] { return r->voiceState == kRaceLoseLine; }, 60 * kPassesPerSecond));
    EXPECT_EQ(r->loseReason, u32(kLoseWaited));
    // The wide prefix and the narrow one both count one key, so the single lose line asked for was
    // the time line.
    EXPECT_EQ(run.lookups.KeysStartingWith("RANyLos").size(), 1u);
    EXPECT_EQ(run.lookups.KeysStartingWith("RANyLosTime").size(), 1u);
    ASSERT_TRUE(run.RunUntil([&] { return r->voiceState == kRaceEndLine; }, 60 * kPassesPerSecond));
    // RAEnd04 is the line for a long wait on the Ny rider. The other two belong to a close finish,
    // and the distance left is not fixed here, so they are accepted too.
    EXPECT_TRUE(r->headLine == "RAEnd04" || r->headLine == "RAEnd07" || r->headLine == "RAEnd25") << r->headLine;
    // The next race waits for the head to go down.
    ASSERT_TRUE(run.RunUntil([&] { return r->racesBuilt != built; }, 60 * kPassesPerSecond));
    EXPECT_FALSE(HeadShown(r));
    EXPECT_EQ(r->lastEndLine, r->headLine);
    run.CheckNoMisses();
}

// Each row gets a fresh screen. SayLoseLine stores the reason and SayEndLine then picks its line
// from it, so the two must be called in this order.
TEST(RaceEndLinesTest, TheLoseLineAndTheEndLineFollowTheReason) {
    struct Case {
        const char* what;
        u32 level;  // 0 the Ny rider, 1 the BO rider
        // Goes into longestDecision. The first two rows mark the limit: 4.0 counts as a wait and
        // beats the lake, 3.9 leaves the lake to blame.
        double longest;
        u32 met;  // a terrain met, or 0
        // The distance the player still had to go. 1000 is too far for the close lines, which
        // would otherwise make the end line a matter of chance.
        u32 left;
        const char* lose;  // the line's key without its number; empty: none
        u32 reason;
        const char* end;  // empty: none
        bool nyHeadSays;
    };
    // The same terrain can count for one rider only: the forest is blamed on the BO rider, while
    // on the Ny rider it falls through to the poor path.
    const Case cases[] = {
        {"a long wait beats the lake", 0, 4.0, kTerrainLake, 1000, "RANyLosTime", kLoseWaited, "RAEnd04", true},
        {"the lake", 0, 3.9, kTerrainLake, 1000, "RANyLosLake", kLoseLake, "RAEnd13", true},
        {"the swamp", 0, 0.0, kTerrainSwamp, 1000, "RANyLosSwamp", kLoseSwamp, "RAEnd14", true},
        {"a forest slows nobody on the Ny rider", 0, 0.0, kTerrainForest, 1000, "RANyLosPath", kLosePoorPath, "RAEnd04",
         true},
        {"nothing to blame", 0, 0.0, 0, 0, "", kLoseNoReason, "", false},
        {"the forest", 1, 0.0, kTerrainForest, 1000, "RABOLosForest", kLoseForest, "RAEnd24", false},
        {"the mountains", 1, 0.0, kTerrainMountains, 1000, "RABOLosMount", kLoseMountains, "RAEnd23", false},
        {"a poor path", 1, 0.0, 0, 1000, "RABOLosPath1", kLosePoorPath, "RAEnd02", true},
        {"a long wait on the BO rider", 1, 5.0, 0, 1000, "RABOLosTime", kLoseWaited, "RAEnd02", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RacePlayer player;
        player.level = c.level;
        RaceRun run(player);
        run.Enter();
        RAScreen* r = run.Race();
        AfterFinish(r, r->computerRacer, c.left, 0);
        r->longestDecision = c.longest;
        // With no time added up, only the longest single wait can lead to kLoseWaited.
        r->totalDecision = 0.0;
        if (c.met) r->playerRacer->terrainMet[c.met] = 1;
        run.lookups.Forget();
        r->SayLoseLine();
        EXPECT_EQ(r->loseReason, c.reason);
        // Without a reason no line is said, so the row ends here and its end line fields are not
        // used.
        if (*c.lose == 0) {
            EXPECT_EQ(r->voiceState, u32(kRaceNoLine));
            continue;
        }
        EXPECT_EQ(r->voiceState, u32(kRaceLoseLine));
        EXPECT_EQ(run.lookups.KeysStartingWith(c.lose).size(), 1u);
        // Not a close finish: the reason alone picks the end line.
        r->StopVoice();
        // SayEndLine says nothing while voiceState still names a line, so the state is cleared by
        // hand.
        r->voiceState = kRaceNoLine;
        r->SayEndLine();
        EXPECT_EQ(r->headLine, c.end);
        EXPECT_EQ(r->nyHead->IsShown(), c.nyHeadSays);
        // Compared with NE so that exactly one head is up: the BO head shows when the Ny head does
        // not.
        EXPECT_NE(r->boHead->IsShown(), c.nyHeadSays);
    }
}

TEST(RaceEndLinesTest, ManyShortWaitsAddUpToTheTimeLine) {
    RaceRun run;
    run.Enter();
    RAScreen* r = run.Race();
    // The limit is an average over the paths of the computer's best route, not over those the
    // player rode.
    const u32 paths = r->computerRacer->bestRoute.pathCount;
    for (const double each : {3.9, 4.0}) {
        AfterFinish(r, r->computerRacer, 1000, 0);
        // Well under the limit for a single wait, so only the total can decide.
        r->longestDecision = 1.0;
        // With 5 paths the totals would be 19.5 and 20.0: the first stays a poor path, the second
        // reaches 4.0 a path and counts as waiting.
        r->totalDecision = each * paths;
        r->SayLoseLine();
        EXPECT_EQ(r->loseReason, each >= 4.0 ? u32(kLoseWaited) : u32(kLosePoorPath)) << each;
    }
}

TEST(RaceEndLinesTest, TheWinnersEndLinesKeepTheirConditionsAndSpeakers) {
    for (const u32 level : {0u, 1u}) {
        SCOPED_TRACE(level);
        RacePlayer player;
        player.level = level;
        RaceRun run(player);
        run.Enter();
        RAScreen* r = run.Race();
        const bool ny = r->PlayerRidesNy();
        std::set<std::string> said;
        bool sawNone = false;
        // The lines are drawn at random. The sets below are compared whole, so there must be
        // enough draws for each allowed line to turn up.
        for (int i = 0; i < 200; ++i) {
            AfterFinish(r, r->playerRacer, 0, 1000);
            // A silent call leaves headLine as it was, so it is emptied first to tell silence from
            // a repeated line.
            r->headLine.clear();
            r->SayEndLine();
            if (r->headLine.empty()) {
                sawNone = true;
                EXPECT_FALSE(r->lastEndLine.empty()) << "the first end line is drawn again until it holds";
                continue;
            }
            said.insert(r->headLine);
            // These two are spoken by the Ny head even when the player rides BO; the other lines
            // come from the head of the player's own rider.
            const bool byNy = r->headLine == "RAEnd12" || r->headLine == "RAEnd17";
            EXPECT_EQ(r->nyHead->IsShown(), ny || byNy) << r->headLine;
            EXPECT_EQ(r->voiceState, u32(kRaceEndLine));
        }
        if (ny) {
            EXPECT_FALSE(said.count("RAEnd15")) << "no forest met";
            EXPECT_FALSE(said.count("RAEnd16")) << "no mountains met";
            EXPECT_TRUE(sawNone);
            EXPECT_EQ(said, (std::set<std::string>{"RAEnd01", "RAEnd03", "RAEnd08", "RAEnd09", "RAEnd11", "RAEnd19"}));
        } else {
            EXPECT_EQ(said, (std::set<std::string>{"RAEnd10", "RAEnd12", "RAEnd17", "RAEnd20", "RAEnd21", "RAEnd22",
                                                   "RAEnd26"}));
        }
    }
}

TEST(RaceEndLinesTest, ACloseFinishSometimesBringsTheCloseLines) {
    RaceRun run;
    run.Enter();
    RAScreen* r = run.Race();
    std::set<std::string> said;
    // The close lines come up only in some draws, so the test asks that both appear at least once
    // in 100 finishes.
    for (int i = 0; i < 100; ++i) {
        // 50 left counts as close, unlike the 1000 used in the other tests.
        AfterFinish(r, r->playerRacer, 0, 50);
        r->headLine.clear();
        r->SayEndLine();
        if (r->headLine == "RAEnd07") {
            EXPECT_TRUE(r->nyHead->IsShown());
        } else if (r->headLine == "RAEnd25") {
            EXPECT_TRUE(r->boHead->IsShown());
        }
        said.insert(r->headLine);
    }
    EXPECT_TRUE(said.count("RAEnd07"));
    EXPECT_TRUE(said.count("RAEnd25"));
}

TEST(RaceEndLinesTest, NoEndLineWhileALinePlaysARaceRunsOrAHeadIsUp) {
    RaceRun run;
    run.Enter();
    RAScreen* r = run.Race();
    struct Case {
        const char* what;
        std::function<void()> set;
    };
    const Case cases[] = {{"a line", [&] { r->voiceState = kRaceIdleLine; }},
                          {"a race", [&] { r->racing = 1; }},
                          {"a head", [&] { r->boHead->Show(true); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AfterFinish(r, r->playerRacer, 0, 1000);
        r->headLine.clear();
        // Must come after AfterFinish, which would clear the very thing that is set here. Each
        // case thus has a single cause for the silence.
        c.set();
        r->SayEndLine();
        EXPECT_TRUE(r->headLine.empty());
        r->racing = 0;
    }
}

}  // namespace
