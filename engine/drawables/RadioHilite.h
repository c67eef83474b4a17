#pragma once
// A toggle that belongs to a radio group: clicking an unselected member selects it and
// switches the group's selected member off; clicking the selected member does nothing.
//
// Groups are process-wide: every member alive with the same group id is in the same
// group, whichever screen or dialog made it. A group exists exactly while it has
// members. The selected member is always the first of its group, as long as owners
// build at most one member of a group on and change states only through Select.
#include "engine/core/PtrList.h"
#include "engine/drawables/ToggleHilite.h"

class RadioHilite;

// The members of one group, not owned.
class RadioGroup : public PtrList<RadioHilite> {
  public:
    RadioGroup() : PtrList<RadioHilite>(false) {}
};

// Every group alive, not owned: made by a group's first member, deleted with its last.
extern PtrList<RadioGroup> gRadioGroups;

class RadioHilite : public ToggleHilite {
  public:
    // Joins the group of that id, making one when there is none. A member built on
    // goes to the front and switches off the member that was first; one built off goes
    // to the end.
    RadioHilite(const Rect* bounds, u32 itemNumber, EventHandler* receiver, u16 hotKey, bool on, u16 groupId);
    // Leaves the group (deleting it when it was the last member); no other member is
    // selected in its place.
    ~RadioHilite() override;

    // Selects an unselected member, shows both changed members at once, then sends.
    void SendCommand() override;

    // True: becomes the group's selected member, switching the previous one off, both
    // marked for redrawing. False: only the state goes off, with no redraw.
    void Select(bool on);

    RadioGroup* group = nullptr;
    u16 groupId = 0;

  private:
    void JoinGroup();
};
