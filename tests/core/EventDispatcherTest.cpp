#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/TimerQueue.h"
#include "tests/core/HeadlessApp.h"
#include "tests/core/Probe.h"

namespace {

using Log = std::vector<std::string>;

class EventDispatcherTest : public ApplicationTest {
  protected:
    Probe* Add(const std::string& name, Probe::Options options) {
        probes.push_back(std::make_unique<Probe>(name, &log, options));
        dispatcher.AddHandler(probes.back().get());
        return probes.back().get();
    }
    void Move(int x, int y) {
        Point p{i16(x), i16(y)};
        dispatcher.MouseMoved(&p);
    }
    void Press(int x, int y, u16 button = 1) {
        Point p{i16(x), i16(y)};
        dispatcher.MouseDown(&p, button, 0);
    }
    void Release(int x, int y, u16 button = 1) {
        Point p{i16(x), i16(y)};
        dispatcher.MouseUp(&p, button);
    }
    Log Take() {
        Log taken;
        taken.swap(log);
        return taken;
    }

    Log log;
    EventDispatcher dispatcher{16};
    std::vector<std::unique_ptr<Probe>> probes;  // destroyed before the dispatcher
};

const Rect kLeft{0, 0, 100, 100};
const Rect kRight{100, 0, 200, 100};

TEST_F(EventDispatcherTest, BroadcastGoesByPriorityNewestFirstAmongEquals) {
    Add("p1", {.priority = 1});
    Add("p5a", {.priority = 5});
    Add("p5b", {.priority = 5});
    Probe* p3 = Add("p3", {.priority = 3});
    Event e = MakeEvent(nullptr, nullptr, 10);
    dispatcher.SendEvent(&e, nullptr);
    EXPECT_EQ(Take(), (Log{"p5b:event10", "p5a:event10", "p3:event10", "p1:event10"}));

    p3->takesEvents = true;
    probes[2]->eventsOff = 1;  // p5b
    dispatcher.SendEvent(&e, nullptr);
    EXPECT_EQ(Take(), (Log{"p5a:event10", "p3:event10"}));

    // A target, given or carried by the event, gets it alone, unless its events are off.
    dispatcher.SendEvent(&e, probes[0].get());
    e.target = probes[2].get();
    dispatcher.SendEvent(&e, nullptr);
    EXPECT_EQ(Take(), (Log{"p1:event10"}));
}

TEST_F(EventDispatcherTest, KeysGoToTheFocusThenToHandlersOutsideTheTabOrder) {
    Probe* a = Add("a", {.tabOrder = 1});
    Add("b", {.tabOrder = 2});
    Probe* plain = Add("plain", {});
    dispatcher.KeyDown('x', 0);
    EXPECT_EQ(Take(), (Log{"plain:key120"}));

    dispatcher.SetFocus(a);
    a->takesKeys = true;
    dispatcher.KeyDown('x', 0);
    dispatcher.KeyUp('x', 0);
    EXPECT_EQ(Take(), (Log{"a:gain", "a:key120", "a:up120"}));

    a->takesKeys = false;
    plain->takesKeys = true;
    dispatcher.KeyDown(kKeyTab, 0);  // taken: the focus stays
    EXPECT_EQ(Take(), (Log{"a:key9", "plain:key9"}));

    // Not even the focus hears keys while a button is held.
    Press(500, 500);
    dispatcher.KeyDown('x', 0);
    dispatcher.KeyUp('x', 0);
    Release(500, 500);
    EXPECT_EQ(Take(), Log{});
}

TEST_F(EventDispatcherTest, TabAndShiftTabMoveAroundTheTabOrder) {
    Probe* second = Add("second", {.tabOrder = 2});
    Add("first", {.tabOrder = 1});
    Add("third", {.tabOrder = 2});  // after the earlier one of equal order
    Add("keyless", {.keys = false, .tabOrder = 3});

    dispatcher.KeyDown(kKeyTab, kModShift);  // no focus: the last that qualifies
    EXPECT_EQ(Take(), (Log{"third:gain"}));
    dispatcher.KeyDown(kKeyTab, 0);  // offered to the focus first; wraps past the one without keys
    EXPECT_EQ(Take(), (Log{"third:key9", "third:lose", "first:gain"}));
    dispatcher.KeyDown(kKeyTab, 0);
    EXPECT_EQ(Take(), (Log{"first:key9", "first:lose", "second:gain"}));

    // Clicks switched off on the focus: it keeps the focus, and Tab skips it afterwards.
    second->clicksOff++;
    EXPECT_EQ(dispatcher.Focus(), second);
    dispatcher.KeyDown(kKeyTab, 0);
    EXPECT_EQ(Take(), (Log{"second:key9", "second:lose", "third:gain"}));
    dispatcher.KeyDown(kKeyTab, 4);  // either Shift bit goes backwards
    EXPECT_EQ(Take(), (Log{"third:key9", "third:lose", "first:gain"}));
    dispatcher.KeyDown(kKeyTab, 8);
    EXPECT_EQ(Take(), (Log{"first:key9", "first:lose", "third:gain"}));
}

TEST_F(EventDispatcherTest, TabWithTheOnlyFocusableHandlerKeepsItsFocus) {
    Probe* only = Add("only", {.tabOrder = 1});
    Add("keyless", {.keys = false, .tabOrder = 2});
    dispatcher.KeyDown(kKeyTab, 0);
    EXPECT_EQ(Take(), (Log{"only:gain"}));
    dispatcher.KeyDown(kKeyTab, 0);
    dispatcher.KeyDown(kKeyTab, kModShift);
    EXPECT_EQ(Take(), (Log{"only:key9", "only:key9"}));  // no LoseFocus/GainFocus
    EXPECT_EQ(dispatcher.Focus(), only);

    // Focus may not go to a handler with keys off: the focus is lost altogether.
    dispatcher.SetFocus(probes[1].get());
    EXPECT_EQ(Take(), (Log{"only:lose"}));
    EXPECT_EQ(dispatcher.Focus(), nullptr);
}

TEST_F(EventDispatcherTest, HoverEntersAndLeavesWithoutCapture) {
    Add("left", {.area = kLeft});
    Add("right", {.area = kRight});
    Add("cold", {.area = kLeft, .hover = false});
    Move(10, 10);
    Move(20, 20);
    Move(150, 10);
    Move(300, 10);
    EXPECT_EQ(Take(), (Log{"left:enter", "left:leave", "right:enter", "right:leave"}));
    EXPECT_EQ(gLastMousePoint, (Point{300, 10}));
}

TEST_F(EventDispatcherTest, CaptureTakesDragsAndOnlyItsOwnHoverUntilRelease) {
    Probe* left = Add("left", {.area = kLeft, .priority = 2});
    Probe* right = Add("right", {.area = kRight, .priority = 1});
    left->dragOff = right->dragOff = 0;
    Move(10, 10);
    Take();

    Press(10, 10);
    EXPECT_EQ(Take(), (Log{"left:drag", "right:drag", "left:press1x1"}));
    EXPECT_EQ(dispatcher.Capture(), left);
    Move(150, 10);  // only the captured handler drags and leaves; the other is not entered
    EXPECT_EQ(Take(), (Log{"left:drag", "left:leave"}));
    Move(50, 10);
    EXPECT_EQ(Take(), (Log{"left:drag", "left:enter"}));
    Move(150, 10);
    Take();
    Release(150, 10);  // hover is worked out again once the capture is gone
    EXPECT_EQ(Take(), (Log{"left:release", "left:drag", "right:drag", "right:enter"}));
    EXPECT_EQ(gMouseButtonHeld, 0);
}

TEST_F(EventDispatcherTest, MovesReachEveryHandlerThatAskedForThemEvenUnderCapture) {
    Probe* left = Add("left", {.area = kLeft, .hover = false, .priority = 2});
    Probe* right = Add("right", {.area = kRight, .hover = false, .priority = 1});
    left->moveOff = right->moveOff = 0;
    Press(10, 10);
    Move(150, 10);
    EXPECT_EQ(Take(), (Log{"left:move", "right:move", "left:press1x1", "left:move", "right:move"}));
}

TEST_F(EventDispatcherTest, RefusedPressGetsNoReleaseAndIsNotOfferedFurther) {
    Probe* top = Add("top", {.area = kLeft, .hover = false, .keys = false, .priority = 2});
    Add("below", {.area = kLeft, .hover = false, .keys = false, .priority = 1});
    Add("keyed", {.hover = false});
    top->takesPress = false;
    Press(10, 10);
    EXPECT_EQ(dispatcher.Capture(), nullptr);
    Press(20, 20, 2);  // a second button while one is held is dropped
    Release(10, 10, 2);
    dispatcher.KeyDown('k', 0);  // the held button still keeps keys away
    Release(10, 10);
    dispatcher.KeyDown('k', 0);
    EXPECT_EQ(Take(), (Log{"top:press1x1", "keyed:key107"}));
}

struct ClickStep {
    double time;
    int x, y;
    u16 button;
    int expected;  // the click count the handler is given; 0: the press hits nothing
};

// One press-and-release per step on a handler covering (0,0)-(100,100); the
// double-click time is 0.5 s.
struct ClickCase {
    const char* name;
    std::vector<ClickStep> steps;
};

TEST_F(EventDispatcherTest, ClickCounting) {
    const std::vector<ClickCase> cases = {
        {"series", {{0.0, 10, 10, 1, 1}, {0.2, 13, 10, 1, 2}, {0.4, 10, 13, 1, 3}}},
        {"six pixels along either axis restart", {{0.0, 10, 10, 1, 1}, {0.2, 16, 10, 1, 1}, {0.3, 16, 4, 1, 1}}},
        {"five pixels continue", {{0.0, 10, 10, 1, 1}, {0.2, 15, 15, 1, 2}}},
        {"another button restarts", {{0.0, 10, 10, 1, 1}, {0.2, 10, 10, 2, 1}, {0.3, 10, 10, 2, 2}}},
        {"too slow restarts", {{0.0, 10, 10, 1, 1}, {0.6, 10, 10, 1, 1}}},
        // A press on nothing is not counted and restarts nothing, but it moves the time
        // of the last press on, so the next press continues the series.
        {"press on nothing keeps the series alive", {{0.0, 10, 10, 1, 1}, {0.4, 300, 300, 1, 0}, {0.8, 13, 10, 1, 2}}},
    };
    Probe* h = Add("h", {.area = kLeft, .hover = false});
    double start = 0;
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        start += 10;  // far from the previous case
        for (const ClickStep& step : c.steps) {
            SetSeconds(start + step.time);
            h->lastClickCount = 0;
            Press(step.x, step.y, step.button);
            Release(step.x, step.y, step.button);
            EXPECT_EQ(h->lastClickCount, step.expected) << "at " << step.time;
        }
    }
}

