/*
 * Keeps a chain of entries and shows a window of rows onto it, whose first row is worked out from
 * the scroll bar's value whenever it is needed. Adding and removing update the count and then the
 * bar's range. Keys and presses change the selected flags and report the row through the inherited
 * command. The bar is made on the first add or draw and sends its own command back to the list,
 * which redraws.
 */
#include "engine/drawables/ListHilite.h"

#include <cstring>

#include "engine/core/Application.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/MemAllocator.h"
#include "engine/display/DisplayLink.h"
#include "engine/drawables/ScrollBar.h"

namespace {

// The scroll bar counts in tenths of a row.
constexpr i32 kScrollUnitsPerRow = 10;

MemAllocator* EntryAllocator() {
    return gApplication && gApplication->allocator ? gApplication->allocator : gDefaultAllocator;
}

}  // namespace

ListHilite::ListHilite(const Rect* r, u32 itemNumber, EventHandler* receiver, u16 tabOrder, u32 height)
    : Hilite(r, itemNumber, receiver, tabOrder), rowHeight(height) {
    // The frame keeps the area given for the rows, while bounds is recomputed once the bar is
    // attached.
    if (r) frame = *r;
}

ListHilite::~ListHilite() {
    // Head() is the end marker and carries no entry. Only blocks that AddEntry copied are freed;
    // other data stays with the caller.
    for (EntryNode* n = entries.First(); n != entries.Head(); n = n->next) {
        if (n->item.owned) MemFree(n->item.data);
    }
    delete scrollBar;
}

u32 ListHilite::VisibleRows() const {
    const i32 height = frame.bottom - frame.top;
    // Only whole rows count: a frame 105 high with rows of 20 shows 5. A row height of 0 is taken
    // as 1, to keep the division valid.
    return height > 0 ? u32(height) / (rowHeight ? rowHeight : 1) : 0;
}

u32 ListHilite::FirstVisibleRow() const {
    // A value of 37 means row 3; the units within a row are dropped.
    return scrollBar && scrollBar->value > 0 ? u32(scrollBar->value / kScrollUnitsPerRow) : 0;
}

i16 ListHilite::RowsRight() const { return scrollBar ? scrollBar->bounds.left : frame.right; }

// An index past the end gives Head(), so callers must compare with it before they touch the item.
ListHilite::EntryNode* ListHilite::NodeAt(u32 index) const {
    EntryNode* n = entries.First();
    for (u32 i = 0; i < index && n != entries.Head(); ++i) n = n->next;
    return n;
}

void ListHilite::Redraw(bool redraw) {
    // Redraws at once, so a caller with several changes passes false for all but the last.
    if (redraw) Invalidate(true, nullptr, true);
}

void ListHilite::MakeScrollBar() {
    if (scrollBar) return;
    scrollBar = CreateScrollBar();
    if (scrollBar) AttachScrollBar();
}

void ListHilite::AttachScrollBar() {
    ScrollBar* bar = scrollBar;
    // The list's own dispatcher when it has one: while the list draws, the current
    // dispatcher can be a dialog's.
    EventDispatcher* d = dispatcher ? dispatcher : (gApplication ? gApplication->dispatcher : nullptr);
    if (d) d->AddHandler(bar);
    bar->SetMin(0);
    bar->SetMax(0);
    bar->SetValue(0);
    bar->pageSize = 1;
    bar->SetValue(bar->value);
    bar->PositionThumb();
    bar->receiver = this;
    bar->notifyWhileDragging = 1;
    Rect r = *bar->GetBounds();
    const i16 width = i16(r.right - r.left);
    // The bar keeps its own width and takes the list's height; the move then sets its right edge
    // on the list's. With bounds ending at 200 and a width of 16 it starts at 184, which is where
    // RowsRight ends the rows.
    r.bottom = i16(r.top + (bounds.bottom - bounds.top));
    bar->SetBounds(r);
    bar->MoveTo(i16(bounds.right - width), bounds.top);
    UnionRect(&frame, bar->GetBounds(), &bounds);
    // The list may have been given its stage before the bar existed.
    bar->SetStage(stage);
}

void ListHilite::UpdateScrollRange(bool redraw) {
    if (!scrollBar) return;
    const u32 visible = VisibleRows();
    // With 12 entries and 5 visible rows the top is (12 - 5 + 1) * 10 = 80, so the last position
    // starts at row 8 and shows rows 8 to 11 and one empty row.
    const i32 top = count > visible ? i32(count - visible + 1) * kScrollUnitsPerRow : 0;
    scrollBar->SetMax(top);
    if (scrollBar->value > top) scrollBar->SetValue(top);
    Redraw(redraw);
}

