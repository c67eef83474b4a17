/*
 * Gives input receivers their do-nothing base: callbacks ignore or decline what they get, so a
 * subclass overrides just those it needs, and destruction detaches the handler from timers and
 * then from its dispatcher.
 */
#include "engine/core/EventHandler.h"

#include "engine/core/Application.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/TimerQueue.h"

// The flags are inverted into counts: keys = false starts keysOff at 1, so one decrement enables
// keys.
EventHandler::EventHandler(bool clicks, bool hover, bool keys, u16 tabOrder, u32 priority)
    : keysOff(keys ? 0 : 1),
      hoverOff(hover ? 0 : 1),
      clicksOff(clicks ? 0 : 1),
      tabOrder(tabOrder),
      priority(priority) {}

EventHandler::~EventHandler() {
    // Events already copied out for delivery are not affected; the queue never
    // touches a handler it has not been given again.
    if (gApplication && gApplication->timerQueue) gApplication->timerQueue->CancelEventsFor(this);
    // The subclass part is already destroyed here, so a virtual call on this object reaches the
    // base versions.
    if (dispatcher) dispatcher->RemoveHandler(this);
}

bool EventHandler::HandleEvent(Event*) { return false; }
void EventHandler::GainFocus() {}
void EventHandler::LoseFocus() {}
bool EventHandler::KeyDown(u16, u32) { return false; }
bool EventHandler::KeyUp(u16, u32) { return false; }
bool EventHandler::Contains(Point*) { return false; }
bool EventHandler::MouseDown(Point*, u16, u32, u16) { return false; }
void EventHandler::MouseUp(Point*) {}
void EventHandler::MouseDrag(Point*) {}
void EventHandler::MouseMove(Point*) {}
void EventHandler::MouseEnter() {}
void EventHandler::MouseLeave() {}
