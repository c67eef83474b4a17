// Choosing levels and races between races: the buttons' states and caption, the level
// tabs with the Go buttons' cross-fade and the rebuild half a second later, the race
// arrows, and the clicks and keys that choose nothing or start the race.
#include <gtest/gtest.h>

#include "engine/core/SystemUtil.h"
#include "engine/display/BlitterRleBlended.h"
#include "engine/drawables/ImageButton.h"
#include "tests/race/RaceScreenRun.h"

namespace {

// Halves are cut to whole pixels: the rectangle 220, 446, 306, 461 gives 263, 453.
Point Middle(const Rect& r) { return {i16((r.left + r.right) / 2), i16((r.top + r.bottom) / 2)}; }

void Click(RaceRun& run, Point p) {
    run.driver.Click(p.x, p.y);
    // One more step, so that the click has been handled when the caller looks at the screen.
    run.driver.Step();
}

void ClickTab(RaceRun& run, u32 level) { Click(run, Middle(*run.Race()->levelTabs[level]->GetVisibleBounds())); }

// There is a Go button for each level, and the one of the current level carries the caption.
std::string Caption(RAScreen* r) { return r->goButtons[r->difficulty]->captionText.CStr(); }

RacePlayer WithDone(u32 level, const u32 (&done)[4]) {
    RacePlayer player;
    player.level = level;
    // One fixed seed for all races keeps their maps the same from run to run.
    player.progress = ProgressBytes(done, 31);
    return player;
}

TEST(RaceSelectTest, TheButtonsFollowTheRacesWon) {
    struct Case {
        u32 done;
        u32 race;
        bool previous, next;
        const char* caption;
    };
    // Races count from 0 and captions from 1, so three wins open race 3 with caption "4". Ten wins
    // stay on race 9, the last one. The next arrow is off in all three cases, as the screen opens
    // on the furthest race allowed.
    for (const Case c : {Case{0, 0, false, false, "1"}, Case{3, 3, true, false, "4"}, Case{10, 9, true, false, "10"}}) {
        RaceRun run(WithDone(0, {c.done, 0, 0, 0}));
        run.Enter();
        RAScreen* r = run.Race();
        EXPECT_EQ(r->race, c.race) << c.done;
        EXPECT_EQ(r->previousButton->IsEnabled(), c.previous) << c.done;
        EXPECT_EQ(r->nextButton->IsEnabled(), c.next) << c.done;
        EXPECT_EQ(Caption(r), c.caption) << c.done;
    }
}

TEST(RaceSelectTest, TheArrowsChangeTheRaceAndRebuildItHalfASecondLater) {
    RaceRun run(WithDone(0, {3, 0, 0, 0}));
    run.Enter();
    RAScreen* r = run.Race();
    run.lookups.Forget();
    Click(run, Middle(*r->previousButton->GetBounds()));
    EXPECT_TRUE(run.lookups.Asked("#3041"));
    EXPECT_EQ(r->race, 2u);
    EXPECT_EQ(Caption(r), "3");
    EXPECT_TRUE(r->nextButton->IsEnabled());
    EXPECT_TRUE(r->rebuildPending);
    const double changed = GetSeconds();
    // The count of builds is noted after the click, so a change in it can only come from the
    // delayed rebuild.
    const u32 built = r->racesBuilt;
    ASSERT_TRUE(run.RunUntil([&] { return r->racesBuilt != built; }));
    EXPECT_GE(GetSeconds() - changed, 0.5);
    EXPECT_LT(GetSeconds() - changed, 0.7);
    EXPECT_FALSE(r->rebuildPending);
    // Goes from race 2 back to 3, which equals the races won and so turns the next arrow off
    // again.
    Click(run, Middle(*r->nextButton->GetBounds()));
    EXPECT_TRUE(run.lookups.Asked("#3040"));
    EXPECT_EQ(r->race, 3u);
    EXPECT_FALSE(r->nextButton->IsEnabled()) << "no race past the races won";
}

TEST(RaceSelectTest, ATabChoosesItsLevelAndTheGoButtonsCrossFade) {
    RaceRun run(WithDone(0, {4, 2, 0, 0}));
    run.Enter();
    RAScreen* r = run.Race();
    run.lookups.Forget();
    ClickTab(run, 0);
    EXPECT_FALSE(run.lookups.Asked("#4000")) << "the current level's tab does nothing";
    EXPECT_FALSE(r->rebuildPending);
    // Noted before the tab is clicked, to catch the rebuild that comes during or after the fade.
    const u32 built = r->racesBuilt;
    ClickTab(run, 1);
    const double chosen = GetSeconds();
    EXPECT_TRUE(run.lookups.Asked("#4001"));
    EXPECT_TRUE(run.lookups.Asked("#3001"));
    EXPECT_EQ(r->difficulty, 1u);
    EXPECT_EQ(r->levelShown->GetFrame(), 1u);
    // Level 1 has two wins in the record, hence race 2 and caption "3"; level 0's four wins no
    // longer matter.
    EXPECT_EQ(r->race, 2u) << "the level's races won";
    EXPECT_EQ(Caption(r), "3");
    EXPECT_TRUE(r->goButtons[1]->IsShown());
    // The new button is already shown but starts at blend level 0, with the old one still in
    // place.
    EXPECT_EQ(r->goBlitters[1]->level, 0);
    // Eight steps of four, one a frame.
    for (u8 step = 1; step <= 7; ++step) {
        // The two levels add up to 32: at step 3 the new button is at 12 and the old at 20. Each
        // value has to be seen in turn, as a skipped one would use up the passes and fail. The
        // eighth step is checked below, since it also hides the old button.
        ASSERT_TRUE(run.RunUntil([&] { return r->goBlitters[1]->level == 4 * step; }));
        EXPECT_EQ(r->goBlitters[0]->level, 32 - 4 * step);
        EXPECT_TRUE(r->goButtons[0]->IsShown());
    }
    ASSERT_TRUE(run.RunUntil([&] { return r->fadeTimer == 0; }));
    EXPECT_EQ(r->goBlitters[1]->level, 32);
    EXPECT_FALSE(r->goButtons[0]->IsShown());
    ASSERT_TRUE(run.RunUntil([&] { return r->racesBuilt != built; }));
    EXPECT_GE(GetSeconds() - chosen, 0.5);
    // The map keeps its old level until the rebuild, while difficulty changes at the click.
    EXPECT_EQ(r->map.level, 1u);
}

TEST(RaceSelectTest, TheLabelAFadeAndARaceChooseNoLevel) {
    RaceRun run(WithDone(0, {4, 2, 0, 0}));
    run.Enter();
    RAScreen* r = run.Race();
    // The label shares the last tab's layer.
    Click(run, Middle(Rect{220, 446, 306, 461}));
    EXPECT_EQ(r->difficulty, 0u);
    EXPECT_FALSE(r->rebuildPending);
    ClickTab(run, 1);
    // Makes sure the fade is still running, without which the next click would prove nothing.
    ASSERT_NE(r->fadeTimer, 0);
    ClickTab(run, 2);
    EXPECT_EQ(r->difficulty, 1u) << "not while the buttons fade";
    // With the fade over, the race is the one thing left that can refuse the last tab.
    ASSERT_TRUE(run.RunUntil([&] { return r->fadeTimer == 0; }));
    run.GoAndSkipStartLine();
    ClickTab(run, 3);
    EXPECT_EQ(r->difficulty, 1u) << "not during a race";
}

TEST(RaceSelectTest, GoWithinHalfASecondOfAChangeRunsTheNewRace) {
    RaceRun run(WithDone(0, {3, 0, 0, 0}));
    run.Enter();
    RAScreen* r = run.Race();
    Click(run, Middle(*r->previousButton->GetBounds()));
    // Go has to come while the rebuild is still due, or this would be an ordinary start.
    ASSERT_TRUE(r->rebuildPending);
    const u32 built = r->racesBuilt;
    run.GoAndSkipStartLine();
    EXPECT_TRUE(r->racing);
    EXPECT_FALSE(r->rebuildPending);
    EXPECT_GT(r->racesBuilt, built) << "built for the new race before it runs";
    RaceMap expected;
    // The same level, race and stored seed give the map to expect: one step back from race 3 is
    // race 2.
    expected.LoadRaceMap(0, 2, r->progress.Seed(0, 2));
    EXPECT_EQ(r->map.mapNumber, expected.mapNumber);
    // The change's timer finds nothing left to build under the running race.
    const u32 running = r->racesBuilt;
    // A full second takes the run well past the half second at which the change would have rebuilt
    // the race.
    run.driver.RunFor(1.0);
    EXPECT_EQ(r->racesBuilt, running);
    // The computer's rider is still on his way, so the race was not disturbed.
    EXPECT_TRUE(r->computerRacer->following);
}

// Key 0 stands for a click on the Go button.
TEST(RaceSelectTest, KeysThreeAndThirteenAreGoAsIsAClickOnGo) {
    // A new program for each way of starting, because a race under way refuses a second start.
    for (const u16 key : {u16(0), u16(3), u16(13)}) {
        RaceRun run;
        run.Enter();
        RAScreen* r = run.Race();
        run.lookups.Forget();
        if (key == 0) {
            Click(run, Middle(*r->goButtons[0]->GetBounds()));
        } else {
            // The key goes straight to the screen, so its return value shows that the screen took
            // it.
            EXPECT_TRUE(r->KeyDown(key, 0)) << key;
        }
        EXPECT_TRUE(r->racing) << key;
        EXPECT_TRUE(run.lookups.Asked("#3000")) << key;
        EXPECT_EQ(r->voiceState, kRaceStartLine) << key;
        EXPECT_FALSE(r->goButtons[0]->IsEnabled()) << "no second start";
    }
}

}  // namespace
