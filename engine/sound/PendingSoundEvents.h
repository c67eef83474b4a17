#pragma once
// A channel's events that found the timer queue's pending pool full: they wait here,
// in order, and go out on a later fill tick. Fixed size, so the fill thread never
// allocates. When it is full, an event that must arrive (a sound's end) takes the
// place of the oldest one that may be lost (a mark). Events that need not wait go out
// at once through SendSoundEventNow.
#include "engine/core/Event.h"
#include "engine/core/Types.h"

class EventHandler;
class TimerQueue;

// Delivered at once on this thread, through the current dispatcher when there is one.
void SendSoundEventNow(Event event, EventHandler* target);

class PendingSoundEvents {
  public:
    static constexpr u32 kCapacity = 16;

    // Posts the event (repeat 1, its own target) after the events still waiting, or
    // keeps it. Without a queue the event is dropped.
    void Post(TimerQueue* queue, double delay, const Event& event, bool mustArrive);
    // Posts what waits, oldest first, until the pool refuses one.
    void Flush(TimerQueue* queue);
    void DropFrom(const void* source);
    void Clear() { count_ = 0; }
    u32 Count() const { return count_; }

  private:
    struct Entry {
        double due;  // queue time
        Event event;
        bool mustArrive;
    };
    void Keep(double due, const Event& event, bool mustArrive);
    void RemoveAt(u32 index);

    Entry entries_[kCapacity];
    u32 count_ = 0;
};