u32 ListHilite::AddEntry(const void* data, u32 size, bool copy, bool redraw) {
    MakeScrollBar();
    ListEntry entry;
    entry.data = const_cast<void*>(data);
    entry.size = size;
    // Nothing to copy from null or empty data: the entry keeps what it was given.
    if (copy && data && size > 0) {
        MemAllocator* allocator = EntryAllocator();
        void* block = nullptr;
        // Nothing has been linked or counted yet, so a failed copy leaves the entries as they
        // were.
        if (!allocator || allocator->Allocate(size, &block) != 0) return kNoListEntry;
        std::memcpy(block, data, size);
        entry.data = block;
        entry.owned = 1;
    }
    u32 index = count;
    EntryNode* place = entries.Head();
    // An entry not less than the last is appended without a search. Otherwise it goes before the
    // first greater one, so equals keep their order of arrival: 20 added to 10, 20, 20, 30 gets
    // index 3.
    if (!entries.IsEmpty() && CompareEntries(&entry, &entries.Last()->item) < 0) {
        index = 0;
        for (place = entries.First(); place != entries.Head(); place = place->next, ++index) {
            if (CompareEntries(&entry, &place->item) < 0) break;
        }
    }
    ListInsertBefore(place, entry);
    ++count;
    UpdateScrollRange(false);
    Redraw(redraw);
    return index;
}

void ListHilite::RemoveNode(EntryNode* node, bool redraw) {
    if (node->item.owned) MemFree(node->item.data);
    ListEraseNode(node);
    --count;
    UpdateScrollRange(false);
    Redraw(redraw);
}

void ListHilite::RemoveEntry(const void* data, u32 size, bool redraw) {
    for (EntryNode* n = entries.First(); n != entries.Head(); n = n->next) {
        // The pointer is compared, not the contents. An entry that was copied is found only by the
        // list's own block, as GetEntry hands it out.
        if (n->item.data == data && n->item.size == size) {
            RemoveNode(n, redraw);
            // The node is gone after RemoveNode, so the loop must not go on to n->next.
            return;
        }
    }
}

void ListHilite::RemoveEntryAt(u32 index, bool redraw) {
    EntryNode* n = NodeAt(index);
    if (n != entries.Head()) RemoveNode(n, redraw);
}

void ListHilite::GetEntry(u32 index, void** data, u32* size) {
    EntryNode* n = NodeAt(index);
    const bool found = n != entries.Head();
    if (data) *data = found ? n->item.data : nullptr;
    if (size) *size = found ? n->item.size : 0;
}

bool ListHilite::FindSelected(u32* index) {
    u32 i = 0;
    for (EntryNode* n = entries.First(); n != entries.Head(); n = n->next, ++i) {
        if (!n->item.selected) continue;
        if (index) *index = i;
        return true;
    }
    return false;
}

bool ListHilite::GetSelectedEntry(void** data, u32* size) {
    u32 index = 0;
    const bool found = FindSelected(&index);
    if (found) {
        GetEntry(index, data, size);
    } else {
        if (data) *data = nullptr;
        if (size) *size = 0;
    }
    return found;
}

bool ListHilite::IsSelected(u32 index) {
    EntryNode* n = NodeAt(index);
    return n != entries.Head() && n->item.selected;
}

void ListHilite::SetSelected(u32 index, bool selected, bool redraw) {
    EntryNode* n = NodeAt(index);
    if (n == entries.Head() || n->item.selected == u8(selected)) return;
    n->item.selected = selected;
    Redraw(redraw);
}

void ListHilite::SetAllSelected(bool selected, bool redraw) {
    bool changed = false;
    for (EntryNode* n = entries.First(); n != entries.Head(); n = n->next) {
        changed = changed || n->item.selected != u8(selected);
        n->item.selected = selected;
    }
    if (changed) Redraw(redraw);
}

void ListHilite::ScrollToSelection(bool redraw) {
    u32 i = 0;
    if (!scrollBar || !FindSelected(&i)) return;
    const i32 before = scrollBar->value;
    const u32 first = FirstVisibleRow();
    const u32 visible = VisibleRows();
    // Signed and wide because a frame with no whole row gives first - 1, which is -1 at the top of
    // the list.
    const i64 last = i64(first) + i64(visible) - 1;
    if (i < first) {
        scrollBar->SetValue(i32(i) * kScrollUnitsPerRow);
    } else if (i64(i) > last) {
        // Scrolls just far enough to make the row the last visible one: with first 2, last 6 and
        // row 9 the new first row is 9 - 6 + 2 = 5.
        i64 n = i64(i) - last + first;
        const i64 highest = scrollBar->max / kScrollUnitsPerRow;
        if (n > highest) n = highest;
        if (n != i64(first)) scrollBar->SetValue(i32(n) * kScrollUnitsPerRow);
    }
    if (scrollBar->value != before) Redraw(redraw);
}

