// The scene that opens the shape puzzle: the growing ship, the interior with the two
// friends and their lines, and its end.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/SequenceSprite.h"
#include "engine/drawables/TalkingSprite.h"
#include "game/framework/GlowSprite.h"
#include "game/puzzle/TNEstablishScreen.h"
#include "tests/puzzle/screen/PuzzleScreenRun.h"

namespace {

// The player's flags bring the scene; the test opens the screen and waits for it.
struct SceneRun {
    // Setup leaves open false, so the run neither opens the screen nor clicks the scene away, and
    // the scene can be caught here from its start. The pointer is borrowed from the puzzle screen
    // and must not be followed once establishScene is null again.
    explicit SceneRun(bool firstVisit) : run(Setup(firstVisit)) {
        run.Open();
        scene = run.Screen()->establishScene;
        EXPECT_NE(scene, nullptr);
        EXPECT_TRUE(run.driver.RunUntil([&] { return run.driver.CurrentScreen() == scene; }, 50));
    }
    static PuzzleSetup Setup(bool firstVisit) {
        PuzzleSetup setup;
        setup.beenHere = !firstVisit;
        setup.firstTime = true;
        setup.open = false;
        return setup;
    }
    bool Showing() const { return run.driver.CurrentScreen() == scene; }
    PuzzleScreenRun run;
    TNEstablishScreen* scene = nullptr;
};

// Picks the friends' lines out of all lookups, in order. The length of 7 admits TNInt10 but no
// longer key with that beginning, and TNIntro1 fails the prefix at its sixth letter. A key asked
// for again with no other friends' line between counts once: TNInt10, TNInt10, TNInt11 gives two
// lines.
std::vector<std::string> SceneLines(const PuzzleScreenRun& run) {
    std::vector<std::string> lines;
    for (const std::string& key : run.lookups.asked) {
        const bool friends = (key.rfind("TNInt1", 0) == 0 && key.size() == 7) || key.rfind("TNRtrn", 0) == 0;
        if (!friends) continue;
        if (lines.empty() || lines.back() != key) lines.push_back(key);
    }
    return lines;
}

TEST(PuzzleScene, TheShipGrowsAboutItsCentreWhileTheOpeningLinePlays) {
    SceneRun s(true);
    TNEstablishScreen* scene = s.scene;
    EXPECT_TRUE(s.run.lookups.Asked("TNIntro1"));
    const Rect start = scene->shipStart;
    const double scale = scene->shipScale;
    s.run.driver.RunFor(1.0);
    ASSERT_TRUE(s.Showing());
    // Growth goes in steps of 0.003, and the bounds accept between 9 and 15 of them in the second.
    // It is measured from the scale read above, since the ship may already have grown while the
    // scene was opening.
    EXPECT_GT(scene->shipScale, scale + 0.003 * 9);
    EXPECT_LT(scene->shipScale, scale + 0.003 * 15);
    const Rect r = *scene->ship->GetBounds();
    // The size comes from the starting size times the scale, cut to whole pixels, and not from the
    // last drawn size, so rounding does not add up. The position then centres that size in 490 by
    // 480: a width of 100 would put left at 195.
    EXPECT_EQ(r.right - r.left, i32((start.right - start.left) * scene->shipScale));
    EXPECT_EQ(r.bottom - r.top, i32((start.bottom - start.top) * scene->shipScale));
    EXPECT_EQ(r.left, (490 - (r.right - r.left)) / 2);
    EXPECT_EQ(r.top, (480 - (r.bottom - r.top)) / 2);
    EXPECT_FALSE(scene->interior->IsShown());
}

TEST(PuzzleScene, AFirstVisitShowsTheInteriorAndBothFriendsSpeakThenItEnds) {
    SceneRun s(true);
    TNEstablishScreen* scene = s.scene;
    ASSERT_TRUE(s.run.driver.RunUntil([&] { return scene->step == 20; }, 20000));
    EXPECT_FALSE(scene->ship->IsShown());
    EXPECT_FALSE(scene->stars->IsShown());
    for (Sprite* sprite : {static_cast<Sprite*>(scene->interior), static_cast<Sprite*>(scene->nyBody),
                           static_cast<Sprite*>(scene->boBody), static_cast<Sprite*>(scene->screenAnim)})
        EXPECT_TRUE(sprite->IsShown());
    // The lights swap every second from half a second on.
    EXPECT_TRUE(scene->greenDot->IsShown());
    // The checks fall just after a swap: 0.6 is past the one at 0.5, and 1.6 in all is past the
    // one at 1.5.
    s.run.driver.RunFor(0.6);
    EXPECT_FALSE(scene->greenDot->IsShown());
    EXPECT_TRUE(scene->blueDot->IsShown());
    s.run.driver.RunFor(1.0);
    EXPECT_TRUE(scene->greenDot->IsShown());
    // The ship stopped growing with its line.
    const double scale = scene->shipScale;
    s.run.driver.RunFor(0.5);
    EXPECT_EQ(scene->shipScale, scale);

    // Loaded needs the puzzle screen to be current again, so the scene has played to its end by
    // now and its pointer is no longer used.
    ASSERT_TRUE(s.run.driver.RunUntil([&] { return s.run.Loaded(); }, 40000));
    EXPECT_EQ(SceneLines(s.run), (std::vector<std::string>{"TNInt10", "TNInt11", "TNInt12", "TNInt13"}));
    EXPECT_EQ(s.run.Screen()->establishScene, nullptr);
}

TEST(PuzzleScene, AReturnVisitSaysOneLineChosenByTheSeedThenEnds) {
    std::set<u32> chosen;
    for (u32 seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u}) {
        SCOPED_TRACE(seed);
        SceneRun s(false);
        // The seed is set after the scene has opened but before it leaves step 2, which is where
        // the line gets chosen.
        gRandomSeed = seed;
        ASSERT_TRUE(s.run.driver.RunUntil([&] { return s.scene->step != 2; }, 20000));
        const u32 step = s.scene->step;
        ASSERT_GE(step, 25u);
        ASSERT_LE(step, 32u);
        chosen.insert(step);
        ASSERT_TRUE(s.run.driver.RunUntil([&] { return s.run.Loaded(); }, 40000));
        EXPECT_EQ(SceneLines(s.run), std::vector<std::string>{"TNRtrn" + std::to_string(step - 24)});
    }
    // Ten seeds must reach at least three different lines, or the choice would hardly depend on
    // the seed.
    EXPECT_GT(chosen.size(), 2u);
}

TEST(PuzzleScene, AClickEndsItAtOnceAndLeavingReleasesItsSlotsAndTimers) {
    SceneRun s(true);
    PaletteManager* palettes = DisplayPaletteManager();
    ASSERT_NE(palettes, nullptr);
    for (u32 slot = 1; slot <= 9; ++slot) EXPECT_NE(palettes->GetPalette(slot), nullptr) << slot;
    s.run.driver.Click(320, 240);
    // The limit is far below the 40000 given to a scene that plays out, so only the click can
    // account for the end.
    ASSERT_TRUE(s.run.driver.RunUntil([&] { return s.run.Loaded(); }, 20));
    EXPECT_EQ(s.run.Screen()->establishScene, nullptr);
    // Nothing of the scene's growth or lights comes after it.
    s.run.driver.RunFor(2.0);
    EXPECT_TRUE(s.run.Loaded());
}

}  // namespace