TEST_F(EventDispatcherTest, ClickTimeIsQueueTimeSoABackgroundPauseDoesNotCount) {
    Probe* h = Add("h", {.area = kLeft, .hover = false});
    Press(10, 10);
    Release(10, 10);
    app->timerQueue->Pause();
    SetSeconds(30);
    app->timerQueue->Resume();
    SetSeconds(30.2);
    Press(10, 10);
    EXPECT_EQ(h->lastClickCount, 2);
}

TEST_F(EventDispatcherTest, RemovingTheCaptureDropsThePress) {
    Add("h", {.area = kLeft, .priority = 1});
    Add("other", {.area = kLeft, .priority = 0});
    Press(10, 10);
    EXPECT_EQ(Take(), (Log{"h:enter", "h:press1x1"}));
    probes[0].reset();  // deleted under the press
    EXPECT_EQ(dispatcher.Capture(), nullptr);
    EXPECT_EQ(dispatcher.Hover(), nullptr);
    EXPECT_EQ(gMouseButtonHeld, 0);
    Release(10, 10);  // no held button any more: dropped, no hover recomputed
    EXPECT_EQ(Take(), Log{});
}

TEST_F(EventDispatcherTest, CancelMouseEndsThePressFromOutside) {
    Probe* h = Add("h", {.area = kLeft, .hover = false});
    Press(10, 10);
    h->clicksOff = 1;  // the release is given regardless
    Point where{150, 10};
    dispatcher.CancelMouse(&where);
    EXPECT_EQ(Take(), (Log{"h:press1x1", "h:release"}));
    EXPECT_EQ(gMouseButtonHeld, 0);
    EXPECT_EQ(dispatcher.Capture(), nullptr);
}

