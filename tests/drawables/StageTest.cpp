// The stage under the virtual clock at 12 frames a second: which rectangles reach the
// window for each kind of change, the frame schedule, layer order, members that remove
// themselves or others while they are animated, and scrolling.
#include <vector>

#include "engine/core/TimerQueue.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "tests/drawables/DrawablesFixture.h"

namespace {

using Rects = std::vector<Rect>;

// Holds one running stage and the virtual time of its latest frame. A test changes something, asks
// NextFrame for the rectangles copied to the window, and compares them. Time passes only when a
// test sets it, which makes the frame schedule repeatable.
class StageTest : public DrawablesTest {
  protected:
    StageTest() : stage(12, nullptr) {
        // A new stage starts with one hold on it, and no frames would be drawn without this call.
        stage.ResumeUpdates();
        SetMs(1000);
    }

    // One main-loop pass at the given time.
    void PassAt(u32 ms) {
        // The clock has to be set first, because the pass decides by the current time whether a
        // frame is due.
        SetMs(ms);
        app->RunOnce();
    }
    // The next frame's copies: one pass a frame later than the last.
    Rects NextFrame() {
        // A twelfth of a second is 83.3 ms, so 84 ms is the smallest whole step that makes the
        // next frame due.
        now_ += 84;
        PassAt(now_);
        return TakeCopies();
    }
    // A sprite on the stage whose adding has been drawn already.
    BoxSprite* Add(const Rect& r, i16 layer, u16 colour, int* deaths = nullptr) {
        auto* s = new BoxSprite(r, layer, colour, deaths);
        // The 1 hands the sprite to the stage, which deletes it when it is removed or when the
        // stage goes. Tests must not use the pointer after that.
        stage.AddDrawable(s, 1);
        // Draws the new sprite and throws its copies away, so that the next NextFrame shows only
        // what the test changes afterwards. It also moves now_ on by one frame.
        NextFrame();
        return s;
    }

    Stage stage;
    // Only NextFrame moves this on. Tests that call PassAt directly give times relative to it, and
    // it stays at the last regular frame.
    u32 now_ = 1000;
};

TEST_F(StageTest, EachKindOfChangeCopiesItsRectangles) {
    struct Case {
        const char* name;
        void (*change)(Sprite&, Stage&);
        Rects copied;
    };
    // For the small move the common box is 23 by 22, or 506 pixels, less than the 800 of the two
    // places together, so one copy is made. For the jump the box would be 220 by 120, so both
    // places are copied on their own.
    const Case cases[] = {
        {"nothing", [](Sprite&, Stage&) {}, {}},
        {"a small move: the union of both places", [](Sprite& s, Stage&) { s.MoveBy(3, 2); }, {{100, 100, 123, 122}}},
        {"a jump: both places",
         [](Sprite& s, Stage&) { s.MoveTo(300, 200); },
         {{100, 100, 120, 120}, {300, 200, 320, 220}}},
        {"hiding: the old place only", [](Sprite& s, Stage&) { s.Hide(false); }, {{100, 100, 120, 120}}},
        {"a layer change: its place", [](Sprite& s, Stage&) { s.SetLayer(9); }, {{100, 100, 120, 120}}},
        {"removed: its place, also outside a frame",
         [](Sprite& s, Stage& stage) { stage.RemoveDrawable(&s, 1); },
         {{100, 100, 120, 120}}},
        {"removed without invalidating", [](Sprite& s, Stage& stage) { stage.RemoveDrawable(&s, 0); }, {}},
    };
    Add(Rect{600, 0, 601, 1}, 0, 0);  // keeps the stage running when the other goes
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two of the cases remove the sprite, which deletes it, so each case starts with a new
        // one.
        BoxSprite* s = Add(Rect{100, 100, 120, 120}, 5, 0x7C00);
        c.change(*s, stage);
        EXPECT_EQ(NextFrame(), c.copied);
        // Clears up by layer and not through s, which no longer exists after the removing cases.
        // The range starts at 1 to spare the small sprite on layer 0, and it takes in layer 9,
        // where one case moves the sprite.
        stage.RemoveLayerRange(1, kStageMaxLayer);
        // Uses up the copies made by the clearing, which would otherwise appear in the next case.
        NextFrame();
    }
}

