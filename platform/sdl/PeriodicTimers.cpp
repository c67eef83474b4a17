#include "platform/sdl/PeriodicTimers.h"

#include <chrono>

namespace platform {

PeriodicTimers::~PeriodicTimers() {
    std::map<std::uint32_t, std::shared_ptr<Timer>> all;
    {
        std::lock_guard lock(mutex_);
        all.swap(timers_);
    }
    for (auto& [id, timer] : all) Stop(*timer);
}

std::uint32_t PeriodicTimers::Start(std::uint32_t periodMs, TimerCallback callback, void* user) {
    if (periodMs == 0 || !callback) return 0;
    auto timer = std::make_shared<Timer>();
    std::lock_guard lock(mutex_);
    const std::uint32_t id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    // The thread is started under the timer's own lock so that it sees its handle set.
    std::lock_guard timerLock(timer->mutex);
    timer->thread = std::thread(Run, timer, id, periodMs, callback, user);
    timers_[id] = timer;
    return id;
}

bool PeriodicTimers::Kill(std::uint32_t timerId) {
    std::shared_ptr<Timer> timer;
    {
        std::lock_guard lock(mutex_);
        auto it = timers_.find(timerId);
        if (it == timers_.end()) return false;
        timer = it->second;
        timers_.erase(it);
    }
    Stop(*timer);
    return true;
}

void PeriodicTimers::Stop(Timer& timer) {
    {
        std::lock_guard lock(timer.mutex);
        timer.stop = true;
    }
    timer.wake.notify_all();
    if (timer.thread.get_id() == std::this_thread::get_id()) {
        timer.thread.detach();  // killed from its own callback: the thread ends after it
    } else if (timer.thread.joinable()) {
        timer.thread.join();
    }
}

void PeriodicTimers::Run(std::shared_ptr<Timer> timer, std::uint32_t id, std::uint32_t periodMs, TimerCallback callback,
                         void* user) {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::milliseconds(periodMs);
    auto next = Clock::now() + period;
    std::unique_lock lock(timer->mutex);
    while (!timer->wake.wait_until(lock, next, [&] { return timer->stop; })) {
        lock.unlock();
        callback(id, user);
        lock.lock();
        next += period;
        // After a long stall, start a fresh beat rather than firing a burst to catch up.
        const auto now = Clock::now();
        if (next + period < now) next = now + period;
    }
}

}  // namespace platform
