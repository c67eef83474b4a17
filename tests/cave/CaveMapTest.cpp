// The maze's map drawn from the grid into an 8-bit picture, where every pixel is the
// palette index drawn, and as the screen shows it after a walk.
#include <gtest/gtest.h>

#include <memory>

#include "engine/display/OffscreenBitmap.h"
#include "engine/drawables/AnimSprite.h"
#include "game/cave/CaveMap.h"
#include "platform/Codes.h"
#include "tests/cave/CaveMazeRun.h"

namespace {

// The size is 10 by 18 cells of 12 pixels and one pixel more for the closing line: 10 * 12 + 1 =
// 121 across and 18 * 12 + 1 = 217 down.
constexpr Rect kMap{505, 185, 626, 402};
constexpr i16 kCell = 12;

// Draws the map once into a private bitmap and keeps a copy of its rows, so the tests can read
// pixels after the bitmap is unlocked.
class MapPicture {
  public:
    explicit MapPicture(CaveMap& map) : bitmap_(640, 480, 8, 0) {
        u8* pixels = nullptr;
        i32 rowBytes = 0;
        EXPECT_TRUE(bitmap_.Lock(&pixels, &rowBytes));
        // Clearing to 0 first makes 0 mean "nothing drawn here". It goes row by row because
        // rowBytes is the bitmap's own stride and need not be 640.
        for (int y = 0; y < 480; ++y) std::fill(pixels + y * rowBytes, pixels + y * rowBytes + 640, u8(0));
        DrawPort port{&bitmap_, pixels, rowBytes};
        const Rect all{0, 0, 640, 480};
        map.Draw(&port, &all);
        for (int y = 0; y < 480; ++y) rows_.emplace_back(pixels + y * rowBytes, pixels + y * rowBytes + 640);
        bitmap_.Unlock();
    }
    // Takes picture coordinates without a check: x from 0 to 639 and y from 0 to 479.
    u8 At(int x, int y) const { return rows_[size_t(y)][size_t(x)]; }
    // How many pixels of the colour lie in the rectangle.
    int Count(const Rect& r, u8 colour) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) n += At(x, y) == colour;
        }
        return n;
    }

  private:
    OffscreenBitmap bitmap_;
    std::vector<std::vector<u8>> rows_;
};

// The right and bottom edges are one past the line shared with the next cell, so neighbouring
// squares overlap by one pixel. Square(5, 7) runs from 565 to 578 and from 269 to 282.
Rect Square(int x, int y) {
    const i16 l = i16(kMap.left + x * kCell), t = i16(kMap.top + y * kCell);
    return Rect{l, t, i16(l + kCell + 1), i16(t + kCell + 1)};
}

// Opening the maze has already marked cells as seen. Clearing them lets a test choose which cells
// the map may draw.
void ForgetSeen(CaveMaze& m) {
    for (CaveCell& c : m.grid) c.seen = 0;
}

class CaveMapTest : public ::testing::Test {
  protected:
    CaveMazeRun run;
    CaveMaze& m = run.maze->maze;
    CaveMap& map = *run.maze->map;
};

TEST_F(CaveMapTest, OnlyTheFirstCellSeenGivesItsWallsAndTheArrow) {
    ForgetSeen(m);
    m.PlayerCell()->seen = 1;
    // The player still stands on the origin, so the arrow is expected there and the origin's own
    // colour nowhere.
    ASSERT_EQ((Point{m.x, m.y}), m.origin);
    const MapPicture picture(map);
    const Rect sq = Square(m.x, m.y);
    int walls = 0;
    for (i16 d = 0; d < 4; ++d) walls += GetCellSide(m.grid, m.x, m.y, d, 0, d) == kSideWall;
    EXPECT_EQ(picture.Count(sq, kMapWallColour) > 0, walls > 0);
    EXPECT_GT(picture.Count(sq, kMapArrowColour), 0);
    EXPECT_EQ(picture.Count(kMap, kMapOriginColour), 0);
    // Equal counts for the whole map and the one square mean that no wall pixel lies outside it.
    EXPECT_EQ(picture.Count(kMap, kMapWallColour), picture.Count(sq, kMapWallColour));
}

