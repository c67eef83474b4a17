// The timer queue's hand-off between a posting thread and the main thread, run under
// ThreadSanitizer: every post that the pool accepts is delivered exactly once, while
// the main thread updates, pauses, resumes, posts and cancels at the same time.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/core/EventHandler.h"
#include "engine/core/TimerQueue.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

// Event type 1 carries the poster's index and type 2 comes from the main thread. HandleEvent runs
// inside Update, on the main thread, so plain ints are enough.
class Counter : public EventHandler {
  public:
    Counter() : EventHandler(false, false, false, 0, 0) {}
    bool HandleEvent(Event* e) override {
        if (e->type == 1) {
            ++seen.at(std::size_t(e->ParamI32()));
        } else {
            ++mainDeliveries;
        }
        return true;
    }
    std::vector<int> seen;
    int mainDeliveries = 0;
};

TEST(TimerQueueThreads, EveryAcceptedPostFromAnotherThreadIsDeliveredOnce) {
    platform::HeadlessPlatform system;
    platform::SetCurrent(&system);
    constexpr int kPosts = 20000;
    Counter counter;
    counter.seen.assign(kPosts, 0);
    {
        TimerQueue queue(16);
        queue.Resume();
        std::atomic<bool> done{false};
        // Written by the poster and read after the join, so it need not be atomic.
        int refused = 0;
        std::thread poster([&] {
            // The index moves on only when a post is accepted; a refused one is tried again, so
            // each of the 20000 is accepted exactly once.
            for (int i = 0; i < kPosts;) {
                Event e = MakeEvent(nullptr, nullptr, 1, i);
                if (queue.PostEvent(0.001 * (i % 7), 1, &e, &counter) != 0) {
                    ++i;
                } else {
                    ++refused;
                    std::this_thread::yield();
                }
            }
            done = true;
        });
        int mainPosts = 0;
        // Once done is seen, passes go on to the next multiple of 64.
        for (int pass = 0; !done || pass % 64 != 0; ++pass) {
            system.Advance(1);
            if (pass % 50 == 10) queue.Pause();
            if (pass % 50 == 20) queue.Resume();
            Event mine = MakeEvent(nullptr, &mainPosts, 2);
            u16 id = queue.PostEvent(0, 1, &mine, &counter);
            ++mainPosts;
            if (pass % 9 == 0) {
                // Nothing has updated since the post, so the event cannot have been delivered and
                // leaves the count.
                queue.CancelEvent(id);
                --mainPosts;
            }
            queue.Update();
        }
        poster.join();
        // The loop may end paused: leaving at pass 64, it paused at 60 and never reached the
        // resume at 70.
        queue.Resume();
        for (int i = 0; i < 20; ++i) {
            system.Advance(10);
            queue.Update();
        }
        EXPECT_EQ(counter.mainDeliveries, mainPosts);
        RecordProperty("refused", refused);
    }
    for (int i = 0; i < kPosts; ++i) ASSERT_EQ(counter.seen[std::size_t(i)], 1) << "post " << i;
    platform::SetCurrent(nullptr);
}

}  // namespace
