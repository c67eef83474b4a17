/*
 * Plays a maze level through real key presses and clicks, reading the live maze to decide each
 * one. Walk follows the runs of the floor file and hands a closed door to OpenDoor, which clicks
 * markers until the door's groups are solved. The run index and step survive between calls, so a
 * walk that stopped early can be resumed.
 */
#include "tests/cave/LevelWalker.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/TextReader.h"
#include "engine/drawables/AnimSprite.h"
#include "game/cave/CaveMazeScreen.h"
#include "game/cave/FrameSprite.h"
#include "game/cave/model/CaveFloorFile.h"
#include "game/cave/model/CaveRules.h"
#include "platform/Codes.h"
#include "tests/cave/CaveMazeRun.h"
#include "tests/support/ProgramDriver.h"

namespace {

Point Middle(const Rect& r) { return Point{i16((r.left + r.right) / 2), i16((r.top + r.bottom) / 2)}; }

}  // namespace

LevelWalker::LevelWalker(ProgramDriver& driver, CaveMazeScreen* maze, CaveLookupLog* log)
    : driver_(driver), screen_(maze), m_(maze->maze), log_(log) {}

void LevelWalker::Key(u32 virtualKey) { TypeAndSettle(driver_, virtualKey); }

void LevelWalker::ClickAt(int x, int y) { ClickAndSettle(driver_, x, y); }

void LevelWalker::Face(i16 dir) {
    while (m_.facing != dir) Key(TurnDirection(m_.facing, -1) == dir ? platform::kVkLeft : platform::kVkRight);
}

void LevelWalker::Walk() {
    CaveFloorFile file;
    std::string why;
    TextReader reader(FourCC("CAVE"), CaveFloorFileName(m_.caveNumber, m_.floor).CStr());
    ASSERT_TRUE(ReadCaveFloor(reader, &file, &why)) << why;
    // The step goes back to 0 only when a run is finished, so a return in the middle of one
    // resumes at the same step.
    for (; run_index_ < file.path.size(); ++run_index_, step_ = 0) {
        const CavePathRun& r = file.path[run_index_];
        Face(r.dir);
        for (; step_ < r.count; ++step_) {
            if (IsObjectSide(m_.SideAhead())) {
                if (checkDoorHelp) CheckDoorHelp();
                OpenDoor();
                if (stopAtFirstOpening) return;
            }
            if (!screen_->inputEnabled) return;
            ASSERT_TRUE(IsOpenSide(m_.SideAhead())) << "blocked at " << m_.x << "," << m_.y;
            // The default of -1 never matches a count that rises from 0, so the walk is then
            // unlimited.
            if (steps == maxSteps) return;
            Key(platform::kVkUp);
            steps++;
        }
    }
    // A floor with stairs ends in front of them.
    if (m_.SideAhead() == kSideStairsDown) Key(platform::kVkUp);
}

void LevelWalker::OpenDoor() {
    CaveCell* cell = m_.PlayerCell();
    // A cell's side can hold two groups; a negative number means there is none.
    for (i8 g : {cell->firstGroup, cell->secondGroup}) {
        if (g < 0 || !screen_->inputEnabled) continue;
        PuzzleGroup& group = m_.groups[g];
        TryARefusedMarker(group);
        while (!group.solved) {
            // Finds the first marker that is not done and that the rule takes now. If marker 0 is
            // done and 1 is refused, i ends at 2; reaching markerCount means no move is left.
            u32 i = 0;
            while (i < group.markerCount && (group.markerDone[i] || !AcceptMarker(group, i).accepted)) ++i;
            ASSERT_LT(i, group.markerCount);
            const Point p = Middle(ShownFrameRect(screen_->markers[group.markers[i]]));
            ClickAt(p.x, p.y);
            ++markerClicks;
            ASSERT_TRUE(group.markerDone[i]) << "marker " << i << " not taken";
        }
    }
}

// Tries at most one marker per call. If every refused marker is covered by others, it clicks none
// and the refusal count stays the same.
void LevelWalker::TryARefusedMarker(PuzzleGroup& group) {
    for (u32 i = 0; i < group.markerCount; ++i) {
        if (group.markerDone[i] || AcceptMarker(group, i).accepted) continue;
        AnimSprite* marker = screen_->markers[group.markers[i]];
        Point p;
        if (!PointOnlyIn(group, i, &p)) continue;
        ClickAt(p.x, p.y);
        EXPECT_FALSE(group.markerDone[i]);
        EXPECT_FALSE(marker->IsShown()) << "refused marker " << i;
        ++refusals;
        return;
    }
}

void LevelWalker::CheckDoorHelp() {
    // Cleared first, so the check runs once each time a test asks for it.
    checkDoorHelp = false;
    if (!log_) return;
    Point p = Middle(*screen_->doorSprites[0]->GetVisibleBounds());
    const size_t mark = log_->Mark();
    EXPECT_TRUE(screen_->HelpForItemAt(&p));
    EXPECT_TRUE(log_->Asked("CVHDoor", mark));
    screen_->StopHelp();
}

bool LevelWalker::PointOnlyIn(const PuzzleGroup& group, u32 i, Point* out) {
    const Rect r = ShownFrameRect(screen_->markers[group.markers[i]]);
    // Samples every second pixel of the marker's frame and takes the first point outside the other
    // markers of the group, including those already done.
    for (i16 y = r.top; y < r.bottom; y = i16(y + 2)) {
        for (i16 x = r.left; x < r.right; x = i16(x + 2)) {
            Point p{x, y};
            bool alone = true;
            for (u32 k = 0; k < group.markerCount && alone; ++k) {
                const Rect other = ShownFrameRect(screen_->markers[group.markers[k]]);
                alone = k == i || !PointInRect(&p, &other);
            }
            if (alone) {
                *out = p;
                return true;
            }
        }
    }
    return false;
}
