// The range item's limits and the slider under the virtual clock: arrow clicks and
// held arrows, paging toward the pointer, thumb drags that stray and come back, which
// changes send a command, and pointers above the window.
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/TimerQueue.h"
#include "engine/drawables/Slider.h"
#include "tests/drawables/ItemFixtures.h"

namespace {

// Laid out like a scroll bar: square arrows of the bar's thickness at both ends and a
// thumb of a fixed length. It draws nothing.
class TestSlider : public Slider {
  public:
    TestSlider(const Rect& r, i32 min, i32 max, i32 value, i32 page, i32 thumbLength, EventHandler* receiver)
        : Slider(&r, 5, receiver, 0, min, max, value, page) {
        const i32 w = Thickness(bounds);
        SetSpan(decrementArrow, Near(bounds), Near(bounds) + w);
        SetSpan(incrementArrow, Far(bounds) - w, Far(bounds));
        SetSpan(track, Near(bounds) + w, Far(bounds) - w);
        SetSpan(thumb, Near(track), Near(track) + thumbLength);
        PositionThumb();
    }
    void DrawDecrementArrow(DrawPort*, Rect*) override {}
    void DrawIncrementArrow(DrawPort*, Rect*) override {}
    void DrawTrack(DrawPort*, Rect*) override {}
    void DrawThumb(DrawPort*, Rect*) override {}
};

class PlainRange : public RangeItem {
  public:
    PlainRange() : RangeItem(nullptr, 1, nullptr, 0) {}
    bool Draw(DrawPort*, const Rect*) override { return true; }
};

// The slider's value at each command, with the queue time it came at.
struct Step {
    i32 value;
    double time;
};

class ValueLog : public EventHandler {
  public:
    ValueLog() : EventHandler(false, false, false, 0, 0) {}
    bool HandleEvent(Event* e) override {
        if (e->type == kItemCommandEvent && slider)
            steps.push_back({slider->value, gApplication->timerQueue->GetTime()});
        return true;
    }
    std::vector<i32> Values() const {
        std::vector<i32> v;
        for (const Step& s : steps) v.push_back(s.value);
        return v;
    }
    Slider* slider = nullptr;
    std::vector<Step> steps;
};

// Vertical: arrows 0..20 and 200..220, track 20..200, a thumb 20 long (travel 160).
constexpr Rect kBar{0, 0, 20, 220};

class SliderTest : public ItemTest {
  protected:
    SliderTest() {
        // The repeat timing is measured on the virtual clock alone.
        system.SetAutoAdvance(0);
        SetMs(now_);
        Tick();
    }
    // Replaces the slider of the last call, which leaves the dispatcher with it.
    TestSlider* Make(i32 min, i32 max, i32 value, i32 page, const Rect& r = kBar, i32 thumbLength = 20) {
        slider_ = std::make_unique<TestSlider>(r, min, max, value, page, thumbLength, &log);
        log.slider = slider_.get();
        Dispatcher()->AddHandler(slider_.get());
        return slider_.get();
    }
    // One timer-queue pass ms later.
    void Tick(u32 ms = 0) {
        now_ += ms;
        SetMs(now_);
        app->timerQueue->Update();
    }
    // A pass every millisecond. A delivery due on a pass may come a pass late, as the
    // queue clock sums its steps, but the schedule does not slip.
    void HoldFor(u32 ms) {
        for (u32 t = 0; t < ms; ++t) Tick(1);
    }
    double Now() const { return app->timerQueue->GetTime(); }

    ValueLog log;
    u32 now_ = 1000;

