/*
 * Keeps a pausable clock and delivers events when it reaches their due time. A post waits in
 * staging_ or, from another thread, in a pool slot until Update moves it into entries_, which is
 * sorted by due time; Update then advances the clock, delivers from the front and runs the idle
 * callbacks. The queue starts paused, so nothing is delivered before Resume. While walkDepth_ is
 * above 0 nodes are marked dead instead of freed, which keeps the node pointers of running loops
 * valid.
 */
#include "engine/core/TimerQueue.h"

#include <new>
#include <type_traits>

#include "engine/core/Application.h"
#include "engine/core/MemAllocator.h"
#include "engine/core/SystemUtil.h"

std::atomic<u16> gTimerId{0};

namespace {

// After 65535 the 16-bit sum is 0, so a second step is taken and the next id is 1. Relaxed order
// is enough, as the counter guards no other data.
u16 NextTimerId() {
    u16 id = u16(gTimerId.fetch_add(1, std::memory_order_relaxed) + 1);
    if (id == 0) id = u16(gTimerId.fetch_add(1, std::memory_order_relaxed) + 1);
    return id;
}

MemAllocator* PoolAllocator() {
    return gApplication && gApplication->allocator ? gApplication->allocator : gDefaultAllocator;
}

}  // namespace

// Dead entries keep their place but no longer take part in the order.
bool TimerQueue::ByDue(const Scheduled& ahead, const Scheduled& item) {
    // With <= an item goes behind those of equal due time, which keeps arrival order.
    return ahead.dead || ahead.entry.due <= item.entry.due;
}

TimerQueue::TimerQueue(u32 slots)
    : owner_(std::this_thread::get_id()), resumeTime_(GetSeconds()), entries_(ByDue), poolSize_(slots) {
    AllocatePool();
}

TimerQueue::~TimerQueue() { FreePool(); }

void TimerQueue::AllocatePool() {
    // With no slots pool_ stays null, and every post from another thread returns 0.
    if (poolSize_ == 0) return;
    std::size_t bytes = sizeof(Slot) * poolSize_;
    void* block = nullptr;
    if (MemAllocator* allocator = PoolAllocator()) {
        allocator->Allocate(u32(bytes), &block);
    } else {
        block = ::operator new(bytes);
        poolOnHeap_ = true;
    }
    pool_ = static_cast<Slot*>(block);
    // The block is raw memory, so each slot is constructed in place; this also sets its state to
    // free.
    for (u32 i = 0; i < poolSize_; ++i) new (&pool_[i]) Slot();
}

void TimerQueue::FreePool() {
    if (!pool_) return;
    for (u32 i = 0; i < poolSize_; ++i) pool_[i].~Slot();
    // The block must go back to where it came from. The flag records that, because an allocator
    // may have appeared since.
    if (poolOnHeap_) {
        ::operator delete(pool_);
    } else {
        MemFree(pool_);
    }
    pool_ = nullptr;
}

TimerQueue::ClockState TimerQueue::ReadClock() const {
    // The owner thread needs no lock to read, because it is the one that changes the clock; the
    // lock in SetClock is for readers on other threads.
    if (OnOwnerThread()) return {paused_, clock_, resumeTime_, GetSeconds()};
    // The real time is read inside the same snapshot: read after it, a posting thread
    // held up across a pause and resume would add the paused time to its due time.
    std::lock_guard<std::mutex> lock(clockMutex_);
    return {paused_, clock_, resumeTime_, GetSeconds()};
}

void TimerQueue::SetClock(const ClockState& state) {
    std::lock_guard<std::mutex> lock(clockMutex_);
    paused_ = state.paused;
    clock_ = state.clock;
    resumeTime_ = state.resumeTime;
}

double TimerQueue::GetTime() const {
    ClockState state = ReadClock();
    if (state.paused) return state.clock;
    // With clock_ 12.0, resumeTime_ 100.0 and a real time of 100.5 the queue time is 12.5. A real
    // time before resumeTime_ adds nothing.
    double running = state.now - state.resumeTime;
    return running > 0 ? state.clock + running : state.clock;
}

