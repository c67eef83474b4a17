#pragma once
// The plain text label: one text in a font inside the caption's bounds, word-wrapped,
// justified, at one of four rotations and an opacity level, optionally over a filled
// background. It takes no input.
#include <memory>

#include "engine/core/String.h"
#include "engine/drawables/Drawable.h"
#include "engine/drawables/Font.h"

class Caption : public Drawable {
  public:
    // The text is copied. A rectangle whose right (bottom) is 0 is widened to one line
    // of the text (made one line high).
    Caption(const char* text, Font* font, const Rect* rect, u8 justify, u8 textColor, u8 backColor);
    ~Caption() override;

    // Selects the caption's palette slot, fills the background (colour 0: none) and
    // draws the text wrapped inside the bounds, all within area; then slot 0 again.
    bool Draw(DrawPort* port, const Rect* area) override;

    // None of these changes the bounds; only the two colours redraw at once.
    virtual void SetText(const String& text);
    virtual void SetText(const char* text);
    virtual void SetText(const char* text, u32 length);
    virtual void SetJustify(u8 code);
    // Not owned: the font must outlive the caption.
    virtual void SetFont(Font* font);
    virtual void SetTextColor(u8 colour);
    virtual void SetBackColor(u8 colour);
    virtual void SetRotation(u32 degrees);
    virtual void SetLevel(u8 level);

    void GetText(String& out) const;
    const String& Text() const { return *text_; }
    u8 GetJustify() const { return justify_; }
    u8 GetTextColor() const { return textColor_; }
    u8 GetBackColor() const { return backColor_; }
    u32 GetRotation() const { return rotation_; }
    u8 GetLevel() const { return level_; }
    Font* GetFont() const { return font_; }

  protected:
    void SizeToText();
    // The bounds filled with the background colour within area; nothing for colour 0.
    void DrawBackground(DrawPort* port, const Rect* area);

  private:
    u8 justify_;
    u8 textColor_;
    u8 backColor_;
    u32 rotation_ = 0;
    u8 level_ = kOpaqueText;
    Font* font_;
    std::unique_ptr<String> text_;

    static constexpr u8 kOpaqueText = 32;
};
