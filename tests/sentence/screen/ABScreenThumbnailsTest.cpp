// The thumbnail view: how a thumbnail looks closed, open and done, the level choice,
// and the slide that takes one level's five away and brings the next level's home.
#include <gtest/gtest.h>

#include "engine/core/SystemUtil.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/DrawableSprite.h"
#include "game/framework/App.h"
#include "game/sentence/ABThumbButton.h"
#include "game/sentence/model/SentenceTables.h"
#include "tests/sentence/screen/SentenceScreenRun.h"

namespace {

constexpr double kFrame = 1.0 / 12.0;

// The offsets written out, so that a wrong table is caught.
const Point kOffsets[kStoryLevels] = {{0, -450}, {400, 0}, {0, 450}, {-400, 0}};

Point PlaceOf(ABScreen* screen, u32 slot) {
    const Rect r = *screen->thumbItems[slot]->GetBounds();
    return Point{r.left, r.top};
}

// Each of the level's five stands at its home plus the offset.
void ExpectLevelAt(ABScreen* screen, u32 level, Point offset) {
    for (u32 p = 0; p < kStoriesPerLevel; ++p) {
        const Point home = StoryThumbnailHomes[p];
        EXPECT_EQ(PlaceOf(screen, level * kStoriesPerLevel + p),
                  (Point{i16(home.x + offset.x), i16(home.y + offset.y)}))
            << "level " << level << " position " << p;
    }
}

void ExpectOnlyLevelHome(ABScreen* screen, u32 level) {
    for (u32 l = 0; l < kStoryLevels; ++l) ExpectLevelAt(screen, l, l == level ? Point{0, 0} : kOffsets[l]);
}

bool LevelGliding(ABScreen* screen, u32 level) {
    bool any = false;
    for (u32 p = 0; p < kStoriesPerLevel; ++p)
        any = any || screen->thumbItems[level * kStoriesPerLevel + p]->IsGliding();
    return any;
}

// The places the slot's thumbnail takes after `from` while it glides, its last too.
u32 GlideSteps(SentenceRun& run, u32 slot, Point from) {
    DrawableSprite* item = run.Screen()->thumbItems[slot];
    std::vector<Point> seen{from};
    auto note = [&] {
        const Point at = item->GetPosition();
        if (!(seen.back() == at)) seen.push_back(at);
    };
    note();
    while (item->IsGliding()) {
        run.driver.Step();
        note();
    }
    return u32(seen.size() - 1);
}

Rect LevelArea(ABScreen* screen, u32 level) {
    Rect area = *screen->thumbItems[level * kStoriesPerLevel]->GetBounds();
    for (u32 p = 1; p < kStoriesPerLevel; ++p)
        UnionRect(&area, screen->thumbItems[level * kStoriesPerLevel + p]->GetBounds(), &area);
    return area;
}

TEST(ABScreenThumbnails, ClosedOpenPressedAndDoneLooks) {
    for (bool is565 : {true, false}) {
        SentenceRun run(5, is565);
        // Slot 0 done, slot 1 open, slots 2 to 4 closed.
        run.Open(PlayerRecords().Progress(ProgressWithDone({0})).Level(0));
        run.Settle();
        ABScreen* screen = run.Screen();
        ASSERT_FALSE(screen->thumbButtons[2]->IsEnabled());
        const Rect area = LevelArea(screen, 0);
        run.driver.Step(3);
        run.CheckGolden("thumbnails", &area);
        const Rect open = *screen->thumbItems[1]->GetBounds();
        run.driver.system().PressButton((open.left + open.right) / 2, (open.top + open.bottom) / 2);
        run.driver.Step(3);
        ASSERT_TRUE(screen->thumbButtons[1]->hilited);
        run.CheckGolden("thumbnail_pressed", &open);
        // Released away from it: no story is chosen.
        run.driver.MoveMouse(2, 2);
        run.driver.Step();
        run.driver.system().ReleaseButton(2, 2);
        run.driver.Step(2);
        EXPECT_EQ(screen->view, kViewThumbnails);
    }
}

TEST(ABScreenThumbnails, FromLevelZeroToTwoTheOldFiveLeaveAndTheNewFiveComeHome) {
    SentenceRun run(5);
    run.Open(PlayerRecords().Progress(ProgressWithDone({10})).Level(0));
    run.Settle();
    ABScreen* screen = run.Screen();
    ExpectOnlyLevelHome(screen, 0);

    size_t mark = run.Mark();
    const double clicked = GetSeconds();
    run.ClickOn(screen->levelSelectors[2]);
    EXPECT_TRUE(run.AskedSince(mark, "#4002"));
    EXPECT_TRUE(run.AskedSince(mark, "#519"));
    EXPECT_EQ(run.StoredLevel(), 2);
    EXPECT_EQ(screen->levelMark->GetFrame(), 2u);
    EXPECT_TRUE(screen->IsBusy());
    EXPECT_TRUE(LevelGliding(screen, 0));

    // Seven steps up, one a frame.
    EXPECT_EQ(GlideSteps(run, 0, StoryThumbnailHomes[0]), 7u);
    ExpectLevelAt(screen, 0, kOffsets[0]);
    ExpectLevelAt(screen, 2, kOffsets[2]);

    // Nothing answers while the slide lasts.
    mark = run.Mark();
    run.ClickOn(screen->levelSelectors[1]);
    EXPECT_EQ(screen->difficulty, 2u);
    EXPECT_FALSE(run.AskedSince(mark, "#4001"));
    screen->thumbButtons[10]->SendCommand();
    EXPECT_EQ(screen->view, kViewThumbnails);
    EXPECT_FALSE(run.AskedSince(mark, "#520"));

    run.SecondsUntil([&] { return LevelGliding(screen, 2); });
    EXPECT_NEAR(GetSeconds() - clicked, 11 * kFrame, kFrame);
    EXPECT_TRUE(run.AskedSince(mark, "#519"));
    EXPECT_EQ(GlideSteps(run, 10, Point{i16(StoryThumbnailHomes[0].x), i16(StoryThumbnailHomes[0].y + 450)}), 7u);
    // A click on a thumbnail come home is ignored until the slide is over.
    ASSERT_TRUE(screen->IsBusy());
    run.ClickOn(screen->thumbItems[10]);
    EXPECT_EQ(screen->view, kViewThumbnails);
    EXPECT_FALSE(run.AskedSince(mark, "#520"));

    run.SecondsUntil([&] { return !screen->IsBusy(); });
    EXPECT_NEAR(GetSeconds() - clicked, 18 * kFrame, kFrame);
    ExpectOnlyLevelHome(screen, 2);
    EXPECT_EQ(screen->levelAtHome, 0u) << "until the thumbnails are placed again";

    // Afterwards a level-2 story opens, and the way back shows the level at home.
    run.ChooseSlot(10);
    EXPECT_EQ(screen->view, kViewStory);
    run.ClickOn(screen->storyBackSprite);
    run.SecondsUntil([&] { return !screen->IsBusy(); });
    EXPECT_EQ(screen->levelAtHome, 2u);
    ExpectOnlyLevelHome(screen, 2);

    // A second change slides again.
    mark = run.Mark();
    run.ClickOn(screen->levelSelectors[3]);
    EXPECT_TRUE(run.AskedSince(mark, "#4003"));
    EXPECT_TRUE(LevelGliding(screen, 2));
    run.SecondsUntil([&] { return !screen->IsBusy(); });
    ExpectOnlyLevelHome(screen, 3);
    EXPECT_EQ(run.StoredLevel(), 3);
}

TEST(ABScreenThumbnails, EachSelectorBringsItsOwnFive) {
    struct Case {
        u32 from;
        u32 to;
    };
    // Every level leaves once and comes home once.
    const Case cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        SentenceRun run(5);
        run.Open(PlayerRecords().Level(i32(c.from)));
        run.Settle();
        ABScreen* screen = run.Screen();
        ExpectOnlyLevelHome(screen, c.from);
        const size_t mark = run.Mark();
        run.ClickOn(screen->levelSelectors[c.to]);
        EXPECT_TRUE(run.AskedSince(mark, "#" + std::to_string(4000 + c.to)));
        run.SecondsUntil([&] { return !LevelGliding(screen, c.from); });
        ExpectLevelAt(screen, c.from, kOffsets[c.from]);
        ExpectLevelAt(screen, c.to, kOffsets[c.to]);
        run.SecondsUntil([&] { return !screen->IsBusy(); });
        ExpectOnlyLevelHome(screen, c.to);
        EXPECT_EQ(run.StoredLevel(), i64(c.to));
        EXPECT_EQ(screen->levelMark->GetFrame(), c.to);

        // The other levels' buttons are still items, off screen, and their first
        // stories (open ones) are not chosen by their commands.
        for (u32 level = 0; level < kStoryLevels; ++level) {
            if (level == c.to) continue;
            const u32 slot = level * kStoriesPerLevel;
            EXPECT_TRUE(screen->thumbItems[slot]->IsShown());
            EXPECT_TRUE(screen->thumbButtons[slot]->IsEnabled());
            screen->thumbButtons[slot]->SendCommand();
            EXPECT_EQ(screen->view, kViewThumbnails);
            EXPECT_FALSE(run.AskedSince(mark, "#520"));
        }
    }
}

