#pragma once
// The roll-over item: hilited while the pointer is over it, with no mouse button held,
// and sending its command the moment it is pressed (not on the release). It makes no
// sounds. The shared base of the image and text roll-over items.
#include "engine/drawables/Hilite.h"

class ClickHilite : public Hilite {
  public:
    // No receiver (the command goes to whichever handler takes it), tab order 0, and
    // drags on so that every pointer move reaches it while nobody holds the mouse.
    ClickHilite(const Rect* bounds, u32 itemNumber);

    // A disabled or hidden item stops following the pointer.
    void Enable() override;
    void Disable() override;
    // Inside the bounds.
    bool Contains(Point* p) override;

    virtual bool IsHilited();
    // Stores the state; nothing is redrawn.
    virtual void SetHilited(bool on);
    // Sends the command when enabled; holds the mouse in every case.
    bool MouseDown(Point* p, u16 button, u32 modifiers, u16 clickCount) override;
    // Brings the hilite state up to the pointer and redraws at once; nothing while
    // disabled or while the application is suspended.
    void MouseDrag(Point* p) override;

    u8 hilited = 0;

  protected:
    // ClickHilite's Enable or Disable, then one more invalidation when that changed
    // whether the item is enabled: for kinds whose look shows it.
    void ChangeEnabling(bool enable);
};
