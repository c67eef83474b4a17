#pragma once
// Periodic callbacks, each on a thread of its own at a steady period, started and
// killed by id. Killing waits for a running callback to finish, so once Kill returns
// the callback is never entered again (a callback may kill its own timer).
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/Platform.h"

namespace platform {

class PeriodicTimers {
  public:
    PeriodicTimers() = default;
    PeriodicTimers(const PeriodicTimers&) = delete;
    PeriodicTimers& operator=(const PeriodicTimers&) = delete;
    ~PeriodicTimers();

    // 0 when the period is 0 or there is no callback.
    std::uint32_t Start(std::uint32_t periodMs, TimerCallback callback, void* user);
    bool Kill(std::uint32_t timerId);

  private:
    struct Timer {
        std::mutex mutex;
        std::condition_variable wake;
        bool stop = false;
        std::thread thread;
    };
    static void Run(std::shared_ptr<Timer> timer, std::uint32_t id, std::uint32_t periodMs, TimerCallback callback,
                    void* user);
    static void Stop(Timer& timer);

    std::mutex mutex_;
    std::map<std::uint32_t, std::shared_ptr<Timer>> timers_;
    std::uint32_t nextId_ = 1;
};

}  // namespace platform
