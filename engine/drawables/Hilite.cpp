#include "engine/drawables/Hilite.h"

#include "engine/core/Application.h"
#include "engine/core/EventDispatcher.h"
#include "engine/drawables/Stage.h"

Hilite::Hilite(const Rect* bounds, u32 itemNumber, EventHandler* r, u16 tabOrder)
    : EventHandler(true, false, true, tabOrder, itemNumber), receiver(r) {
    if (bounds) this->bounds = *bounds;
    command.target = nullptr;
    command.source = this;
    command.type = kItemCommandEvent;
    command.SetParam(itemNumber);
    command.SetData(0);
}

// The handler part leaves its dispatcher and drops its timer events on its own.
Hilite::~Hilite() = default;

void Hilite::Hide(bool force) {
    if (force) {
        if (hideCount != 0) return;
        hideCount = 1;
        Disable();
        return;
    }
    ++hideCount;
    Disable();
}

void Hilite::Show(bool force) {
    if (force) {
        while (hideCount != 0) {
            --hideCount;
            Enable();
        }
        return;
    }
    ShowCount(false);
    Enable();
}

EventDispatcher* Hilite::FocusDispatcher() const {
    // A dispatcher whose focus is a handler it does not hold would keep a dangling
    // pointer once the item is deleted, so the item's own dispatcher comes first.
    if (dispatcher) return dispatcher;
    return gApplication ? gApplication->dispatcher : nullptr;
}

void Hilite::Enable() {
    --keysOff;
    --clicksOff;
    EventDispatcher* d = FocusDispatcher();
    if (tabOrder != 0 && d && !d->Focus()) d->SetFocus(this);
    Invalidate(false, nullptr, true);
}

void Hilite::Disable() {
    EventDispatcher* d = FocusDispatcher();
    if (tabOrder != 0 && d && d->Focus() == this) {
        d->FocusNext();
        if (d->Focus() == this) d->ClearFocus();
    }
    ++keysOff;
    ++clicksOff;
    Invalidate(false, nullptr, true);
}

void Hilite::SetStage(Stage* s) { stage = s; }

bool Hilite::Contains(Point* p) { return hideCount == 0 && PointInRect(p, &bounds); }

void Hilite::SendCommand() {
    if (gApplication && gApplication->dispatcher) gApplication->dispatcher->SendEvent(&command, receiver);
}

void Hilite::Invalidate(bool now, const Rect* clip, bool markDirty) {
    if (!stage) {
        DrawToScreen(now, clip, markDirty);
        return;
    }
    Rect r = bounds;
    if (clip && !IntersectRect(&bounds, clip, &r)) r = Rect{0, 0, 0, 0};
    stage->InvalidateRect(&r);
    if (now) stage->Refresh(1);
}
