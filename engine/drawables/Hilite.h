#pragma once
// The base of every interactive item: one object that is both a drawable (bounds,
// hide count, palette slot) and an event handler (registered with a dispatcher,
// receiving keys, presses, moves and events). It adds the item number, the command
// the item sends when used, the receiver of that command, the stage it invalidates
// into, and enabling and showing through counted switches.
//
// Stages and item lists hold the drawable view, dispatchers the handler view.
#include "engine/core/Event.h"
#include "engine/core/EventHandler.h"
#include "engine/drawables/Drawable.h"

class EventDispatcher;
class Stage;

// The type of the command event every item sends; its param is the item number.
constexpr u32 kItemCommandEvent = 10;

class Hilite : public Drawable, public EventHandler {
  public:
    // Shown, enabled, with clicks and keys on and hover, drags and moves off; the item
    // number is also the handler's priority, so the dispatcher's order is the order of
    // item numbers. No stage and no dispatcher yet.
    Hilite(const Rect* bounds, u32 itemNumber, EventHandler* receiver, u16 tabOrder);
    ~Hilite() override;

    // Each hide also disables, each show enables, so showing restores exactly what
    // hiding took. A forced hide of a hidden item does nothing; a forced show undoes
    // every hide together with its disable.
    void Hide(bool force) override;
    void Show(bool force) override;

    // Counted: k disables need k enables, and an extra enable leaves the item disabled
    // until a disable balances it. A focusable item takes or gives up the focus on its
    // own dispatcher (the current one when it has none).
    virtual void Enable();
    virtual void Disable();
    virtual void SetStage(Stage* stage);
    // Shown and inside the bounds.
    bool Contains(Point* p) override;
    // The command to the receiver, or else to whichever handler of the current
    // dispatcher takes it; returns after it was handled.
    virtual void SendCommand();

    // With a stage the bounds (within clip) are marked dirty, and now redraws the
    // stage's changes at once; without one the item draws itself into the screen image.
    void Invalidate(bool now, const Rect* clip, bool markDirty);
    bool IsEnabled() const { return keysOff == 0 && clicksOff == 0; }

    Stage* stage = nullptr;
    Event command;
    EventHandler* receiver = nullptr;

  protected:
    // The dispatcher on which the item's focus lives.
    EventDispatcher* FocusDispatcher() const;
};
