/*
 * A one-line text field whose selection runs from selStart_ up to but not including selEnd_; when
 * the two are equal there is a caret instead. anchor_ is the end that stays put while shift or a
 * drag moves the other. Keys and mouse input change the text through InsertText and
 * DeleteSelection and the range through SetSelection, then report with SendCommand. Most changes
 * repaint the field through Invalidate and Draw, but a blinking or moving caret is painted
 * straight into the screen image.
 */
#include "engine/drawables/EditText.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Application.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/String.h"
#include "engine/core/SystemUtil.h"
#include "engine/core/TextReader.h"
#include "engine/core/TimerQueue.h"
#include "engine/display/DirtyBitmap.h"
#include "engine/display/Display.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/Primitives.h"
#include "engine/drawables/AppDisplay.h"
#include "engine/drawables/Font.h"

namespace {

i16 Width(const Rect& r) { return i16(r.right - r.left); }
i16 Height(const Rect& r) { return i16(r.bottom - r.top); }

}  // namespace

EditText::EditText(const Rect* rect, u32 itemNumber, u16 tabOrder, Font* font, u16 maxLength)
    : Hilite(rect, itemNumber, nullptr, tabOrder), maxLength_(maxLength), font_(font), text_(new String()) {
    if (rect && (rect->right == 0 || rect->bottom == 0)) {
        Rect r = *rect;
        // A missing right edge gives a width of 100, so left 20 ends at 120; a missing bottom
        // gives one line plus two pixels.
        if (r.right == 0) r.right = i16(r.left + 100);
        if (r.bottom == 0) r.bottom = i16(r.top + (font ? font->GetHeader().lineHeight : 0) + 2);
        bounds = r;
    }
    --hoverOff;
    Event caret;
    caret.type = kCaretBlinkEvent;
    // HandleEvent compares this number with priority to tell one field's blink from another's.
    caret.SetParam(itemNumber);
    if (gApplication && gApplication->timerQueue) {
        caretTimer_ = gApplication->timerQueue->PostPeriodicEvent(kCaretBlinkSeconds, &caret, this);
    }
}

EditText::~EditText() {
    // The periodic event was posted with this field's pointer, so it must be cancelled before the
    // field is gone.
    if (caretTimer_ && gApplication && gApplication->timerQueue) gApplication->timerQueue->CancelEvent(caretTimer_);
    delete text_;
}

const char* EditText::Text() const { return text_->CStr(); }

i32 EditText::WidthOf(u32 count) const { return font_ ? font_->TextWidth(text_->CStr(), count) : 0; }

void EditText::SetTextColor(u8 text, u8 background, u8 selection, bool redraw) {
    const bool changed = text != textColor_ || background != backColor_ || selection != selectionColor_;
    textColor_ = text;
    backColor_ = background;
    selectionColor_ = selection;
    if (changed && redraw) Invalidate(true, nullptr, true);
}

void EditText::GetText(String& out) { out = *text_; }

void EditText::GetText(char* buffer, u32 size) {
    if (!buffer || size == 0) return;
    // One byte is kept for the terminator: "hello" into a buffer of 4 arrives as "hel".
    const u32 n = std::min(text_->Length(), size - 1);
    std::memcpy(buffer, text_->CStr(), n);
    buffer[n] = 0;
}

void EditText::GetText(char* buffer, u32 size, u32* length) {
    // No terminator is written here, so "hello" into a buffer of 4 gives all four bytes "hell" and
    // a length of 4; callers must use the length.
    const u32 n = buffer ? std::min(text_->Length(), size) : 0;
    if (n) std::memcpy(buffer, text_->CStr(), n);
    if (length) *length = n;
}

u32 EditText::GetTextLength() { return text_->Length(); }

void EditText::SetText(const char* text, bool redraw) {
    if (!text) text = "";
    u32 n = font_ ? font_->CharsThatFit(text, Width(bounds), false) : u32(std::strlen(text));
    // Text that is too long is cut silently, first to the width and then to maxLength_, unlike
    // InsertText, which refuses it.
    n = std::min(n, maxLength_);
    text_->Assign(text, n);
    selStart_ = selEnd_ = anchor_ = n;
    if (redraw) Invalidate(true, nullptr, true);
}

