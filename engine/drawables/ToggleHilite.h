#pragma once
// A push button with an on/off state that flips each time it is clicked (check boxes
// are built on it). Drawing is left to the subclasses.
#include "engine/drawables/ButtonBase.h"

class ToggleHilite : public ButtonBase {
  public:
    ToggleHilite(const Rect* bounds, u32 itemNumber, EventHandler* receiver, u16 hotKey, bool on);

    // Every click comes here: the state flips and is redrawn before the command goes
    // out, so the receiver sees the new state.
    void SendCommand() override;

    u8 on = 0;
};
