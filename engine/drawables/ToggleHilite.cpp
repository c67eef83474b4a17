/*
 * Keeps the flag at 0 or 1 and passes the command straight to Hilite after the flip.
 */
#include "engine/drawables/ToggleHilite.h"

ToggleHilite::ToggleHilite(const Rect* bounds, u32 itemNumber, EventHandler* receiver, u16 hotKey, bool state)
    : ButtonBase(bounds, itemNumber, receiver, hotKey), on(state ? 1 : 0) {}

void ToggleHilite::SendCommand() {
    on = on ? 0 : 1;
    Invalidate(true, nullptr, true);
    Hilite::SendCommand();
}