void TimerQueue::Pause() {
    // Stores the running time in clock_, where it stays until Resume. A second Pause changes
    // nothing.
    if (!paused_) SetClock({true, GetTime(), resumeTime_});
}

void TimerQueue::Resume() {
    // Measuring restarts from now, so the paused span is never added to clock_.
    if (paused_) SetClock({false, clock_, GetSeconds()});
}

u16 TimerQueue::PostEvent(double delay, u16 repeat, const Event* event, EventHandler* target) {
    TimerEntry entry;
    entry.repeat = repeat;
    entry.due = GetTime() + delay;
    // The first delay is also the interval between repeats.
    entry.period = delay;
    entry.event = *event;
    if (target) entry.event.target = target;

    if (OnOwnerThread()) {
        entry.id = NextTimerId();
        staging_.push_back(entry);
        return entry.id;
    }
    for (u32 i = 0; i < poolSize_; ++i) {
        Slot& slot = pool_[i];
        u8 expected = kSlotFree;
        // Claiming the slot in one atomic step keeps two posting threads from filling the same
        // one. Acquire pairs with the release that freed it, so the owner has finished with the
        // old entry before it is overwritten.
        if (!slot.state.compare_exchange_strong(expected, kSlotFilling, std::memory_order_acquire)) continue;
        entry.id = NextTimerId();
        slot.entry = entry;
        // Published only once complete: the main thread never copies a half-filled slot.
        slot.state.store(kSlotReady, std::memory_order_release);
        return entry.id;
    }
    return 0;
}

u16 TimerQueue::PostPeriodicEvent(double period, const Event* event, EventHandler* target) {
    return PostEvent(period, 0, event, target);
}

u16 TimerQueue::AddIdleCallback(IdleFunction function, void* argument) {
    IdleEntry idle;
    idle.id = NextTimerId();
    idle.function = function;
    idle.argument = argument;
    idle_.Append(idle);
    return idle.id;
}

// Posts made by a handler stay in staging_ until the next call of this, so they do not join the
// delivery loop that is running unless the handler itself runs an Update.
void TimerQueue::MovePending() {
    // This thread's posts first, in posting order, then the other threads' slots.
    for (const TimerEntry& entry : staging_) entries_.InsertSorted(Scheduled{entry, false});
    staging_.clear();
    for (u32 i = 0; i < poolSize_; ++i) {
        Slot& slot = pool_[i];
        if (slot.state.load(std::memory_order_acquire) != kSlotReady) continue;
        entries_.InsertSorted(Scheduled{slot.entry, false});
        slot.state.store(kSlotFree, std::memory_order_release);
    }
}

// The node is unlinked first, so that the search for its new place does not meet the node itself.
void TimerQueue::Reschedule(EntryNode* node) {
    ListUnlink(node);
    ListLinkBefore(node, entries_.SortedPlace(node->item));
}

template <class Node>
void TimerQueue::Kill(Node* node) {
    if (walkDepth_ > 0) {
        node->item.dead = true;
    } else {
        ListEraseNode(node);
    }
}

void TimerQueue::DeliverDue() {
    for (;;) {
        // Starts again from the front after every delivery, because the handler may have changed
        // the list or advanced the clock in a nested Update.
        EntryNode* node = entries_.First();
        while (node != entries_.Head() && node->item.dead) node = node->next;
        if (node == entries_.Head() || node->item.entry.due > clock_) break;

        TimerEntry& entry = node->item.entry;
        EventHandler* receiver = entry.event.target ? entry.event.target : gApplication;
        // A queue that fell behind does not make up missed deliveries.
        double next = entry.due + entry.period;
        // Due 3.0 with period 0.5 at clock 3.2 goes to 3.5 and keeps its rhythm; due 1.0 would go
        // to 1.5, already past, so it is delivered once and set to 3.7.
        if (next <= clock_) next = clock_ + entry.period;
        // The handler gets its own copy, so changes to the event's fields do not reach later
        // repeats.
        Event copy = entry.event;
        entry.due = next;
        // Rescheduled or removed before delivery, so the handler may post, cancel or
        // delete anything, itself included.
        if (entry.repeat == 1) {
            Kill(node);
        } else {
            // A count of 3 goes to 2, then 1, and the third delivery removes the entry. A count of
            // 0 is left alone and repeats for ever.
            if (entry.repeat > 1) --entry.repeat;
            Reschedule(node);
        }
        if (receiver) receiver->HandleEvent(&copy);
    }
}