TEST_F(StageTest, ShowingCopiesTheNewPlaceOnly) {
    BoxSprite* s = Add(Rect{100, 100, 120, 120}, 5, 0x7C00);
    s->Hide(false);
    // This frame repaints the old place while the sprite is hidden. Nothing of it is left on the
    // screen there, so the later move has only the new place to copy.
    NextFrame();
    s->MoveTo(400, 400);
    s->Show(false);
    EXPECT_EQ(NextFrame(), (Rects{{400, 400, 420, 420}}));
    EXPECT_EQ(system.ScreenPixel(410, 410), 0x7C00u);
}

TEST_F(StageTest, DirtyRectanglesMergeBeforeTheCopy) {
    struct Case {
        const char* name;
        Rects invalid;
        Rects copied;
    };
    // Two squares of 100 pixels that overlap by a corner have a box of 15 by 15, or 225, more than
    // their sum of 200, so they join through their overlap and not by area. In the chain, {9, 0,
    // 51, 2} touches the first two rectangles, and growing the box to {0, 0, 60, 10} joins all
    // three.
    const Case cases[] = {
        {"overlapping: merged by the overlap pass", {{0, 0, 10, 10}, {5, 5, 15, 15}}, {{0, 0, 15, 15}}},
        {"equal: the areas cover the box", {{0, 0, 10, 10}, {0, 0, 10, 10}}, {{0, 0, 10, 10}}},
        {"disjoint: two", {{0, 0, 10, 10}, {100, 100, 110, 110}}, {{0, 0, 10, 10}, {100, 100, 110, 110}}},
        {"a chain merges over several passes",
         {{0, 0, 10, 10}, {50, 0, 60, 10}, {200, 200, 210, 210}, {9, 0, 51, 2}},
         {{0, 0, 60, 10}, {200, 200, 210, 210}}},
        {"clipped to the stage", {{630, 470, 700, 500}}, {{630, 470, 640, 480}}},
        {"wholly outside: nothing", {{640, 0, 700, 10}}, {}},
    };
    Add(Rect{0, 0, 1, 1}, 0, 0);  // something to draw, so frames run
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Rect& r : c.invalid) stage.InvalidateRect(&r);
        EXPECT_EQ(NextFrame(), c.copied);
        // The area total has to go back to 0 together with the list, or the next frame would start
        // with pixels that are no longer waiting.
        EXPECT_EQ(stage.dirtyArea, 0);
        EXPECT_TRUE(stage.dirtyRects.IsEmpty());
    }
}

TEST_F(StageTest, AStallGivesOneFrameAndTheScheduleRestarts) {
    int frames = 0;
    BoxSprite* s = Add(Rect{0, 0, 10, 10}, 0, 0);
    // Set after Add has already played a frame, so the count starts with the late one.
    s->onAnimate = [&](Stage*) { ++frames; };
    const u16 counter = stage.frameCounter;
    PassAt(now_ + 1000);  // a second late
    EXPECT_EQ(frames, 1);
    // The clock stands still since the last pass, and the next pass is only 50 ms on. Neither
    // reaches the interval of 83.3 ms counted from the late frame.
    PassAt(now_ + 1000);
    PassAt(now_ + 1050);
    EXPECT_EQ(frames, 1) << "no burst of frames to catch up";
    PassAt(now_ + 1084);
    EXPECT_EQ(frames, 2) << "the next frame comes one interval after the late one";
    // Two frames were drawn in more than a second, and the counter moved by two: it counts frames
    // drawn, not time passed.
    EXPECT_EQ(stage.frameCounter, (counter + 2) % 12);

    // The counter runs 0 .. 11.
    std::vector<u16> counters;
    for (int i = 0; i < 13; ++i) {
        PassAt(now_ + 1084 + 84 * (i + 1));
        counters.push_back(stage.frameCounter);
    }
    for (u16 c : counters) EXPECT_LT(c, 12);
    // Entry 12 was taken twelve frames after entry 0, a full round of the counter, so the two must
    // be equal.
    EXPECT_EQ(counters[12], counters[0]);
}

