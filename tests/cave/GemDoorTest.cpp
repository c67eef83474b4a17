// The gem door close-up, opened from the entrance: looking without a gem, placing the
// won gem, wrong slots, the held gem's cursor, help, and Back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ByteOrder.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/sound/SoundPlayList.h"
#include "game/cave/GemDoorScreen.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"
#include "game/framework/SharedAssets.h"
#include "tests/cave/CaveEntranceRun.h"

namespace {

constexpr Point kBackCorner{600, 450};

// Needs a close-up that has a slot image. A door with ten gems has none, so callers must use fixed
// points there.
Point SlotPoint(GemDoorScreen* c, u32 slot) { return CentreOf(*c->slotImage->GetFrameRect(i32(slot))); }

bool CloseUpReady(CaveEntranceRun& run) {
    const bool open = run.driver.RunUntil([&] { return run.CloseUp() && run.CloseUp()->IsEntered(); });
    // Two more passes run after the wait, even when it failed; the result is that of the wait
    // alone.
    run.driver.Step(2);
    return open;
}

// The close-up of door 0 holding the gem of a newly won level.
GemDoorScreen* WinAndOpen(CaveEntranceRun& run, const std::function<void()>& onMaze = {}) {
    // A failed step here is recorded without stopping the test, and the close-up returned may then
    // be null. Callers therefore assert on the pointer before using it.
    EXPECT_TRUE(run.UntilReady());
    EXPECT_TRUE(run.PlayLevel(true, onMaze));
    EXPECT_TRUE(CloseUpReady(run));
    return run.CloseUp();
}

bool Popped(CaveEntranceRun& run) {
    return run.driver.RunUntil([&] { return run.CloseUp() == nullptr; });
}

TEST(GemDoorTest, ADoorClickedToLookHoldsNoGemAndBackReturnsZero) {
    // Door 0 has four gems and door 1 none, so looking at door 1 must leave its stored count at
    // zero.
    CaveEntranceRun run({.progress = ProgressWith(4, 0, 0, 0), .door = 0u});
    ASSERT_TRUE(run.UntilReady());
    CVScreen* s = run.Entrance();
    const Point door = CentreOf(*s->doors[1]->GetVisibleBounds());
    run.ClickAt(door.x, door.y);
    ASSERT_TRUE(CloseUpReady(run));
    GemDoorScreen* c = run.CloseUp();
    EXPECT_EQ(c->door, 1u);
    EXPECT_EQ(c->gem, -1);
    EXPECT_EQ(c->heldGem, nullptr);
    const size_t mark = run.log.Mark();
    // With no gem in hand, a click on a slot is neither a drop nor a mistake, so neither the drop
    // sound nor the wrong-slot sound may be asked for.
    for (u32 slot : {0u, 5u}) run.ClickAt(SlotPoint(c, slot).x, SlotPoint(c, slot).y);
    EXPECT_FALSE(run.log.Asked("#3009", mark));
    EXPECT_FALSE(run.log.Asked("#3006", mark));
    run.ClickAt(kBackCorner.x, kBackCorner.y);
    ASSERT_TRUE(run.UntilReady());
    EXPECT_EQ(run.Stored().gems[1], 0u);
    EXPECT_EQ(s->gemDoorScreen, nullptr);
}

TEST(GemDoorTest, TheThirdGemOfATwoGemDoorIsCountedAndTheCloseUpStays) {
    CaveEntranceRun run({.progress = ProgressWith(2, 0, 0, 0), .door = 0u});
    GemDoorScreen* c = WinAndOpen(run);
    ASSERT_NE(c, nullptr);
    // Gems and slots count from 0: with two gems placed, the new one is gem 2 and fits slot 2.
    EXPECT_EQ(c->gem, 2);
    EXPECT_FALSE(c->slots[2]->IsShown());
    const size_t mark = run.log.Mark();
    run.ClickAt(SlotPoint(c, 2).x, SlotPoint(c, 2).y);
    EXPECT_TRUE(run.log.Asked("#3006", mark));
    EXPECT_TRUE(c->slots[2]->IsShown());
    EXPECT_EQ(c->heldGem, nullptr);
    // The gem appears in its slot right after the click, but the counts are read once input is
    // enabled again, when the drop has finished.
    ASSERT_TRUE(run.driver.RunUntil([&] { return c->inputEnabled == 1; }));
    EXPECT_EQ(c->doorGems, 3u);
    EXPECT_EQ(run.Stored().gems[0], 3u);
    run.Run(0.5);
    // A door that is not yet full stays open after the drop, so the test has to leave through the
    // Back corner.
    ASSERT_EQ(run.CloseUp(), c);
    run.ClickAt(kBackCorner.x, kBackCorner.y);
    ASSERT_TRUE(run.UntilReady());
    EXPECT_EQ(run.Entrance()->progress.gems[0], 3u);
    // The entrance picks up the new count on return: level 3 comes next, and the third light,
    // index 2, is on.
    EXPECT_EQ(run.Entrance()->level, 3u);
    EXPECT_TRUE(run.Entrance()->gemLights[2]->IsShown());
}

TEST(GemDoorTest, AWrongSlotPlaysItsSoundAndKeepsTheGem) {
    CaveEntranceRun run({.progress = ProgressWith(2, 0, 0, 0), .door = 0u});
    GemDoorScreen* c = WinAndOpen(run);
    ASSERT_NE(c, nullptr);
    // A placed gem's slot and an empty later one.
    for (u32 slot : {0u, 5u}) {
        SCOPED_TRACE(slot);
        // A fresh mark for each slot keeps the first slot's sound from satisfying the check for
        // the second.
        const size_t mark = run.log.Mark();
        run.ClickAt(SlotPoint(c, slot).x, SlotPoint(c, slot).y);
        EXPECT_TRUE(run.log.Asked("#3009", mark));
        EXPECT_NE(c->heldGem, nullptr);
        EXPECT_EQ(c->doorGems, 2u);
    }
}

TEST(GemDoorTest, TheHeldGemIsTheCursorExceptInTheBottomCorners) {
    CaveEntranceRun run({.progress = ProgressWith(2, 0, 0, 0), .door = 0u});
    GemDoorScreen* c = WinAndOpen(run);
    ASSERT_NE(c, nullptr);
    struct Case {
        Point p;
        bool gem;
    };
    // The points sit on both sides of the corners' edges. At y 470 the right corner begins at x
    // 585, with 584 still showing the gem; on the left, (20, 450) is inside while (20, 424) and
    // (55, 470) are outside.
    const Case cases[] = {{{320, 300}, true}, {{20, 450}, false},  {{20, 424}, true},   {{55, 470}, true},
                          {{584, 470}, true}, {{585, 470}, false}, {{620, 460}, false}, {{620, 100}, true}};
    for (const Case& k : cases) {
        run.driver.MoveMouse(k.p.x, k.p.y);
        run.driver.Step(2);
        EXPECT_EQ(GetAppCursor() == c->heldGem, k.gem) << k.p.x << "," << k.p.y;
    }
    // The pointer holds the gem by its centre.
    run.driver.MoveMouse(320, 300);
    run.driver.Step(2);
    EXPECT_EQ(CentreOf(*c->heldGem->GetBounds()), (Point{320, 300}));
}

TEST(GemDoorTest, HelpNamesTheSlotTheDoorAndTheBackCorner) {
    struct Case {
        u32 gems;
        Point p;  // x < 0: the middle of that slot
        i32 slot;
        const char* key;
    };
    // Slot 1 of a two-gem door is filled and slot 6 is empty, so their help differs. The door
    // itself has one text while unfinished and another with ten gems, and the Back corner's text
    // is the same for both.
    const Case cases[] = {{2, {}, 1, "CVHGemD"},          {2, {}, 6, "CVHSlot"},
                          {2, {300, 400}, -1, "CVHRlcD"}, {10, {300, 230}, -1, "CVHRelc"},
                          {2, {600, 430}, -1, "CVHExit"}, {10, {600, 430}, -1, "CVHExit"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key);
        CaveEntranceRun run({.progress = ProgressWith(k.gems, 0, 0, 0), .door = 0u});
        ASSERT_TRUE(run.UntilReady());
        const Point door = CentreOf(*run.Entrance()->doors[0]->GetBounds());
        run.ClickAt(door.x, door.y);
        ASSERT_TRUE(CloseUpReady(run));
        GemDoorScreen* c = run.CloseUp();
        EXPECT_EQ(c->slotImage != nullptr, k.gems < 10);
        // SlotPoint runs just for cases that name a slot; the ten-gem cases have no slot image to
        // read and give their own points.
        Point p = k.slot >= 0 ? SlotPoint(c, u32(k.slot)) : k.p;
        const size_t mark = run.log.Mark();
        EXPECT_TRUE(c->HelpForItemAt(&p));
        // Comparing the whole list also fails if a second of these five texts was looked up.
        EXPECT_EQ(run.log.AskedAmong({"CVHGemD", "CVHSlot", "CVHRlcD", "CVHRelc", "CVHExit"}, mark),
                  std::vector<std::string>{k.key});
    }
}

TEST(GemDoorTest, AStoredDoorOutsideTheFourChangesNoCount) {
    CaveEntranceRun run({.progress = ProgressWith(2, 0, 0, 0), .door = 0u});
    // The callback overwrites the stored door while the maze is being played, so the close-up
    // reads 7 when it opens, beyond the valid 0 to 3.
    GemDoorScreen* c = WinAndOpen(run, [] {
        u8 bytes[4];
        StoreLE32(bytes, 7);
        TheApp()->playerFile->Put(FourCC("DFCV"), bytes, 4);
    });
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->storedDoor, 7u);
    run.ClickAt(SlotPoint(c, 2).x, SlotPoint(c, 2).y);
    ASSERT_TRUE(run.driver.RunUntil([&] { return c->inputEnabled == 1; }));
    // The close-up still counts the gem for itself, but with no stored door to credit, the saved
    // counts stay as they were.
    EXPECT_EQ(c->doorGems, 3u);
    EXPECT_EQ(run.Stored().gems, (std::array<u32, 4>{2, 0, 0, 0}));
}

