#pragma once
// The engine's clock and scheduler. The queue clock counts seconds of foreground time
// (it stands still while paused); events are delivered to their targets once, N times
// or for ever, and idle callbacks run once per main-loop pass.
//
// Two threads use it. The thread that made the queue (the main thread) does
// everything; any other thread (the sound fill) may only call PostEvent, and its posts
// go through a fixed pool of pending slots without locks or allocation. Posts made on
// the main thread go to an unbounded staging list instead, so they are never refused.
//
// Update may run inside Update (a modal loop started from a delivery or an idle
// callback). Entries and callbacks removed while any Update is running are only marked
// dead; the outermost Update unlinks them when it ends.
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/PtrList.h"
#include "engine/core/Types.h"

// Ids of timer events and idle callbacks come from this one process-wide counter.
// 0 is never issued: it means "no timer" to every caller.
extern std::atomic<u16> gTimerId;

using IdleFunction = void (*)(void* argument);

class TimerQueue {
  public:
    // slots: how many posts from other threads may wait between two updates.
    explicit TimerQueue(u32 slots);
    ~TimerQueue();  // nothing is delivered

    TimerQueue(const TimerQueue&) = delete;
    TimerQueue& operator=(const TimerQueue&) = delete;

    // Queue time in seconds. Safe on any thread.
    double GetTime() const;
    bool IsPaused() const { return paused_; }
    void Pause();
    void Resume();

    // Delivers the event after delay seconds, repeat times (0: for ever), every delay
    // seconds. A non-null target replaces the event's own; a null target in the end
    // means the application. Returns the id, or 0 when another thread's post finds
    // every pending slot taken. Safe on any thread.
    u16 PostEvent(double delay, u16 repeat, const Event* event, EventHandler* target);
    u16 PostPeriodicEvent(double period, const Event* event, EventHandler* target);

    // Main thread only.
    u16 AddIdleCallback(IdleFunction function, void* argument);
    bool CancelEvent(u16 id);  // an event or an idle callback
    void CancelEventsFrom(const void* source);
    void CancelEventsFor(const EventHandler* target);               // by the target as stored: 0 is not the application
    void CancelEventsOfType(u32 type, const EventHandler* target);  // null target: any

    // One pass: moves new posts in, advances the clock, delivers what is due, runs the
    // idle callbacks. Called once per main-loop pass.
    void Update();

  private:
    struct TimerEntry {
        u16 id = 0;
        u16 repeat = 0;  // deliveries still to make; 0 for ever
        double due = 0;
        double period = 0;
        Event event;
    };
    struct Scheduled {
        TimerEntry entry;
        bool dead = false;
    };
    struct IdleEntry {
        u16 id = 0;
        IdleFunction function = nullptr;
        void* argument = nullptr;
        bool dead = false;
    };
    enum SlotState : u8 { kSlotFree, kSlotFilling, kSlotReady };
    struct Slot {
        std::atomic<u8> state{kSlotFree};
        TimerEntry entry;
    };
    // What another thread needs to read the clock.
    struct ClockState {
        bool paused;
        double clock;
        double resumeTime;
        double now = 0;  // the real time at the moment of reading
    };

    bool OnOwnerThread() const { return std::this_thread::get_id() == owner_; }
    ClockState ReadClock() const;
    void SetClock(const ClockState& state);

    void MovePending();
    using EntryNode = SortedValueList<Scheduled>::Node;
    using IdleNode = ValueList<IdleEntry>::Node;
    static bool ByDue(const Scheduled& ahead, const Scheduled& item);

    void AllocatePool();
    void FreePool();
    void Reschedule(EntryNode* node);
    void DeliverDue();
    void RunIdleCallbacks();
    template <class Node>
    void Kill(Node* node);
    void PurgeDead();
    // Removes matching events wherever they wait; a match that also takes idle
    // callbacks looks at them after the scheduled events.
    template <class Match>
    bool Cancel(Match match, bool firstOnly);
    template <class Match>
    bool CancelIdle(Match match);

    std::thread::id owner_;
    mutable std::mutex clockMutex_;  // taken by writers and by readers on other threads
    bool paused_ = true;
    double clock_ = 0;
    double resumeTime_ = 0;

    SortedValueList<Scheduled> entries_;  // by due, equal dues in arrival order
    ValueList<IdleEntry> idle_;           // in registration order
    std::vector<TimerEntry> staging_;
    Slot* pool_ = nullptr;  // one block from the application's (or the default) allocator
    u32 poolSize_ = 0;
    bool poolOnHeap_ = false;  // no allocator existed yet
    int walkDepth_ = 0;        // nested Updates running
};