TEST(ABScreenThumbnails, TheCurrentLevelsSelectorPlaysAndWritesNothing) {
    SentenceRun run(5);
    run.Open(PlayerRecords());
    run.Settle();
    ABScreen* screen = run.Screen();
    // Without a stored level the screen opens at level 1.
    ASSERT_EQ(run.StoredLevel(), -1);
    ExpectOnlyLevelHome(screen, 1);
    const size_t mark = run.Mark();
    run.ClickOn(screen->levelSelectors[1]);
    EXPECT_TRUE(run.AskedSince(mark).empty());
    EXPECT_FALSE(screen->IsBusy());
    EXPECT_EQ(run.StoredLevel(), -1);
    ExpectOnlyLevelHome(screen, 1);
}

TEST(ABScreenThumbnails, LeavingDuringTheSlideEndsItAndComingBackShowsTheStoredLevel) {
    for (double after : {0.1, 1.0}) {
        SCOPED_TRACE(after);
        SentenceRun run(5);
        run.Open(PlayerRecords().Level(0));
        run.Settle();
        run.ClickOn(run.Screen()->levelSelectors[2]);
        run.driver.RunFor(after);
        ASSERT_NE(run.Screen()->slideTimer, 0);
        run.driver.ReplaceScreenWith(kScreenHub);
        run.driver.RunFor(2.0);
        ASSERT_FALSE(run.OnScreen());
        // The same player comes back.
        run.driver.ReplaceScreenWith(kScreenSentence);
        run.SkipScene();
        ASSERT_TRUE(run.driver.RunUntil([&] { return run.OnScreen() && run.Screen()->thumbnailBackground; }, 50));
        ABScreen* screen = run.Screen();
        // A late slide event would move the five off their places again.
        run.driver.RunFor(2.0);
        EXPECT_EQ(screen->slideTimer, 0);
        ExpectOnlyLevelHome(screen, 2);
    }
}

}  // namespace
