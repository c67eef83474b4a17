#pragma once
// The list box base: entries (opaque blocks of bytes with a selected flag) shown as
// equal rows inside a frame, with a vertical scroll bar along its right edge. It keeps
// the entries, the selection and the scrolling, answers clicks, double clicks and the
// Up and Down keys, and reports through its command: type 91 when the user changed the
// selection, 90 on a double click, with the row in data. Subclasses say what an entry
// looks like, how entries are ordered and which scroll bar to make.
#include "engine/core/PtrList.h"
#include "engine/drawables/Hilite.h"

class ScrollBar;

constexpr u32 kListDoubleClickEvent = 90;
constexpr u32 kListSelectionEvent = 91;
// What AddEntry answers when it could not keep a copy of the data.
constexpr u32 kNoListEntry = 0xFFFFFFFF;

struct ListEntry {
    void* data = nullptr;
    u32 size = 0;
    u8 owned = 0;  // the list copied the data and frees it
    u8 selected = 0;
};

class ListHilite : public Hilite {
  public:
    // The rows lie in frame; the bounds grow to take in the scroll bar once it exists.
    // A row height of 0 counts as 1.
    ListHilite(const Rect* frame, u32 itemNumber, EventHandler* receiver, u16 tabOrder, u32 rowHeight);
    ~ListHilite() override;

    bool Draw(DrawPort* port, const Rect* clip) override;
    void SetStage(Stage* stage) override;
    // The rows' area: the frame up to the scroll bar, which answers for its own.
    bool Contains(Point* p) override;

    // copy keeps a copy of its own. Entries go before the first one that
    // CompareEntries puts after them, so equal entries keep their order of addition.
    // The answer is the new entry's index.
    virtual u32 AddEntry(const void* data, u32 size, bool copy, bool redraw);
    // The first entry holding exactly that pointer and size.
    virtual void RemoveEntry(const void* data, u32 size, bool redraw);
    virtual void RemoveEntryAt(u32 index, bool redraw);
    // Null and 0 when there is no such entry.
    virtual void GetEntry(u32 index, void** data, u32* size);
    virtual bool FindSelected(u32* index);
    virtual bool GetSelectedEntry(void** data, u32* size);
    virtual bool IsSelected(u32 index);
    virtual void SetSelected(u32 index, bool selected, bool redraw);
    virtual void SetAllSelected(bool selected, bool redraw);
    // Scrolls just far enough that the first selected entry shows.
    virtual void ScrollToSelection(bool redraw);
    virtual u32 GetCount();
    // The scroll bar's command redraws the list.
    bool HandleEvent(Event* event) override;
    // Down and Up move the selection; other keys go to the scroll bar.
    bool KeyDown(u16 key, u32 modifiers) override;
    // Selects the row under the pointer. Never takes the mouse.
    bool MouseDown(Point* p, u16 button, u32 modifiers, u16 clickCount) override;
    // One row; entry is null for the empty rows below the last entry.
    virtual void DrawEntry(DrawPort* port, const Rect* clip, const Rect* row, ListEntry* entry) = 0;
    // Negative when a goes before b. Here always 0: the order of addition.
    virtual i32 CompareEntries(const ListEntry* a, const ListEntry* b);
    // Made with the list's item number + 1 and the list as its receiver.
    virtual ScrollBar* CreateScrollBar() = 0;
    // Registers the new scroll bar, sets it up for scrolling in tenths of a row and
    // puts it along the list's right edge.
    virtual void AttachScrollBar();
    virtual void UpdateScrollRange(bool redraw);

    u32 count = 0;
    u32 rowHeight = 0;
    ScrollBar* scrollBar = nullptr;  // owned
    Rect frame{0, 0, 0, 0};
    ValueList<ListEntry> entries;

  protected:
    using EntryNode = ValueList<ListEntry>::Node;
    // The sentinel when index is out of range.
    EntryNode* NodeAt(u32 index) const;
    // The first visible row; 0 while there is no scroll bar.
    u32 FirstVisibleRow() const;
    u32 VisibleRows() const;
    // Where the rows end on the right.
    i16 RowsRight() const;

  private:
    void MakeScrollBar();
    void RemoveNode(EntryNode* node, bool redraw);
    bool MoveSelection(u16 key);
    void Redraw(bool redraw);
};
