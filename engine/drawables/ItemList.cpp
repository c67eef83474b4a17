/*
 * Turns a text into a set of owned items. A constructor finds the text, Parse takes the list's
 * rectangle from it, and ReadRecords goes on with the same reader, which each creator advances
 * past its own fields. From then on the list passes moves, showing, hiding and drawing on to its
 * items.
 */
#include "engine/drawables/ItemList.h"

#include "engine/core/ResourceBlock.h"
#include "engine/core/ResourceSource.h"
#include "engine/core/String.h"
#include "engine/core/TextReader.h"
#include "engine/drawables/Hilite.h"
#include "engine/drawables/ItemCreator.h"

namespace {

// Nested lists being built at present, counted by the "ItemList" creator.
u32 gItemListNesting = 0;

Rect MovedBy(Rect r, i16 dx, i16 dy) {
    r.left = i16(r.left + dx);
    r.right = i16(r.right + dx);
    r.top = i16(r.top + dy);
    r.bottom = i16(r.bottom + dy);
    return r;
}

}  // namespace

ItemList::ItemList(const char* name, const Rect* rect, bool passPaletteSlot)
    : passPaletteSlot_(passPaletteSlot ? 1 : 0) {
    u32 size = 0;
    if (GetAppResource(kItemListType, name, &resource_) != 0 ||
        GetResourceInfo(resource_, nullptr, nullptr, 0, &size) != 0) {
        ReleaseResource(resource_);
        resource_ = nullptr;
        return;
    }
    Parse(static_cast<const u8*>(resource_), size, rect);
}

ItemList::ItemList(const char* text, u32 size, const Rect* rect, bool passPaletteSlot)
    : passPaletteSlot_(passPaletteSlot ? 1 : 0) {
    if (text) Parse(reinterpret_cast<const u8*>(text), size, rect);
}

ItemList::~ItemList() {
    // Items first: they may still reach into the text or the resource while they go.
    for (ItemEntry& entry : items_) delete entry.item;
    items_.clear();
    delete reader_;
    ReleaseResource(resource_);
}

void ItemList::Parse(const u8* text, u32 size, const Rect* rect) {
    reader_ = new TextReader(text, size);
    Rect r{0, 0, 0, 0};
    // A text whose rectangle does not read leaves the list empty, with its bounds untouched.
    if (reader_->ReadRect(&r) != 0) return;
    if (rect) r = *rect;
    SetBounds(r);
    // Decided before any record is read, from the rectangle in force, be it the caller's or the
    // text's.
    const bool growWidth = r.right == 0, growHeight = r.bottom == 0;
    ReadRecords(growWidth, growHeight);
    if (growWidth || growHeight) SetBounds(bounds);
}

void ItemList::ReadRecords(bool growWidth, bool growHeight) {
    Rect grown = bounds;
    for (;;) {
        u32 number = 0;
        String kind;
        Rect r{0, 0, 0, 0};
        // The end of the text and a field that does not read both end the loop here; the items
        // built so far stay.
        if (reader_->ReadUInt32(&number) != 0 || reader_->ReadString(&kind) != 0 || reader_->ReadRect(&r) != 0) break;
        r.left = i16(r.left + bounds.left);
        r.top = i16(r.top + bounds.top);
        // In a list at left 100, a record from 10 to 60 becomes 110 to 160. A right of 0 stays 0
        // instead of becoming 100, so a nested list can still see that it has to grow.
        if (r.right != 0) r.right = i16(r.right + bounds.left);
        if (r.bottom != 0) r.bottom = i16(r.bottom + bounds.top);
        const ItemCreatorEntry* entry = FindItemCreator(kind.CStr());
        if (!entry) break;  // kErrItemKind: the rest of the text is not read
        Drawable* item = entry->creator(number, &r, reader_);
        if (!item) continue;
        items_.push_back(ItemEntry{item, number, entry->interactive});
        // Asked of the finished item, because a kind may replace the record's rectangle with
        // bounds of its own, as ImageHilite does.
        const Rect* b = item->GetBounds();
        if (growWidth && b->right > grown.right) grown.right = b->right;
        if (growHeight && b->bottom > grown.bottom) grown.bottom = b->bottom;
    }
    bounds = grown;
}

void ItemList::AddItem(u32 number, Drawable* item, bool interactive) {
    if (!item) return;
    item->MoveBy(bounds.left, bounds.top);
    items_.push_back(ItemEntry{item, number, u8(interactive ? 1 : 0)});
}

Drawable* ItemList::GetItem(u32 number) {
    for (const ItemEntry& entry : items_) {
        if (entry.number == number) return entry.item;
    }
    return nullptr;
}

void ItemList::SetStage(Stage* stage) {
    for (const ItemEntry& entry : items_) {
        if (!entry.interactive) continue;
        if (auto* hilite = dynamic_cast<Hilite*>(entry.item)) hilite->SetStage(stage);
    }
}

void ItemList::MoveItems(i16 dx, i16 dy) {
    if (dx == 0 && dy == 0) return;
    for (const ItemEntry& entry : items_) entry.item->SetBounds(MovedBy(*entry.item->GetBounds(), dx, dy));
}

void ItemList::SetBounds(const Rect& r) {
    // The shift has to be taken before bounds is overwritten: a corner going from 10,20 to 15,18
    // moves the items by 5,-2.
    const i16 dx = i16(r.left - bounds.left), dy = i16(r.top - bounds.top);
    bounds = r;
    MoveItems(dx, dy);
}

void ItemList::MoveBy(i16 dx, i16 dy) {
    Drawable::MoveBy(dx, dy);
    MoveItems(dx, dy);
}

void ItemList::MoveTo(i16 x, i16 y) { MoveBy(i16(x - bounds.left), i16(y - bounds.top)); }

void ItemList::Hide(bool b) {
    ++hideCount;
    for (const ItemEntry& entry : items_) entry.item->Hide(b);
}

void ItemList::Show(bool force) {
    ShowCount(force);
    for (const ItemEntry& entry : items_) entry.item->Show(force);
}

void ItemList::SetPaletteSlot(u32 slot) {
    paletteSlot = slot;
    if (!passPaletteSlot_) return;
    for (const ItemEntry& entry : items_) entry.item->SetPaletteSlot(slot);
}

bool ItemList::Draw(DrawPort* port, const Rect* area) {
    bool drawn = true;
    // DrawClipped stands left of the && so that an item that fails does not keep the later ones
    // from being drawn.
    for (const ItemEntry& entry : items_) drawn = entry.item->DrawClipped(port, area, false) && drawn;
    return drawn;
}

Drawable* CreateItemListItem(u32, const Rect* itemRect, TextReader* reader) {
    String name;
    // The name is read before the depth is tested, so a refused record has still consumed its
    // field and the outer list's reader stands at the next record.
    if (reader->ReadString(&name) != 0) return nullptr;
    if (gItemListNesting >= kMaxItemListNesting) return nullptr;
    // The constructor parses the whole nested text and comes back here for deeper lists, so the
    // count is the present depth. It admits depths 0 to 7; an eighth nested list is built, a ninth
    // is refused.
    ++gItemListNesting;
    auto* list = new ItemList(name.CStr(), itemRect, false);
    --gItemListNesting;
    return list;
}