// A handler deleted by another during a broadcast is skipped and never touched.
TEST_F(EventDispatcherTest, HandlersMayBeDeletedDuringAWalk) {
    Add("first", {.priority = 3});
    Add("second", {.priority = 2});
    Add("third", {.priority = 1});
    struct Killer : EventHandler {
        explicit Killer(std::unique_ptr<Probe>* victim) : EventHandler(false, false, false, 0, 3), victim(victim) {}
        bool HandleEvent(Event*) override {
            victim->reset();
            return false;
        }
        std::unique_ptr<Probe>* victim;
    } killer(&probes[1]);
    dispatcher.AddHandler(&killer);
    Event e = MakeEvent(nullptr, nullptr, 1);
    dispatcher.SendEvent(&e, nullptr);
    dispatcher.SendEvent(&e, nullptr);
    EXPECT_EQ(Take(), (Log{"first:event1", "third:event1", "first:event1", "third:event1"}));
}

TEST_F(EventDispatcherTest, DestroyedDispatcherLeavesItsHandlersUnregistered) {
    Probe* h = Add("h", {});
    {
        EventDispatcher other(16);
        dispatcher.RemoveHandler(h);
        other.AddHandler(h);
        EXPECT_EQ(h->dispatcher, &other);
    }
    EXPECT_EQ(h->dispatcher, nullptr);
}

}  // namespace
