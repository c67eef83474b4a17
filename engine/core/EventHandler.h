#pragma once
// Base of everything that receives events and input: the application, screens,
// interface items, dialogs, the sound channel manager.
#include "engine/core/Event.h"
#include "engine/core/Types.h"

struct Point;
class EventDispatcher;

class EventHandler {
  public:
    // clicks, hover and keys say which kinds of input the handler starts with; drags
    // and moves always start off.
    EventHandler(bool clicks, bool hover, bool keys, u16 tabOrder, u32 priority);
    // Cancels the timer events aimed at this handler and leaves its dispatcher.
    virtual ~EventHandler();

    EventHandler(const EventHandler&) = delete;
    EventHandler& operator=(const EventHandler&) = delete;

    virtual bool HandleEvent(Event* event);
    virtual void GainFocus();
    virtual void LoseFocus();
    virtual bool KeyDown(u16 key, u32 modifiers);
    virtual bool KeyUp(u16 key, u32 modifiers);
    virtual bool Contains(Point* where);  // window coordinates
    // True takes the mouse capture until the button is released.
    virtual bool MouseDown(Point* where, u16 button, u32 modifiers, u16 clickCount);
    virtual void MouseUp(Point* where);
    virtual void MouseDrag(Point* where);
    virtual void MouseMove(Point* where);
    virtual void MouseEnter();
    virtual void MouseLeave();

    // The dispatcher it is registered with; kept by EventDispatcher.
    EventDispatcher* dispatcher = nullptr;

    // Input switches. They are counts: raise one to suspend a kind of input, lower it
    // to restore it, so owners and subclasses can nest them.
    u16 eventsOff = 0;  // SendEvent skips the handler
    u16 keysOff = 0;    // no keys and no focus
    u16 dragOff = 1;    // no MouseDrag
    u16 moveOff = 1;    // no MouseMove
    u16 hoverOff = 0;   // no MouseEnter/MouseLeave, never the hover handler
    u16 clicksOff = 0;  // no MouseDown/MouseUp, no capture, no focus

    u16 tabOrder = 0;  // 0: not in the focus order; else smaller comes first
    u32 priority = 0;  // larger comes first in the dispatcher
};