TEST_F(CaveMapTest, AnObjectSideIsThreeLinesTheOuterOnesShorter) {
    ForgetSeen(m);
    const Point cell{3, 3};
    // Open on its other sides, whose walls would cross the line's ends.
    for (i16 d : {kEast, kSouth, kWest}) SetCellSide(m.grid, cell.x, cell.y, d, 0, 1);
    SetCellSide(m.grid, cell.x, cell.y, kNorth, 0, ObjectSideCode(0));
    CellAt(m.grid, cell)->seen = 1;
    const MapPicture picture(map);
    const i16 l = i16(kMap.left + cell.x * kCell), t = i16(kMap.top + cell.y * kCell);
    // For cell (3, 3), l is 541 and t is 221: the middle line covers x 541 to 553 at y 221, and
    // the outer ones x 543 to 551 at y 220 and 222. Both ends are included.
    const struct {
        int y, from, to;
    } lines[] = {{t - 1, l + 2, l + kCell - 2}, {t, l, l + kCell}, {t + 1, l + 2, l + kCell - 2}};
    for (const auto& line : lines) {
        // Goes one pixel past each end, so a line drawn too long fails as well as one too short.
        for (int x = l - 1; x <= l + kCell + 1; ++x) {
            const bool inside = x >= line.from && x <= line.to;
            EXPECT_EQ(picture.At(x, line.y) == kMapObjectColour, inside) << "x " << x << " y " << line.y;
        }
    }
}

TEST_F(CaveMapTest, StairsAreDrawnInTheNextCellAndUnseenCellsStayBlank) {
    ForgetSeen(m);
    m.PlayerCell()->seen = 1;
    // The stairs are set on the east side of (4, 7), so their sprite must land on the square of
    // (5, 7).
    SetCellSide(m.grid, 4, 7, kEast, 0, kSideStairsDown);
    SetCellSide(m.grid, 8, 12, kSouth, 0, kSideStairsUp);  // never seen
    CellAt(m.grid, Point{4, 7})->seen = 1;
    const MapPicture picture(map);
    EXPECT_EQ(map.stairsSprite->GetFrame(), 2u);
    const Rect at = *map.stairsSprite->GetBounds();
    const Rect next = Square(5, 7);
    EXPECT_EQ(at.left, next.left);
    EXPECT_EQ(at.top, next.top);
    // The cell south of (8, 12), where those stairs would be drawn if that cell had been seen. The
    // loops leave out the border, whose pixels belong to the neighbours too.
    const Rect unseen = Square(8, 13);
    int drawn = 0;
    for (int y = unseen.top + 1; y < unseen.bottom - 1; ++y) {
        for (int x = unseen.left + 1; x < unseen.right - 1; ++x) drawn += picture.At(x, y) != 0;
    }
    EXPECT_EQ(drawn, 0);
}

class CaveMapGoldenTest : public ::testing::TestWithParam<bool> {};

TEST_P(CaveMapGoldenTest, TheMapAfterAWalk) {
    CaveMazeRun run({.is565 = GetParam()});
    CaveMaze& m = run.maze->maze;
    for (int i = 0; i < 3; ++i) {
        // Four right turns come back to the first facing, so the limit ends the search in a cell
        // with no open side instead of turning for ever.
        for (i16 turn = 0; turn < 4 && !IsOpenSide(m.SideAhead()); ++turn) run.Key(platform::kVkRight);
        run.Key(platform::kVkUp);
    }
    run.driver.Step(4);
    // The map's rectangle with a margin of four or five pixels, so drawing that spills over the
    // edge also shows up in the comparison.
    const Rect area{500, 180, 630, 406};
    const std::string path = std::string(VINTREL_CAVE_DATA) + "/CaveMapWalk" + (GetParam() ? "565" : "555") + ".png";
    run.driver.MatchGoldenFrame(path, &area);
}

INSTANTIATE_TEST_SUITE_P(Layouts, CaveMapGoldenTest, ::testing::Bool());

}  // namespace
