// Entering the race screen on the test set: the progress record, the scene or the
// direct load, the level, the drawables in their layers and slots, the riders at the
// start, the music and the opening that follows the player's flags.
#include <gtest/gtest.h>

#include "engine/core/ByteOrder.h"
#include "engine/core/Random.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/ImageButton.h"
#include "engine/drawables/TalkingSprite.h"
#include "game/framework/App.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/GlowSprite.h"
#include "game/framework/PlayerDataFile.h"
#include "game/race/RAEstablishScreen.h"
#include "tests/race/RaceFixtures.h"
#include "tests/race/RaceScreenRun.h"

namespace {

// A player with no visit and no stored level. The random seed is passed in so that a test can work
// out the same draws itself.
RacePlayer NewPlayer(u32 seed) {
    RacePlayer p;
    p.beenHere = false;
    p.level.reset();
    p.randomSeed = seed;
    return p;
}

TEST(RaceEnterTest, ANewPlayerGetsFortySeedsDrawnInOrderAndStoredAtOnce) {
    for (const bool shortRecord : {false, true}) {
        RacePlayer player = NewPlayer(777);
        // 100 bytes cannot even hold the 40 seeds, which take 160. Such a record must be replaced
        // as if there were none, with nothing of the 0xAB bytes kept.
        if (shortRecord) player.progress = std::vector<u8>(100, 0xAB);
        RaceRun run(player);
        // Enters without waiting for the scene to end, because the record has to be stored as soon
        // as the screen is entered.
        run.driver.ReplaceScreenWith(kScreenRace);
        const std::vector<u8> stored = run.StoredProgress();
        ASSERT_EQ(stored.size(), RAProgress::kBytes) << shortRecord;
        RAProgress read;
        read.FromBytes(stored.data());
        // Replays the generator beside the stored seeds, one step for each. An extra draw or
        // another order on the screen's side would shift the values that follow.
        u32 seed = 777;
        for (u32 i = 0; i < 40; ++i) {
            EXPECT_EQ(read.seeds[i], ExpectedDraw(seed, 1u << 31)) << "seed " << i;
            seed = NextSeed(seed);
        }
        for (u32 done : read.racesDone) EXPECT_EQ(done, 0u);
        // Four counts of four bytes take bytes 0 to 15, so the first seed starts at byte 16.
        EXPECT_EQ(LoadLE32(stored.data() + 16), read.seeds[0]) << "the counts come first, little-endian";
    }
}

TEST(RaceEnterTest, AVisitedScreenLoadsAtOnceOtherwiseTheSceneComesFirst) {
    struct Case {
        bool beenHere, firstTime, sceneFirst;
    };
    // The scene is skipped only for a player who has been here and is not marked firstTime; the
    // last case shows that firstTime alone is enough to bring it.
    for (const Case c : {Case{true, false, false}, Case{false, false, true}, Case{true, true, true}}) {
        RacePlayer player;
        player.beenHere = c.beenHere;
        player.firstTime = c.firstTime;
        RaceRun run(player);
        run.driver.ReplaceScreenWith(kScreenRace);
        RAScreen* race = run.Race();
        ASSERT_NE(race, nullptr);
        if (c.sceneFirst) {
            ASSERT_NE(race->establishing, nullptr) << "the scene is held and pushed";
            EXPECT_EQ(race->nyRacer, nullptr) << "not loaded before the scene ends";
            // The scene has been pushed but becomes the current screen only with the next step.
            run.driver.Step();
            EXPECT_EQ(run.driver.CurrentScreen(), race->establishing.get());
            // The scene is left to run to its end, after which the race screen loads what it put
            // off in Enter.
            ASSERT_TRUE(run.RunUntil([&] { return run.Loaded(); }));
            EXPECT_EQ(run.Race()->establishing, nullptr) << "ChildReturned deleted the scene";
        } else {
            EXPECT_NE(race->nyRacer, nullptr) << "loaded in Enter";
            EXPECT_EQ(race->establishing, nullptr);
        }
        run.CheckNoMisses();
    }
}

// Levels run from 0 to 3, so a stored 7 becomes 3. The shown level and the map must follow the
// corrected value, not the stored one.
TEST(RaceEnterTest, ADamagedLevelOpensTheLastLevel) {
    RacePlayer player;
    player.level = 7;
    RaceRun run(player);
    run.Enter();
    EXPECT_EQ(run.Race()->difficulty, 3u);
    EXPECT_EQ(run.Race()->levelShown->GetFrame(), 3u);
    EXPECT_EQ(run.Race()->map.level, 3u);
}

TEST(RaceEnterTest, TheDrawablesStandInTheirLayersAndSlots) {
    RaceRun run;
    run.Enter();
    RAScreen* r = run.Race();
    struct Case {
        const char* what;
        Drawable* drawable;
        i16 layer;  // -1: an item, whose layer is its number
        u32 slot;
    };
    const Case cases[] = {
        {"Ny racer", r->nyRacer, 2002, 9},
        {"BO racer", r->boRacer, 2001, 10},
        {"BO head", r->boHead, 4500, 15},
        {"Ny head", r->nyHead, 4500, 16},
        {"tab 0", r->levelTabs[0], 3501, 3},
        {"tab 3", r->levelTabs[3], 3504, 3},
        {"level shown", r->levelShown, 3509, 17},
        {"announcer", r->announcer, 3513, 5},
        {"BO bearer", r->boBearer, 3512, 11},
        {"Ny bearer", r->nyBearer, 3512, 12},
        {"finish line", r->finishLine, 2000, 13},
        {"level glow", r->levelGlow, 3599, 4},
        {"intro glows", r->introGlows, 31995, 97},
        {"label", r->levelLabel, -1, 99},
        {"Go", r->goButtons[0], -1, 2},
        {"previous", r->previousButton, -1, 3},
        {"next", r->nextButton, -1, 3},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.drawable, nullptr) << c.what;
        EXPECT_EQ(c.drawable->paletteSlot, c.slot) << c.what;
        // The slot is checked for each row, the layer only for sprites. Rows with -1 skip it.
        if (auto* sprite = dynamic_cast<Sprite*>(c.drawable); sprite && c.layer >= 0) {
            EXPECT_EQ(sprite->GetLayer(), c.layer) << c.what;
        }
    }
    EXPECT_FALSE(r->boHead->IsShown());
    EXPECT_FALSE(r->nyHead->IsShown());
    EXPECT_EQ(r->announcer->GetFrame(), 4u) << "the mouth at rest";
    EXPECT_EQ(r->finishLine->GetFrame(), 0u);
    // The four Go buttons all exist, and only the one of the current level, here 0, is shown.
    for (u32 level = 0; level < 4; ++level) EXPECT_EQ(r->goButtons[level]->IsShown(), level == 0) << level;
    EXPECT_EQ(r->levelLabel->GetFont(), run.driver.app()->GetFont(26));
    // Every obstacle stands in the depth range, by the top of its picture.
    for (Sprite* s : r->trackSprites) {
        // The depth rule is for obstacles, so sprites with user value 0 or in layer 1600 are
        // passed over.
        if (s->GetUserValue() == 0 || s->GetLayer() == 1600) continue;
        EXPECT_GE(s->GetLayer(), 1000);
        EXPECT_LE(s->GetLayer(), 1480);
        // A picture whose top is at 200 gets layer 1200, so the range above stands for tops from 0
        // to 480.
        EXPECT_EQ(s->GetLayer(), 1000 + s->GetVisibleBounds()->top);
    }
    run.CheckNoMisses();
}