void EditText::SetSelection(u32 start, u32 end, bool redraw) {
    const u32 length = text_->Length();
    // Out-of-range requests are clamped, and callers rely on it: in a text of 5 characters,
    // GainFocus's 0 to 32000 becomes 0 to 5, and a right arrow at the end asks for 6 and stays at
    // 5. An end below start collapses onto start.
    const u32 a = std::min(start, length);
    const u32 b = std::max(std::min(end, length), a);
    if (a == b) anchor_ = a;
    if (a == selStart_ && b == selEnd_) return;
    const bool wasCaret = selStart_ == selEnd_;
    if (focused_ && redraw && wasCaret && a == b) {
        // The old caret must be erased before selStart_ changes, because CaretOffset derives the
        // column to paint from it.
        HideCaret();
        selStart_ = a;
        selEnd_ = b;
        ShowCaret();
        FlushAppDisplay();
        return;
    }
    selStart_ = a;
    selEnd_ = b;
    if (focused_ && redraw) Invalidate(true, nullptr, true);
}

void EditText::InsertChar(u8 c, bool redraw) {
    const char text[2] = {char(c), 0};
    InsertText(text, redraw);
}

void EditText::InsertText(const char* text, bool redraw) {
    const u32 n = text ? u32(std::strlen(text)) : 0;
    // Deleting first keeps replaced characters from counting against the limits: with a maximum of
    // 9, a full field with 2 selected drops to 7 and can take 2 new ones. New text goes in whole
    // or not at all.
    DeleteSelection(false);
    if (n > 0) {
        const i32 width = WidthOf(text_->Length()) + (font_ ? font_->TextWidth(text, n) : 0);
        if (text_->Length() + n > maxLength_ || width > Width(bounds)) {
            Beep();
        } else {
            text_->Insert(text, n, selStart_);
            SetSelection(selStart_ + n, selStart_ + n, false);
        }
    }
    if (redraw) Invalidate(true, nullptr, true);
}

void EditText::DeleteSelection(bool redraw) {
    if (selStart_ == selEnd_) return;
    // Erase is given the last index, not the one after it: a selection of 2 to 5 removes
    // characters 2 to 4.
    text_->Erase(selStart_, selEnd_ - 1);
    selEnd_ = selStart_;
    if (redraw) Invalidate(true, nullptr, true);
}

bool EditText::IsValid() { return true; }

bool EditText::HandleEvent(Event* event) {
    if (event->type != kCaretBlinkEvent || event->ParamU32() != priority) return false;
    if (focused_ && hideCount == 0) {
        if (caretShown_) {
            HideCaret();
        } else {
            ShowCaret();
        }
        FlushAppDisplay();
    }
    // The field's own blink counts as handled even when it has no focus or is hidden.
    return true;
}

void EditText::GainFocus() {
    SetSelection(0, 32000, false);
    focused_ = 1;
    // SetSelection moves the anchor only when the range is empty, so it is set here. With 5
    // characters selected, Shift+Left then finds the start anchored and shrinks the range to 0 to
    // 4.
    anchor_ = 0;
    Invalidate(true, nullptr, true);
}

// The selected range is kept, but Draw highlights it only while the field has the focus.
void EditText::LoseFocus() {
    focused_ = 0;
    Invalidate(true, nullptr, true);
}

// Without shift, an arrow key moves the caret or collapses a selection to the edge on that side.
// With shift, the end that is not the anchor moves. From 3 to 5 with the anchor at 3, Shift+Left
// gives 3 to 4, then a caret at 3, then 2 to 3 and 1 to 3, the anchor now being the right end.
bool EditText::MoveKey(u16 key, bool shift) {
    const u32 s = selStart_, e = selEnd_;
    const bool caret = s == e;
    if (key == kKeyLeft) {
        if (!shift) {
            // The positions are unsigned, so going left from 0 without the test would wrap to a
            // huge number, which SetSelection would clamp to the end of the text.
            SetSelection(caret ? (s > 0 ? s - 1 : 0) : s, caret ? (s > 0 ? s - 1 : 0) : s, true);
        } else if (caret) {
            anchor_ = s;
            if (s > 0) SetSelection(s - 1, s, true);
        } else if (s == anchor_) {
            SetSelection(s, e - 1, true);
        } else {
            SetSelection(s > 0 ? s - 1 : 0, e, true);
        }
        return true;
    }
    if (key == kKeyRight) {
        if (!shift) {
            const u32 to = caret ? e + 1 : e;
            SetSelection(to, to, true);
        } else if (caret) {
            anchor_ = s;
            SetSelection(s, s + 1, true);
        } else if (e == anchor_) {
            SetSelection(s + 1, e, true);
        } else {
            SetSelection(s, e + 1, true);
        }
        return true;
    }
    if (key == kKeyHome) {
        SetSelection(0, 0, true);
        return true;
    }
    if (key == kKeyEnd) {
        SetSelection(text_->Length(), text_->Length(), true);
        return true;
    }
    return false;
}

