// The maze screen on the test set through a holder that stands in for the entrance:
// start and end, keys and zones, walking, objects, clues, events and one whole level.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/core/SystemUtil.h"
#include "engine/core/TextReader.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimationBase.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Font.h"
#include "engine/drawables/ImageButton.h"
#include "engine/sound/SoundChannelManager.h"
#include "game/cave/FrameSprite.h"
#include "game/cave/model/CaveRules.h"
#include "game/framework/App.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/PlayerDataFile.h"
#include "platform/Codes.h"
#include "tests/cave/CaveMazeRun.h"
#include "tests/cave/LevelWalker.h"

namespace {

using platform::kVkDown;
using platform::kVkLeft;
using platform::kVkRight;
using platform::kVkUp;

constexpr Point kBackButton{60, 452};

// Turns by keys until the maze faces dir, the short way.
void FaceBy(CaveMazeRun& run, i16 dir) {
    // Left is taken when one left turn is enough; otherwise it turns right, so the opposite side
    // takes two right turns. It needs a dir from 0 to 3 and input switched on, as the loop ends
    // only when the facing matches.
    CaveMaze& m = run.maze->maze;
    while (m.facing != dir) run.Key(TurnDirection(m.facing, -1) == dir ? kVkLeft : kVkRight);
}

// The first facing at the player's cell whose side is accepted.
i16 FacingWhere(CaveMaze& m, const std::function<bool(u8)>& accept) {
    // Sides are tried in the order north, east, south, west. With none accepted the result is -1,
    // which must not be passed on to FaceBy.
    for (i16 d = 0; d < 4; ++d) {
        if (accept(GetCellSide(m.grid, m.x, m.y, d, 0, d))) return d;
    }
    return -1;
}

Point Centre(const Rect& r) { return Point{i16((r.left + r.right) / 2), i16((r.top + r.bottom) / 2)}; }

TEST(CaveMazeStartTest, MusicStartsAndTheTimersFallInTheirRanges) {
    CaveMazeRun run;
    ASSERT_TRUE(run.OnMaze());
    EXPECT_TRUE(run.log.Asked("CV_Music.afc"));
    EXPECT_EQ(TheApp()->musicId, 24111);
    EXPECT_TRUE(run.maze->inputEnabled);
    // Each timer is noted when it fires: its id changes when it is posted again.
    struct Timer {
        const char* name;
        // A pointer to member, so that one loop can watch four different timer fields of the
        // screen.
        u16 CaveMazeScreen::*id;
        double low, high;
    };
    const Timer timers[] = {{"ambient 200", &CaveMazeScreen::ambientTimer, 3, 15},
                            {"creature 206", &CaveMazeScreen::creatureTimer, 3, 15},
                            {"visor 208", &CaveMazeScreen::visorTimer, 3, 15},
                            {"wander 202", &CaveMazeScreen::wanderTimer, 8, 20}};
    const double start = GetSeconds();
    u16 first[4];
    double firedAt[4] = {-1, -1, -1, -1};
    for (int i = 0; i < 4; ++i) {
        first[i] = run.maze->*timers[i].id;
        ASSERT_NE(first[i], 0) << timers[i].name;
    }
    // Notes each timer's first change of id and stops once all four have changed. A timer that has
    // not fired within the 5000 passes keeps -1 and fails the lower bound below.
    run.driver.RunUntil(
        [&] {
            bool all = true;
            for (int i = 0; i < 4; ++i) {
                if (firedAt[i] < 0 && run.maze->*timers[i].id != first[i]) firedAt[i] = GetSeconds() - start;
                all = all && firedAt[i] >= 0;
            }
            return all;
        },
        5000);
    for (int i = 0; i < 4; ++i) {
        // The timers were posted before start was read, so a measured time can fall short of the
        // range; the other allowance covers late passes. The ambient timer may thus fire between
        // 2.4 and 15.5 seconds.
        EXPECT_GE(firedAt[i], timers[i].low - 0.6) << timers[i].name;
        EXPECT_LE(firedAt[i], timers[i].high + 0.5) << timers[i].name;
    }
}

TEST(CaveMazeStartTest, TheIntroductionPlaysOnceAndIsRemembered) {
    CaveMazeRun run({.heardIntro = false});
    ASSERT_TRUE(run.OnMaze());
    PlayerDataFile* player = TheApp()->playerFile;
    std::vector<u32> glowFrames;
    // Samples the glow on every pass and keeps a frame only when it differs from the last one, so
    // the list shows the order of frames and not how long each stayed. The wait ends when the
    // player file gets its entry.
    ASSERT_TRUE(run.driver.RunUntil(
        [&] {
            if (run.maze->voiceStep >= kCaveVoiceIntro &&
                (glowFrames.empty() || glowFrames.back() != run.maze->introGlow->GetFrame())) {
                glowFrames.push_back(run.maze->introGlow->GetFrame());
            }
            return player->Has(FourCC("CVBC"));
        },
        20000));
    EXPECT_EQ(run.log.AskedAmong({"CVIntro10", "CVIntro11", "CVIntro12", "CVIntro17"}),
              (std::vector<std::string>{"CVIntro10", "CVIntro11", "CVIntro12", "CVIntro17"}));
    EXPECT_EQ(glowFrames, (std::vector<u32>{0, 1, 2}));
    EXPECT_FALSE(run.maze->introGlow->IsShown());

    // The next level has no introduction.
    run.ClickAt(kBackButton.x, kBackButton.y);
    ASSERT_TRUE(run.RunUntilPopped());
    // Marked after the first level, whose own introduction would otherwise be found in the log.
    const size_t mark = run.log.Mark();
    run.holder->PushLevel();
    run.Settle();
    // Gives an introduction time to begin, so that its absence means something.
    run.Run(3.0);
    EXPECT_FALSE(run.log.Asked("CVIntro10", mark));
}

TEST(CaveMazeStartTest, ThreeLevelsInARowGiveThePaletteSlotsBack) {
    CaveMazeRun run;
    PaletteManager* palettes = DisplayPaletteManager();
    ASSERT_TRUE(run.OnMaze());
    run.ClickAt(kBackButton.x, kBackButton.y);
    ASSERT_TRUE(run.RunUntilPopped());
    // The baseline is taken after one whole level, so whatever the first visit loads and keeps is
    // already counted. Only references added by the later levels can make a difference.
    std::vector<u32> counts;
    for (u32 slot = 0; slot < 100; ++slot) counts.push_back(palettes->GetRefCount(slot));
    for (u32 door : {1u, 2u}) {
        run.holder->door = door;
        run.holder->PushLevel();
        run.Settle();
        ASSERT_TRUE(run.OnMaze());
        EXPECT_EQ(run.maze->difficulty, door);
        run.ClickAt(kBackButton.x, kBackButton.y);
        ASSERT_TRUE(run.RunUntilPopped());
        EXPECT_EQ(run.holder->results.back(), 0);
    }
    // Slot 0 is the display's, which every fade-in installs again.
    for (u32 slot = 1; slot < 100; ++slot) EXPECT_EQ(palettes->GetRefCount(slot), counts[slot]) << "slot " << slot;
}

TEST(CaveMazeInputTest, KeysTurnAndStepAndDoNothingWithInputOff) {
    CaveMazeRun run;
    CaveMaze& m = run.maze->maze;
    const i16 facing = m.facing;
    run.Key(kVkRight);
    EXPECT_EQ(m.facing, TurnDirection(facing, 1));
    run.Key(kVkLeft);
    EXPECT_EQ(m.facing, facing);

    // Everything below goes through the same keys and the same button that work with input on, so
    // the flag alone must stop them.
    run.maze->inputEnabled = 0;
    const Point at{m.x, m.y};
    for (u32 key : {kVkLeft, kVkRight, kVkUp, kVkDown}) run.Key(key);
    EXPECT_EQ(m.facing, facing);
    EXPECT_EQ((Point{m.x, m.y}), at);
    run.ClickAt(kBackButton.x, kBackButton.y);
    // A full second, in which a level left by the click would have popped.
    run.Run(1.0);
    EXPECT_TRUE(run.OnMaze());
    EXPECT_TRUE(run.holder->results.empty());
}

TEST(CaveMazeInputTest, CursorZonesFollowThePointer) {
    CaveMazeRun run({.door = 2});
    CaveMaze& m = run.maze->maze;
    // A wall ahead, so that the middle of the view steps forward.
    const i16 wall = FacingWhere(m, [](u8 c) { return c == kSideWall; });
    ASSERT_GE(wall, 0);
    FaceBy(run, wall);
    struct Case {
        Point p;
        i16 zone;
    };
    const Case cases[] = {{{20, 200}, kCaveZoneNone},  {{600, 460}, kCaveZoneNone},  {{300, 400}, kCaveZoneBack},
                          {{200, 200}, kCaveZoneLeft}, {{450, 200}, kCaveZoneRight}, {{320, 100}, kCaveZoneForward}};
    for (const Case& c : cases) {
        run.driver.MoveMouse(c.p.x, c.p.y);
        run.driver.Step(2);
        EXPECT_EQ(run.maze->cursorZone, c.zone) << c.p.x << "," << c.p.y;
        if (c.zone == kCaveZoneLeft) {
            EXPECT_EQ(run.maze->mazeCursor->GetFrame(), u32(kCaveZoneLeft));
            // Its hot spot is its centre.
            const Rect at = *run.maze->mazeCursor->GetBounds();
            // Halving an odd width or height rounds down, hence the tolerance of one pixel.
            EXPECT_LE(std::abs((at.left + at.right) / 2 - c.p.x), 1) << "cursor at " << at.left << "," << at.top;
            EXPECT_LE(std::abs((at.top + at.bottom) / 2 - c.p.y), 1) << "cursor at " << at.left << "," << at.top;
        }
    }
    // In the orange and red caves the forward cursor shows the facing.
    const u32 facingFrames[4] = {0, 2, 1, 3};
    run.driver.MoveMouse(320, 100);
    run.driver.Step(2);
    EXPECT_EQ(run.maze->mazeCursor->GetFrame(), facingFrames[m.facing]);
}

TEST(CaveMazeWalkTest, AWallBumpsAndAStepMovesWithItsFootsteps) {
    CaveMazeRun run;
    CaveMaze& m = run.maze->maze;
    const i16 wall = FacingWhere(m, [](u8 c) { return c == kSideWall; });
    ASSERT_GE(wall, 0);
    FaceBy(run, wall);
    const Point at{m.x, m.y};
    size_t mark = run.log.Mark();
    run.Key(kVkUp);
    EXPECT_EQ((Point{m.x, m.y}), at);
    // The even ids are the first halves of the footstep pairs, so a step begun by mistake would
    // appear beside the bump, #3000.
    EXPECT_EQ(run.log.AskedAmong({"#3000", "#3030", "#3032", "#3034", "#3036", "#3038"}, mark),
              std::vector<std::string>{"#3000"});

    const i16 open = FacingWhere(m, IsOpenSide);
    ASSERT_GE(open, 0);
    FaceBy(run, open);
    mark = run.log.Mark();
    run.Key(kVkUp);
    Point next = at;
    StepDirection(next, open);
    EXPECT_EQ((Point{m.x, m.y}), next);
    std::vector<std::string> steps;
    // The ids 3030 to 3039 form five pairs. A step asks for both sounds of one pair, the even id
    // first, such as 3034 and then 3035.
    for (int i = 3030; i < 3040; ++i) steps.push_back("#" + std::to_string(i));
    const std::vector<std::string> played = run.log.AskedAmong(steps, mark);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(std::stoi(played[1].substr(1)), std::stoi(played[0].substr(1)) + 1);
    EXPECT_EQ((std::stoi(played[0].substr(1)) - 3030) % 2, 0);
}

TEST(CaveMazeWalkTest, TheNeedleTurnsTheShortWayAndTheVisorNamesTheFacing) {
    CaveMazeRun run;
    CaveMaze& m = run.maze->maze;
    FaceBy(run, kNorth);
    struct Case {
        u32 key;
        u32 first, last;
        i32 mode;
        const char* word;
    };
    // The needle has two frames to a quarter turn, and frame 8 is north again. North to west
    // therefore plays 6 to 8 backwards and west to north the same frames forwards, while north to
    // east starts from 0. The cases build on each other's facing, so their order matters.
    const Case cases[] = {{kVkLeft, 6, 8, kPlayBackwardOnce, "west"},
                          {kVkRight, 6, 8, kPlayOnce, "north"},
                          {kVkRight, 0, 2, kPlayOnce, "east"}};
    for (const Case& c : cases) {
        run.Key(c.key);
        u32 first = 0, last = 0, delay = 0;
        i32 mode = 0;
        run.maze->needle->GetPlay(&first, &last, &delay, &mode);
        EXPECT_EQ(first, c.first) << c.word;
        EXPECT_EQ(last, c.last) << c.word;
        EXPECT_EQ(mode, c.mode) << c.word;
        EXPECT_STREQ(run.maze->visorTexts[2].CStr(), c.word);
    }
    EXPECT_EQ(m.facing, kEast);
    EXPECT_TRUE(run.maze->hasTurned);
}

TEST(CaveMazeWalkTest, StepsBackThroughTheWayOutLeaveTheLevel) {
    CaveMazeRun run;
    CaveMaze& m = run.maze->maze;
    const i16 out = FacingWhere(m, [](u8 c) { return c == kSideWayOut; });
    ASSERT_GE(out, 0);
    // With the way out behind the player, the Down key steps through it without a turn. The level
    // counts as left and not won, hence the 0.
    FaceBy(run, TurnDirection(out, 2));
    run.Key(kVkDown);
    ASSERT_TRUE(run.RunUntilPopped());
    EXPECT_EQ(run.holder->results.back(), 0);
}

// The first green level whose first floor has a door that does not guard the gem,
// read from its file through the running program's resources.
u32 LevelWithTwoDoors() {
    // Files are numbered from 7 for the first door, the same sum that MazeHolder::PushLevel makes
    // for door 0.
    for (u32 level = 0; level < 10; ++level) {
        CaveFloorFile file;
        std::string why;
        TextReader reader(FourCC("CAVE"), CaveFloorFileName(7 + level, 1).CStr());
        // A level whose file can't be read is passed over; the search fails only if none of the
        // ten fits.
        if (!ReadCaveFloor(reader, &file, &why)) continue;
        // A floor with stairs down has no gem.
        const size_t gemDoors = file.stairsDown.empty() ? 1 : 0;
        // On a floor without stairs down one object is the gem's, so at least two are needed. With
        // stairs down a single one is enough.
        if (file.objects.size() > gemDoors) return level;
    }
    ADD_FAILURE() << "no green level has a door before the gem's";
    return 0;
}

// The maze of that level, reached through a first level left by the back button.
void OpenTwoDoorLevel(CaveMazeRun& run) {
    // The search reads through the program's resources, so the run must already have started it.
    const u32 level = LevelWithTwoDoors();
    run.ClickAt(kBackButton.x, kBackButton.y);
    ASSERT_TRUE(run.RunUntilPopped());
    // PushLevel hands the holder's fields to the maze, so the level has to be set before the call.
    run.holder->level = level;
    run.holder->PushLevel();
    run.Settle();
}

TEST(CaveMazeObjectTest, AnOpenedDoorSlidesApartForTwoSecondsThenTheClosingTicksRun) {
    CaveMazeRun run;
    OpenTwoDoorLevel(run);
    LevelWalker walker(run.driver, run.maze, &run.log);
    // Makes the walk end with the first door just opened and its pieces still sliding, which the
    // checks below rely on.
    walker.stopAtFirstOpening = true;
    walker.Walk();
    CaveMazeScreen& s = *run.maze;
    ASSERT_GT(s.pieceCount, 0);
    ASSERT_EQ(s.gemMagic, nullptr) << "the first door guards the gem";
    const i32 ticks = s.openingTicks;
    const Point start = s.pieces[0].sprite->GetPosition();
    // A copy, because the step size is needed after the pieces are gone.
    const CaveOpeningPiece first = s.pieces[0];
    const double t0 = GetSeconds();
    Point last = start;
    // The position is read on each pass while pieces remain, so last holds the final place seen
    // before they were removed.
    ASSERT_TRUE(run.driver.RunUntil([&] {
        if (s.pieceCount > 0) last = s.pieces[0].sprite->GetPosition();
        return s.pieceCount == 0;
    }));
    const double took = GetSeconds() - t0;
    // The slide may already have used up to two of its ticks, and the end may come two late. With
    // 20 ticks, say, the range is 1.8 to 2.3 seconds.
    EXPECT_GE(took, 2.0 - 2.0 / ticks - 0.1);
    EXPECT_LE(took, 2.0 + 2.0 * 2.0 / ticks + 0.1);
    // Every remaining tick moved the pieces one step.
    const i32 moved = first.dx != 0 ? (last.x - start.x) / first.dx : (last.y - start.y) / first.dy;
    EXPECT_GE(moved, ticks - 2);
    EXPECT_LE(moved, ticks);
    EXPECT_NE(s.openingTimer, 0) << "the closing ticks follow";
    const size_t mark = run.log.Mark();
    ASSERT_TRUE(run.driver.RunUntil([&] { return s.openingTimer == 0; }));
    // These lines belong to the end of a level; a door that does not guard the gem must close its
    // ticks without one.
    EXPECT_TRUE(run.log.AskedAmong({"CVOnPath1", "CVOnPath2", "CVOnPath3"}, mark).empty());
    EXPECT_EQ(s.voiceStep, u32(kCaveVoiceNone));
}

TEST(CaveMazeObjectTest, WalkingOffEndsTheSlideAtOnce) {
    CaveMazeRun run;
    OpenTwoDoorLevel(run);
    LevelWalker walker(run.driver, run.maze, &run.log);
    walker.stopAtFirstOpening = true;
    walker.Walk();
    CaveMazeScreen& s = *run.maze;
    ASSERT_GT(s.pieceCount, 0);
    ASSERT_TRUE(IsOpenSide(s.maze.SideAhead()));
    // The step is taken while the pieces are still moving, and they must be gone as soon as it
    // settles.
    run.Key(kVkUp);
    EXPECT_EQ(s.pieceCount, 0);
    ASSERT_TRUE(run.driver.RunUntil([&] { return s.openingCell.x == kCaveNoOpening; }, 200));
    // Leaving the cell ends the opening but not its timer, which is still posted when the cell has
    // been cleared.
    EXPECT_NE(s.openingTimer, 0);
}

struct LevelCase {
    u32 door, level;
    bool refuses;  // its first door has an in-order group
};

class CaveMazeLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(CaveMazeLevelTest, TheLevelIsWalkedToTheGemAndWon) {
    CaveMazeRun run({.door = GetParam().door, .level = GetParam().level});
    const size_t mark = run.log.Mark();
    LevelWalker walker(run.driver, run.maze, &run.log);
    // The walker clears this flag when it has tried the help at a door, so a flag still set
    // afterwards means the check never ran.
    walker.checkDoorHelp = true;
    walker.Walk();
    EXPECT_FALSE(walker.checkDoorHelp) << "no door was met";
    EXPECT_GT(walker.markerClicks, 0);
    EXPECT_EQ(walker.refusals > 0, GetParam().refuses);
    // Won is set at the gem, before the pop: input is already off and the ambient timer stopped
    // while the closing scene still plays.
    EXPECT_EQ(run.maze->levelWon, 1);
    EXPECT_FALSE(run.maze->inputEnabled);
    EXPECT_EQ(run.maze->ambientTimer, 0);
    EXPECT_TRUE(run.log.Asked("#3005", mark));
    ASSERT_NE(run.maze->gemMagic, nullptr);
    ASSERT_TRUE(run.RunUntilPopped(30000));
    EXPECT_EQ(run.holder->results.back(), 1);
    // One of the three lines is chosen for the ending, so exactly one may be in the log.
    EXPECT_EQ(run.log.AskedAmong({"CVOnPath1", "CVOnPath2", "CVOnPath3"}, mark).size(), 1u);
    EXPECT_TRUE(run.log.Asked("#3008", mark));
    // Covers the whole run since the program started, not just the part after the mark.
    EXPECT_EQ(run.log.misses, std::vector<std::string>{}) << "asked and missed";
}

class CaveMazeGoldenTest : public ::testing::TestWithParam<bool> {
  protected:
    void Check(CaveMazeRun& run, const char* name) {
        const std::string path = std::string(VINTREL_CAVE_DATA) + "/" + name + (GetParam() ? "565" : "555") + ".png";
        run.driver.MatchGoldenFrame(path);
    }
};

TEST_P(CaveMazeGoldenTest, TheStartAStepAndTheOpenedGem) {
    CaveMazeRun run({.is565 = GetParam()});
    // The visor's lines have typed out.
    run.driver.MoveMouse(320, 470);
    run.Run(1.5);
    Check(run, "CaveMazeStart");
    LevelWalker walker(run.driver, run.maze, &run.log);
    // One step for the second picture. The same walker then goes on from there, with -1 lifting
    // the limit so that it reaches the gem.
    walker.maxSteps = 1;
    walker.Walk();
    run.driver.MoveMouse(320, 470);
    run.Run(0.5);
    Check(run, "CaveMazeStep");
    walker.maxSteps = -1;
    walker.Walk();
    // The door's pieces must be gone before the picture, or it would depend on the moment of the
    // slide.
    ASSERT_TRUE(run.driver.RunUntil([&] { return run.maze->pieceCount == 0; }));
    run.driver.MoveMouse(320, 470);
    run.driver.Step(3);
    Check(run, "CaveMazeGem");
    Point gem = Centre(*run.maze->gemSprite->GetVisibleBounds());
    const size_t mark = run.log.Mark();
    EXPECT_TRUE(run.maze->HelpForItemAt(&gem));
    EXPECT_TRUE(run.log.Asked("CVHGemC", mark));
}

TEST(CaveMazeWalkTest, StairsDownAndBackUpKeepTheFirstFloorAsItWasLeft) {
    CaveMazeRun run({.level = 4});
    CaveMaze& m = run.maze->maze;
    LevelWalker walker(run.driver, run.maze, &run.log);
    walker.Walk();
    ASSERT_EQ(m.floor, 2);
    EXPECT_TRUE(m.floorVisited[0]);
    // A copy, so the comparison below does not depend on what the screen does with its saved grids
    // when the player returns.
    const CaveGrid left = m.savedGrids[0];
    // The stairs up are behind the player who came down.
    const i16 up = FacingWhere(m, [](u8 c) { return c == kSideStairsUp; });
    ASSERT_GE(up, 0);
    FaceBy(run, TurnDirection(up, 2));
    const i16 before = m.facing;
    run.Key(kVkDown);
    ASSERT_EQ(m.floor, 1);
    // The needle runs from the old facing to the new one, backwards when the new one
    // has the smaller number.
    u32 first = 0, last = 0, delay = 0;
    i32 mode = 0;
    run.maze->needle->GetPlay(&first, &last, &delay, &mode);
    // Two frames to a facing, as for key turns, but without the short way round: from west (3) to
    // north (0) it plays 0 to 6 backwards, from east (1) to west (3) 2 to 6 forwards.
    const u32 a = u32(2 * before), b = u32(2 * m.facing);
    EXPECT_EQ(first, std::min(a, b));
    EXPECT_EQ(last, std::max(a, b));
    EXPECT_EQ(mode, before <= m.facing ? kPlayOnce : kPlayBackwardOnce);
    // Only what the view marks on arrival may differ.
    for (i16 i = 0; i < kCaveCellCount; ++i) {
        CaveCell was = left[size_t(i)];
        CaveCell now = m.grid[size_t(i)];
        // Both marks are cleared on the two copies, so the comparison covers all the other fields
        // of the cell.
        was.seen = now.seen = 0;
        was.visited = now.visited = 0;
        EXPECT_EQ(was, now) << "cell " << i;
        // Seen cells may be added on arrival but none may be lost.
        EXPECT_TRUE(!left[size_t(i)].seen || m.grid[size_t(i)].seen) << "cell " << i;
    }
    const char* const words[4] = {"north", "east", "south", "west"};
    EXPECT_STREQ(run.maze->visorTexts[2].CStr(), words[m.facing & 3]);
}

TEST(CaveMazeEventTest, AmbientSoundsArePannedToAnOpenSide) {
    CaveMazeRun run;
    CaveMaze& m = run.maze->maze;
    // Handed straight to the screen, so the test need not wait seconds for each posting of the
    // timer.
    Event ambient = MakeEvent(run.maze, run.maze, kCaveAmbientEvent);
    std::set<i16> pans;
    // Sound and side are picked afresh at each event; thirty rounds give the different pans a
    // chance to turn up.
    for (int i = 0; i < 30; ++i) {
        const size_t mark = run.log.Mark();
        run.maze->HandleEvent(&ambient);
        bool named = false;
        for (int n = 1; n <= 7; ++n) named = named || run.log.Asked("CV_Ambient" + std::to_string(n) + ".afc", mark);
        EXPECT_TRUE(named);
        ASSERT_TRUE(TheApp()->soundChannels->IsSoundPlaying(3023));
        pans.insert(TheApp()->soundChannels->GetSoundPan(3023));
    }
    const bool eastOpen = IsOpenSide(GetCellSide(m.grid, m.x, m.y, kEast, 0, kEast));
    // Centre and left are accepted as they come, while full right is accepted only if the east
    // side is open.
    for (i16 pan : pans) EXPECT_TRUE(pan == 0 || pan == -100 || (pan == 100 && eastOpen)) << pan;
    EXPECT_TRUE(pans.count(0));
}

INSTANTIATE_TEST_SUITE_P(Layouts, CaveMazeGoldenTest, ::testing::Bool());

// By the holder's sum these are the level numbers 7, 10 and 38. The second is the one whose first
// door refuses a wrong order.
INSTANTIATE_TEST_SUITE_P(Levels, CaveMazeLevelTest,
                         ::testing::Values(LevelCase{0, 0, false}, LevelCase{0, 3, true}, LevelCase{3, 1, false}));

TEST(CaveMazeClueTest, ClueLinesShowTheirPageInTheTwoColours) {
    CaveMazeRun run;
    CaveMaze& m = run.maze->maze;
    ASSERT_GT(m.clueCount, 0u);
    u32 shown = 0;
    for (u32 k = 0; k < kCaveClueLines; ++k) {
        // A line without text is unused on this page and has no colour to check.
        if (run.maze->clueCaptions[k]->Text().Length() == 0) continue;
        ++shown;
        const bool current = k + 0 == m.currentClue;
        EXPECT_EQ(run.maze->clueCaptions[k]->GetTextColor(), current ? 252 : 233) << "line " << k;
    }
    // The page holds the clues of the current section, up to the number of lines there are.
    EXPECT_EQ(shown, std::min(m.sectionClueCounts[m.currentSection], kCaveClueLines));
    // A clicked line plays its own line.
    const Point p = Centre(*run.maze->clueLines[0]->GetBounds());
    const size_t mark = run.log.Mark();
    run.ClickAt(p.x, p.y);
    // The clue's text is itself the key under which its voice is looked up.
    EXPECT_TRUE(run.log.Asked(m.clues[0].text, mark));
    EXPECT_EQ(run.maze->voiceStep, u32(kCaveVoiceClue));
}

TEST(CaveMazeClueTest, EachLineTakesItsWrappedHeightAndTwoThirdsOfALineMore) {
    CaveMazeRun run;
    const Font* font = run.maze->clueCaptions[0]->GetFont();
    ASSERT_NE(font, nullptr);
    const i16 h = font->GetHeader().lineHeight;
    i16 y = 127;
    for (u32 k = 0; k < kCaveClueLines && run.maze->clueCaptions[k]->Text().Length() > 0; ++k) {
        const Rect r = *run.maze->clueLines[k]->GetBounds();
        // Wrapped to the same 107 pixels as the caption, with a height limit too large to cut
        // anything off.
        const u32 lines = font->WrapText(run.maze->clueCaptions[k]->Text().CStr(), 107, 90000000);
        EXPECT_EQ(r.left, 18);
        EXPECT_EQ(r.top, y) << "line " << k;
        EXPECT_EQ(r.bottom - r.top, i32(lines) * h) << "line " << k;
        // With a line height of 12, a clue of two lines takes 24 pixels and a gap of 8, so after
        // 127 the next one starts at 159.
        y = i16(y + lines * h + (2 * h) / 3);
    }
}

TEST(CaveMazeClueTest, AClickedLineWithoutAVoiceKeyIsTakenSilently) {
    CaveMazeRun run;
    // The voice is looked up by the caption's text, so changing the text is enough to leave the
    // line without one.
    run.maze->clueCaptions[0]->SetText("no such caption");
    const Point p = Centre(*run.maze->clueLines[0]->GetBounds());
    run.ClickAt(p.x, p.y);
    EXPECT_EQ(run.maze->voiceStep, u32(kCaveVoiceNone));
    EXPECT_FALSE(run.maze->IsVoicePlaying());
}

TEST(CaveMazeClueTest, ALastSectionBlanksTheLinesItDoesNotUse) {
    CaveMazeRun run;
    CaveMaze& m = run.maze->maze;
    ASSERT_GE(m.clueCount, 2u);
    // The last clue alone in a section of its own.
    m.sectionClueCounts[0] = m.clueCount - 1;
    m.sectionClueCounts[1] = 1;
    m.currentSection = 1;
    // The page is not rebuilt by changing the fields, so it has to be shown again.
    run.maze->ShowClues();
    EXPECT_GT(run.maze->clueCaptions[0]->Text().Length(), 0u);
    for (u32 k = 1; k < kCaveClueLines; ++k) EXPECT_EQ(run.maze->clueCaptions[k]->Text().Length(), 0u) << k;
}

TEST(CaveMazeClueTest, AListDoneWithoutTheGemGivesInputBack) {
    CaveMazeRun run;
    CaveMaze& m = run.maze->maze;
    const i16 wall = FacingWhere(m, [](u8 c) { return c == kSideWall; });
    ASSERT_GE(wall, 0);
    FaceBy(run, wall);
    // A list that ends here, as no file of our generator's does.
    ClueEntry& last = m.clues[m.currentClue];
    last.x = m.x;
    last.y = m.y;
    last.facing = wall;
    last.group = -1;
    m.clueCount = m.currentClue + 1;
    run.Key(kVkUp);
    // The level counts as won and its sounds stop, but with no gem to open there is no closing
    // scene, so the player must be able to walk on and leave.
    EXPECT_EQ(run.maze->levelWon, 1);
    EXPECT_EQ(run.maze->ambientTimer, 0);
    EXPECT_TRUE(run.maze->inputEnabled);
    run.Key(kVkRight);
    EXPECT_EQ(m.facing, TurnDirection(wall, 1));
}

TEST(CaveMazeClueTest, AFloorThatDidNotLoadIsNeverWon) {
    CaveMazeRun run;
    run.ClickAt(kBackButton.x, kBackButton.y);
    ASSERT_TRUE(run.RunUntilPopped());
    // No level file of this number.
    run.holder->level = 90;
    run.holder->PushLevel();
    run.Settle();
    ASSERT_TRUE(run.OnMaze());
    EXPECT_FALSE(run.maze->maze.mazeLoaded);
    // Without a floor there is no needle, so the turning keys below also run the path where it is
    // null.
    EXPECT_EQ(run.maze->needle, nullptr);
    for (u32 key : {kVkLeft, kVkUp, kVkRight}) run.Key(key);
    EXPECT_FALSE(run.maze->levelWon);
    EXPECT_TRUE(run.maze->inputEnabled);
    run.ClickAt(kBackButton.x, kBackButton.y);
    ASSERT_TRUE(run.RunUntilPopped());
}

TEST(CaveMazeEventTest, HelpNamesThePartUnderThePointer) {
    CaveMazeRun run;
    struct Case {
        Point p;
        const char* key;
    };
    const Case cases[] = {
        {{530, 100}, "CVHComp"}, {{60, 300}, "CVHDire"}, {{560, 300}, "CVHMapp"}, {{60, 452}, "CVHExit"}};
    for (const Case& c : cases) {
        const size_t mark = run.log.Mark();
        // HelpForItemAt takes a pointer it could write through, so it gets a copy and the table
        // stays const.
        Point p = c.p;
        EXPECT_TRUE(run.maze->HelpForItemAt(&p)) << c.key;
        EXPECT_TRUE(run.log.Asked(c.key, mark)) << c.key;
        // Ends this help before the next part is asked for, so each case starts from silence.
        run.maze->StopHelp();
    }
    Point nothing{320, 460};
    EXPECT_FALSE(run.maze->HelpForItemAt(&nothing));
}

TEST(CaveMazeEventTest, WanderPromptsWaitOffTheFirstCellAndFollowThePath) {
    CaveMazeRun run;
    CaveMaze& m = run.maze->maze;
    const std::vector<std::string> prompts = {"CVOnPath1", "CVOnPath2", "CVOnPath3", "CVOnPath4", "CVOnPath5",
                                              "CVOnPath6", "CVOnPath7", "CVOnPath8", "CVOnPath9", "CVOnPath10",
                                              "CVLost1",   "CVLost2",   "CVLost3",   "CVLost4",   "CVLost5",
                                              "CVLost6",   "CVLost7"};
    Event wander = MakeEvent(run.maze, run.maze, kCaveWanderEvent);
    size_t mark = run.log.Mark();
    // On the first cell the prompt is held back, yet the timer must be posted again, or no later
    // prompt would come.
    run.maze->HandleEvent(&wander);
    EXPECT_TRUE(run.log.AskedAmong(prompts, mark).empty());
    EXPECT_NE(run.maze->wanderTimer, 0);
    // One step along the main path.
    const i16 along = FacingWhere(m, [&](u8 c) { return IsOpenSide(c); });
    FaceBy(run, along);
    run.Key(kVkUp);
    ASSERT_TRUE(m.PlayerCell()->onMainPath);
    mark = run.log.Mark();
    // Set by hand to look like a line in progress; the wander prompt must give way to it.
    run.maze->voiceStep = kCaveVoiceCompass;  // a line of its own is pending
    run.maze->HandleEvent(&wander);
    EXPECT_TRUE(run.log.AskedAmong(prompts, mark).empty());
    run.maze->voiceStep = kCaveVoiceNone;
    run.maze->HandleEvent(&wander);
    const std::vector<std::string> asked = run.log.AskedAmong(prompts, mark);
    ASSERT_EQ(asked.size(), 1u);
    // rfind with position 0 can match only at the start, so this asks whether the name begins with
    // CVOnPath. On the main path a CVLost line would be wrong.
    EXPECT_EQ(asked[0].rfind("CVOnPath", 0), 0u) << asked[0];
    EXPECT_EQ(run.maze->voiceStep, u32(kCaveVoiceWander));
}

TEST(CaveMazeEventTest, TheVisorLabelIsANameOrEightLetters) {
    CaveMazeRun run;
    const u16 first = run.maze->visorTimer;
    // A new timer id shows that the old one has fired, and with it the label has been chosen.
    ASSERT_TRUE(run.driver.RunUntil([&] { return run.maze->visorTimer != first; }, 5000));
    const std::string label = run.maze->visorTexts[0].CStr();
    const bool named = label == "rasmel" || label == "splinter" || label == "toblin";
    const bool letters =
        label.size() == 8 && std::all_of(label.begin(), label.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    EXPECT_TRUE(named || letters) << label;
    EXPECT_EQ(run.maze->visorLines[0]->GetImage()->GetFrameCount(), 18u);
}

TEST(CaveMazeEventTest, WithAWallAheadTheNearestCreatureNeverShows) {
    CaveMazeRun run;
    CaveMaze& m = run.maze->maze;
    FaceBy(run, FacingWhere(m, [](u8 c) { return c == kSideWall; }));
    bool nearestSeen = false;
    int shows = 0;
    // An event may show no creature at all, so the loop runs until twelve have been seen, with
    // forty rounds as the limit.
    for (int round = 0; round < 40 && shows < 12; ++round) {
        Event e = MakeEvent(run.maze, run.maze, kCaveCreatureEvent);
        const size_t mark = run.log.Mark();
        run.maze->HandleEvent(&e);
        for (u32 c = 0; c < kCaveCreatures; ++c) {
            if (!run.maze->creatures[c]->IsShown()) continue;
            // The creatures come in two groups, one from 0 and the frogs from 4, and the first of
            // each group is its nearest.
            nearestSeen = nearestSeen || c == 0 || c == 4;
            if (c >= 4) {
                EXPECT_TRUE(run.log.Asked("#3028", mark)) << "frog " << c;
            }
            ++shows;
            // Hidden at once, so the next round finds only what its own event has shown.
            run.maze->creatures[c]->Hide(false);
        }
    }
    // Without a single show the check below would pass and prove nothing.
    EXPECT_GT(shows, 0);
    EXPECT_FALSE(nearestSeen);
}

}  // namespace