TEST(RaceEnterTest, TheRidersWaitBesideTheStartAndTheCrowdFadesIn) {
    RaceRun run;
    run.Enter();
    RAScreen* r = run.Race();
    // The race starts at node 0, and any path that touches it gives the start point, so the first
    // one will do.
    const RacePath& first = r->map.paths[r->map.nodes[0].paths[0]];
    // A path may be stored in either direction. If node 0 is its nodeA the start is its first
    // point, otherwise its last.
    const RacePoint& s = first.nodeA == 0 ? first.points[0] : first.points[first.pointCount - 1];
    // From a start at (100, 200) the Ny rider would stand at (110, 210) and the BO rider at (80,
    // 180).
    EXPECT_EQ(r->nyRacer->GetPosition(), (Point{i16(s.x + 10), i16(s.y + 10)}));
    EXPECT_EQ(r->boRacer->GetPosition(), (Point{i16(s.x - 20), i16(s.y - 20)}));
    EXPECT_EQ(run.driver.app()->musicId, 24106);
    EXPECT_TRUE(run.lookups.Asked("RA_CrowdIdle.afc"));
}

// The opening by the player's flags: been here, first time, races won in all.
TEST(RaceEnterTest, TheOpeningFollowsThePlayersFlags) {
    struct Case {
        bool beenHere, firstTime;
        u32 racesWon;
        const char* line;  // nullptr: the level glow and a fade, no line
        u32 state;
        i32 introFrame;  // -1: the intro glows stay hidden
        i16 introLayer;
        bool levelGlow;
    };
    // With no races won, a first visit gets the introduction with its glows. With 12 won it gets
    // RAIntro11 and the level glow instead. A player who has been here hears a line only when
    // firstTime is set.
    const Case cases[] = {
        {true, false, 0, nullptr, 0, -1, 31995, true},        {true, false, 25, nullptr, 0, -1, 31995, true},
        {false, false, 0, "RAIntro3", 21, 0, 31995, false},   {true, true, 0, "RAIntro6", 24, 1, 2000, false},
        {false, false, 12, "RAIntro11", 29, -1, 31995, true},
    };
    for (const Case& c : cases) {
        RacePlayer player;
        player.beenHere = c.beenHere;
        player.firstTime = c.firstTime;
        // Spreads the total over the first two levels, filling level 0 up to 10: 12 races won
        // become 10 and 2.
        const u32 done[4] = {std::min(c.racesWon, 10u), c.racesWon > 10 ? c.racesWon - 10 : 0, 0, 0};
        player.progress = ProgressBytes(done, 1234);
        RaceRun run(player);
        run.Enter();
        RAScreen* r = run.Race();
        const char* label = c.line ? c.line : "no line";
        EXPECT_EQ(r->voiceState, c.state) << label;
        // Each of the three keys is checked, so a wrong extra line fails too. With a null line the
        // && stops before a string is made from it, and no key may have been asked for.
        for (const char* key : {"RAIntro3", "RAIntro6", "RAIntro11"})
            EXPECT_EQ(run.lookups.Asked(key), c.line && std::string(key) == c.line) << label << " " << key;
        EXPECT_EQ(r->introGlows->IsShown(), c.introFrame >= 0) << label;
        if (c.introFrame >= 0) {
            EXPECT_EQ(r->introGlows->GetFrame(), u32(c.introFrame)) << label;
            EXPECT_EQ(r->introGlows->GetLayer(), c.introLayer) << label;
        }
        EXPECT_EQ(r->levelGlow->IsShown(), c.levelGlow) << label;
        // State 29 speaks a line but is no introduction, so introRunning stays off there as it
        // does without a line.
        EXPECT_EQ(r->introRunning, c.line && c.state != 29) << label;
    }
}

