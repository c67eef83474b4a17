/*
 * Draws, orders and fills a list whose entries each hold a text with its terminating zero. AddName
 * stores that extra byte, and both drawing and comparing take it off the entry's size again, so
 * the three must agree on the layout. Font and colours are read at each draw.
 */
#include "game/framework/PlayerListBox.h"

#include <cstring>
#include <string>

#include "engine/core/TextCompare.h"
#include "engine/display/Primitives.h"
#include "engine/drawables/Font.h"
#include "engine/drawables/ScrollBar.h"
#include "game/framework/ItemKindSupport.h"

namespace {

constexpr i16 kScrollBarWidth = 20;
constexpr i16 kTextIndent = 4;

// The entry's text without its terminating zero; entries hold what AddEntry was given,
// so a missing terminator must not send the drawing past the entry.
std::string EntryText(const ListEntry* e) {
    if (!e || !e->data || e->size == 0) return {};
    const char* text = static_cast<const char*>(e->data);
    // The last stored byte is never taken as text: an entry of 4 bytes gives at most 3 characters,
    // fewer if a zero comes earlier.
    return std::string(text, strnlen(text, e->size - 1));
}

// The size is unsigned, so without the test an empty entry would give a length of 4294967295.
u32 StoredLengthLessOne(const ListEntry* e) { return e->size > 0 ? e->size - 1 : 0; }

}  // namespace

PlayerListBox::PlayerListBox(const Rect* rect, u32 itemNumber, EventHandler* target, u16 tabOrder, u32 height,
                             Font* rowFont, u8 text, u8 selected, u8 background)
    : ListHilite(rect, itemNumber, target, tabOrder, height),
      font(rowFont),
      textColour(text),
      selectedColour(selected),
      backgroundColour(background) {}

void PlayerListBox::DrawEntry(DrawPort* port, const Rect* clip, const Rect* row, ListEntry* entry) {
    if (!stage) FillImageRect(port, row, backgroundColour, clip);
    if (!entry || !font) return;
    const u8 colour = entry->selected ? selectedColour : textColour;
    const std::string text = EntryText(entry);
    const u32 fit = font->CharsThatFit(text.c_str(), i16(row->right - row->left), true);
    // The pen sits on the baseline, not the row's top: a top of 40 and an ascent of 12 give y 52.
    Point pen{i16(row->left + kTextIndent), i16(row->top + font->GetHeader().ascent)};
    font->DrawText(0, port, &pen, text.c_str(), colour, kFullBlend, clip, fit);
    // Both calls share one pen by address, so the ellipsis goes wherever DrawText left it.
    if (fit < text.size()) font->DrawChar(0, port, &pen, kEllipsisChar, colour, kFullBlend, clip);
}

i32 PlayerListBox::CompareEntries(const ListEntry* a, const ListEntry* b) {
    return CompareText(static_cast<const u8*>(a->data), StoredLengthLessOne(a), static_cast<const u8*>(b->data),
                       StoredLengthLessOne(b), false);
}

ScrollBar* PlayerListBox::CreateScrollBar() {
    const Rect r{i16(frame.right - kScrollBarWidth), frame.top, frame.right, frame.bottom};
    auto* bar = new ScrollBar(&r, priority + 1, this, 0, 100, 0, 0);
    bar->SetStage(stage);
    return bar;
}

u32 PlayerListBox::AddName(const char* name, bool redraw) {
    // The name must not be null, as strlen reads it at once.
    return AddEntry(name, u32(std::strlen(name) + 1), true, redraw);
}
