#include "engine/core/EventDispatcher.h"

#include "engine/core/Application.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/SystemUtil.h"
#include "engine/core/TimerQueue.h"

u16 gMouseButtonHeld = 0;
Point gLastMousePoint;

namespace {
// A press further than this along either axis from the last counted one starts a new series.
constexpr u16 kClickSlop = 5;

double QueueTime() { return gApplication && gApplication->timerQueue ? gApplication->timerQueue->GetTime() : 0.0; }
}  // namespace

// Larger priority first; a new handler goes before those of equal priority.
bool EventDispatcher::ByPriority(const EventHandler* ahead, const EventHandler* item) {
    return ahead->priority > item->priority;
}

// Smaller tab order first; a new handler goes after those of equal tab order.
bool EventDispatcher::ByTabOrder(const EventHandler* ahead, const EventHandler* item) {
    return ahead->tabOrder <= item->tabOrder;
}

bool EventDispatcher::CanFocus(const EventHandler* handler) { return handler->keysOff == 0 && handler->clicksOff == 0; }

EventDispatcher::EventDispatcher(u32) : handlers_(false, ByPriority), focusOrder_(false, ByTabOrder) {
    gMouseButtonHeld = 0;
}

EventDispatcher::~EventDispatcher() {
    for (Node* n = handlers_.First(); n != handlers_.Head(); n = n->next) {
        if (n->item) n->item->dispatcher = nullptr;
    }
}

template <class Visit>
EventHandler* EventDispatcher::FirstWhere(Visit visit) {
    EventHandler* found = nullptr;
    ++walking_;
    // Nodes are never freed during a walk, so the next link stays good whatever the
    // handler does.
    for (Node* n = handlers_.First(); n != handlers_.Head(); n = n->next) {
        if (n->item && visit(n->item)) {
            found = n->item;
            break;
        }
    }
    EndWalk();
    return found;
}

void EventDispatcher::EndWalk() {
    if (--walking_ > 0 || !emptied_) return;
    emptied_ = false;
    while (handlers_.Remove(nullptr)) {
    }
    while (focusOrder_.Remove(nullptr)) {
    }
}

void EventDispatcher::Forget(List& list, EventHandler* handler) {
    Node* n = list.Find(handler);
    if (!n) return;
    if (walking_ > 0) {
        n->item = nullptr;
        emptied_ = true;
    } else {
        list.RemoveNode(n);
    }
}

void EventDispatcher::AddHandler(EventHandler* handler) {
    if (handler->tabOrder != 0) focusOrder_.InsertSorted(handler);
    handlers_.InsertSorted(handler);
    handler->dispatcher = this;
}

void EventDispatcher::RemoveHandler(EventHandler* handler) {
    if (hover_ == handler) hover_ = nullptr;
    if (capture_ == handler) {
        capture_ = nullptr;
        lastButton_ = 0;
        gMouseButtonHeld = 0;
    }
    if (focus_ == handler) ClearFocus();
    Forget(focusOrder_, handler);
    Forget(handlers_, handler);
    handler->dispatcher = nullptr;
}

void EventDispatcher::SendEvent(Event* event, EventHandler* target) {
    if (!target) target = event->target;
    if (target) {
        if (target->eventsOff == 0) target->HandleEvent(event);
        return;
    }
    FirstWhere([event](EventHandler* h) { return h->eventsOff == 0 && h->HandleEvent(event); });
}

// Focusable handlers hear keys only while they have the focus.
bool EventDispatcher::KeyToHandlers(u16 key, u32 modifiers, bool down) {
    if (focus_ && focus_->keysOff == 0 && (down ? focus_->KeyDown(key, modifiers) : focus_->KeyUp(key, modifiers))) {
        return true;
    }
    return FirstWhere([=](EventHandler* h) {
               if (h->keysOff != 0 || h->tabOrder != 0) return false;
               return down ? h->KeyDown(key, modifiers) : h->KeyUp(key, modifiers);
           }) != nullptr;
}

void EventDispatcher::KeyDown(u16 key, u32 modifiers) {
    if (gMouseButtonHeld) return;
    if (KeyToHandlers(key, modifiers, true) || key != kKeyTab) return;
    MoveFocus((modifiers & kModShift) == 0);
}

void EventDispatcher::KeyUp(u16 key, u32 modifiers) {
    if (gMouseButtonHeld) return;
    KeyToHandlers(key, modifiers, false);
}

void EventDispatcher::ChangeFocus(EventHandler* handler) {
    if (focus_) focus_->LoseFocus();
    focus_ = handler;
    handler->GainFocus();
}

void EventDispatcher::SetFocus(EventHandler* handler) {
    if (handler == focus_) return;
    ClearFocus();
    if (CanFocus(handler)) ChangeFocus(handler);
}

void EventDispatcher::ClearFocus() {
    if (focus_) focus_->LoseFocus();
    focus_ = nullptr;
}

