/*
 * Keeps sound events in order when the timer queue refuses them. Post tries the queue first and
 * stores what it refuses; Flush retries from the front. Entries hold absolute due times, so
 * waiting does not postpone an event.
 */
#include "engine/sound/PendingSoundEvents.h"

#include "engine/core/Application.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/SystemUtil.h"
#include "engine/core/TimerQueue.h"

void PendingSoundEvents::Post(TimerQueue* queue, double delay, const Event& event, bool mustArrive) {
    if (!queue) return;
    // Posting directly while others wait would overtake them. A result other than 0 means the
    // queue took the event.
    if (count_ == 0 && queue->PostEvent(delay, 1, &event, nullptr) != 0) return;
    Keep(queue->GetTime() + delay, event, mustArrive);
}

void PendingSoundEvents::Flush(TimerQueue* queue) {
    if (!queue) return;
    while (count_ > 0) {
        // An event due at 10.5 and flushed at 10.2 goes out with a delay of 0.3; an overdue one
        // goes with 0.
        const double delay = entries_[0].due - queue->GetTime();
        if (queue->PostEvent(delay > 0 ? delay : 0, 1, &entries_[0].event, nullptr) == 0) return;
        RemoveAt(0);
    }
}

void PendingSoundEvents::DropFrom(const void* source) {
    // Backwards, because RemoveAt moves the later entries down and a forward walk would skip one.
    for (u32 i = count_; i-- > 0;) {
        if (entries_[i].event.source == source) RemoveAt(i);
    }
}

void PendingSoundEvents::Keep(double due, const Event& event, bool mustArrive) {
    if (count_ == kCapacity) {
        if (!mustArrive) {
            DebugPrintf("Sound event lost: every pending slot is taken.\n");
            return;
        }
        u32 victim = 0;
        while (victim < count_ && entries_[victim].mustArrive) ++victim;
        RemoveAt(victim < count_ ? victim : 0);  // with only ends waiting, the oldest goes
    }
    entries_[count_++] = {due, event, mustArrive};
}

void PendingSoundEvents::RemoveAt(u32 index) {
    for (u32 i = index + 1; i < count_; ++i) entries_[i - 1] = entries_[i];
    --count_;
}

void SendSoundEventNow(Event event, EventHandler* target) {
    if (gApplication && gApplication->dispatcher) {
        gApplication->dispatcher->SendEvent(&event, target);
    } else if (target) {
        target->HandleEvent(&event);
    }
}
