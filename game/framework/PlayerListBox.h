#pragma once
// The list of players' names: one line of text a row in a font, kept in alphabetical
// order, a selected row in its own colour, a name too wide for its row cut with an
// ellipsis. Its scroll bar is the engine's standard one unless a subclass makes
// another.
#include "engine/drawables/ListHilite.h"

class Font;

class PlayerListBox : public ListHilite {
  public:
    PlayerListBox(const Rect* rect, u32 itemNumber, EventHandler* receiver, u16 tabOrder, u32 rowHeight, Font* font,
                  u8 textColour, u8 selectedColour, u8 backgroundColour);

    // Outside a stage the row is filled first; inside one the stage's own background
    // shows through.
    void DrawEntry(DrawPort* port, const Rect* clip, const Rect* row, ListEntry* entry) override;
    // Alphabetical as the program sorts texts: case and ligatures folded, no tie-break.
    i32 CompareEntries(const ListEntry* a, const ListEntry* b) override;
    // The engine's scroll bar over the rows' rightmost 20 pixels.
    ScrollBar* CreateScrollBar() override;

    // A copy of the name with its terminating zero; the answer is its row.
    u32 AddName(const char* name, bool redraw);

    Font* font = nullptr;  // not owned
    u8 textColour = 0;
    u8 selectedColour = 0;
    u8 backgroundColour = 0;
};
