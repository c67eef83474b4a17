/*
 * Finds or makes the group for an id, keeps its members in a list with the selected one at the
 * front, and switches by moving a member there. A click runs SendCommand, which goes through
 * Select before it sends. Groups carry no id of their own and are recognised by their first
 * member's.
 */
#include "engine/drawables/RadioHilite.h"

#include "engine/drawables/AppDisplay.h"

PtrList<RadioGroup> gRadioGroups(false);

namespace {
RadioGroup* FindGroup(u16 groupId) {
    for (auto* n = gRadioGroups.First(); n != gRadioGroups.Head(); n = n->next) {
        RadioGroup* g = n->item;
        if (!g->IsEmpty() && g->First()->item->groupId == groupId) return g;
    }
    return nullptr;
}

void MoveToFront(RadioGroup* group, RadioHilite* member) {
    group->Remove(member);
    ListInsertBefore(group->First(), member);
}
}  // namespace

RadioHilite::RadioHilite(const Rect* bounds, u32 itemNumber, EventHandler* receiver, u16 hotKey, bool state, u16 id)
    : ToggleHilite(bounds, itemNumber, receiver, hotKey, state), groupId(id) {
    JoinGroup();
}

void RadioHilite::JoinGroup() {
    group = FindGroup(groupId);
    const bool existed = group != nullptr;
    if (!existed) {
        group = new RadioGroup;
        gRadioGroups.Append(group);
    }
    if (!on) {
        group->Append(this);
        return;
    }
    // A new group is still empty here, so it has no first member to switch off.
    if (existed) group->First()->item->Select(false);
    ListInsertBefore(group->First(), this);
}

RadioHilite::~RadioHilite() {
    group->Remove(this);
    if (group->IsEmpty()) {
        gRadioGroups.Remove(group);
        delete group;
    }
}

void RadioHilite::Select(bool state) {
    if (!state) {
        on = 0;
        return;
    }
    RadioHilite* first = group->First()->item;
    MoveToFront(group, this);
    first->Select(false);
    first->Invalidate(false, nullptr, true);
    // Set last, because a member that was already first has just been switched off through first.
    on = 1;
    Invalidate(false, nullptr, true);
}

void RadioHilite::SendCommand() {
    if (on) return;
    Select(true);
    FlushAppDisplay();
    Hilite::SendCommand();
}