void EditText::DeleteKey(bool forward) {
    if (selStart_ == selEnd_) {
        const u32 at = selStart_;
        // Nothing lies beyond either end, so no range may be built there. Otherwise a Backspace at
        // caret 3 selects 2 to 3, erases character 2 and leaves the caret at 2.
        if (forward ? at >= text_->Length() : at == 0) return;
        // The character becomes the selection for a moment, without a redraw of its own.
        selStart_ = forward ? at : at - 1;
        selEnd_ = selStart_ + 1;
    }
    DeleteSelection(true);
}

bool EditText::KeyDown(u16 key, u32 modifiers) {
    if (modifiers & kModControl) return false;
    const bool shift = (modifiers & kModShift) != 0;
    // Tested ahead of the character range, so neither key can be inserted as text. The keys
    // MoveKey handles come after it, so their codes must lie outside 32 to 255 to get there.
    if (key == kKeyBackspace || key == kKeyDelete) {
        DeleteKey(key == kKeyDelete);
    } else if (key >= 32 && key <= 255) {
        InsertChar(u8(key), true);
    } else if (!MoveKey(key, shift)) {
        return false;
    }
    SendCommand();
    return true;
}

u32 EditText::PositionAt(const Point* p) const {
    return font_ ? font_->CharIndexAtX(text_->CStr(), i16(p->x - bounds.left)) : 0;
}

bool EditText::MouseDown(Point* p, u16, u32 modifiers, u16) {
    // MouseUp undoes both of these count changes, so each press needs its release.
    ++hoverOff;
    --dragOff;
    // The focus is taken before the click sets its selection, because GainFocus selects the whole
    // text and resets the anchor.
    if (dispatcher) dispatcher->SetFocus(this);
    const u32 i = PositionAt(p);
    if (modifiers & kModShift) {
        SetSelection(std::min(i, anchor_), std::max(i, anchor_), true);
    } else {
        SetSelection(i, i, true);
        anchor_ = i;
    }
    return true;
}

void EditText::MouseDrag(Point* p) {
    const u32 i = PositionAt(p);
    const u32 a = anchor_;
    // With the anchor at 4, dragging to 1 selects 1 to 4 and dragging on to 7 selects 4 to 7.
    SetSelection(std::min(i, a), std::max(i, a), true);
    anchor_ = a;
}

void EditText::MouseUp(Point*) {
    ++dragOff;
    --hoverOff;
    SendCommand();
}

void EditText::MouseEnter() {}

void EditText::MouseLeave() {}

i16 EditText::Baseline() const {
    if (!font_) return bounds.top;
    const FontHeader& h = font_->GetHeader();
    // Centres the glyph height in the field: top 10, height 20, ascent 11 and descent 3 give 10 +
    // 3 + 11 = 24.
    return i16(bounds.top + (Height(bounds) - h.ascent - h.descent) / 2 + h.ascent);
}

// The caret's distance from the left edge, or -1 when none may be painted: with a selection,
// without a font, or while another dispatcher is the application's current one, as under a modal
// dialog.
i32 EditText::CaretOffset() const {
    if (selStart_ != selEnd_ || !font_) return -1;
    if (!gApplication || !dispatcher || dispatcher != gApplication->dispatcher) return -1;
    i32 x = WidthOf(selStart_);
    // Text that exactly fills the field keeps its caret in the last column: at a width of 100, an
    // offset of 100 becomes 99, while 101 gives no caret.
    if (x == Width(bounds)) x = Width(bounds) - 1;
    return x >= Width(bounds) ? -1 : x;
}

Rect EditText::PaintCaret(DrawPort* port, bool show) {
    const i32 x = CaretOffset();
    // An empty rectangle tells the caller that nothing was painted, and caretShown_ stays as it
    // was. Past this test font_ is not null, since CaretOffset gives -1 without one.
    if (x < 0 || (show && !focused_)) return Rect{0, 0, 0, 0};
    const FontHeader& h = font_->GetHeader();
    const i16 left = i16(bounds.left + x);
    const i16 y1 = i16(bounds.top + (Height(bounds) - h.ascent - h.descent) / 2);
    const i16 y2 = i16(y1 + h.ascent + h.descent);
    SelectDisplayPalette(paletteSlot);
    DrawImageLine(port, Point{left, y1}, Point{left, y2}, show ? textColor_ : backColor_, &bounds);
    Rect changed{left, y1, i16(left + 1), i16(y2 + 1)};
    // Erasing paints a background line that may cut into the character right of the caret, so that
    // character is drawn again and the changed area grows to the pen's new position. At the end of
    // the text there is none to restore.
    if (!show && selStart_ < text_->Length()) {
        Point pen{left, i16(y1 + h.ascent)};
        font_->DrawChar(0, port, &pen, u8(text_->CStr()[selStart_]), textColor_, 32, &bounds);
        changed.right = std::max(changed.right, pen.x);
    }
    SelectDisplayPalette(0);
    caretShown_ = show ? 1 : 0;
    IntersectRect(&changed, &bounds, &changed);
    return changed;
}