TEST_F(StageTest, HeldStagesAndStagesWithNothingDrawNoFrames) {
    Stage held(12, nullptr);
    auto* s = new BoxSprite(Rect{0, 0, 10, 10}, 0, 1);
    held.AddDrawable(s, 1);
    PassAt(5000);
    EXPECT_TRUE(TakeCopies().empty()) << "a new stage is held";
    held.HoldUpdates();
    // The hold from construction and the one just added make 2; one resume leaves 1, which still
    // holds the stage.
    held.ResumeUpdates();
    PassAt(6000);
    EXPECT_TRUE(TakeCopies().empty()) << "held twice, resumed once";
    held.ResumeUpdates();
    PassAt(7000);
    // The rectangle of the sprite added at the start was kept through the held passes and comes
    // out with the first frame.
    EXPECT_EQ(TakeCopies(), (Rects{{0, 0, 10, 10}}));

    // Without members or background frames are skipped, but a refresh draws.
    const Rect r{5, 5, 10, 10};
    // Both stages are now without members: the fixture's has had none in this test, and the other
    // loses its only one below. Each has a rectangle waiting, so the empty result comes from the
    // skipped frame and not from a lack of work.
    stage.InvalidateRect(&r);
    PassAt(8000);
    // Removed with 0, so the sprite's own place is not invalidated and r is the only rectangle
    // left for the refresh.
    held.RemoveDrawable(s, 0);
    held.InvalidateRect(&r);
    PassAt(9000);
    EXPECT_TRUE(TakeCopies().empty());
    held.Refresh(1);
    EXPECT_EQ(TakeCopies(), (Rects{r}));

    // Holds stop counting at 32000.
    for (int i = 0; i < 40000; ++i) held.HoldUpdates();
    // The loop asks for far more holds than the limit, so the count must have stopped there and
    // not just arrived at it.
    EXPECT_EQ(held.holdCount, 32000);
}

TEST_F(StageTest, AStoppedFrameRateStillRefreshes) {
    BoxSprite* s = Add(Rect{0, 0, 10, 10}, 0, 1);
    stage.SetFrameRate(0);
    s->MoveBy(50, 0);
    // A whole minute passes without a frame, as rate 0 takes the stage off the schedule. The move
    // stays recorded until Refresh draws it directly, without a pass of the main loop.
    PassAt(now_ + 60000);
    EXPECT_TRUE(TakeCopies().empty());
    stage.Refresh(1);
    EXPECT_EQ(TakeCopies(), (Rects{{0, 0, 10, 10}, {50, 0, 60, 10}}));
    stage.Refresh(0);
    EXPECT_TRUE(TakeCopies().empty());
}

TEST_F(StageTest, LayersDrawInOrderAndEqualLayersNewestOnTop) {
    // The sprites cover the same square, so one pixel tells which is on top, and the colours 1, 2
    // and 3 serve as their names.
    BoxSprite* low = Add(Rect{0, 0, 40, 40}, 3, 0x0001);
    BoxSprite* high = Add(Rect{0, 0, 40, 40}, 7, 0x0002);
    Add(Rect{0, 0, 40, 40}, 3, 0x0003);  // equal to low, newer: above low, below high
    EXPECT_EQ(ScreenImagePixel(5, 5), 0x0002);
    high->Hide(false);
    NextFrame();
    EXPECT_EQ(ScreenImagePixel(5, 5), 0x0003);

    // A new layer takes effect in the next frame, above every member of that layer.
    low->SetLayer(3);
    high->Show(true);
    // Layer 7 becomes 3, where two members already are. The sprite is placed after both, while
    // setting low to the layer it already had did not move it.
    high->SetLayer(3);
    NextFrame();
    EXPECT_EQ(ScreenImagePixel(5, 5), 0x0002);
    std::vector<u16> order;
    // The list runs from the bottom of the picture to the top, which is also the order of drawing
    // and animating.
    for (auto* n = stage.members.First(); n != stage.members.Head(); n = n->next) {
        // The cast holds because this test puts nothing but BoxSprites on the stage.
        order.push_back(static_cast<BoxSprite*>(n->item.sprite)->colour);
    }
    EXPECT_EQ(order, (std::vector<u16>{1, 3, 2}));
}

