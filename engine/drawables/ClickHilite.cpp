/*
 * Follows the pointer through drag events and compares each position with the stored state, so
 * that a move redraws only when it crosses the edge. Enable and Disable shift dragOff together
 * with the base class's state.
 */
#include "engine/drawables/ClickHilite.h"

#include "engine/core/Application.h"

ClickHilite::ClickHilite(const Rect* bounds, u32 itemNumber) : Hilite(bounds, itemNumber, nullptr, 0) { --dragOff; }

void ClickHilite::Enable() {
    --dragOff;
    Hilite::Enable();
}

void ClickHilite::Disable() {
    ++dragOff;
    Hilite::Disable();
}

bool ClickHilite::Contains(Point* p) { return PointInRect(p, &bounds); }

bool ClickHilite::IsHilited() { return hilited != 0; }

void ClickHilite::SetHilited(bool on) { hilited = on ? 1 : 0; }

bool ClickHilite::MouseDown(Point*, u16, u32, u16) {
    if (IsEnabled()) SendCommand();
    return true;
}

void ClickHilite::MouseDrag(Point* p) {
    const bool inside = Contains(p);
    if (inside == IsHilited() || !IsEnabled()) return;
    if (gApplication && gApplication->suspended) return;
    SetHilited(inside);
    Invalidate(true, nullptr, false);
}

void ClickHilite::ChangeEnabling(bool enable) {
    const bool was = IsEnabled();
    if (enable) {
        // Named by class so that an override of Enable or Disable can call ChangeEnabling without
        // ending up in itself again.
        ClickHilite::Enable();
    } else {
        ClickHilite::Disable();
    }
    if (IsEnabled() != was) Invalidate(false, nullptr, true);
}
