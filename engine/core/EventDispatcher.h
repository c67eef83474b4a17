#pragma once
// Routes input and events among a set of handlers: keys to the focus and then to the
// others, Tab to move the focus, presses to the handler under the mouse (which may
// take the capture), moves to everybody who asked for them, hover changes, click
// counting, and events to their target or to everybody.
//
// Handlers may be removed (and deleted) from inside any call the dispatcher makes:
// a removed handler's list nodes are emptied at once and unlinked when the walk that
// holds them ends.
#include "engine/core/EventHandler.h"
#include "engine/core/Geometry.h"
#include "engine/core/PtrList.h"
#include "engine/core/Types.h"

// The button of the press in progress, 0 when none; shared by every dispatcher.
extern u16 gMouseButtonHeld;
// The position last given to any dispatcher's MouseMoved.
extern Point gLastMousePoint;

class EventDispatcher {
  public:
    // slots is kept for callers' sake; nothing depends on it.
    explicit EventDispatcher(u32 slots);
    // Leaves the handlers alive and unregistered.
    ~EventDispatcher();

    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void AddHandler(EventHandler* handler);
    // Drops the handler's hover (without MouseLeave), capture and focus.
    void RemoveHandler(EventHandler* handler);

    // To target, else to the event's own target; with neither, to every handler in
    // priority order until one takes it. Handlers with events off are skipped.
    void SendEvent(Event* event, EventHandler* target);

    void KeyDown(u16 key, u32 modifiers);
    void KeyUp(u16 key, u32 modifiers);
    void MouseMoved(Point* where);
    void MouseDown(Point* where, u16 button, u32 modifiers);
    void MouseUp(Point* where, u16 button);

    void SetFocus(EventHandler* handler);
    void ClearFocus();
    void FocusNext();
    void FocusPrevious();
    void FocusFirst();
    void SetHover(EventHandler* handler);
    void ClearHover();
    // Ends a press from outside, as when a screen or dialog changes under a held button.
    void CancelMouse(Point* where);

    EventHandler* Focus() const { return focus_; }
    EventHandler* Capture() const { return capture_; }
    EventHandler* Hover() const { return hover_; }
    u16 ClickCount() const { return clickCount_; }

  private:
    using List = SortedPtrList<EventHandler>;
    using Node = List::Node;

    static bool ByPriority(const EventHandler* ahead, const EventHandler* item);
    static bool ByTabOrder(const EventHandler* ahead, const EventHandler* item);
    static bool CanFocus(const EventHandler* handler);

    // Calls visit for each live handler in priority order until it answers true;
    // answers the handler that stopped the walk, or null.
    template <class Visit>
    EventHandler* FirstWhere(Visit visit);
    void EndWalk();
    void Forget(List& list, EventHandler* handler);

    bool KeyToHandlers(u16 key, u32 modifiers, bool down);
    void MoveFocus(bool forward);
    void ChangeFocus(EventHandler* handler);
    void TrackCapturedHover(EventHandler* captured, Point* where);
    void TrackHover(Point* where);
    void CountClick(Point* where, double now);

    List handlers_;
    List focusOrder_;
    EventHandler* focus_ = nullptr;
    EventHandler* capture_ = nullptr;
    EventHandler* hover_ = nullptr;
    u16 lastButton_ = 0;
    Point lastClickPoint_;
    double lastClickTime_ = 0;
    u16 clickCount_ = 0;
    int walking_ = 0;       // walks in progress over handlers_
    bool emptied_ = false;  // nodes emptied during a walk wait to be unlinked
};