  private:
    std::unique_ptr<TestSlider> slider_;
};

TEST_F(SliderTest, TheSettersKeepTheValueWithinTheLimits) {
    struct Case {
        const char* name;
        std::function<void(RangeItem&)> change;
        i32 min, value, max;
    };
    const Case plain[] = {
        {"a value below min is raised", [](RangeItem& r) { r.SetValue(-5); }, 0, 0, 100},
        {"a value above max is lowered", [](RangeItem& r) { r.SetValue(500); }, 0, 100, 100},
        {"max below min stops at min", [](RangeItem& r) { r.SetMax(-10); }, 0, 0, 0},
        {"a lower max pulls the value down", [](RangeItem& r) { r.SetMax(40); }, 0, 40, 40},
        {"min above max stops at max", [](RangeItem& r) { r.SetMin(200); }, 100, 100, 100},
        {"a higher min pushes the value up", [](RangeItem& r) { r.SetMin(70); }, 70, 70, 100},
    };
    for (const Case& c : plain) {
        SCOPED_TRACE(c.name);
        PlainRange r;
        r.SetMax(100);
        r.SetValue(50);
        c.change(r);
        EXPECT_EQ(r.min, c.min);
        EXPECT_EQ(r.value, c.value);
        EXPECT_EQ(r.max, c.max);
    }
}

TEST_F(SliderTest, TheValueStaysAPageBelowMaxAndTheLastPagePutsTheThumbAtTheEnd) {
    // The constructor holds the value within min..max only.
    TestSlider* s = Make(0, 100, 95, 10);
    EXPECT_EQ(s->value, 95);
    s->SetValue(95);
    EXPECT_EQ(s->value, 90);
    EXPECT_EQ(s->thumbShown, 1);
    EXPECT_EQ(s->thumb.bottom, s->track.bottom);
    EXPECT_EQ(s->thumb.bottom - s->thumb.top, 20);
    // A value inside the range lies by truncation: 45 x 160 / 90 = 80.
    s->SetValue(45);
    EXPECT_EQ(s->thumb.top, 20 + 80);
    s->SetValue(0);
    EXPECT_EQ(s->thumb.top, s->track.top);
    // A page larger than the whole range leaves only min.
    s->pageSize = 150;
    s->SetValue(50);
    EXPECT_EQ(s->value, 0);
}

TEST_F(SliderTest, AQuickClickOnAnArrowStepsOnceOnTheRelease) {
    struct Case {
        Point at;
        i32 after;
    };
    const Case cases[] = {{{10, 5}, 49}, {{10, 215}, 51}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        log.steps.clear();
        TestSlider* s = Make(0, 100, 50, 0);
        Press(c.at.x, c.at.y);
        EXPECT_EQ(s->tracking, 1);
        HoldFor(100);
        EXPECT_TRUE(log.steps.empty()) << "nothing before the release";
        Release(c.at.x, c.at.y);
        EXPECT_EQ(log.Values(), std::vector<i32>{c.after});
        EXPECT_EQ(s->repeatTimerId, 0);
        EXPECT_EQ(s->part, Slider::kNoPart);
        EXPECT_EQ(s->dragOff, 1);
        HoldFor(1000);
        EXPECT_EQ(log.steps.size(), 1u) << "the timer is gone";
    }
}

TEST_F(SliderTest, AHeldArrowStepsAfterThePauseThenQuickly) {
    TestSlider* s = Make(0, 100, 0, 0);
    const double pressed = Now();
    Press(10, 215);
    HoldFor(990);
    Release(10, 215);
    // Steps at 0.3, 0.32 ... 0.98 seconds after the press.
    ASSERT_EQ(log.steps.size(), 35u);
    EXPECT_NEAR(log.steps[0].time - pressed, 0.3005, 0.0006);
    for (size_t i = 1; i < log.steps.size(); ++i) {
        EXPECT_NEAR(log.steps[i].time - log.steps[i - 1].time, 0.02, 0.0011) << i;
        EXPECT_EQ(log.steps[i].value, i32(i + 1));
    }
    EXPECT_EQ(s->value, 35) << "no extra step on the release";
    HoldFor(500);
    EXPECT_EQ(log.steps.size(), 35u);
}

TEST_F(SliderTest, AHeldArrowPausesWhileThePointerIsOffItAndAStepTheLimitsRefuseSendsNothing) {
    TestSlider* s = Make(0, 100, 98, 0);
    Press(10, 215);
    HoldFor(400);
    EXPECT_EQ(s->value, 100);
    const size_t atMax = log.steps.size();
    HoldFor(200);
    EXPECT_EQ(log.steps.size(), atMax) << "steps past max send nothing";
    s->SetValue(50);
    Move(10, 100);  // onto the track
    EXPECT_EQ(s->tracking, 0);
    HoldFor(200);
    EXPECT_EQ(s->value, 50);
    Move(10, 212);
    EXPECT_EQ(s->tracking, 1);
    HoldFor(100);
    EXPECT_GT(s->value, 50);
    Release(10, 212);

    // A quick click at the limit sends nothing either.
    log.steps.clear();
    s->SetValue(0);
    Click(10, 5);
    EXPECT_EQ(s->value, 0);
    EXPECT_TRUE(log.steps.empty());
}

TEST_F(SliderTest, PagingStepsAPageLessOneAndStopsAtThePointer) {
    struct Case {
        i32 page;
        i32 firstStep;
    };
    for (const Case& c : {Case{10, 9}, Case{1, 1}, Case{0, 1}}) {
        SCOPED_TRACE(c.page);
        log.steps.clear();
        Make(0, 100, 0, c.page);
        Press(10, 150);
        ASSERT_EQ(log.steps.size(), 1u) << "the first page comes with the press";
        EXPECT_EQ(log.steps[0].value, c.firstStep);
        Release(10, 150);
    }

    // Page 10 over a travel of 160 for 90 values: 0, 9, ... 63, whose thumb (132..152)
    // reaches the pointer at 150.
    log.steps.clear();
    TestSlider* s = Make(0, 100, 0, 10);
    Press(10, 150);
    HoldFor(2000);
    EXPECT_EQ(log.Values(), (std::vector<i32>{9, 18, 27, 36, 45, 54, 63}));
    EXPECT_LE(s->thumb.top, 150);
    EXPECT_GT(s->thumb.bottom, 150);
    // Moving the pointer on lets it page further, up to the end.
    Move(10, 199);
    HoldFor(500);
    EXPECT_EQ(s->value, 90);
    Release(10, 199);

    // Before the thumb it pages back toward min.
    log.steps.clear();
    Press(10, 30);
    HoldFor(2000);
    Release(10, 30);
    ASSERT_FALSE(log.steps.empty());
    EXPECT_EQ(log.steps[0].value, 81);
    EXPECT_EQ(s->value, 0);
}

TEST_F(SliderTest, PagingReadsAPointerAboveTheWindowAsNegative) {
    // A bar reaching 200 pixels above the window: track -180..180.
    log.steps.clear();
    TestSlider* s = Make(0, 100, 90, 10, Rect{0, -200, 20, 200});
    ASSERT_EQ(s->thumb.bottom, 180);
    Press(10, 100);  // before the thumb
    Move(10, -20);   // still on the track, above the window
    EXPECT_EQ(s->tracking, 1);
    HoldFor(3000);
    Release(10, -20);
    // 81, 72 ... 45 (thumb at -10) and 36, whose thumb (-44) passed the pointer.
    EXPECT_EQ(log.Values(), (std::vector<i32>{81, 72, 63, 54, 45, 36}));
    EXPECT_LT(s->thumb.top, -20);
}

TEST_F(SliderTest, DraggingTheThumbFollowsThePointerAndAStrayDragReverts) {
    TestSlider* s = Make(0, 100, 0, 10);
    Press(10, 25);  // 5 pixels into the thumb
    ASSERT_EQ(s->part, Slider::kThumbPart);
    // 80 pixels down is half the travel: 45 of 90.
    Move(10, 105);
    EXPECT_EQ(s->value, 45);
    EXPECT_EQ(s->thumb.top, 100) << "the thumb follows the pointer";
    // Values are rounded to the nearest: 81.5 / (160 / 90) is still 45.
    Move(10, 106);
    EXPECT_EQ(s->value, 45);
    EXPECT_EQ(s->thumb.top, 101);
    Move(10, 107);
    EXPECT_EQ(s->value, 46);
    // Across the axis more than four thicknesses (80) away: back to where it began.
    Move(91, 107);
    EXPECT_EQ(s->value, 0);
    EXPECT_EQ(s->thumb.top, s->track.top);
    // Exactly four thicknesses away is still dragging.
    Move(90, 107);
    EXPECT_EQ(s->value, 46);
    // So is a pointer off the top of the window: the thumb stops at the start.
    Move(10, -30);
    EXPECT_EQ(s->value, 0);
    Move(10, -80);
    EXPECT_EQ(s->value, 0);
    // Beyond the end of the track the value stops at the last page.
    Move(10, 270);
    EXPECT_EQ(s->value, 90);
    EXPECT_EQ(s->thumb.bottom, s->track.bottom);
    Release(10, 270);
    EXPECT_EQ(log.Values(), (std::vector<i32>{45, 46, 0, 46, 0, 90}));
    EXPECT_EQ(s->dragOff, 1);
}

TEST_F(SliderTest, CommandsDuringADragComeOnePerChange) {
    struct Case {
        const char* name;
        u8 notify;
        std::vector<Point> moves;  // after grabbing the thumb at (10, 25)
        std::vector<i32> commands;
    };
    const Case cases[] = {
        {"moves within one value send nothing", 1, {{10, 25}, {10, 26}, {10, 24}, {12, 25}}, {}},
        {"one per change, also back to the start", 1, {{10, 105}, {10, 105}, {10, 107}, {10, 25}}, {45, 46, 0}},
        {"a stray that changes nothing sends nothing", 1, {{200, 25}}, {}},
        {"without notifying none at all", 0, {{10, 105}, {10, 107}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.steps.clear();
        TestSlider* s = Make(0, 100, 0, 10);
        s->notifyWhileDragging = c.notify;
        Press(10, 25);
        for (const Point& p : c.moves) Move(p.x, p.y);
        Release(c.moves.back().x, c.moves.back().y);
        EXPECT_EQ(log.Values(), c.commands);
    }
}

TEST_F(SliderTest, WithNothingToScrollTheThumbCannotBeGrabbed) {
    struct Case {
        const char* name;
        i32 min, max, page, thumbLength;
    };
    const Case cases[] = {
        {"range 0", 0, 10, 10, 20},
        {"a track shorter than one and a half thumbs", 0, 100, 10, 121},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.steps.clear();
        TestSlider* s = Make(c.min, c.max, 0, c.page, kBar, c.thumbLength);
        EXPECT_EQ(s->thumbShown, 0);
        const Rect before = s->thumb;
        Press(10, 25);
        EXPECT_NE(s->part, Slider::kThumbPart);
        Move(10, 150);
        EXPECT_EQ(s->value, 0) << "no drag";
        HoldFor(500);
        Release(10, 150);
        EXPECT_EQ(s->thumb.top, before.top) << "the thumb keeps its place";
    }
    // With range 0 presses on the track still page, and change nothing.
    log.steps.clear();
    TestSlider* s = Make(0, 10, 0, 10);
    Press(10, 150);
    HoldFor(500);
    Release(10, 150);
    EXPECT_EQ(s->value, 0);
    EXPECT_TRUE(log.steps.empty());
}

TEST_F(SliderTest, AReleasedSliderLeavesOtherTimersAlone) {
    TestSlider* s = Make(0, 100, 50, 0);
    Press(10, 5);
    const u16 used = s->repeatTimerId;
    ASSERT_NE(used, 0);
    Release(10, 5);
    EXPECT_EQ(s->repeatTimerId, 0);
    // The next timer gets the id the slider had; a second release must not cancel it.
    gTimerId = u16(used - 1);
    EventLog other;
    const Event e = MakeEvent(nullptr, nullptr, 77);
    ASSERT_EQ(app->timerQueue->PostEvent(0.05, 1, &e, &other), used);
    Point p{10, 5};
    s->MouseUp(&p);
    HoldFor(100);
    EXPECT_EQ(other.events.size(), 1u);

    // A repeat event arriving with no press in progress starts no timer.
    Event stray = MakeEvent(s, nullptr, kSliderRepeatEvent);
    EXPECT_TRUE(s->HandleEvent(&stray));
    EXPECT_EQ(s->repeatTimerId, 0);
    // Other events are not the slider's.
    Event command = MakeEvent(s, nullptr, kItemCommandEvent);
    EXPECT_FALSE(s->HandleEvent(&command));
}

TEST_F(SliderTest, AHorizontalSliderGrowsToTheRight) {
    TestSlider* s = Make(0, 100, 0, 10, Rect{0, 0, 220, 20});
    EXPECT_EQ(s->vertical, 0);
    Press(150, 10);  // the track after the thumb
    EXPECT_EQ(s->value, 9);
    Release(150, 10);
    s->SetValue(0);
    Press(25, 10);
    Move(105, 10);
    Release(105, 10);
    EXPECT_EQ(s->value, 45);
    EXPECT_EQ(s->thumb.left, 100);
}

}  // namespace
