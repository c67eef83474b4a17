#pragma once
// A set of interface items read from an ITM# text and held as one drawable: the list
// rectangle, then one record per item (number, kind name, rectangle relative to the
// list, the kind's own fields). Every item is built by the creator registered for its
// kind; the list moves, shows, hides and draws them together and owns them.
#include <vector>

#include "engine/drawables/Drawable.h"

class Stage;
class TextReader;

constexpr u32 kItemListType = FourCC("ITM#");
constexpr i16 kErrItemKind = -10800;
// How deep "ItemList" records are followed, so that a list naming itself, or a cycle
// of lists, ends.
constexpr u32 kMaxItemListNesting = 8;

struct ItemEntry {
    Drawable* item = nullptr;  // owned by the list
    u32 number = 0;
    u8 interactive = 0;
};

class ItemList : public Drawable {
  public:
    // The ITM# resource of that name, kept until the list goes. A caller's rectangle
    // (may be null) replaces the text's own; a right or bottom of 0 grows to the items.
    // A missing resource gives an empty list at {0,0,0,0}.
    ItemList(const char* name, const Rect* rect, bool passPaletteSlot);
    ItemList(const char* text, u32 size, const Rect* rect, bool passPaletteSlot);
    ~ItemList() override;

    // The item's rectangle is relative to the list; the list owns it from now on.
    void AddItem(u32 number, Drawable* item, bool interactive);
    // The first item with that number, or null.
    Drawable* GetItem(u32 number);
    // Given to every interactive item, so that it invalidates into that stage.
    void SetStage(Stage* stage);

    // A move of the corner moves the items with it; a change of size does not.
    void SetBounds(const Rect& r) override;
    void MoveBy(i16 dx, i16 dy) override;
    void MoveTo(i16 x, i16 y) override;
    using Drawable::MoveBy;
    using Drawable::MoveTo;
    void Hide(bool b) override;
    void Show(bool force) override;
    void SetPaletteSlot(u32 slot) override;
    // Every item clipped to area (already within the list), later items on top.
    bool Draw(DrawPort* port, const Rect* area) override;

    const std::vector<ItemEntry>& Items() const { return items_; }

  private:
    void Parse(const u8* text, u32 size, const Rect* rect);
    void ReadRecords(bool growWidth, bool growHeight);
    void MoveItems(i16 dx, i16 dy);

    std::vector<ItemEntry> items_;
    TextReader* reader_ = nullptr;  // owned, kept with the list
    void* resource_ = nullptr;
    u8 passPaletteSlot_ = 0;
};

// The creator of the "ItemList" kind: reads another ITM# resource's name; the nested
// list takes the record's rectangle.
Drawable* CreateItemListItem(u32 itemNumber, const Rect* itemRect, TextReader* reader);
