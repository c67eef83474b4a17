/*
 * Puts a player into small hand-built floors, redraws the view and checks which images, frames,
 * palette slots and layers the sprites end up with. A floor is loaded first; tests then write
 * position, facing and cell sides straight into the maze, and the next Draw brings the shared
 * sprites into line with it. The gem's motion is driven through the timer queue's clock or by
 * calling Bob directly. The golden tests compare whole drawn pictures instead, once for each
 * 16-bit layout.
 */
#include <gtest/gtest.h>

#include "engine/core/TimerQueue.h"
#include "tests/cave/CaveViewFixtures.h"
#include "tests/drawables/GoldenPicture.h"

namespace {

class CaveViewTest : public CaveViewWorld {
  protected:
    CaveViewTest() : CaveViewWorld(true) {}
    void Stand(i16 x, i16 y, i16 facing) {
        maze.x = x, maze.y = y, maze.facing = facing;
        view->Draw();
    }
    // What each depth's piece and door show.
    std::vector<AnimatedImage*> Shown() {
        // Pieces and doors alternate from the nearest depth outwards, so depth d has its piece at
        // index 2d and its door at 2d + 1. A null entry means that sprite has no image.
        std::vector<AnimatedImage*> out;
        for (int d = 0; d < 4; ++d) {
            out.push_back(sprites.pieces[d]->GetImage());
            out.push_back(sprites.doors[d]->GetImage());
        }
        return out;
    }
    std::vector<u16> Frames() {
        std::vector<u16> out;
        for (int d = 0; d < 4; ++d) out.push_back(sprites.pieces[d]->GetFrame());
        return out;
    }
    int ShownCount(const std::vector<AnimSprite*>& row) {
        return int(std::count_if(row.begin(), row.end(), [](AnimSprite* s) { return s->IsShown(); }));
    }
};

// Ten cells along row 9; x 2 and 6 are the mouths of a dark stretch, 3-5 its inside.
CaveFloorFile DarkStretch() {
    CaveFloorFile f = StraightFloor(kEast, 9);
    // Points in the floor file count from the start cell, which is at x 0 on row 9, so {2, 0} here
    // is the cell the tests stand on as (2, 9).
    for (i16 x = 2; x <= 6; ++x) f.dark.push_back(Point{x, 0});
    return f;
}

TEST_F(CaveViewTest, AWallRightAheadLeavesOnlyTheNearestPiece) {
    CaveFloorFile f = StraightFloor(kEast, 5);
    // Turning the start away from the eastward corridor puts a wall directly ahead, which ends the
    // view at depth 0.
    f.facing = kNorth;
    Load(f);
    view->Draw();
    EXPECT_EQ(Shown(), (std::vector<AnimatedImage*>{pieces.sideWall, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                    nullptr, nullptr}));
    EXPECT_EQ(sprites.pieces[0]->GetFrame(), 0);
    EXPECT_EQ(sprites.pieces[0]->overrideSlot, -1);
    EXPECT_EQ(sprites.gem->GetImage(), nullptr);
    EXPECT_EQ(CellAt(maze.grid, maze.origin)->visited, 1);
    EXPECT_EQ(CellAt(maze.grid, maze.origin)->seen, 1);
}

TEST_F(CaveViewTest, TheViewReachesFourDepthsAndMarksThemSeen) {
    Load(StraightFloor(kEast, 9));
    view->Draw();
    EXPECT_EQ(Frames(), (std::vector<u16>{0, 1, 2, 3}));
    // From x 0 the four depths cover cells 0 to 3; cell 4 is the first that must stay unseen.
    for (i16 x = 0; x < 10; ++x) EXPECT_EQ(CellAt(maze.grid, Point{x, 9})->seen, x < 4 ? 1 : 0) << x;
    for (int d = 0; d < 4; ++d) {
        // An open side's code is its tunnel shape, counted from 1. Codes up to 5 index the plain
        // tunnels and higher ones the mirrored set, so 3 gives tunnels[2] and 7 gives
        // mirroredTunnels[1].
        const u8 shape = CellAt(maze.grid, Point{i16(d), 9})->sides[kEast];
        EXPECT_EQ(sprites.pieces[d]->GetImage(),
                  shape > 5 ? pieces.mirroredTunnels[shape - 6] : pieces.tunnels[shape - 1]);
        EXPECT_EQ(sprites.doors[d]->GetImage(), nullptr);
    }
}

TEST_F(CaveViewTest, ADarkStretchShowsItsMouthDimmedAndDarknessBeyond) {
    Load(DarkStretch());
    Stand(2, 9, kEast);
    const u8 shape = CellAt(maze.grid, Point{2, 9})->sides[kEast];
    const bool mirrored = shape > 5;
    EXPECT_EQ(sprites.pieces[0]->paletteFrame, 0);
    // A mirrored shape shares the dimmed slot of its plain counterpart: 7 and 2 both land on
    // kDarkTunnelSlot + 1. The mirrored one also carries the plain tunnel as its alternate image.
    EXPECT_EQ(sprites.pieces[0]->overrideSlot, kDarkTunnelSlot + (mirrored ? shape - 6 : shape - 1));
    EXPECT_EQ(sprites.pieces[0]->alternateImage, mirrored ? pieces.tunnels[shape - 6] : nullptr);
    for (int d = 1; d < 4; ++d) EXPECT_EQ(sprites.pieces[d]->GetImage(), pieces.darkness) << d;
    // Standing outside: lit tunnels up to the mouth.
    Stand(0, 9, kEast);
    // Seen from x 0, the mouth at x 2 is at depth 2, so depth 3 is already inside the dark.
    EXPECT_EQ(sprites.pieces[2]->overrideSlot, kDarkTunnelSlot + (mirrored ? shape - 6 : shape - 1));
    EXPECT_EQ(sprites.pieces[3]->GetImage(), pieces.darkness);
    for (int d = 0; d < 2; ++d) EXPECT_EQ(sprites.pieces[d]->overrideSlot, -1);
    // A mouth's wall is the side wall in slot 65; an inside wall is darkness.
    Stand(6, 9, kNorth);
    EXPECT_EQ(sprites.pieces[0]->GetImage(), pieces.sideWall);
    EXPECT_EQ(sprites.pieces[0]->overrideSlot, kDarkWallSlot);
    Stand(4, 9, kNorth);
    EXPECT_EQ(sprites.pieces[0]->GetImage(), pieces.darkness);
    EXPECT_EQ(sprites.pieces[0]->overrideSlot, -1);
}

TEST_F(CaveViewTest, ADoorInsideTheDarknessStillShows) {
    CaveFloorFile f = DarkStretch();
    // The door is two cells ahead of x 2, so it belongs to depth 2, index 5 in the list below. It
    // also closes the view: depth 3 has neither piece nor door.
    f.objects = {{{4, 0}, kEast, 2, -1, -1}};
    Load(f);
    Stand(2, 9, kEast);
    EXPECT_EQ(Shown(), (std::vector<AnimatedImage*>{sprites.pieces[0]->GetImage(), nullptr, pieces.darkness, nullptr,
                                                    pieces.darkness, pieces.doors[2], nullptr, nullptr}));
    EXPECT_EQ(sprites.doors[2]->GetFrame(), 2);
}

TEST_F(CaveViewTest, TheGemLiesOnThePathEndWhenTheViewReachesIt) {
    Load(HandTracedFloor());
    Stand(6, 7, kNorth);  // the object guards it
    EXPECT_EQ(sprites.gem->GetImage(), nullptr);
    EXPECT_TRUE(sprites.pedestal->IsShown());
    EXPECT_EQ(sprites.pedestal->GetLayer(), 35);
    Stand(6, 8, kNorth);
    EXPECT_EQ(sprites.gem->GetImage(), nullptr);
    EXPECT_FALSE(sprites.pedestal->IsShown());
    Stand(3, 8, kEast);  // not in line with the gem
    EXPECT_EQ(sprites.gem->GetImage(), nullptr);
    // The mask leaves 1, an open tunnel side, in place of the object that blocked the view north
    // from (6, 7).
    SetCellSide(maze.grid, 6, 7, kNorth, 0, 0x11 & 0x0F);  // opened
    struct Case {
        i16 y;
        i16 layer;
        bool pedestal;
    };
    // The gem's layer drops by 10 for every cell the player steps back, while its place on the
    // screen stays the same. The pedestal belongs to the cell at y 7 alone, whether or not the gem
    // is visible.
    for (const Case& c : {Case{6, 47, false}, Case{7, 37, true}, Case{8, 27, false}}) {
        SCOPED_TRACE(c.y);
        Stand(6, c.y, kNorth);
        ASSERT_EQ(sprites.gem->GetImage(), pieces.gems);
        EXPECT_EQ(sprites.gem->GetLayer(), c.layer);
        EXPECT_EQ(*sprites.gem->GetVisibleBounds(), (Rect{322, 218, 342, 248}));
        EXPECT_EQ(sprites.pedestal->IsShown(), c.pedestal);
    }
    // From farther than the view reaches: none.
    Stand(6, 11, kNorth);
    EXPECT_EQ(sprites.gem->GetImage(), nullptr);
}

TEST_F(CaveViewTest, CreaturesComeOnlyWithTheirDoorsRightAhead) {
    Load(StraightFloor(kEast, 9));
    struct Case {
        u32 kind;
        int lizards;
        int spiders;
    };
    // Kinds 4 to 7 are the mirrored doors of kinds 0 to 3 and bring the same creatures, so 5 shows
    // the ten spiders of kind 1.
    for (const Case& c : {Case{0, 9, 0}, Case{4, 9, 0}, Case{1, 0, 10}, Case{5, 0, 10}, Case{2, 0, 0}, Case{3, 0, 0},
                          Case{6, 0, 0}, Case{7, 0, 0}}) {
        SCOPED_TRACE(c.kind);
        SetCellSide(maze.grid, 1, 9, kEast, 0, ObjectSideCode(c.kind));
        Stand(1, 9, kEast);
        EXPECT_EQ(sprites.doors[0]->GetImage(), c.kind < 4 ? pieces.doors[c.kind] : pieces.mirroredDoors[c.kind - 4]);
        EXPECT_EQ(ShownCount(sprites.lizards), c.lizards);
        EXPECT_EQ(ShownCount(sprites.spiders), c.spiders);
        Stand(0, 9, kEast);  // one step back: the door at depth 1, no creatures
        // A door's frame number is its depth, so the same door moves from frame 0 to frame 1 as
        // the player steps back.
        EXPECT_EQ(sprites.doors[1]->GetFrame(), 1);
        EXPECT_EQ(ShownCount(sprites.lizards) + ShownCount(sprites.spiders), 0);
    }
}

TEST_F(CaveViewTest, DoneMarkersShowOnTheCurrentCluesCellAndFacing) {
    Load(HandTracedFloor());
    maze.currentClue = 2;
    maze.groups[0].markerDone[1] = 1;
    Stand(6, 7, kNorth);
    EXPECT_EQ(ShownCount(sprites.markers), 1);
    EXPECT_TRUE(sprites.markers[1]->IsShown());
    Stand(6, 7, kEast);
    EXPECT_EQ(ShownCount(sprites.markers), 0);
    // The marker is still flagged done here; solving the group is enough to hide it.
    maze.groups[0].solved = 1;
    Stand(6, 7, kNorth);
    EXPECT_EQ(ShownCount(sprites.markers), 0);
}

TEST_F(CaveViewTest, RedrawsMoveNothing) {
    Load(HandTracedFloor());
    SetCellSide(maze.grid, 6, 7, kNorth, 0, 1);
    Stand(6, 8, kNorth);
    const std::vector<u16> first = Picture();
    for (int i = 0; i < 3; ++i) view->Draw();
    // Wrapping the comparison in EXPECT_TRUE keeps a mismatch from printing both 307,200-pixel
    // vectors.
    EXPECT_TRUE(Picture() == first);
    EXPECT_EQ(*sprites.gem->GetVisibleBounds(), (Rect{322, 218, 342, 248}));
}

TEST_F(CaveViewTest, TheGemBobsOnOneTimerEveryNinthOfASecond) {
    Load(HandTracedFloor());
    SetCellSide(maze.grid, 6, 7, kNorth, 0, 1);
    Stand(6, 7, kNorth);
    // If the earlier timer survived this second draw, the nine ticks below would log more than
    // nine events.
    view->Draw();  // a redraw replaces the timer
    ASSERT_NE(view->bobTimer, 0);
    EXPECT_EQ(view->bobTop, 210);
    EXPECT_EQ(view->bobBottom, 224);
    u32 now = 0;
    for (int tick = 0; tick < 9; ++tick) {
        // A ninth of a second is about 111.1 ms, so 112 ms steps make the timer due once per
        // update.
        now += 112;
        SetMs(now);
        app->timerQueue->Update();
    }
    ASSERT_EQ(bobs.events.size(), 9u);
    for (const Event& e : bobs.events) EXPECT_EQ(e.type, kCaveBobEvent);
    // Facing away: no gem, no ticks.
    Stand(6, 7, kEast);
    EXPECT_EQ(view->bobTimer, 0);
    SetMs(now + 1000);
    app->timerQueue->Update();
    EXPECT_EQ(bobs.events.size(), 9u);
}

class TallGemTest : public CaveViewWorld {
  protected:
    // The 30-pixel gem spans 218 to 248; one of 70 pixels keeps the bottom at 248 and so starts
    // with its top at 178.
    TallGemTest() : CaveViewWorld(true, 70) {}
};

TEST_F(TallGemTest, ATallGemTurnsDownAtOnceThenBobsWithinItsLimits) {
    Load(HandTracedFloor());
    SetCellSide(maze.grid, 6, 7, kNorth, 0, 1);
    maze.x = 6, maze.y = 7, maze.facing = kNorth;
    view->Draw();
    ASSERT_EQ(sprites.gem->GetVisibleBounds()->top, 178);
    // The start at 178 is already above the upper limit of 186, so the first bob has to go down,
    // to 179, rather than climb further.
    EXPECT_EQ(view->bobTop, 186);
    EXPECT_EQ(view->bobBottom, 200);
    view->Bob();
    EXPECT_EQ(sprites.gem->GetVisibleBounds()->top, 179);
    i16 low = 999, high = -999;
    for (int tick = 0; tick < 100; ++tick) {
        view->Bob();
        const i16 top = sprites.gem->GetVisibleBounds()->top;
        // The first 30 ticks are left out because the gem is still travelling from its start into
        // the range. After that it turns one pixel inside either limit, at 187 and 199.
        if (tick >= 30) low = std::min(low, top), high = std::max(high, top);
    }
    EXPECT_EQ(low, 187);
    EXPECT_EQ(high, 199);
}

// The golden frames of the start view and of the dark stretch, in both layouts.
class CaveViewGoldenTest : public CaveViewWorld, public testing::WithParamInterface<bool> {
  protected:
    CaveViewGoldenTest() : CaveViewWorld(GetParam()) {}
    std::string Path(const char* name) {
        return std::string(VINTREL_CAVE_DATA) + "/" + name + (GetParam() ? "565" : "555") + ".png";
    }
};

TEST_P(CaveViewGoldenTest, TheStartViewMatchesItsPicture) {
    Load(HandTracedFloor());
    view->Draw();
    EXPECT_TRUE(MatchGoldenPicture(ToRgb(Picture()), Path("CaveStartView")));
}

TEST_P(CaveViewGoldenTest, TheDarkStretchMatchesItsPicture) {
    Load(DarkStretch());
    // One step short of the stretch, the mouth at x 2 falls on depth 1 and darkness starts at
    // depth 2.
    maze.x = 1;
    view->Draw();
    const std::vector<u16> picture = Picture();
    EXPECT_TRUE(MatchGoldenPicture(ToRgb(picture), Path("CaveDarkStretch")));
    // The mouth at depth 1 is drawn through its dimmed slot.
    const u8 shape = CellAt(maze.grid, Point{2, 9})->sides[kEast];
    // Slot and colour index follow the same shape: both 2 and 7 give slot kDarkTunnelSlot + 1 and
    // index kTunnelIndex + 2.
    const u32 dim = u32(kDarkTunnelSlot) + (shape > 5 ? shape - 6 : shape - 1);
    EXPECT_EQ(PictureAt(picture, DepthRect(1).left + 30, DepthRect(1).top + 2),
              PixelOf(dim, u8(kTunnelIndex + (shape > 5 ? shape - 5 : shape))));
    EXPECT_EQ(PictureAt(picture, 320, 240), PixelOf(kDarknessSlot, kDarkIndex));
}

INSTANTIATE_TEST_SUITE_P(Layouts, CaveViewGoldenTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Rgb565" : "Rgb555"; });

}  // namespace