TEST(RaceEnterTest, TheShownBearerRaisesItsFlagThenWaves) {
    // Level 1 is ridden on the BO rider: a player who knows the riders sees its flag,
    // a returning player with few races sees the Ny flag lowered for the introduction.
    RacePlayer player;
    player.level = 1;
    // 15 races done in all, enough that the bearer shown is the one of the rider for this level.
    player.progress = ProgressBytes({10, 5, 0, 0}, 99);
    RaceRun run(player);
    run.Enter();
    RAScreen* r = run.Race();
    EXPECT_TRUE(r->boBearer->IsShown());
    EXPECT_FALSE(r->nyBearer->IsShown());
    EXPECT_EQ(r->nyBearer->GetPlayingSequence(), 1);
    // The bearer goes from sequence 2, the raising, to 3, the waving. The waits follow that order,
    // since a sequence that has passed would not be seen again.
    ASSERT_TRUE(run.RunUntil([&] { return r->boBearer->GetPlayingSequence() == 2; }));
    ASSERT_TRUE(run.RunUntil([&] { return run.lookups.Asked("#3030"); })) << "the flag goes up with its sound";
    ASSERT_TRUE(run.RunUntil([&] { return r->boBearer->GetPlayingSequence() == 3; })) << "then it waves";
    // This event reports the end of a wave. The loop below sends it by hand instead of waiting for
    // the animation.
    EXPECT_EQ(r->boBearer->doneEvent.type, 411u);
    // Each wave ends with a draw: 0 of 5 brings the flourish, anything else waves again.
    for (const bool flourish : {true, false}) {
        // Looks for the first seed whose draw out of 5 gives the wanted outcome, so that chance
        // plays no part in the check.
        u32 seed = 1;
        while ((ExpectedDraw(seed, 5) == 0) != flourish) ++seed;
        // Puts the bearer back to waving, because the pass before left it wanting the flourish,
        // sequence 4.
        r->boBearer->PlaySequence(3);
        // Set just before the event is handled, so that no other draw uses up the chosen seed.
        gRandomSeed = seed;
        Event waved = MakeEvent(r, r->boBearer, 411);
        r->HandleEvent(&waved);
        EXPECT_EQ(r->boBearer->GetWantedSequence(), flourish ? 4 : 3) << flourish;
    }
}

}  // namespace