TEST_F(StageTest, FindDrawableAtTakesTheTopmostShownMemberInRange) {
    BoxSprite* bottom = Add(Rect{0, 0, 40, 40}, 1, 1);
    BoxSprite* middle = Add(Rect{10, 10, 30, 30}, 5, 2);
    BoxSprite* top = Add(Rect{10, 10, 30, 30}, 9, 3);
    const Point p{15, 15};
    const Point corner{2, 2};
    const Point outside{100, 100};
    EXPECT_EQ(stage.FindDrawableAt(&p, 0, 32000), top);
    // The limit of 8 leaves out the sprite on layer 9, so the search goes on to the one below it.
    EXPECT_EQ(stage.FindDrawableAt(&p, 0, 8), middle);
    EXPECT_EQ(stage.FindDrawableAt(&corner, 0, 32000), bottom);
    EXPECT_EQ(stage.FindDrawableAt(&outside, 0, 32000), nullptr);
    // The search leaves out a hidden member at once, without waiting for a frame. The sprite's own
    // HitTest would still say yes, since it ignores the hide count.
    top->Hide(false);
    EXPECT_EQ(stage.FindDrawableAt(&p, 0, 32000), middle);
    Stage empty(12, nullptr);
    EXPECT_EQ(empty.FindDrawableAt(&p, 0, 32000), nullptr);
}

TEST_F(StageTest, AMemberThatRemovesItselfWhileAnimatedGoesInTheSameFrame) {
    int deaths = 0;
    // Covers the whole stage below the others, so the place that becomes free has a known colour
    // to show.
    Add(Rect{0, 0, 640, 480}, 0, 0x0011);
    BoxSprite* s = Add(Rect{20, 20, 40, 40}, 2, 0x00FF, &deaths);
    BoxSprite* after = Add(Rect{200, 20, 210, 30}, 3, 0x0F00);
    int afterFrames = 0;
    after->onAnimate = [&](Stage*) { ++afterFrames; };
    s->onAnimate = [&](Stage* st) {
        // The stage takes the sprite out but puts off deleting it until its Animate has returned,
        // since this lambda and the caller are still using it.
        st->RemoveDrawable(s, 1);
        EXPECT_EQ(deaths, 0) << "still alive while its Animate runs";
    };
    EXPECT_EQ(NextFrame(), (Rects{{20, 20, 40, 40}}));
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(afterFrames, 1) << "the walk goes on after it";
    EXPECT_EQ(stage.members.Count(), 2u);
    EXPECT_EQ(ScreenImagePixel(25, 25), 0x0011) << "repainted without it";
}

TEST_F(StageTest, RemovingALayerRangeWhileAnimatedIsSafe) {
    int deaths = 0;
    // All four sprites count into the same variable, so it tells how many have been deleted at a
    // given moment, not which.
    BoxSprite* first = Add(Rect{0, 0, 10, 10}, 1, 1, &deaths);
    BoxSprite* remover = Add(Rect{20, 0, 30, 10}, 2, 2, &deaths);
    Add(Rect{40, 0, 50, 10}, 3, 3, &deaths);  // next in the walk, removed under it
    BoxSprite* kept = Add(Rect{60, 0, 70, 10}, 20, 4, &deaths);
    int keptFrames = 0;
    kept->onAnimate = [&](Stage*) { ++keptFrames; };
    // A done event from inside Animate reaches a screen that clears layers 0 to 10.
    remover->onAnimate = [&](Stage* st) {
        // Layers 1 and 3 are deleted inside this call, and the sprite on layer 2, which is making
        // it, only afterwards. The member the walk was to visit next is gone by then, so the walk
        // must not rely on a pointer to it kept from before Animate.
        st->RemoveLayerRange(0, 10);
        EXPECT_EQ(deaths, 2) << "all but the member being animated went at once";
    };
    // The order shows the sequence of removal: the rectangle of the sprite being animated comes
    // last.
    EXPECT_EQ(NextFrame(), (Rects{{0, 0, 10, 10}, {40, 0, 50, 10}, {20, 0, 30, 10}}));
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(keptFrames, 1);
    ASSERT_EQ(stage.members.Count(), 1u);
    EXPECT_EQ(stage.members.First()->item.sprite, kept);
    (void)first;
}

TEST_F(StageTest, MembersAddedWhileAnimatingAreAnimatedOnlyWhenTheyComeLater) {
    int lowFrames = 0, highFrames = 0;
    BoxSprite* adder = Add(Rect{0, 0, 10, 10}, 5, 1);
    adder->onAnimate = [&](Stage* st) {
        // Keeps the adder from adding a second pair in a later frame.
        if (lowFrames + highFrames > 0) return;
        auto* low = new BoxSprite(Rect{0, 0, 5, 5}, 1, 2);
        auto* high = new BoxSprite(Rect{0, 0, 5, 5}, 9, 3);
        low->onAnimate = [&](Stage*) { ++lowFrames; };
        high->onAnimate = [&](Stage*) { ++highFrames; };
        // Members are kept in layer order. Layer 1 goes in before the adder on layer 5, a part the
        // walk has passed; layer 9 goes in after it and is reached in the same frame.
        st->AddDrawable(low, 1);
        st->AddDrawable(high, 1);
    };
    NextFrame();
    EXPECT_EQ(lowFrames, 0);
    EXPECT_EQ(highFrames, 1);
}

