// The entrance's introduction on a first visit, the idle hint that follows it, and
// help over the parts of the entrance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SystemUtil.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "game/framework/App.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/GlowSprite.h"
#include "game/framework/PlayerDataFile.h"
#include "tests/cave/CaveEntranceRun.h"

namespace {

// In speaking order. The introduction uses the first seven and the idle hint the last two; the
// tests also use the list to filter the log.
const std::vector<std::string> kIntroKeys = {"CVIntro1", "CVIntro2", "CVIntro3", "CVIntro4", "CVIntro5",
                                             "CVIntro6", "CVIntro7", "CVIntro8", "CVIntro9"};

// A first visit straight to the entrance: been there before, but the player has just
// started playing.
CaveEntranceOptions FirstVisit(const CaveProgress& progress) {
    // These flags alone bring neither scene nor introduction. The test using them has to add
    // 'CVFT' itself and load the entrance again.
    return {.beenThere = true, .firstTime = false, .progress = progress, .door = 0u};
}

struct IntroSeen {
    std::vector<std::string> keys;
    std::vector<u32> glowFrames;  // while the lines 4 to 6 play
};

// From the log's mark on.
IntroSeen WatchIntroduction(CaveEntranceRun& run, size_t mark) {
    IntroSeen seen;
    PlayerDataFile* player = TheApp()->playerFile;
    // The end of the introduction is read from the player file: 'CVBT' present and 'CVFT' gone.
    // For a player who already had 'CVBT', the removal of 'CVFT' is what ends the wait.
    EXPECT_TRUE(run.driver.RunUntil(
        [&] {
            CVScreen* s = run.Entrance();
            if (s && s->voiceStep >= 4 && s->voiceStep <= 6 && s->introGlows->IsShown() &&
                (seen.glowFrames.empty() || seen.glowFrames.back() != s->introGlows->GetFrame())) {
                seen.glowFrames.push_back(s->introGlows->GetFrame());
            }
            return player->Has(FourCC("CVBT")) && !player->Has(FourCC("CVFT"));
        },
        20000));
    seen.keys = run.log.AskedAmong(kIntroKeys, mark);
    return seen;
}

TEST(CaveIntroTest, ANewPlayerHearsTheWholeIntroductionWithTheGlowsPointing) {
    CaveEntranceRun run({.beenThere = false, .firstTime = true, .progress = ProgressWith(0, 0, 0, 0)});
    // The scene comes first; a key ends it.
    ASSERT_TRUE(run.driver.RunUntil([&] { return run.Entrance() && run.Entrance()->establishingScene; }));
    run.driver.Step(3);
    // Taken before the key that ends the scene, so that the first line's name cannot be missed.
    const size_t mark = run.log.Mark();
    run.Key(platform::kVkSpace);
    const IntroSeen seen = WatchIntroduction(run, mark);
    EXPECT_EQ(seen.keys, (std::vector<std::string>(kIntroKeys.begin(), kIntroKeys.begin() + 7)));
    EXPECT_EQ(seen.glowFrames, std::vector<u32>{0});
    EXPECT_TRUE(run.Entrance()->startGlow->IsShown());
    EXPECT_FALSE(run.Entrance()->introGlows->IsShown());
    EXPECT_EQ(run.Entrance()->hintArmed, 1);
}

TEST(CaveIntroTest, TenGemsInAllSkipFromTheSecondLineToTheSeventh) {
    // The gems are summed over the doors: 4 + 6 = 10 is enough, although neither door is finished.
    CaveEntranceRun run(FirstVisit(ProgressWith(4, 6, 0, 0)));
    TheApp()->playerFile->Put(FourCC("CVFT"), nullptr, 0);
    // The flags are read by Load, which the constructor's pass has run: load afresh.
    run.driver.ReplaceScreenWith(kScreenCave);
    run.driver.Step();
    // With 'CVFT' set the scene plays even for a player who has been there, and the key below has
    // to end it before the introduction can be watched.
    ASSERT_TRUE(run.driver.RunUntil([&] { return run.Entrance() && run.Entrance()->establishingScene; }));
    const size_t mark = run.log.Mark();
    run.Key(platform::kVkSpace);
    const IntroSeen seen = WatchIntroduction(run, mark);
    EXPECT_EQ(seen.keys, (std::vector<std::string>{"CVIntro1", "CVIntro2", "CVIntro7"}));
}

TEST(CaveIntroTest, AReturningPlayerHearsNothingAndTheStartGlowPulses) {
    CaveEntranceRun run;
    ASSERT_TRUE(run.UntilReady());
    // Leaves time for a wrongly started introduction to show up. Without a mark, the log is then
    // searched from its beginning.
    run.Run(2.0);
    EXPECT_TRUE(run.log.AskedAmong(kIntroKeys).empty());
    EXPECT_EQ(run.Entrance()->hintArmed, 0);
    EXPECT_TRUE(run.Entrance()->startGlow->IsShown());
}

TEST(CaveHintTest, TheHintComesAfterTwentySecondsThenEveryFortyAndWaitsForHelp) {
    CaveEntranceRun run({.beenThere = false, .firstTime = true, .progress = ProgressWith(0, 0, 0, 0)});
    ASSERT_TRUE(run.driver.RunUntil([&] { return run.Entrance() && run.Entrance()->establishingScene; }));
    run.driver.Step(3);
    run.Key(platform::kVkSpace);
    // Only the wait matters here, not the lines heard: the hint's twenty seconds are counted from
    // the end of the introduction.
    WatchIntroduction(run, 0);
    CVScreen* s = run.Entrance();
    // Returns the seconds until a hint begins, or -1 if none came within the limit of passes, a
    // value that fails the comparisons made with it. The limit grows with the expected wait: 25.0
    // allows 2700 passes.
    auto hintStarts = [&](double within) {
        const double start = GetSeconds();
        const bool came = run.driver.RunUntil([&] { return s->hintPlaying == 1; }, int(within * 100) + 200);
        return came ? GetSeconds() - start : -1.0;
    };
    // To be called while a hint is playing, straight after hintStarts. It returns the lines asked
    // for until the hint ends and adds the glow frames to the caller's list, which therefore has
    // to be cleared between hints.
    auto hintEnds = [&](std::vector<u32>* frames) {
        const size_t mark = run.log.Mark();
        EXPECT_TRUE(run.driver.RunUntil(
            [&] {
                if (s->introGlows->IsShown() && (frames->empty() || frames->back() != s->introGlows->GetFrame())) {
                    frames->push_back(s->introGlows->GetFrame());
                }
                return s->hintPlaying == 0;
            },
            5000));
        return run.log.AskedAmong(kIntroKeys, mark);
    };
    const double first = hintStarts(25.0);
    EXPECT_NEAR(first, 20.0, 0.5);
    std::vector<u32> frames;
    EXPECT_EQ(hintEnds(&frames), (std::vector<std::string>{"CVIntro8", "CVIntro9"}));
    // The glow points at two different things in turn, frame 4 first and then frame 3.
    EXPECT_EQ(frames, (std::vector<u32>{4, 3}));
    EXPECT_TRUE(s->startGlow->IsShown());
    // Measured from the end of the first hint, because hintEnds returns only when that is over.
    const double again = hintStarts(45.0);
    EXPECT_NEAR(again, 40.0, 0.5);
    frames.clear();
    // The second hint has to be over before help begins, or the check that none is playing would
    // find this one.
    hintEnds(&frames);

    // In help mode the hint waits another twenty seconds.
    s->EnterHelpMode();
    // Longer than the forty seconds between hints, so one would have come by now if help did not
    // hold it back.
    run.Run(41.0);
    EXPECT_EQ(s->hintPlaying, 0);
    s->ExitHelpMode();
    EXPECT_GT(hintStarts(25.0), 0.0);
}

TEST(CaveHelpTest, ThePartUnderThePointerNamesItsHelp) {
    // The gem counts put the needed parts on the screen: ten yellow gems show relic 1, door 2
    // without gems is still closed, and door 0 as the choice shows start face 0. Its three gems
    // leave levels to step to.
    CaveEntranceRun run({.progress = ProgressWith(3, 10, 0, 0), .door = 0u});
    ASSERT_TRUE(run.UntilReady());
    CVScreen* s = run.Entrance();
    struct Case {
        const char* what;
        Point p;
        const char* key;
    };
    auto centre = [](Sprite* sprite) { return CentreOf(*sprite->GetVisibleBounds()); };
    // Most points are taken from the sprites themselves, so they follow a change of layout. The
    // last two rows give the same help: ground with nothing on it counts as the cave.
    const Case cases[] = {
        {"relic", centre(s->relics[1]), "CVHRelc"},
        {"closed door", centre(s->doors[2]), "CVHRlcD"},
        {"next", centre(s->nextSprite), "CVHNext"},
        {"previous", centre(s->previousSprite), "CVHPrev"},
        {"start face", centre(s->startSprites[0]), "CVHStrt"},
        {"selector", CentreOf(*s->doorSelectors[3]->GetImage()->GetFrameRect(3)), "CVHLevl"},
        {"selector caption", Point{240, 475}, "CVHLevl"},
        {"cave mouth", Point{310, 380}, "CVHCave"},
        {"open ground", Point{600, 380}, "CVHCave"},
    };
    const std::vector<std::string> keys = {"CVHRelc", "CVHRlcD", "CVHNext", "CVHPrev", "CVHStrt", "CVHLevl", "CVHCave"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, because HelpForItemAt takes a pointer to a point that is not const, while the
        // table is.
        Point p = c.p;
        const size_t mark = run.log.Mark();
        EXPECT_TRUE(s->HelpForItemAt(&p));
        // The list must hold exactly the one key, so a part lying under another must not ask for
        // its own help as well.
        EXPECT_EQ(run.log.AskedAmong(keys, mark), std::vector<std::string>{c.key});
        // Ends this part's help before the next case asks for another.
        s->StopHelp();
    }
}

}  // namespace