TEST(GemDoorTest, BackWithTheGemHeldPlacesItUncounted) {
    CaveEntranceRun run({.progress = ProgressWith(2, 0, 0, 0), .door = 0u});
    GemDoorScreen* c = WinAndOpen(run);
    ASSERT_NE(c, nullptr);
    const size_t mark = run.log.Mark();
    run.ClickAt(kBackCorner.x, kBackCorner.y);
    EXPECT_TRUE(run.log.Asked("#3006", mark));
    ASSERT_TRUE(Popped(run));
    ASSERT_TRUE(run.UntilReady());
    // Unlike a click on the slot, leaving this way plays the drop sound without raising the count,
    // so level 2 is still the next one.
    EXPECT_EQ(run.Stored().gems[0], 2u);
    EXPECT_EQ(run.Entrance()->level, 2u) << "the level can be won again";
}

TEST(GemDoorTest, ADropThatCannotSoundStillCountsAndGivesInputBack) {
    CaveEntranceRun run({.progress = ProgressWith(2, 0, 0, 0), .door = 0u});
    GemDoorScreen* c = WinAndOpen(run);
    ASSERT_NE(c, nullptr);
    // A play list without the drop's entry.
    delete c->soundList;
    c->soundList = new SoundPlayList(c->soundManager, "CV_NoSounds.txt", 4);
    run.ClickAt(SlotPoint(c, 2).x, SlotPoint(c, 2).y);
    // There is no waiting here: without a sound to wait for, input must be back and the gem stored
    // by the time the click returns.
    EXPECT_EQ(c->inputEnabled, 1);
    EXPECT_EQ(run.Stored().gems[0], 3u);
}

TEST(GemDoorTest, TheTenthGemPopsWithOneWhenItsSoundEnds) {
    CaveEntranceRun run({.progress = ProgressWith(9, 0, 0, 0), .door = 0u});
    GemDoorScreen* c = WinAndOpen(run);
    ASSERT_NE(c, nullptr);
    run.ClickAt(SlotPoint(c, 9).x, SlotPoint(c, 9).y);
    // Filling the door closes the screen by itself, without a click on Back, but it must still be
    // open straight after the drop.
    EXPECT_EQ(run.CloseUp(), c) << "not before the drop's sound ends";
    ASSERT_TRUE(Popped(run));
    EXPECT_NE(run.Entrance()->slideSprite, nullptr);
    EXPECT_EQ(run.Stored().gems[0], 10u);
}

}  // namespace