TEST_F(StageTest, ScrollingMovesTheLayersInRangeAndTheBackground) {
    auto* background = new ProbeDrawable(Rect{0, 0, 640, 480});
    stage.SetBackground(background, 1, 0);
    BoxSprite* low = Add(Rect{0, 0, 10, 10}, 1, 1);
    BoxSprite* high = Add(Rect{0, 0, 10, 10}, 100, 2);
    // A scroll by nothing must not invalidate anything, even with every layer in range.
    stage.ScrollBy(0, 0, 1, 0, 32000);
    EXPECT_TRUE(NextFrame().empty());
    // The range of 0 to 50 takes in the sprite on layer 1 and leaves the one on layer 100 where it
    // is.
    stage.ScrollBy(5, -3, 1, 0, 50);
    EXPECT_EQ(*background->GetBounds(), (Rect{5, -3, 645, 477}));
    EXPECT_EQ(*low->GetBounds(), (Rect{5, -3, 15, 7}));
    EXPECT_EQ(*high->GetBounds(), (Rect{0, 0, 10, 10}));
    // The old and new places of the background together span {0, -3, 645, 480}, which the stage
    // cuts to its own 640 by 480.
    EXPECT_EQ(NextFrame(), (Rects{{0, 0, 640, 480}}));
}

// Notes every move the stage makes it.
class MoveLog : public BoxSprite {
  public:
    MoveLog() : BoxSprite(Rect{100, 0, 110, 10}, 1, 1) {}
    using BoxSprite::MoveBy;
    // This override would hide the other forms of MoveBy, which is why the using line above brings
    // them back. It passes the move on, since the test also checks where the sprite ends up. Only
    // dx is noted, as the scrolls tested with it are horizontal.
    void MoveBy(i16 dx, i16 dy) override {
        moves.push_back(dx);
        BoxSprite::MoveBy(dx, dy);
    }
    std::vector<i16> moves;
};

TEST_F(StageTest, AnimateScrollStepsNeverOvershoot) {
    struct Case {
        i16 dx, steps;
        std::vector<i16> moves;
    };
    // A step that has nothing left to move moves nothing: 5 in 4 is 2, 2, 1, 0.
    const Case cases[] = {
        {10, 3, {4, 4, 2}}, {-10, 3, {-4, -4, -2}}, {5, 4, {2, 2, 1}}, {-5, 4, {-2, -2, -1}}, {3, 1, {3}},
    };
    // AnimateScroll waits inside the call, where the test cannot set the time, so the virtual
    // clock has to move by itself.
    system.SetAutoAdvance(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << " in " << c.steps);
        auto* s = new MoveLog;
        stage.AddDrawable(s, 1);
        const u32 start = system.Now();
        // The step is the distance divided by the steps, rounded away from zero, and the last move
        // takes what is left: 10 / 3 becomes 4, giving 4, 4 and 2.
        stage.AnimateScroll(c.dx, 0, c.steps, 12, 0, 0, 32000);
        EXPECT_EQ(s->moves, c.moves);
        EXPECT_EQ(s->GetBounds()->left, 100 + c.dx);
        // There is one wait fewer than there are steps. For 5 in 4 that makes 3 * 83 = 249 ms,
        // although the fourth step moves nothing.
        EXPECT_GE(system.Now() - start, u32(83 * (c.steps - 1))) << "every step takes its interval";
        stage.RemoveDrawable(s, 1);
    }
}

