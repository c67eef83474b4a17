// The thumbnail pages: which puzzles are open, how a thumbnail looks, and the level
// choice with its slide.
#include <gtest/gtest.h>

#include "engine/core/SystemUtil.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/DrawableSprite.h"
#include "game/puzzle/TNThumbButton.h"
#include "game/puzzle/model/PuzzleTables.h"
#include "tests/puzzle/screen/PuzzleScreenRun.h"

namespace {

// The open places of every page, as a mask of places 0 to 9.
std::vector<u32> OpenPlaces(TNScreen* screen) {
    std::vector<u32> masks(kPuzzlePages, 0);
    for (u32 slot = 0; slot < kPuzzleCount; ++slot) {
        if (screen->thumbButtons[slot]->IsEnabled()) masks[slot / kPlacesPerPage] |= 1u << (slot % kPlacesPerPage);
    }
    return masks;
}

Point PlaceOf(TNScreen* screen, u32 slot) {
    const Rect r = *screen->thumbItems[slot]->GetBounds();
    return Point{r.left, r.top};
}

Point Plus(Point a, Point b) { return Point{i16(a.x + b.x), i16(a.y + b.y)}; }

// Each place of the page stands at its home plus the offset.
void ExpectPageAt(TNScreen* screen, u32 page, Point offset) {
    for (u32 place = 0; place < kPlacesPerPage; ++place) {
        EXPECT_EQ(PlaceOf(screen, page * kPlacesPerPage + place), Plus(HomeOf(place), offset))
            << "page " << page << " place " << place;
    }
}

constexpr u32 kPlaces0And5 = 1u << 0 | 1u << 5;

TEST(PuzzleThumbnails, OpenPlacesFollowTheSolvedPuzzles) {
    struct Case {
        std::vector<u32> solved;
        std::vector<u32> open;  // per page
    };
    const u32 p = kPlaces0And5;
    const Case cases[] = {
        {{}, {p, p, p, p}},
        // Page 2's second-row puzzle of place 6 opens columns 1 and 2 of page 2.
        {{20 + 10 + 1}, {p, p, 0b0011100111, p}},
        // A first-row puzzle of the last column opens only that column.
        {{4}, {0b1000110001, p, p, p}},
        {{0, 1, 2, 3}, {0x3FF, p, p, p}},
    };
    for (const Case& c : cases) {
        PuzzleSetup setup;
        setup.noProgress = c.solved.empty();
        setup.solved = c.solved;
        PuzzleScreenRun run(setup);
        TNScreen* screen = run.Screen();
        EXPECT_EQ(OpenPlaces(screen), c.open);
        for (u32 slot = 0; slot < kPuzzleCount; ++slot) {
            const u32 index = PuzzleAtPlace(slot / kPlacesPerPage, slot % kPlacesPerPage);
            EXPECT_EQ(screen->thumbButtons[slot]->questionMarkShown, screen->progress.IsSolved(index) ? 0 : 1) << slot;
        }
    }
}

TEST(PuzzleThumbnails, ClosedOpenPressedAndSolvedLooks) {
    for (bool is565 : {true, false}) {
        PuzzleSetup setup;
        setup.is565 = is565;
        setup.solved = {5};  // page 1: place 0 solved, places 1, 5 and 6 open, the rest closed
        PuzzleScreenRun run(setup);
        TNScreen* screen = run.Screen();
        const Rect page{20, 20, 600, 420};
        run.driver.Step(3);
        run.CheckGolden("thumbnails", &page);
        const Rect pressed = *screen->thumbItems[15]->GetBounds();
        run.driver.system().PressButton((pressed.left + pressed.right) / 2, (pressed.top + pressed.bottom) / 2);
        run.driver.Step(3);
        EXPECT_TRUE(screen->thumbButtons[15]->hilited);
        run.CheckGolden("thumbnail_pressed", &pressed);
        run.driver.system().ReleaseButton(2, 2);
        run.driver.Step(2);
        EXPECT_EQ(screen->view, kTNThumbnailView);
    }
}

TEST(PuzzleThumbnails, FromLevelZeroToTwoTheOldPageSlidesOutAndTheNewOneIn) {
    PuzzleSetup setup;
    setup.level = 0;
    setup.solved = {0, 20};
    PuzzleScreenRun run(setup);
    TNScreen* screen = run.Screen();
    ExpectPageAt(screen, 0, Point{0, 0});
    ExpectPageAt(screen, 2, PageOffsets[2]);

    run.ClickOn(screen->levelSelectors[2]);
    const double clicked = GetSeconds();
    EXPECT_TRUE(run.lookups.Asked("#4002"));
    EXPECT_TRUE(run.lookups.Asked("#1242"));
    EXPECT_EQ(run.StoredLevel(), 2u);
    EXPECT_EQ(screen->difficulty, 2u);
    EXPECT_EQ(screen->levelMark->GetFrame(), 2u);
    EXPECT_TRUE(screen->IsBusy());

    // Ten steps, one a frame at twelve frames a second.
    run.driver.RunUntil([&] { return GetSeconds() - clicked >= 1.0; });
    ExpectPageAt(screen, 0, PageOffsets[0]);
    ExpectPageAt(screen, 2, PageOffsets[2]);
    run.lookups.asked.clear();
    run.ClickOn(screen->levelSelectors[1]);
    EXPECT_EQ(screen->difficulty, 2u);
    EXPECT_FALSE(run.lookups.Asked("#4001"));
    run.Command(kTNFirstThumbnail);
    EXPECT_EQ(screen->view, kTNThumbnailView);
    EXPECT_FALSE(run.lookups.Asked("#1241"));

    run.driver.RunUntil([&] { return screen->thumbItems[20]->IsGliding(); });
    EXPECT_NEAR(GetSeconds() - clicked, 7.0 / 6.0, 0.1);
    EXPECT_TRUE(run.lookups.Asked("#1242"));
    run.driver.RunUntil([&] { return !screen->IsBusy(); });
    EXPECT_NEAR(GetSeconds() - clicked, 2.0, 0.1);
    ExpectPageAt(screen, 2, Point{0, 0});
    // The other pages stand aside, open as their puzzles say.
    for (u32 page : {0u, 1u, 3u}) ExpectPageAt(screen, page, PageOffsets[page]);
    EXPECT_EQ(OpenPlaces(screen)[0], 0b0001100011u);

    // The current level's selector does nothing.
    run.lookups.asked.clear();
    run.ClickOn(screen->levelSelectors[2]);
    EXPECT_FALSE(run.lookups.Asked("#4002"));
    EXPECT_FALSE(screen->IsBusy());
}

}  // namespace
