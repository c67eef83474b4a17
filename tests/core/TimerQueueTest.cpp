/*
 * Posts events to a TimerQueue, moves a virtual clock by hand and checks what is delivered, in
 * which order and at what queue time. Recorder is the target handler: it notes each delivery and
 * can run an action from inside it, which is how posting and updating during a pass are tested.
 * The fixture owns a resumed queue and one recorder; UpdateAt sets the clock and then runs a pass.
 * A post from the test's own thread is staged, one from another thread takes a pool slot, and a
 * pass moves both into the schedule.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine/core/EventHandler.h"
#include "engine/core/TimerQueue.h"
#include "tests/core/HeadlessApp.h"

namespace {

struct Delivery {
    u32 type;
    std::intptr_t param;
    double time;  // queue time at delivery
};

// Records what it is given; an optional action runs inside the delivery.
class Recorder : public EventHandler {
  public:
    explicit Recorder(TimerQueue* queue) : EventHandler(false, false, false, 0, 0), queue_(queue) {}
    bool HandleEvent(Event* e) override {
        // Noted before the action runs, so a pass nested in the action appends its deliveries
        // after this one.
        got.push_back({e->type, e->param, queue_->GetTime()});
        if (onEvent) onEvent(*e);
        return true;
    }
    std::vector<u32> Types() const {
        std::vector<u32> types;
        for (const Delivery& d : got) types.push_back(d.type);
        return types;
    }

    std::vector<Delivery> got;
    std::function<void(const Event&)> onEvent;

  private:
    TimerQueue* queue_;
};

class TimerQueueTest : public HeadlessTest {
  protected:
    TimerQueueTest() { queue.Resume(); }

    // Moves the virtual clock to the given second and runs one pass.
    void UpdateAt(double seconds) {
        SetSeconds(seconds);
        queue.Update();
    }
    Event Typed(u32 type, void* source = nullptr) { return MakeEvent(nullptr, source, type); }
    // Repeat 0 stands for a periodic event and n for n deliveries. Returns the id that CancelEvent
    // takes, or 0 if the post was refused.
    u16 Post(double delay, u16 repeat, u32 type, EventHandler* target, void* source = nullptr) {
        Event e = Typed(type, source);
        return queue.PostEvent(delay, repeat, &e, target);
    }
    // Posts from a thread of its own, as the sound fill does.
    std::vector<u16> PostFromOtherThread(int count, u32 type, EventHandler* target, i32 param = 0) {
        std::vector<u16> ids;
        std::thread poster([&] {
            for (int i = 0; i < count; ++i) {
                Event e = MakeEvent(nullptr, nullptr, type, param);
                ids.push_back(queue.PostEvent(0, 1, &e, target));
            }
        });
        // The join orders the thread's writes to ids before the read below, so the vector needs no
        // lock.
        poster.join();
        return ids;
    }

    TimerQueue queue{16};
    Recorder recorder{&queue};
};

TEST_F(TimerQueueTest, PeriodicEventIsNotMadeUpWhenTheQueueFallsBehind) {
    Post(0.5, 0, 7, &recorder);
    UpdateAt(0.4);
    EXPECT_TRUE(recorder.got.empty());
    // 0.5, 1.0 and 1.5 have all passed, yet one delivery is due, and the next counts from this
    // pass: 1.7 + 0.5 = 2.2.
    UpdateAt(1.7);
    ASSERT_EQ(recorder.got.size(), 1u);  // once, rescheduled to 2.2
    EXPECT_DOUBLE_EQ(recorder.got[0].time, 1.7);
    UpdateAt(1.8);
    EXPECT_EQ(recorder.got.size(), 1u);
    // A schedule kept on multiples of 0.5 would have fired at 2.0 and fail here.
    UpdateAt(2.19);
    EXPECT_EQ(recorder.got.size(), 1u);
    UpdateAt(2.2);
    EXPECT_EQ(recorder.got.size(), 2u);
}

TEST_F(TimerQueueTest, RepeatCountsDownAndZeroDelayDeliversAllInOnePass) {
    // With no delay the next due time equals the last one, so the event stays due until its count
    // is used up.
    Post(0, 3, 1, &recorder);    // three at once
    Post(0.5, 2, 2, &recorder);  // at 0.5 and 1.0, then gone
    UpdateAt(0.001);
    EXPECT_EQ(recorder.Types(), (std::vector<u32>{1, 1, 1}));
    UpdateAt(0.5);
    UpdateAt(1.0);
    UpdateAt(5.0);
    EXPECT_EQ(recorder.Types(), (std::vector<u32>{1, 1, 1, 2, 2}));
}

TEST_F(TimerQueueTest, PostDuringDeliveryWaitsForTheNextPass) {
    recorder.onEvent = [&](const Event& e) {
        if (e.type == 1) Post(0, 1, 2, &recorder);
    };
    Post(0, 1, 1, &recorder);
    UpdateAt(0.001);
    // The new event is due at once but stays staged, so a handler that posts with zero delay
    // cannot keep a pass from ending.
    EXPECT_EQ(recorder.Types(), (std::vector<u32>{1}));
    UpdateAt(0.002);
    EXPECT_EQ(recorder.Types(), (std::vector<u32>{1, 2}));
}

TEST_F(TimerQueueTest, PausedQueueStandsStillAndPauseDoesNotShortenWaits) {
    int idleRuns = 0;
    queue.AddIdleCallback([](void* n) { ++*static_cast<int*>(n); }, &idleRuns);
    UpdateAt(2.0);
    queue.Pause();
    EXPECT_DOUBLE_EQ(queue.GetTime(), 2.0);
    // Posted at queue time 2.0 and so due at 3.0, whatever the clock does during the pause.
    Post(1.0, 1, 1, &recorder);
    UpdateAt(12.0);  // ten seconds in the background
    EXPECT_TRUE(recorder.got.empty());
    EXPECT_EQ(idleRuns, 1);
    EXPECT_DOUBLE_EQ(queue.GetTime(), 2.0);

    queue.Resume();
    // Ten clock seconds fell in the pause, so clock 12.9 is queue time 2.9 and 13.0 is 3.0.
    UpdateAt(12.9);
    EXPECT_TRUE(recorder.got.empty());
    UpdateAt(13.0);
    ASSERT_EQ(recorder.got.size(), 1u);
    EXPECT_DOUBLE_EQ(recorder.got[0].time, 3.0);
    // The passes at 2.0, 12.9 and 13.0 ran the callback; the paused one did not.
    EXPECT_EQ(idleRuns, 3);
}

TEST_F(TimerQueueTest, ClockStepBackwardsAdvancesNothing) {
    UpdateAt(5.0);
    Post(0.5, 1, 1, &recorder);
    UpdateAt(4.0);  // the millisecond counter wrapped
    EXPECT_DOUBLE_EQ(queue.GetTime(), 5.0);
    // The wait began at 5.0 and ends by clock 5.5: the step back neither loses the event nor
    // lengthens its wait.
    UpdateAt(5.5);
    EXPECT_EQ(recorder.got.size(), 1u);
}

TEST_F(TimerQueueTest, EqualDueTimesKeepPostingOrder) {
    Post(1.0, 1, 1, &recorder);
    Post(0.5, 1, 2, &recorder);
    Post(1.0, 1, 3, &recorder);
    Post(0.5, 1, 4, &recorder);
    UpdateAt(1.0);
    EXPECT_EQ(recorder.Types(), (std::vector<u32>{2, 4, 1, 3}));
}

TEST_F(TimerQueueTest, NullTargetGoesToTheApplicationAndNoApplicationDropsIt) {
    Post(0, 1, 1, nullptr);
    UpdateAt(0.1);  // no application: nothing to deliver to, nothing breaks
    EXPECT_TRUE(recorder.got.empty());
}

// Each way of cancelling, tried on an event that waits in each place: posted by this
// thread and not yet moved, posted by another thread and not yet moved, scheduled.
TEST_F(TimerQueueTest, CancelWorksWhereverTheEventWaits) {
    int source = 0;
    // Its event differs from the one under test in target, type and source, so none of the
    // cancellations below may touch it.
    Recorder other{&queue};
    struct Way {
        const char* name;
        std::function<void(TimerQueue&, u16 id)> cancel;
    };
    const std::vector<Way> ways = {
        {"id", [](TimerQueue& q, u16 id) { EXPECT_TRUE(q.CancelEvent(id)); }},
        {"source", [&](TimerQueue& q, u16) { q.CancelEventsFrom(&source); }},
        {"target", [&](TimerQueue& q, u16) { q.CancelEventsFor(&recorder); }},
        {"type", [](TimerQueue& q, u16) { q.CancelEventsOfType(5, nullptr); }},
        {"type and target", [&](TimerQueue& q, u16) { q.CancelEventsOfType(5, &recorder); }},
    };
    enum Where { kStaged, kPool, kScheduled };
    for (const Way& way : ways) {
        for (Where where : {kStaged, kPool, kScheduled}) {
            SCOPED_TRACE(testing::Message() << way.name << " in place " << where);
            // The queue is shared by all fifteen rounds; each ends a full second later, past the
            // 0.5 delays, so nothing carries over.
            recorder.got.clear();
            other.got.clear();
            u16 id = 0;
            if (where == kPool) {
                std::thread t([&] {
                    Event e = MakeEvent(nullptr, &source, 5);
                    id = queue.PostEvent(0.5, 1, &e, &recorder);
                });
                t.join();
            } else {
                id = Post(0.5, 1, 5, &recorder, &source);
            }
            ASSERT_NE(id, 0);
            Post(0.5, 1, 6, &other);  // survives every way
            // The clock has not moved, so this pass schedules both events without delivering them.
            if (where == kScheduled) queue.Update();
            way.cancel(queue, id);
            EXPECT_FALSE(queue.CancelEvent(id));
            UpdateAt(queue.GetTime() + 1.0);
            EXPECT_TRUE(recorder.got.empty());
            EXPECT_EQ(other.Types(), (std::vector<u32>{6}));
        }
    }
}

TEST_F(TimerQueueTest, CancelOfTypeWithTargetSparesOtherTargets) {
    Recorder other{&queue};
    Post(0.5, 1, 5, &recorder);
    Post(0.5, 1, 5, &other);
    Post(0.5, 1, 6, &recorder);
    queue.CancelEventsOfType(5, &recorder);
    UpdateAt(1.0);
    EXPECT_EQ(recorder.Types(), (std::vector<u32>{6}));
    EXPECT_EQ(other.Types(), (std::vector<u32>{5}));
}

TEST_F(TimerQueueTest, IdleCallbacksRunInOrderAndMayCancelThemselvesOrOthers) {
    struct State {
        TimerQueue* queue;
        std::vector<int> runs;
        u16 ids[3] = {};
    } state{&queue, {}, {}};
    state.ids[0] = queue.AddIdleCallback(
        [](void* p) {
            auto* s = static_cast<State*>(p);
            s->runs.push_back(0);
            s->queue->CancelEvent(s->ids[0]);  // itself
        },
        &state);
    state.ids[1] = queue.AddIdleCallback(
        [](void* p) {
            auto* s = static_cast<State*>(p);
            s->runs.push_back(1);
            // Takes effect within the same pass, so callback 2 never runs; in the second pass 0 is
            // gone and 1 runs alone, giving 0, 1, 1.
            s->queue->CancelEvent(s->ids[2]);  // the one after it
        },
        &state);
    state.ids[2] = queue.AddIdleCallback([](void* p) { static_cast<State*>(p)->runs.push_back(2); }, &state);
    UpdateAt(0.1);
    UpdateAt(0.2);
    EXPECT_EQ(state.runs, (std::vector<int>{0, 1, 1}));
    EXPECT_FALSE(queue.CancelEvent(state.ids[2]));
    EXPECT_TRUE(queue.CancelEvent(state.ids[1]));
}

TEST_F(TimerQueueTest, IdsSkipZeroWhenTheCounterWraps) {
    // The counter is 16 bits wide and shared by events and idle callbacks: 65535, then 1, then 2,
    // since 0 means a refused post.
    gTimerId = 65534;
    EXPECT_EQ(Post(1, 1, 1, &recorder), 65535);
    EXPECT_EQ(Post(1, 1, 1, &recorder), 1);
    EXPECT_EQ(queue.AddIdleCallback([](void*) {}, nullptr), 2);
}

TEST_F(TimerQueueTest, OtherThreadsShareSixteenSlotsWhileThisThreadIsNeverRefused) {
    std::vector<u16> ids = PostFromOtherThread(17, 1, &recorder);
    for (int i = 0; i < 16; ++i) EXPECT_NE(ids[i], 0) << i;
    EXPECT_EQ(ids[16], 0);
    for (int i = 0; i < 40; ++i) EXPECT_NE(Post(0, 1, 2, &recorder), 0);

    UpdateAt(0.1);
    std::vector<u32> expected(40, 2);  // staged posts first
    expected.insert(expected.end(), 16, 1);
    EXPECT_EQ(recorder.Types(), expected);
    // The pool is free again after the pass.
    EXPECT_NE(PostFromOtherThread(1, 3, &recorder)[0], 0);
}

TEST_F(TimerQueueTest, NegativeParamSurvivesStagingAndPool) {
    Event e = MakeEvent(nullptr, nullptr, 1, -2);
    queue.PostEvent(0, 1, &e, &recorder);
    PostFromOtherThread(1, 2, &recorder, -2);
    Event unsignedForm;
    unsignedForm.type = 3;
    // Must be read as signed: widened without its sign, 0xFFFFFFFE would be 4294967294 in a 64-bit
    // param instead of -2.
    unsignedForm.SetParam(u32(0xFFFFFFFEu));
    queue.PostEvent(0, 1, &unsignedForm, &recorder);
    UpdateAt(0.1);
    ASSERT_EQ(recorder.got.size(), 3u);
    for (const Delivery& d : recorder.got) EXPECT_EQ(d.param, -2) << d.type;
}

// A modal loop inside a delivery: the inner pass delivers, cancels and deletes while
// the outer one still walks the same lists.
TEST_F(TimerQueueTest, UpdateInsideADelivery) {
    auto doomed = std::make_unique<Recorder>(&queue);
    u16 doomedId = Post(0.2, 0, 9, doomed.get());
    Post(0.1, 1, 2, &recorder);
    Post(0.1, 1, 3, &recorder);
    bool nested = false;
    recorder.onEvent = [&](const Event& e) {
        if (e.type != 2 || nested) return;
        nested = true;
        Post(0, 1, 4, &recorder);
        UpdateAt(0.25);  // moves the post in, delivers 3, 4 and the doomed handler's event
        // Cancelled before the handler is freed, since the event repeats without end and would
        // otherwise be sent to a deleted object.
        queue.CancelEvent(doomedId);
        doomed.reset();
    };
    UpdateAt(0.1);
    EXPECT_EQ(recorder.Types(), (std::vector<u32>{2, 3, 4}));
    // Well past the doomed event's next due time, which shows that the outer pass kept no hold on
    // it.
    UpdateAt(5.0);
    EXPECT_EQ(recorder.Types(), (std::vector<u32>{2, 3, 4}));
}

TEST_F(TimerQueueTest, UpdateInsideAnIdleCallback) {
    using Self = std::remove_pointer_t<decltype(this)>;
    struct Modal {
        // Typed as the test's own class because C++ allows access to the fixture's protected
        // members only through that class here.
        Self* test;
        int depth = 0;
        int runs = 0;
        u16 self = 0;
    } modal{this};
    modal.self = queue.AddIdleCallback(
        [](void* p) {
            auto* m = static_cast<Modal*>(p);
            ++m->runs;
            // The inner run stops here, so nesting ends at two levels. The outer one goes on to
            // cancel the callback, hence two runs in total.
            if (m->depth++ > 0) return;
            m->test->Post(0, 1, 1, &m->test->recorder);
            m->test->UpdateAt(0.5);  // runs this callback again, one level down
            m->test->queue.CancelEvent(m->self);
        },
        &modal);
    UpdateAt(0.1);
    EXPECT_EQ(modal.runs, 2);
    EXPECT_EQ(recorder.Types(), (std::vector<u32>{1}));
    UpdateAt(0.6);
    EXPECT_EQ(modal.runs, 2);
}

}  // namespace