// Steps from the focus (or from the end marker) around the tab order, visiting each
// handler once; stops at the focus itself or at the first handler that can take it.
void EventDispatcher::MoveFocus(bool forward) {
    if (focusOrder_.IsEmpty()) return;
    Node* head = focusOrder_.Head();
    Node* n = focus_ ? focusOrder_.Find(focus_) : nullptr;
    if (!n) n = head;
    for (u32 steps = focusOrder_.Count(); steps > 0; --steps) {
        n = forward ? n->next : n->prev;
        if (n == head) n = forward ? n->next : n->prev;
        if (!n->item) continue;
        if (n->item == focus_) return;
        if (CanFocus(n->item)) {
            ChangeFocus(n->item);
            return;
        }
    }
}

void EventDispatcher::FocusNext() { MoveFocus(true); }

void EventDispatcher::FocusPrevious() { MoveFocus(false); }

void EventDispatcher::FocusFirst() {
    if (focusOrder_.IsEmpty()) return;
    if (focus_) focus_->LoseFocus();
    focus_ = nullptr;
    for (Node* n = focusOrder_.First(); n != focusOrder_.Head(); n = n->next) {
        if (n->item && CanFocus(n->item)) {
            focus_ = n->item;
            focus_->GainFocus();
            return;
        }
    }
}

void EventDispatcher::SetHover(EventHandler* handler) {
    if (handler == hover_) return;
    if (hover_ && hover_->hoverOff == 0) hover_->MouseLeave();
    hover_ = handler;
    handler->MouseEnter();
}

void EventDispatcher::ClearHover() {
    if (hover_ && hover_->hoverOff == 0) hover_->MouseLeave();
    gMouseButtonHeld = 0;
    hover_ = nullptr;
}

// While a capture exists only the captured handler can gain or lose the hover.
void EventDispatcher::TrackCapturedHover(EventHandler* captured, Point* where) {
    if (captured->hoverOff != 0) return;
    bool inside = captured->Contains(where);
    if (hover_ == captured && !inside) {
        captured->MouseLeave();
        hover_ = nullptr;
    } else if (hover_ != captured && inside) {
        if (hover_) hover_->MouseLeave();
        hover_ = captured;
        captured->MouseEnter();
    }
}

void EventDispatcher::TrackHover(Point* where) {
    if (hover_) {
        if (hover_->Contains(where)) return;
        EventHandler* old = hover_;
        hover_ = nullptr;
        if (old->hoverOff == 0) old->MouseLeave();
    }
    EventHandler* over = FirstWhere([where](EventHandler* h) { return h->hoverOff == 0 && h->Contains(where); });
    if (over) {
        hover_ = over;
        over->MouseEnter();
    }
}

void EventDispatcher::MouseMoved(Point* where) {
    gLastMousePoint = *where;
    FirstWhere([where](EventHandler* h) {
        if (h->moveOff == 0) h->MouseMove(where);
        return false;
    });
    if (EventHandler* captured = capture_) {
        if (captured->dragOff == 0) captured->MouseDrag(where);
        if (capture_ == captured) TrackCapturedHover(captured, where);
        return;
    }
    FirstWhere([where](EventHandler* h) {
        if (h->dragOff == 0) h->MouseDrag(where);
        return false;
    });
    TrackHover(where);
}

// A press continues a series when it is the same button, within the slop of the last
// counted press along the axis of larger difference, and within the double-click time
// of the last press (counted or not).
void EventDispatcher::CountClick(Point* where, double now) {
    if (u16(MajorAxisDelta(where, &lastClickPoint_)) > kClickSlop || now - lastClickTime_ > GetDoubleClickSeconds()) {
        clickCount_ = 0;
    }
    ++clickCount_;
    lastClickPoint_ = *where;
}

void EventDispatcher::MouseDown(Point* where, u16 button, u32 modifiers) {
    if (gMouseButtonHeld) return;  // one button at a time
    MouseMoved(where);
    gMouseButtonHeld = button;
    if (button != lastButton_) clickCount_ = 0;
    double now = QueueTime();
    if (EventHandler* captured = capture_) {
        if (captured->clicksOff == 0) {
            CountClick(where, now);
            captured->MouseDown(where, button, modifiers, clickCount_);
        }
    } else if (EventHandler* h =
                   FirstWhere([where](EventHandler* x) { return x->clicksOff == 0 && x->Contains(where); })) {
        // Only the first handler under the mouse is asked, even when it refuses.
        CountClick(where, now);
        capture_ = h;
        if (!h->MouseDown(where, button, modifiers, clickCount_) && capture_ == h) capture_ = nullptr;
    }
    lastClickTime_ = now;
}

void EventDispatcher::MouseUp(Point* where, u16 button) {
    if (button != gMouseButtonHeld) return;
    if (EventHandler* captured = capture_) {
        capture_ = nullptr;
        if (captured->clicksOff == 0) captured->MouseUp(where);
    }
    lastButton_ = gMouseButtonHeld;
    gMouseButtonHeld = 0;
    MouseMoved(where);
}

void EventDispatcher::CancelMouse(Point* where) {
    if (capture_) {
        MouseMoved(where);
        if (EventHandler* captured = capture_) captured->MouseUp(where);
    }
    capture_ = nullptr;
    gMouseButtonHeld = 0;
    lastClickTime_ = 0;
}
