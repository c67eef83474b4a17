#pragma once
// The one-line text entry field: a text, a selection and a blinking caret; it takes
// typed characters and editing keys while it has the focus, selects with the mouse,
// and sends its command after every change. EditNumber takes only a signed number.
// Both are also the item kinds "EditText" and "EditNumber" of item lists.
#include "engine/drawables/Hilite.h"

class Font;
class String;
class TextReader;

// The caret event: param the item number, every half second for the field's life.
constexpr u32 kCaretBlinkEvent = 20;
constexpr double kCaretBlinkSeconds = 0.5;

class EditText : public Hilite {
  public:
    // A right or bottom of 0 takes 100 pixels and the font's line height + 2.
    EditText(const Rect* rect, u32 itemNumber, u16 tabOrder, Font* font, u16 maxLength);
    ~EditText() override;

    void SetTextColor(u8 text, u8 background, u8 selection, bool redraw);

    virtual void GetText(String& out);
    // The text and a NUL, cut to fit size bytes (nothing for size 0).
    virtual void GetText(char* buffer, u32 size);
    // The text without a NUL, cut to size bytes; length (may be null) gets what was
    // copied.
    virtual void GetText(char* buffer, u32 size, u32* length);
    virtual u32 GetTextLength();
    // Keeps the longest beginning that is within the maximum length and fits the
    // width; the caret goes to its end.
    virtual void SetText(const char* text, bool redraw);
    virtual void SetSelection(u32 start, u32 end, bool redraw);
    virtual void InsertChar(u8 c, bool redraw);
    // Replaces the selection; refused with a beep (the selection still goes) when it
    // would pass the maximum length or the width.
    virtual void InsertText(const char* text, bool redraw);
    virtual void DeleteSelection(bool redraw);
    // Whether the text is acceptable as it stands; fields with rules of their own say.
    virtual bool IsValid();

    bool HandleEvent(Event* event) override;
    void GainFocus() override;
    void LoseFocus() override;
    bool KeyDown(u16 key, u32 modifiers) override;
    bool MouseDown(Point* p, u16 button, u32 modifiers, u16 clickCount) override;
    void MouseUp(Point* p) override;
    void MouseDrag(Point* p) override;
    void MouseEnter() override;
    void MouseLeave() override;

    bool Draw(DrawPort* port, const Rect* clip) override;

    u32 SelectionStart() const { return selStart_; }
    u32 SelectionEnd() const { return selEnd_; }
    bool IsFocused() const { return focused_ != 0; }
    bool CaretShown() const { return caretShown_ != 0; }
    const char* Text() const;

    // The creator of the "EditText" kind: text, tab order, font number, maximum length.
    static Drawable* Create(u32 itemNumber, const Rect* rect, TextReader* reader);

  protected:
    // Width of the first count characters of the text.
    i32 WidthOf(u32 count) const;
    // The caret's x offset from the left edge, or -1 when no caret can be drawn.
    i32 CaretOffset() const;
    void ShowCaret();
    void HideCaret();
    // Draws the caret (or, hiding, the background and the character after it) into
    // port; answers the changed rectangle, empty when nothing was drawn.
    Rect PaintCaret(DrawPort* port, bool show);
    void CaretToScreen(bool show);
    i16 Baseline() const;
    u32 PositionAt(const Point* p) const;
    bool MoveKey(u16 key, bool shift);
    void DeleteKey(bool forward);
    void FillPart(DrawPort* port, i32 fromX, i32 toX, u8 colour, const Rect* clip);
    void TextPart(DrawPort* port, u32 from, u32 to, u8 colour, const Rect* clip);

    u32 selStart_ = 0;
    u32 selEnd_ = 0;
    u32 anchor_ = 0;
    u32 maxLength_ = 0;
    u8 focused_ = 0;
    u8 caretShown_ = 0;
    u8 textColor_ = 255;
    u8 backColor_ = 0;
    u8 selectionColor_ = 255;
    Font* font_ = nullptr;
    String* text_ = nullptr;  // owned
    u16 caretTimer_ = 0;
};

class EditNumber : public EditText {
  public:
    // At most 9 characters; a right or bottom of 0 takes three digits' width and the
    // font's line height + 2.
    EditNumber(const Rect* rect, u32 itemNumber, u16 tabOrder, Font* font, bool allowMinus);
    ~EditNumber() override;

    void SetText(const char* text, bool redraw) override;
    void InsertChar(u8 c, bool redraw) override;
    // Digits only, and a minus (when allowed) only first at position 0, and once.
    void InsertText(const char* text, bool redraw) override;
    bool KeyDown(u16 key, u32 modifiers) override;
    // Clamped to -99999999..999999999, cut to the width.
    void SetValue(i32 value, bool redraw);

    // The creator of the "EditNumber" kind: value, tab order, font number, minus allowed.
    static Drawable* Create(u32 itemNumber, const Rect* rect, TextReader* reader);

  private:
    u8 allowMinus_ = 0;
};
