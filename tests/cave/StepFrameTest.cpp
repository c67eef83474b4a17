/*
 * Checks DrawStepFrame pixel by pixel against a picture built the slow way. Each case puts the
 * viewer somewhere in a hand-traced maze, draws the view, lets DrawStepFrame paint the window, and
 * then has Expected compose the same frame from the shared stage through an off-screen bitmap. The
 * two pictures must match, and the window must have received a single full-screen copy. The suite
 * runs once for each 16-bit pixel layout.
 */
#include <gtest/gtest.h>

#include "engine/display/OffscreenBitmap.h"
#include "game/cave/StepFrame.h"
#include "tests/cave/CaveViewFixtures.h"

namespace {

constexpr Rect kScreen{0, 0, 640, 480};
// 775 by 581, about 1.21 times the screen on both axes. The right and bottom edges meet the
// screen's, so the excess hangs off the left and top.
constexpr Rect kEnlarged{-135, -101, 640, 480};

class StepFrameTest : public CaveViewWorld, public testing::WithParamInterface<bool> {
  protected:
    StepFrameTest() : CaveViewWorld(GetParam()) {}

    // Black, the background and the view's sprites moved by (56, 42), drawn apart and
    // then enlarged into the screen's rectangle, with the overlays on top.
    std::vector<u16> Expected(const std::vector<Drawable*>& overlays) {
        OffscreenBitmap apart(640, 480, 16, 0);
        apart.Fill(0);
        DrawPort port;
        port.image = &apart;
        apart.Lock(&port.pixels, &port.rowBytes);
        stage->ScrollBy(kStepFrameOffsetX, kStepFrameOffsetY, 0, 0, 99);
        stage->DrawLayers(&port, &kScreen, 0, 99);
        // The stage belongs to the view under test, so the shift is undone before the next case
        // draws from it.
        stage->ScrollBy(-kStepFrameOffsetX, -kStepFrameOffsetY, 0, 0, 99);
        apart.Unlock();
        Canvas shown(640, 480, 16);
        const Point origin{0, 0};
        apart.DrawScaled(shown.Port(), &kEnlarged, nullptr, &kEnlarged, &kScreen, &origin);
        for (Drawable* o : overlays) o->DrawClipped(shown.Port(), &kScreen, false);
        std::vector<u16> out;
        for (u32 v : shown.Area(kScreen)) out.push_back(u16(v));
        return out;
    }
    std::vector<u16> Window() {
        std::vector<u16> out;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) out.push_back(u16(system.ScreenPixel(x, y)));
        }
        return out;
    }
};

TEST_P(StepFrameTest, TheViewIsEnlargedStraightToTheScreenUnderItsOverlays) {
    Load(HandTracedFloor());
    struct Case {
        const char* name;
        i16 x, y, facing;
    };
    // The start, and a door with its lizards right ahead.
    for (const Case& c : {Case{"start", 3, 12, kNorth}, Case{"door", 6, 7, kNorth}}) {
        SCOPED_TRACE(c.name);
        maze.x = c.x, maze.y = c.y, maze.facing = c.facing;
        view->Draw();
        // Proves that the two scenes differ: the lizards show only at the door, where y is 7.
        ASSERT_EQ(sprites.lizards[0]->IsShown(), c.y == 7);
        FillRect visor(Rect{0, 0, 640, 40}, 100);
        BoxSprite hidden(Rect{0, 400, 640, 480}, 1000, 0xFFFF);
        hidden.Hide(false);
        const std::vector<Drawable*> overlays = {&visor, &hidden};
        // Drops the copies recorded so far, so the next call returns just those DrawStepFrame
        // makes.
        TakeCopies();
        DrawStepFrame(*view, overlays);
        EXPECT_EQ(TakeCopies(), (std::vector<Rect>{kScreen}));
        const std::vector<u16> window = Window();
        const std::vector<u16> expected = Expected(overlays);
        // Counting mismatches gives one failure with a total instead of up to 307200 separate
        // ones.
        size_t wrong = 0;
        for (size_t i = 0; i < window.size(); ++i) wrong += window[i] != expected[i];
        EXPECT_EQ(wrong, 0u);
        EXPECT_NE(PictureAt(window, 320, 200), 0);  // something of the view shows
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, StepFrameTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Rgb565" : "Rgb555"; });

}  // namespace
