// The drawable root and sprites: hide counts, change flags, anchors, glides and their
// done events, clipping, and drawing straight to the screen.
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/drawables/Sprite.h"
#include "tests/drawables/DrawablesFixture.h"

namespace {

using SpriteTest = DrawablesTest;

// A glide's x positions, one per frame, until it ends or the frames run out.
std::vector<i16> GlideXs(Sprite& s, int frames) {
    std::vector<i16> xs;
    // The frame limit keeps a glide that fails to end from looping forever. IsGliding is asked
    // before Animate, so the list holds one x per frame played and stops right after the arrival.
    for (int i = 0; i < frames && s.IsGliding(); ++i) {
        s.Animate(nullptr);
        xs.push_back(s.GetPosition().x);
    }
    return xs;
}

// The position after step k is target * k / steps in whole numbers: 10 * 2 / 3 gives 6 and -10 * 2
// / 3 gives -6, where rounding down would give -7. With a delay of 2, two idle frames come before
// each move, so the moves fall on frames 3, 6 and 9.
TEST_F(SpriteTest, GlidesTruncateTowardZeroAndEndExactlyOnTheTarget) {
    struct Case {
        const char* name;
        Point target;
        u32 steps, delay;
        std::vector<i16> xs;
    };
    const Case cases[] = {
        {"three steps", {10, 0}, 3, 0, {3, 6, 10}},
        {"backwards truncates toward zero, not down", {-10, 0}, 3, 0, {-3, -6, -10}},
        {"a delay of 2 makes each move take three frames", {10, 0}, 3, 2, {0, 0, 3, 3, 3, 6, 6, 6, 10}},
        {"one step jumps", {7, 0}, 1, 0, {7}},
        {"no steps jump at the first step", {-7, 0}, 0, 0, {-7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own sprite and log, so the event count below belongs to one glide.
        // All cases start from (0, 0).
        BoxSprite s(Rect{0, 0, 5, 5}, 1, 0);
        EventLog log;
        s.doneEvent.target = &log;
        s.StartGlide(c.target, c.steps, c.delay);
        // The longest case takes 9 frames, so the limit of 20 is reached only if the glide does
        // not stop.
        EXPECT_EQ(GlideXs(s, 20), c.xs);
        EXPECT_FALSE(s.IsGliding());
        EXPECT_EQ(s.GetPosition(), c.target);
        ASSERT_EQ(log.events.size(), 1u) << "the done event comes once, on the last step";
        EXPECT_EQ(log.events[0].type, kGlideDoneEvent);
        // The event carries the sprite that finished, so one receiver can tell several gliding
        // sprites apart.
        EXPECT_EQ(log.events[0].ParamPointer(), &s);
    }
}

TEST_F(SpriteTest, GlideDetails) {
    EventLog log;
    BoxSprite s(Rect{0, 0, 5, 5}, 1, 0);
    s.doneEvent.target = &log;

    // y is a glide coordinate of its own; the anchor applies to the target.
    s.SetAnchor(Point{-2, -3});
    // The first of three steps takes y from 0 to 9 * 1 / 3 = 3. The anchor is added afterwards for
    // the rectangle: left 0 - 2 = -2, top 3 - 3 = 0.
    s.StartGlide(Point{0, 9}, 3, 0);
    s.Animate(nullptr);
    EXPECT_EQ(*s.GetBounds(), (Rect{-2, 0, 3, 5}));
    Point target;
    // delay starts at 9 because its expected value is 0; a GetGlide that left it unwritten would
    // otherwise go unnoticed.
    u32 steps = 0, delay = 9, step = 0;
    s.GetGlide(&target, &steps, &delay, &step);
    EXPECT_EQ(target, (Point{0, 9}));
    EXPECT_EQ(steps, 3u);
    EXPECT_EQ(delay, 0u);
    EXPECT_EQ(step, 1u);
    // Callers may pass null for the values they do not want.
    s.GetGlide(&target, nullptr, nullptr, nullptr);

    // Stopping leaves the sprite where it is and sends nothing.
    s.StopGlide();
    s.Animate(nullptr);
    EXPECT_EQ(s.GetPosition(), (Point{0, 3}));
    EXPECT_TRUE(log.events.empty());

    // Type 0 silences; another type is sent as it stands.
    s.doneEvent.type = 0;
    // A glide of one step ends in its first Animate, so an event would have to show up in the log
    // right after it.
    s.StartGlide(Point{1, 1}, 1, 0);
    s.Animate(nullptr);
    EXPECT_TRUE(log.events.empty());
    s.doneEvent.type = 77;
    s.StartGlide(Point{2, 2}, 1, 0);
    s.Animate(nullptr);
    // The log has stayed empty through the stopped and the silenced glide, so this one event comes
    // from the glide with type 77.
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].type, 77u);

    // Without a target the dispatcher's handlers are asked in turn.
    EventLog everybody;
    app->dispatcher->AddHandler(&everybody);
    s.doneEvent.target = nullptr;
    s.StartGlide(Point{3, 3}, 1, 0);
    s.Animate(nullptr);
    EXPECT_EQ(everybody.events.size(), 1u);
    // The log is a local of this test while the dispatcher belongs to the app, so it has to be
    // taken off the list before it goes out of scope.
    app->dispatcher->RemoveHandler(&everybody);
}

TEST_F(SpriteTest, ChangeFlags) {
    struct Case {
        const char* name;
        void (*change)(Sprite&);
        u32 flags;
    };
    // The table pins down which setters compare before they flag. SetBounds, MoveBy, SetLayer and
    // SetAnchor report nothing when the value stays the same, but MoveTo flags a move even from
    // (10, 10) to (10, 10).
    const Case cases[] = {
        {"an equal rectangle",
         [](Sprite& s) {
             s.SetBounds(Rect{10, 10, 20, 20});
         },
         0},
        {"another rectangle",
         [](Sprite& s) {
             s.SetBounds(Rect{10, 10, 21, 20});
         },
         kSpriteMoved},
        {"no move", [](Sprite& s) { s.MoveBy(0, 0); }, 0},
        {"a move",
         [](Sprite& s) {
             s.MoveBy(Point{0, -1});
         },
         kSpriteMoved},
        {"moving to where it is", [](Sprite& s) { s.MoveTo(10, 10); }, kSpriteMoved},
        {"hiding", [](Sprite& s) { s.Hide(false); }, kSpriteLookChanged},
        {"showing", [](Sprite& s) { s.Show(true); }, kSpriteLookChanged},
        {"the same layer", [](Sprite& s) { s.SetLayer(5); }, 0},
        {"another layer", [](Sprite& s) { s.SetLayer(6); }, kSpriteLayerChanged},
        {"the same anchor",
         [](Sprite& s) {
             s.SetAnchor(Point{0, 0});
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases that change nothing depend on these values: the corner at (10, 10), the size
        // of 10 by 10 and layer 5.
        BoxSprite s(Rect{10, 10, 20, 20}, 5, 0);
        c.change(s);
        EXPECT_EQ(s.GetChangeFlags(), c.flags);
        // SetChangeFlags adds bits to those already set instead of replacing them;
        // ClearChangeFlags is what drops them.
        s.SetChangeFlags(8);
        EXPECT_EQ(s.GetChangeFlags(), c.flags | 8);
        s.ClearChangeFlags();
        EXPECT_EQ(s.GetChangeFlags(), 0u);
    }
}

TEST_F(SpriteTest, AnchorsKeepThePosition) {
    BoxSprite s(Rect{100, 100, 140, 130}, 1, 0);
    // Changing the anchor shifts the rectangle by the difference and keeps its size of 40 by 30.
    // The position is the corner minus the anchor, 95 - (-5) = 100, so it does not change, yet the
    // sprite counts as moved because its rectangle did.
    s.SetAnchor(Point{-5, -5});
    EXPECT_EQ(*s.GetBounds(), (Rect{95, 95, 135, 125}));
    EXPECT_EQ(s.GetPosition(), (Point{100, 100}));
    EXPECT_EQ(s.GetChangeFlags(), kSpriteMoved);
    // The position is the hot spot: moving puts it, not the corner, at the point.
    s.MoveTo(Point{0, 0});
    // The corner lands at 0 + (-5) = -5, and the far edges at -5 + 40 = 35 and -5 + 30 = 25.
    EXPECT_EQ(*s.GetBounds(), (Rect{-5, -5, 35, 25}));
    Point a;
    s.GetAnchor(&a);
    EXPECT_EQ(a, (Point{-5, -5}));
}

TEST_F(SpriteTest, HideCountsNestAndWrap) {
    BoxSprite s(Rect{0, 0, 10, 10}, 1, 0);
    const Point inside{5, 5};
    s.Show(false);  // not hidden: the count wraps and hides
    // The count is unsigned and 16 bits wide, so 0 - 1 becomes 65535. Any count other than 0
    // hides, and the next Show wraps it back to 0.
    EXPECT_EQ(s.hideCount, 65535);
    EXPECT_FALSE(s.IsShown());
    // A hidden sprite reports an empty rectangle at the origin, not an empty one at its own place.
    EXPECT_EQ(*s.GetVisibleBounds(), (Rect{0, 0, 0, 0}));
    EXPECT_TRUE(s.HitTest(&inside)) << "hit testing ignores the hide count";
    s.Show(true);
    EXPECT_TRUE(s.IsShown());
    EXPECT_EQ(*s.GetVisibleBounds(), (Rect{0, 0, 10, 10}));

    // Two hides need two shows, whichever flag the calls are given; after the first Show the count
    // is still 1.
    s.Hide(false);
    s.Hide(true);
    s.Show(false);
    EXPECT_FALSE(s.IsShown());
    s.Show(false);
    EXPECT_TRUE(s.IsShown());
}

TEST_F(SpriteTest, DrawClippedDrawsTheBoundsWithinTheClipAndMarksIt) {
    struct Case {
        const char* name;
        const Rect* clip;
        bool hidden, markDirty;
        std::vector<Rect> drawn;
    };
    const Rect overlapping{0, 0, 30, 25};
    const Rect apart{100, 100, 120, 120};
    // Right and bottom edges are exclusive. This clip starts at x = 40, where the drawable ends,
    // so the two share no pixel and nothing may be drawn or marked.
    const Rect touching{40, 20, 50, 40};
    const Case cases[] = {
        {"no clip", nullptr, false, true, {{20, 20, 40, 40}}},
        {"clipped", &overlapping, false, true, {{20, 20, 30, 25}}},
        {"clipped, not marked", &overlapping, false, false, {{20, 20, 30, 25}}},
        {"a clip apart from the bounds", &apart, false, true, {}},
        {"a clip that only touches the bounds", &touching, false, true, {}},
        {"hidden", nullptr, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeDrawable d(Rect{20, 20, 40, 40});
        if (c.hidden) d.Hide(false);
        // Marks left from earlier drawing would be counted as this case's, so the list is emptied
        // first.
        Screen()->ClearDirtyRects();
        DrawPort port;
        port.image = Screen();
        // Lock supplies the pixel address and the row length of the port, so it comes before the
        // drawing and Unlock after it. The test stops here on failure, as the port would have no
        // pixels to draw to.
        ASSERT_TRUE(Screen()->Lock(&port.pixels, &port.rowBytes));
        // The result is true even for the hidden drawable and the clip that misses it: having
        // nothing to draw is not a failure.
        EXPECT_TRUE(d.DrawClipped(&port, c.clip, c.markDirty));
        Screen()->Unlock();
        EXPECT_EQ(d.drawn, c.drawn);
        std::vector<Rect> marked;
        // The list is circular and Head() is its end marker, not an item, so the walk stops when
        // it comes round to it.
        for (auto* n = Screen()->dirtyRects.First(); n != Screen()->dirtyRects.Head(); n = n->next) {
            marked.push_back(n->item);
        }
        EXPECT_EQ(marked, c.markDirty ? c.drawn : std::vector<Rect>{});
    }
}

TEST_F(SpriteTest, DrawToScreenDrawsIntoTheScreenImageAndFlushesOnRequest) {
    BoxSprite s(Rect{10, 10, 20, 15}, 1, 0x1234);
    const Rect clip{0, 0, 15, 480};
    EXPECT_TRUE(s.DrawToScreen(false, &clip, true));
    EXPECT_EQ(ScreenImagePixel(12, 12), 0x1234);
    // x = 16 lies inside the sprite, which reaches to 20, but beyond the clip's right edge at 15.
    EXPECT_EQ(ScreenImagePixel(16, 12), 0) << "outside the clip";
    EXPECT_TRUE(TakeCopies().empty()) << "not flushed";

    EXPECT_TRUE(s.DrawToScreen(true, nullptr, true));
    // The first call marked {10, 10, 15, 15} and left it waiting; the second marked the whole
    // sprite. The flush copies the box around both, which here equals the sprite's rectangle.
    EXPECT_EQ(TakeCopies(), (std::vector<Rect>{{10, 10, 20, 15}})) << "both marks, as one box";
    EXPECT_EQ(system.ScreenPixel(19, 14), 0x1234u);

    // Drawn without marking, a flush has nothing to copy.
    EXPECT_TRUE(s.DrawToScreen(true, nullptr, false));
    EXPECT_TRUE(TakeCopies().empty());
}

TEST_F(SpriteTest, DrawToScreenWithoutAScreenImageDrawsNothing) {
    app->display = nullptr;
    ProbeDrawable d(Rect{0, 0, 4, 4});
    EXPECT_FALSE(d.DrawToScreen(true, nullptr, true));
    EXPECT_TRUE(d.drawn.empty());
    // The app is still in use by the fixture after the test body, so it gets its display back. The
    // checks above do not end the test when they fail, so this line is reached either way.
    app->display = display;
}

}  // namespace