void TimerQueue::RunIdleCallbacks() {
    for (IdleNode* node = idle_.First(); node != idle_.Head();) {
        // Read before the call: a callback added by the last one in the list waits for the next
        // pass.
        IdleNode* next = node->next;
        if (!node->item.dead) node->item.function(node->item.argument);
        node = next;
    }
}

namespace {
template <class List>
void EraseDead(List& list) {
    for (auto* node = list.First(); node != list.Head();) {
        auto* next = node->next;
        if (node->item.dead) ListEraseNode(node);
        node = next;
    }
}
}  // namespace

void TimerQueue::PurgeDead() {
    EraseDead(entries_);
    EraseDead(idle_);
}

void TimerQueue::Update() {
    ++walkDepth_;
    MovePending();
    // While paused, posts are still moved in, which frees the pool slots, but nothing is delivered
    // and no idle callback runs.
    if (!paused_) {
        double now = GetSeconds();
        double delta = now - resumeTime_;
        // The clock never steps back; without progress only the idle callbacks run.
        if (delta > 0) {
            SetClock({false, clock_ + delta, now});
            DeliverDue();
        }
        RunIdleCallbacks();
    }
    if (--walkDepth_ == 0) PurgeDead();
}

template <class Match>
bool TimerQueue::Cancel(Match match, bool firstOnly) {
    bool removed = false;
    for (EntryNode* node = entries_.First(); node != entries_.Head();) {
        // Read first, since Kill frees the node at once when no Update is running.
        EntryNode* next = node->next;
        if (!node->item.dead && match(node->item.entry)) {
            Kill(node);
            removed = true;
            if (firstOnly) return true;
        }
        node = next;
    }
    // Only a match that accepts an IdleEntry, such as the generic one in CancelEvent, gets here;
    // the others take a TimerEntry and leave idle callbacks alone.
    if constexpr (std::is_invocable_v<Match, const IdleEntry&>) {
        if (CancelIdle(match)) return true;
    }
    for (auto it = staging_.begin(); it != staging_.end();) {
        if (match(*it)) {
            it = staging_.erase(it);
            removed = true;
            if (firstOnly) return true;
        } else {
            ++it;
        }
    }
    for (u32 i = 0; i < poolSize_; ++i) {
        Slot& slot = pool_[i];
        // A slot still being filled by another thread is passed over, since its entry may not be
        // read yet.
        if (slot.state.load(std::memory_order_acquire) != kSlotReady || !match(slot.entry)) continue;
        slot.state.store(kSlotFree, std::memory_order_release);
        removed = true;
        if (firstOnly) return true;
    }
    return removed;
}

template <class Match>
bool TimerQueue::CancelIdle(Match match) {
    for (IdleNode* node = idle_.First(); node != idle_.Head(); node = node->next) {
        if (node->item.dead || !match(node->item)) continue;
        Kill(node);
        return true;
    }
    return false;
}

// During its last delivery an event is already dead, so cancelling it from its own handler returns
// false.
bool TimerQueue::CancelEvent(u16 id) {
    // Ids are unique, so the first match is the one; scheduled events come first.
    return Cancel([id](const auto& e) { return e.id == id; }, true);
}

void TimerQueue::CancelEventsFrom(const void* source) {
    Cancel([source](const TimerEntry& e) { return e.event.source == source; }, false);
}

// Entries hold plain pointers, so this must run before a target with waiting events is destroyed.
void TimerQueue::CancelEventsFor(const EventHandler* target) {
    Cancel([target](const TimerEntry& e) { return e.event.target == target; }, false);
}

void TimerQueue::CancelEventsOfType(u32 type, const EventHandler* target) {
    Cancel(
        [type, target](const TimerEntry& e) { return e.event.type == type && (!target || e.event.target == target); },
        false);
}
