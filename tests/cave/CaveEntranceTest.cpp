// The cave entrance on the test set: the progress record and the seeds the maze gets,
// the doors and level buttons, the returns from the maze and the close-up, the
// certificate step and the way back to the hub.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/core/ByteOrder.h"
#include "engine/core/Random.h"
#include "engine/display/BlitterRleBlended.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/ImageButton.h"
#include "game/cave/CaveMazeScreen.h"
#include "game/cave/GemDoorScreen.h"
#include "game/framework/App.h"
#include "game/framework/GlowSprite.h"
#include "game/framework/PlayerDataFile.h"
#include "game/shell/ActivitySelectScreen.h"
#include "game/shell/CertificateScreen.h"
#include "tests/cave/CaveEntranceRun.h"

namespace {

// The seed that the generator's next step turns into `after`.
u32 SeedBefore(u32 after) {
    // The multiplier's inverse modulo 2^32, by Newton's iteration.
    const u32 a = 1103515245u;
    // An odd number times itself is 1 modulo 8, so a is already its own inverse in the lowest 3
    // bits.
    u32 inverse = a;
    // Each pass doubles the number of correct low bits: 3, 6, 12, 24, then 48. Four passes cover
    // the 32 bits and the fifth changes nothing. The unsigned wrap-around is the modulo 2^32 that
    // the method needs.
    for (int i = 0; i < 5; ++i) inverse *= 2u - a * inverse;
    // Undoes the step state * 1103515245 + 12345, last operation first: the increment comes off
    // before the multiplier is divided out.
    return (after - 12345u) * inverse;
}

// Reads the door number back from the player file rather than from the screen, so a test can tell
// that a choice was saved and not only displayed. The four bytes are little-endian. A failed Get
// is recorded as a test failure, but the helper still returns a value.
u32 StoredDoor() {
    u8 bytes[4] = {};
    EXPECT_EQ(TheApp()->playerFile->Get(FourCC("DFCV"), bytes, 4), 0);
    return LoadLE32(bytes);
}

// The door chosen picks the start button, so after a change of door this reads the new door's
// caption. Captions count levels from 1 while level counts from 0: level 5 reads "6".
std::string CaptionOf(CVScreen* s) { return s->startButtons[s->difficulty]->captionText.CStr(); }

// The bounds are dereferenced without a check, so the sprite must have visible bounds when this is
// called.
Point CentreOfSprite(Sprite* s) { return CentreOf(*s->GetVisibleBounds()); }

// The rectangle of the frame a selector shows.
Point SelectorPoint(CVScreen* s, u32 door) {
    // The frame index is the door number itself: selector 2 is located by frame 2 of its image.
    return CentreOf(*s->doorSelectors[door]->GetImage()->GetFrameRect(i32(door)));
}

constexpr Point kCaveMouth{310, 300};

// Seeding the generator with 12345 twice lets the loop replay the draws that NewCaveProgress made.
// An extra draw, or seeds filled in another order, would shift the sequence and fail at the first
// index that differs.
TEST(CaveProgressTest, ANewRecordTakesEachSeedFromTheGeneratorInIndexOrder) {
    gRandomSeed = 12345;
    const CaveProgress p = NewCaveProgress();
    gRandomSeed = 12345;
    for (u32 i = 0; i < kCaveSeedCount; ++i) {
        // The narrowing to float is part of the expected result. Keeping the quotient in double
        // would give other low bits, and the seeds would no longer match.
        const float unit = float(double(NextRandom()) / 4294967296.0);
        ASSERT_EQ(p.seeds[i], u32(double(unit) * 2147483648.0)) << i;
    }
    EXPECT_EQ(p.gems, (std::array<u32, 4>{0, 0, 0, 0}));
    // A step landing just below 2^32 rounds up to 1.0 and stores 2^31.
    gRandomSeed = SeedBefore(0xFFFFFF80u);
    // Floats just below 2^32 are 256 apart, so 0xFFFFFF80 lies halfway between 0xFFFFFF00 and
    // 2^32, and the tie goes to the even neighbour, 2^32. The quotient is then 1.0 and the seed
    // 0x80000000; in double it would have been 0x7FFFFFC0.
    EXPECT_EQ(NewCaveProgress().seeds[0], 0x80000000u);
}

// The short record is one u32 under full length and filled with bytes of 7. Had any of its gem
// counts been kept, the total could not be 0, so the zero total shows that the old bytes were
// dropped and not padded out.
TEST(CaveProgressTest, AMissingOrShortRecordIsReplacedByAWholeNewOne) {
    for (bool shortRecord : {false, true}) {
        SCOPED_TRACE(shortRecord ? "short" : "missing");
        CaveEntranceRun run(
            {.rawProgress = shortRecord ? std::vector<u8>(kCaveProgressBytes - 4, 7) : std::vector<u8>{}});
        ASSERT_TRUE(run.UntilReady());
        // One byte longer than a record, so that the second Get below has room for the longer
        // length it asks for.
        std::vector<u8> record(kCaveProgressBytes + 1);
        PlayerDataFile* player = TheApp()->playerFile;
        // Two reads pin the stored length: one of the full size succeeds and one a single byte
        // longer fails, so the record is neither shorter nor longer than 496 bytes.
        EXPECT_EQ(player->Get(kCaveProgressKey, record.data(), kCaveProgressBytes), 0);
        EXPECT_NE(player->Get(kCaveProgressKey, record.data(), kCaveProgressBytes + 1), 0) << "longer than 496";
        const CaveProgress p = run.Stored();
        EXPECT_EQ(p.TotalGems(), 0u);
        // The stored seeds must be the ones the screen holds. A new record kept only in memory
        // would give the player other mazes on the next visit.
        EXPECT_EQ(p.seeds, run.Entrance()->progress.seeds);
        u32 distinct = 0;
        // Counts neighbours that differ, not distinct values. It is enough to rule out a record
        // filled with one repeated seed.
        for (u32 i = 1; i < kCaveSeedCount; ++i) distinct += p.seeds[i] != p.seeds[i - 1];
        EXPECT_GT(distinct, 100u);
    }
}

// Five orange gems select level 5, the first one not yet won when counting from 0. The cave number
// is 10 * 2 + 5 + 7 = 32. With three seeds to a level, the seeds start at index 3 * (10 * 2 + 5) =
// 75, and ProgressWith stores 1000 + index, hence 1075 to 1077.
TEST(CaveProgressTest, DoorTwoLevelFiveGivesTheMazeItsCaveNumberAndSeeds) {
    CaveEntranceRun run({.progress = ProgressWith(10, 10, 5, 0), .door = 2u});
    ASSERT_TRUE(run.UntilReady());
    EXPECT_EQ(run.Entrance()->level, 5u);
    CaveMazeScreen* maze = nullptr;
    ASSERT_TRUE(run.PlayLevel(false, [&] { maze = run.Entrance()->mazeScreen; }));
    ASSERT_NE(maze, nullptr);
    EXPECT_EQ(maze->maze.caveNumber, 32u);
    EXPECT_EQ(maze->level, 5u);
    EXPECT_EQ(maze->difficulty, 2u);
    EXPECT_EQ((std::vector<u32>(maze->maze.floorSeeds, maze->maze.floorSeeds + 3)),
              (std::vector<u32>{1075, 1076, 1077}));
}

TEST(CaveProgressTest, DamagedValuesCountAsTheNearestBound) {
    struct Case {
        u32 storedDoor;
        u32 greenGems;
        u32 door;
        u32 gems;
    };
    // The columns are stored door, stored green gems, then the door and gems expected. Door 7
    // becomes 3 and 12 gems become 10. 0xFFFFFFFF also becomes 3, because the value is unsigned
    // and counts as too large, not as -1. The last row is within range and must come through
    // unchanged.
    const Case cases[] = {{7, 3, 3, 3}, {0xFFFFFFFF, 0, 3, 0}, {0, 12, 0, 10}, {2, 10, 2, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedDoor);
        CaveEntranceRun run({.progress = ProgressWith(c.greenGems, 0, 0, 0), .door = c.storedDoor});
        ASSERT_TRUE(run.UntilReady());
        CVScreen* s = run.Entrance();
        EXPECT_EQ(s->difficulty, c.door);
        // The corrected door is written back too, so the file no longer holds the damaged number
        // once the entrance is ready.
        EXPECT_EQ(StoredDoor(), c.door);
        EXPECT_EQ(s->progress.gems[0], c.gems);
        // Ten gems finish a door: its relic is shown in place of the closed door. The row with 12
        // stored gems must land on this side of the limit as well.
        EXPECT_EQ(s->doors[0]->IsShown(), c.gems < 10);
        EXPECT_EQ(s->relics[0]->IsShown(), c.gems >= 10);
    }
}

TEST(CaveDoorTest, TheLevelButtonsFollowTheDoorsGems) {
    {
        // Without gems only the first level is open, so there is nothing to step to in either
        // direction, and a click on the disabled next button must leave the caption at "1".
        CaveEntranceRun run({.progress = ProgressWith(0, 0, 0, 0), .door = 0u});
        ASSERT_TRUE(run.UntilReady());
        CVScreen* s = run.Entrance();
        EXPECT_FALSE(s->previousButton->IsEnabled());
        EXPECT_FALSE(s->nextButton->IsEnabled());
        EXPECT_EQ(CaptionOf(s), "1");
        run.ClickAt(CentreOfSprite(s->nextSprite).x, CentreOfSprite(s->nextSprite).y);
        EXPECT_EQ(CaptionOf(s), "1");
    }
    CaveEntranceRun run({.progress = ProgressWith(10, 0, 0, 0), .door = 0u});
    ASSERT_TRUE(run.UntilReady());
    CVScreen* s = run.Entrance();
    // Ten gems would point at level 10, but the levels end at 9, so the last one is selected and
    // its caption is "10".
    EXPECT_EQ(CaptionOf(s), "10");
    EXPECT_TRUE(s->previousButton->IsEnabled());
    EXPECT_FALSE(s->nextButton->IsEnabled());
    const Point previous = CentreOfSprite(s->previousSprite);
    const Point next = CentreOfSprite(s->nextSprite);
    size_t mark = run.log.Mark();
    // Nine clicks are exactly the way from "10" down to "1", where the previous button turns
    // itself off.
    for (int i = 0; i < 9; ++i) run.ClickAt(previous.x, previous.y);
    EXPECT_EQ(CaptionOf(s), "1");
    EXPECT_FALSE(s->previousButton->IsEnabled());
    EXPECT_EQ(run.log.AskedAmong({"#3041"}, mark).size(), 1u);
    mark = run.log.Mark();
    // Three clicks more than the nine needed, so the surplus ones fall on a disabled button and
    // must not carry the level past "10". The fresh mark keeps the sounds of the way down out of
    // the checks that follow.
    for (int i = 0; i < 12; ++i) run.ClickAt(next.x, next.y);
    EXPECT_EQ(CaptionOf(s), "10");
    EXPECT_FALSE(s->nextButton->IsEnabled());
    EXPECT_TRUE(run.log.Asked("#3040", mark));
    EXPECT_FALSE(run.log.Asked("#3041", mark));
}

TEST(CaveDoorTest, ASelectorCrossFadesTheStartFacesWhileOnlyTheCaveMouthTakesClicks) {
    CaveEntranceRun run({.progress = ProgressWith(3, 5, 0, 0), .door = 0u});
    ASSERT_TRUE(run.UntilReady());
    CVScreen* s = run.Entrance();
    const size_t mark = run.log.Mark();
    const Point one = SelectorPoint(s, 1);
    run.driver.MoveMouse(one.x, one.y);
    run.driver.Step();
    run.driver.Click(one.x, one.y);
    run.driver.Step();
    EXPECT_TRUE(run.log.Asked("#4001", mark));
    EXPECT_EQ(s->difficulty, 1u);
    EXPECT_EQ(StoredDoor(), 1u);
    // The new door brings its own level along: five yellow gems select level 5, shown as "6".
    EXPECT_EQ(CaptionOf(s), "6");
    // The fade has to be running here, or the refused clicks below would prove nothing.
    ASSERT_NE(s->doorFadeTimer, 0);
    // Neither another selector nor a door is taken meanwhile.
    const Point two = SelectorPoint(s, 2);
    run.driver.Click(two.x, two.y);
    run.driver.Step();
    EXPECT_EQ(s->difficulty, 1u);
    const Point door = CentreOfSprite(s->doors[3]);
    run.driver.Click(door.x, door.y);
    run.driver.Step();
    EXPECT_EQ(s->gemDoorScreen, nullptr);
    std::vector<u32> levels;
    ASSERT_TRUE(run.driver.RunUntil([&] {
        // Runs on each pass and keeps a level only when it differs from the last one kept, so the
        // list shows the steps of the fade and not how many passes each lasted. The level is noted
        // before the timer is tested, which lets the closing 32 into the list.
        const u32 level = s->startBlends[1]->level;
        if (levels.empty() || levels.back() != level) levels.push_back(level);
        return s->doorFadeTimer == 0;
    }));
    // The new face rises from 0 to 32 in eight steps of 4. The old face must end at 0 and be
    // hidden, or it would remain under the new one.
    EXPECT_EQ(levels, (std::vector<u32>{0, 4, 8, 12, 16, 20, 24, 28, 32}));
    EXPECT_EQ(s->startBlends[0]->level, 0);
    EXPECT_FALSE(s->startSprites[0]->IsShown());
    EXPECT_TRUE(s->startSprites[1]->IsShown());
}

TEST(CaveDoorTest, StartDuringTheFadeLeavesOnlyTheNewFaceAfterTheMaze) {
    CaveEntranceRun run({.progress = ProgressWith(3, 5, 0, 0), .door = 0u});
    ASSERT_TRUE(run.UntilReady());
    CVScreen* s = run.Entrance();
    const Point one = SelectorPoint(s, 1);
    run.ClickAt(one.x, one.y);
    ASSERT_NE(s->doorFadeTimer, 0);
    // The cave mouth still enters.
    run.driver.Click(kCaveMouth.x, kCaveMouth.y);
    ASSERT_TRUE(run.driver.RunUntil([&] { return run.OnMaze(); }));
    // Entering the maze cuts the fade short, and the flag records that for the return. The checks
    // after the maze show it settled: old face at 0 and hidden, new face at 32, flag cleared.
    EXPECT_EQ(s->fadeInterrupted, 1);
    // Door 1 with five gems gives 10 * 1 + 5 + 7 = 22, so the maze belongs to the newly chosen
    // door even though its face had not finished fading in.
    EXPECT_EQ(s->mazeScreen->maze.caveNumber, 10u * 1 + 5 + 7);
    CaveMazeScreen* maze = s->mazeScreen;
    run.driver.Step(5);
    // The maze is both sender and target of its own back command, which leaves the maze without
    // playing it out.
    Event back = MakeEvent(maze, maze, kCaveBackCommand);
    maze->HandleEvent(&back);
    ASSERT_TRUE(run.UntilReady());
    EXPECT_FALSE(s->startSprites[0]->IsShown());
    EXPECT_TRUE(s->startSprites[1]->IsShown());
    EXPECT_EQ(s->startBlends[0]->level, 0);
    EXPECT_EQ(s->startBlends[1]->level, 32);
    EXPECT_EQ(s->fadeInterrupted, 0);
}

TEST(CaveReturnTest, AReplayedLevelSelectsTheNextAndANewWinOpensTheCloseUp) {
    CaveEntranceRun run({.progress = ProgressWith(3, 0, 0, 0), .door = 0u});
    ASSERT_TRUE(run.UntilReady());
    CVScreen* s = run.Entrance();
    const Point previous = CentreOfSprite(s->previousSprite);
    run.ClickAt(previous.x, previous.y);
    run.ClickAt(previous.x, previous.y);
    // Three gems select level 3, and two clicks back reach level 1. That level counts as won
    // already because 1 is below the gem count of 3.
    ASSERT_EQ(s->level, 1u);
    ASSERT_TRUE(run.PlayLevel(true));
    ASSERT_TRUE(run.UntilReady());
    // A win on an old level earns no gem: the selection just moves on by one, with no cover and no
    // close-up.
    EXPECT_EQ(s->level, 2u);
    EXPECT_EQ(s->cover, nullptr);
    EXPECT_EQ(run.CloseUp(), nullptr);

    // Lost: back as it was, faded in.
    ASSERT_TRUE(run.PlayLevel(false));
    ASSERT_TRUE(run.UntilReady());
    EXPECT_EQ(s->level, 2u);
    EXPECT_EQ(run.CloseUp(), nullptr);
    EXPECT_TRUE(s->startGlow->IsShown());

    // Level 3 is new: the cover goes up and the close-up holds its gem.
    const Point next = CentreOfSprite(s->nextSprite);
    run.ClickAt(next.x, next.y);
    ASSERT_EQ(s->level, 3u);
    ASSERT_TRUE(run.PlayLevel(true));
    ASSERT_TRUE(run.driver.RunUntil([&] { return run.CloseUp() != nullptr; }));
    EXPECT_NE(s->cover, nullptr);
    GemDoorScreen* closeUp = run.CloseUp();
    EXPECT_EQ(closeUp->gem, 3);
    // The door's count is still 3 here: the gem just won is held by the close-up and not yet
    // counted. Gem index 3 is the fourth slot, counting from 0.
    EXPECT_EQ(closeUp->doorGems, 3u);
    EXPECT_EQ(closeUp->door, 0u);
    EXPECT_NE(closeUp->heldGem, nullptr);
}

// Places the held gem in its slot and waits for the close-up to answer.
void PlaceHeldGem(CaveEntranceRun& run) {
    // CloseUp is tested first because it is null until the close-up exists. ASSERT_TRUE returns
    // from this helper only, so the calling test carries on after a failure here.
    ASSERT_TRUE(run.driver.RunUntil([&] { return run.CloseUp() && run.CloseUp()->IsEntered(); }));
    run.driver.Step(2);
    GemDoorScreen* c = run.CloseUp();
    // The slot image has a frame for each gem index, and the frame's rectangle tells where that
    // gem belongs.
    const Point slot = CentreOf(*c->slotImage->GetFrameRect(c->gem));
    run.ClickAt(slot.x, slot.y);
}

TEST(CaveReturnTest, TheTenthGemSlidesTheDoorAndMovesToTheFirstUnfinishedDoor) {
    struct Case {
        CaveProgress progress;
        u32 chosenAfter;
    };
    // Winning level 9 turns the nine green gems into ten. In the first row doors 0 and 1 are then
    // complete and door 2, with 4 gems, is the first unfinished one. In the second row no door is
    // unfinished, and the choice falls back to door 0.
    const Case cases[] = {{ProgressWith(9, 10, 4, 0), 2}, {ProgressWith(9, 10, 10, 10), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosenAfter);
        CaveEntranceRun run({.progress = c.progress, .door = 0u});
        ASSERT_TRUE(run.UntilReady());
        CVScreen* s = run.Entrance();
        ASSERT_TRUE(run.PlayLevel(true));
        PlaceHeldGem(run);
        const size_t mark = run.log.Mark();
        // The sliding sprite exists only during the slide, so the checks up to inputEnabled see
        // the state in between: the door's own sprite is hidden, its glow is on, the relic is held
        // back and input is off.
        ASSERT_TRUE(run.driver.RunUntil([&] { return s->slideSprite != nullptr; }));
        EXPECT_TRUE(run.log.Asked("#3024", mark));
        EXPECT_FALSE(s->doors[0]->IsShown());
        EXPECT_TRUE(s->doorGlows[0]->IsShown());
        EXPECT_FALSE(s->relics[0]->IsShown());
        EXPECT_FALSE(s->inputEnabled);
        ASSERT_TRUE(run.UntilReady());
        EXPECT_TRUE(s->relics[0]->IsShown());
        EXPECT_TRUE(s->eyeGlows[0]->IsShown());
        EXPECT_EQ(s->progress.gems[0], 10u);
        // Checked in the stored record as well as on the screen, since the tenth gem must survive
        // leaving the entrance.
        EXPECT_EQ(run.Stored().gems[0], 10u);
        EXPECT_EQ(s->difficulty, c.chosenAfter);
        EXPECT_EQ(StoredDoor(), c.chosenAfter);
        // Light 9 is on in both rows, even when the chosen door is 2 with only 4 gems, so it
        // stands for the finished door's tenth gem and not for the chosen door's.
        EXPECT_TRUE(s->gemLights[9]->IsShown());
    }
}

TEST(CaveCertificateTest, TheStepRemovesTheFirstTimeFlagAndOpensTheCertificate) {
    struct Case {
        u32 type;
        bool inputOn;
        bool opens;
    };
    // Event 10007 is obeyed only while input is on; 257 opens the certificate even with input off.
    // HandleEvent returns true in the refused case too, so its result does not tell whether the
    // certificate opened.
    const Case cases[] = {{10007, true, true}, {257, false, true}, {10007, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CaveEntranceRun run({.progress = ProgressWith(10, 10, 10, 10)});
        ASSERT_TRUE(run.UntilReady());
        CVScreen* s = run.Entrance();
        EXPECT_EQ(s->certificateButton, nullptr);
        // Set only after the entrance is ready: the flags are read while loading, and an earlier
        // flag would have brought up the introduction. It gives the step something to remove.
        TheApp()->playerFile->Put(FourCC("CVFT"), nullptr, 0);
        s->inputEnabled = c.inputOn ? 1 : 0;
        Event e = MakeEvent(s, s, c.type);
        EXPECT_TRUE(s->HandleEvent(&e));
        run.driver.Step(3);
        auto* certificate = dynamic_cast<CertificateScreen*>(run.driver.CurrentScreen());
        EXPECT_EQ(certificate != nullptr, c.opens);
        if (certificate) {
            EXPECT_EQ(certificate->activityId, kScreenCave);
        }
        // The flag goes exactly when the certificate opens. A refused event must leave it in
        // place.
        EXPECT_EQ(TheApp()->playerFile->Has(FourCC("CVFT")), !c.opens);
    }
}

TEST(CaveBackTest, BackGoesToTheHubWithTheCavesWelcomeBack) {
    CaveEntranceRun run;
    ASSERT_TRUE(run.UntilReady());
    // A player who has seen the hub's introduction.
    TheApp()->playerFile->Put(kHubBeenThereKey, nullptr, 0);
    const Point back = CentreOf(*run.Entrance()->backButton->GetBounds());
    run.ClickAt(back.x, back.y);
    // Looks up the current screen anew on each call, because the entrance is still current for
    // some passes after the click. The cast gives null until the hub has taken over.
    auto hub = [&] { return dynamic_cast<ActivitySelectScreen*>(run.driver.CurrentScreen()); };
    ASSERT_TRUE(run.driver.RunUntil([&] { return hub() && hub()->telvo; }));
    EXPECT_EQ(hub()->fromScreenId, kScreenCave);
    EXPECT_EQ(hub()->lineState, kHubWelcomeBack);
}

TEST(CaveBackTest, LeavingDuringTheSceneOrAfterLoadingFreesTheScreens) {
    for (bool duringScene : {true, false}) {
        SCOPED_TRACE(duringScene ? "scene" : "loaded");
        // Without the been-there flag the entrance starts with its scene, which makes it possible
        // to leave in the middle of it. The other round leaves an entrance that has finished
        // loading.
        CaveEntranceRun run({.beenThere = !duringScene});
        if (duringScene) {
            ASSERT_TRUE(run.driver.RunUntil([&] { return run.Entrance() && run.Entrance()->establishingScene; }));
            run.driver.Step(3);
        } else {
            ASSERT_TRUE(run.UntilReady());
        }
        run.driver.ReplaceScreenWith(kScreenHub);
        run.driver.Step(2);
        // Null means that the entrance is nowhere on the stack, not merely covered by the hub.
        EXPECT_EQ(run.Entrance(), nullptr);
        EXPECT_EQ(run.driver.ScreenId(), kScreenHub);
    }
}

}  // namespace