// Runs outside Draw, so it locks the screen image and records the change itself. Flushing is left
// to the callers, which lets SetSelection hide and show the caret with a single flush.
void EditText::CaretToScreen(bool show) {
    DirtyBitmap* screen = AppScreen();
    if (!screen) return;
    DrawPort port;
    port.image = screen;
    if (!screen->Lock(&port.pixels, &port.rowBytes)) return;
    const Rect changed = PaintCaret(&port, show);
    screen->InvalidateRect(&changed);
    screen->Unlock();
}

void EditText::ShowCaret() { CaretToScreen(true); }

void EditText::HideCaret() { CaretToScreen(false); }

void EditText::FillPart(DrawPort* port, i32 fromX, i32 toX, u8 colour, const Rect* clip) {
    const Rect r{i16(bounds.left + fromX), bounds.top, i16(bounds.left + toX), bounds.bottom};
    FillImageRect(port, &r, colour, clip);
}

void EditText::TextPart(DrawPort* port, u32 from, u32 to, u8 colour, const Rect* clip) {
    if (to <= from) return;
    // The pen starts after the width of the preceding characters, so a part lands where it would
    // stand in the whole line. Needs a font; Draw checks for one before calling.
    Point pen{i16(bounds.left + WidthOf(from)), Baseline()};
    font_->DrawText(0, port, &pen, text_->CStr() + from, colour, 32, clip, to - from);
}

bool EditText::Draw(DrawPort* port, const Rect* clip) {
    Rect c = bounds;
    if (clip && !IntersectRect(&bounds, clip, &c)) return true;
    SelectDisplayPalette(paletteSlot);
    const u32 length = text_->Length();
    if (selStart_ == selEnd_ || !focused_) {
        FillImageRect(port, &bounds, backColor_, &c);
        if (font_) TextPart(port, 0, length, textColor_, &c);
        // The fill has just wiped the caret, so the flag is cleared before PaintCaret sets it
        // again.
        caretShown_ = 0;
        if (focused_) PaintCaret(port, true);
    } else if (font_) {
        const i32 x0 = WidthOf(selStart_), x1 = WidthOf(selEnd_);
        // Three strips cover the full width, each filled before its own text: with x0 20, x1 50
        // and a width of 100 they are 0 to 20, 20 to 50 and 50 to 100.
        FillPart(port, 0, x0, backColor_, &c);
        TextPart(port, 0, selStart_, textColor_, &c);
        FillPart(port, x0, x1, selectionColor_, &c);
        // Text in the selection's own colour would vanish on it, so it takes the background colour
        // there.
        TextPart(port, selStart_, selEnd_, textColor_ == selectionColor_ ? backColor_ : textColor_, &c);
        FillPart(port, x1, Width(bounds), backColor_, &c);
        TextPart(port, selEnd_, length, textColor_, &c);
    }
    SelectDisplayPalette(0);
    return true;
}

// The resource holds text, tab order, font number and maximum length in that order. The field is
// allocated only after they have been read and the font found, so the null returns leave nothing
// to free.
Drawable* EditText::Create(u32 itemNumber, const Rect* rect, TextReader* reader) {
    String text;
    u16 tabOrder = 0, maxLength = 0;
    u32 fontNumber = 0;
    if (reader->ReadString(&text) != 0 || reader->ReadUInt16(&tabOrder) != 0 || reader->ReadUInt32(&fontNumber) != 0 ||
        reader->ReadUInt16(&maxLength) != 0) {
        return nullptr;
    }
    Font* font = gApplication->GetFont(fontNumber);
    if (!font) return nullptr;  // kErrFont
    auto* field = new EditText(rect, itemNumber, tabOrder, font, maxLength);
    field->SetText(text.CStr(), false);
    if (gApplication->dispatcher) gApplication->dispatcher->AddHandler(field);
    return field;
}