TEST_F(StageTest, AnimateScrollWaitsOneIntervalPerStepUnlessToldNotTo) {
    system.SetAutoAdvance(1);
    auto* s = new BoxSprite(Rect{100, 0, 110, 10}, 1, 1);
    stage.AddDrawable(s, 1);
    const u32 start = system.Now();
    stage.AnimateScroll(0, 12, 4, 4, 0, 0, 32000);
    EXPECT_EQ(s->GetBounds()->top, 12);
    const u32 took = system.Now() - start;
    EXPECT_GE(took, 750u) << "three waits of a quarter second; the first step is shown at once";
    // A fourth wait would bring the time to a full second, so the upper limit catches a wait after
    // the last step.
    EXPECT_LT(took, 800u);

    const u32 again = system.Now();
    // A rate of 0 leaves out the waits but still makes the whole move.
    stage.AnimateScroll(0, -12, 4, 0, 0, 0, 32000);
    EXPECT_LT(system.Now() - again, 50u);
    EXPECT_EQ(s->GetBounds()->top, 0);
    stage.AnimateScroll(0, 12, 0, 4, 0, 0, 32000);  // no steps: nothing
    EXPECT_EQ(s->GetBounds()->top, 0);
}

TEST_F(StageTest, BackgroundsAndTheStageAsADrawable) {
    bool firstAlive = false, secondAlive = false;
    auto* first = new ProbeDrawable(Rect{0, 0, 100, 100}, &firstAlive);
    stage.SetBackground(first, 1, 1);
    EXPECT_EQ(NextFrame(), (Rects{{0, 0, 100, 100}}));
    stage.SetBackground(first, 0, 1);  // the same one: only the ownership changes
    EXPECT_TRUE(NextFrame().empty());
    // Takes ownership back after the call above gave it up. Without this, replacing the background
    // would not delete the first one.
    stage.SetBackground(first, 1, 1);
    auto* second = new ProbeDrawable(Rect{0, 0, 50, 50}, &secondAlive);
    stage.SetBackground(second, 1, 1);
    EXPECT_FALSE(firstAlive) << "an owned background goes when replaced";
    // Both the old and the new background need repainting, and the old rectangle contains the new
    // one, so one copy is enough.
    EXPECT_EQ(NextFrame(), (Rects{{0, 0, 100, 100}}));

    // Hiding the stage hides everything on it; the stage draws its layers.
    BoxSprite* s = Add(Rect{10, 10, 20, 20}, 4, 5);
    stage.Hide(false);
    EXPECT_FALSE(second->IsShown());
    EXPECT_FALSE(s->IsShown());
    stage.Show(true);
    EXPECT_TRUE(s->IsShown());
    Canvas canvas(64, 64, 16);
    const Rect part{0, 0, 15, 15};
    // The stage can draw into any port, not just the screen. The clip ends at 15, so the sprite at
    // 10 to 20 shows at (12, 12) but not at (17, 17).
    stage.Draw(canvas.Port(), &part);
    EXPECT_EQ(canvas.At(12, 12), 5u);
    EXPECT_EQ(canvas.At(17, 17), 0u);
    EXPECT_EQ(second->drawn.back(), part);
}

TEST_F(StageTest, TheDestructorDeletesOwnedMembersAndCancelsItsCallback) {
    int deaths = 0;
    // Lives on the stack and is declared outside the block, so it outlasts the stage. It is added
    // with 0, as the stage must not delete it.
    BoxSprite kept(Rect{0, 0, 5, 5}, 1, 1);
    {
        Stage local(12, nullptr);
        local.ResumeUpdates();
        local.AddDrawable(new BoxSprite(Rect{0, 0, 5, 5}, 1, 1, &deaths), 1);
        local.AddDrawable(new BoxSprite(Rect{0, 0, 5, 5}, 1, 1, &deaths), 1);
        local.AddDrawable(&kept, 0);
    }
    EXPECT_EQ(deaths, 2);
    PassAt(now_ + 500);  // the callback of the stage that is gone must not run
}

TEST_F(StageTest, AddSpriteWrapsADrawableAtItsPlace) {
    bool alive = false;
    auto* content = new ProbeDrawable(Rect{30, 40, 50, 45}, &alive);
    DrawableSprite* s = stage.AddSprite(content, 1, 8);
    EXPECT_EQ(s->GetLayer(), 8);
    EXPECT_EQ(*s->GetBounds(), (Rect{30, 40, 50, 45}));
    EXPECT_EQ(NextFrame(), (Rects{{30, 40, 50, 45}}));
    // Removing the wrapper sets off the whole chain: the stage deletes the wrapper, which then
    // deletes its content.
    stage.RemoveDrawable(s, 1);
    EXPECT_FALSE(alive) << "the stage owns the wrapper, the wrapper the content";
}

}  // namespace
