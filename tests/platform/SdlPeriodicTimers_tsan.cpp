// The SDL backend's periodic timer: callbacks on a thread of their own at a steady
// period, and never again once killed, also when a callback kills its own timer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/sdl/PeriodicTimers.h"

namespace sdl_test {
namespace {

using namespace std::chrono_literals;
using platform::PeriodicTimers;

// Shared between the test thread and the timer's thread, hence the atomics. The caller id is taken
// when the object is built, so it must be built on the test thread. The plain timers pointer has
// to be set before Start, as nothing guards it afterwards.
struct Counter {
    std::atomic<int> calls{0};
    std::atomic<bool> onCallerThread{false};
    std::thread::id caller = std::this_thread::get_id();
    PeriodicTimers* timers = nullptr;
    std::atomic<std::uint32_t> killOwnId{0};
};

void Count(std::uint32_t, void* user) {
    auto* c = static_cast<Counter*>(user);
    if (std::this_thread::get_id() == c->caller) c->onCallerThread = true;
    ++c->calls;
}

void CountAndKillSelf(std::uint32_t id, void* user) {
    auto* c = static_cast<Counter*>(user);
    ++c->calls;
    // Until the test has stored the id, killOwnId is 0, which Start returns only for a refusal. An
    // early call therefore just counts.
    if (c->killOwnId.load() == id) c->timers->Kill(id);
}

// Polls each millisecond and gives up after five seconds, so a dead timer fails the test and does
// not hang it. The count may already be higher than asked for on return.
bool WaitFor(const std::atomic<int>& calls, int atLeast) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (calls.load() < atLeast) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(SdlPeriodicTimers, FireOnTheirOwnThreadUntilKilled) {
    PeriodicTimers timers;
    Counter counter;
    const std::uint32_t id = timers.Start(5, Count, &counter);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(WaitFor(counter.calls, 3));
    EXPECT_FALSE(counter.onCallerThread);
    EXPECT_TRUE(timers.Kill(id));
    // Read after Kill has returned: a callback still running at that point could raise the count
    // and fail the comparison. The 30 ms wait covers about six periods.
    const int afterKill = counter.calls;
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(counter.calls, afterKill);
    EXPECT_FALSE(timers.Kill(id));
}

TEST(SdlPeriodicTimers, RefusesNonsenseAndKeepsTimersApart) {
    PeriodicTimers timers;
    Counter a, b;
    EXPECT_EQ(timers.Start(0, Count, &a), 0u);
    EXPECT_EQ(timers.Start(5, nullptr, &a), 0u);
    const std::uint32_t first = timers.Start(5, Count, &a);
    const std::uint32_t second = timers.Start(5, Count, &b);
    EXPECT_NE(first, second);
    ASSERT_TRUE(WaitFor(b.calls, 2));
    EXPECT_TRUE(timers.Kill(first));
    const int aCalls = a.calls;
    // The target is computed once, at the call, so this waits for two further ticks of b. That
    // proves b survived the kill and gives a time to tick wrongly.
    ASSERT_TRUE(WaitFor(b.calls, b.calls + 2));
    EXPECT_EQ(a.calls, aCalls);
}

TEST(SdlPeriodicTimers, CallbackMayKillItsOwnTimer) {
    PeriodicTimers timers;
    Counter counter;
    counter.timers = &timers;
    const std::uint32_t id = timers.Start(5, CountAndKillSelf, &counter);
    counter.killOwnId = id;
    ASSERT_TRUE(WaitFor(counter.calls, 1));
    std::this_thread::sleep_for(40ms);
    // At most one call can have slipped in before the id was known.
    EXPECT_LE(counter.calls, 2);
    // The callback has already removed the timer, so there is nothing left to kill.
    EXPECT_FALSE(timers.Kill(id));
}

TEST(SdlPeriodicTimers, DestroyingTheTimersStopsThem) {
    // Declared outside the inner block so that it outlives the timers and can be read after their
    // destructor has run.
    Counter counter;
    {
        PeriodicTimers timers;
        timers.Start(2, Count, &counter);
        ASSERT_TRUE(WaitFor(counter.calls, 1));
    }
    const int calls = counter.calls;
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(counter.calls, calls);
}

}  // namespace
}  // namespace sdl_test