u32 ListHilite::GetCount() { return count; }

bool ListHilite::HandleEvent(Event* event) {
    // The priority is the item number, so list 40 answers command 41 and leaves other events to
    // other handlers.
    if (event->type != kItemCommandEvent || event->ParamU32() != priority + 1) return false;
    Invalidate(true, nullptr, true);
    return true;
}

bool ListHilite::MoveSelection(u16 key) {
    u32 i = 0;
    const bool any = FindSelected(&i);
    u32 next = 0;
    if (key == kKeyDown) {
        if (any && i + 1 >= count) return false;
        next = any ? i + 1 : 0;
    } else {
        if (any && i == 0) return false;
        // With nothing selected, Down starts at row 0 and Up at the last row. The count must not
        // be 0 here, or this would wrap; KeyDown sees to that.
        next = any ? i - 1 : count - 1;
    }
    // One redraw of the whole list shows both rows.
    if (any) SetSelected(i, false, false);
    SetSelected(next, true, true);
    command.SetData(next);
    return true;
}

bool ListHilite::KeyDown(u16 key, u32 modifiers) {
    if (count == 0) return scrollBar && scrollBar->KeyDown(key, modifiers);
    command.type = kListSelectionEvent;
    if (key != kKeyDown && key != kKeyUp) return scrollBar && scrollBar->KeyDown(key, modifiers);
    // At either end the key is still taken.
    if (!MoveSelection(key)) return true;
    // Scrolled before the command goes out, so the receiver finds the new row in view.
    // MoveSelection has already put the row into the command's data.
    ScrollToSelection(true);
    SendCommand();
    return true;
}

bool ListHilite::MouseDown(Point* p, u16, u32, u16 clickCount) {
    if (count == 0 || p->y < frame.top) return false;
    // With the frame's top at 100, rows of 20 and first row 3, a press at 145 gives 45 / 20 = 2,
    // plus 3, row 5. The test above keeps the difference from going negative before the cast.
    const u32 row = u32(p->y - frame.top) / (rowHeight ? rowHeight : 1) + FirstVisibleRow();
    if (row >= count) return false;
    // A row already selected sends no second selection command, so the second press of a double
    // click normally reports just the double click.
    if (!IsSelected(row)) {
        SetAllSelected(false, false);
        SetSelected(row, true, true);
        command.type = kListSelectionEvent;
        command.SetData(row);
        SendCommand();
    }
    if (clickCount == 2) {
        command.type = kListDoubleClickEvent;
        command.SetData(row);
        SendCommand();
    }
    // The list never takes the mouse.
    return false;
}

bool ListHilite::Contains(Point* p) {
    Rect rows = frame;
    // The bar's strip is left out, as the bar is a handler of its own.
    rows.right = RowsRight();
    return hideCount == 0 && PointInRect(p, &rows);
}

void ListHilite::SetStage(Stage* s) {
    Hilite::SetStage(s);
    if (scrollBar) scrollBar->SetStage(s);
}

// Equal for any pair, which makes AddEntry append, so the entries stay in the order they were
// added.
i32 ListHilite::CompareEntries(const ListEntry*, const ListEntry*) { return 0; }

bool ListHilite::Draw(DrawPort* port, const Rect* clip) {
    // Made before the layout, because the rows' right edge and the first row both depend on the
    // bar.
    MakeScrollBar();
    SelectDisplayPalette(paletteSlot);
    const i32 height = rowHeight ? i32(rowHeight) : 1;
    Rect row{frame.left, frame.top, RowsRight(), i16(frame.top + height)};
    const u32 first = FirstVisibleRow();
    EntryNode* n = NodeAt(first);
    for (u32 i = 0; i < VisibleRows(); ++i) {
        ListEntry* entry = n != entries.Head() ? &n->item : nullptr;
        // Rows below the last entry are passed too, with a null entry, so DrawEntry must accept
        // null.
        DrawEntry(port, clip, &row, entry);
        if (entry) n = n->next;
        row.top = i16(row.top + height);
        row.bottom = i16(row.bottom + height);
    }
    if (scrollBar) scrollBar->DrawClipped(port, clip, false);
    SelectDisplayPalette(0);
    return true;
}
