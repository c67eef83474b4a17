/*
 * A text field narrowed to whole numbers by checking inserted characters before the base field
 * edits its text. A typed key passes KeyDown here, then the base's KeyDown and InsertChar, and
 * comes back to InsertText, which judges where a minus may stand. SetValue writes the text
 * directly and clamps the value instead.
 */
#include <cstring>

#include "engine/core/Application.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/String.h"
#include "engine/core/SystemUtil.h"
#include "engine/core/TextReader.h"
#include "engine/drawables/EditText.h"
#include "engine/drawables/Font.h"

namespace {

// Both limits fill exactly nine characters: nine digits, or a minus and eight digits.
constexpr u16 kNumberLength = 9;
constexpr i32 kLowestValue = -99999999;
constexpr i32 kHighestValue = 999999999;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

EditNumber::EditNumber(const Rect* rect, u32 itemNumber, u16 tabOrder, Font* font, bool allowMinus)
    : EditText(rect, itemNumber, tabOrder, font, kNumberLength), allowMinus_(allowMinus ? 1 : 0) {
    // The rectangle as given, not the bounds the field just took from it.
    if (rect && (rect->right == 0 || rect->bottom == 0)) {
        Rect r = *rect;
        // Replaces the base's default width of 100 with room for three zeros: left 10 and a zero 7
        // pixels wide give right 31.
        if (r.right == 0) r.right = i16(r.left + 3 * (font ? font->TextWidth("0", 1) : 0));
        if (r.bottom == 0) r.bottom = i16(r.top + (font ? font->GetHeader().lineHeight : 0) + 2);
        bounds = r;
    }
}

EditNumber::~EditNumber() = default;

void EditNumber::SetText(const char* text, bool redraw) { EditText::SetText(text, redraw); }

void EditNumber::InsertChar(u8 c, bool redraw) { EditText::InsertChar(c, redraw); }

void EditNumber::InsertText(const char* text, bool redraw) {
    const u32 n = text ? u32(std::strlen(text)) : 0;
    // The text is checked as a whole before the base sees it, so one bad character refuses all of
    // it and leaves the selection undeleted.
    for (u32 i = 0; i < n; ++i) {
        bool good = IsDigit(text[i]);
        if (text[i] == '-' && allowMinus_) {
            // A minus must come first in the inserted text and land at position 0. If the field
            // already starts with one, it is accepted only over a selection, which then includes
            // the old minus: in "-5" it is refused with the caret at 0 but accepted with 0 to 1
            // selected.
            good = i == 0 && selStart_ == 0 && (selStart_ != selEnd_ || text_->CStr()[0] != '-');
        }
        if (!good) {
            Beep();
            return;
        }
    }
    EditText::InsertText(text, redraw);
}

bool EditNumber::KeyDown(u16 key, u32 modifiers) {
    if (key < 32 || IsDigit(char(key)) || (key == '-' && allowMinus_)) return EditText::KeyDown(key, modifiers);
    Beep();
    return false;
}

void EditNumber::SetValue(i32 value, bool redraw) {
    value = value < kLowestValue ? kLowestValue : value > kHighestValue ? kHighestValue : value;
    text_->SetNumber(value);
    // Cut to the field's width as SetText does, with the caret placed behind the last character
    // kept.
    if (font_) text_->SetLength(font_->CharsThatFit(text_->CStr(), i16(bounds.right - bounds.left), false));
    selStart_ = selEnd_ = anchor_ = text_->Length();
    if (redraw) Invalidate(true, nullptr, true);
}

Drawable* EditNumber::Create(u32 itemNumber, const Rect* rect, TextReader* reader) {
    i32 value = 0;
    u16 tabOrder = 0;
    u32 fontNumber = 0;
    u8 allowMinus = 0;
    if (reader->ReadInt32(&value) != 0 || reader->ReadUInt16(&tabOrder) != 0 || reader->ReadUInt32(&fontNumber) != 0 ||
        reader->ReadUInt8(&allowMinus) != 0) {
        return nullptr;
    }
    Font* font = gApplication->GetFont(fontNumber);
    if (!font) return nullptr;  // kErrFont
    auto* field = new EditNumber(rect, itemNumber, tabOrder, font, allowMinus != 0);
    field->SetValue(value, false);
    if (gApplication->dispatcher) gApplication->dispatcher->AddHandler(field);
    return field;
}
