#pragma once
// A check box: a two-frame picture (frame 1 ticked) followed by a label, in the shared
// text palette. It is the item kind "CheckBoxHilite" of item lists.
#include "engine/core/String.h"
#include "engine/drawables/ToggleHilite.h"

class AnimatedImage;
class Font;
class TextReader;

class CheckBoxHilite : public ToggleHilite {
  public:
    // A rectangle with a right or bottom of 0 sizes itself to the picture, a space and
    // the label, one line of the font high.
    CheckBoxHilite(const Rect* rect, u32 itemNumber, const char* label, Font* font, u8 labelColour,
                   const char* pictureName, bool ticked);
    ~CheckBoxHilite() override;

    // The new label; the width follows it, the height stays.
    void SetText(const char* text);
    // The picture's width and one space: where the label starts.
    i32 BoxWidth() const;
    bool Draw(DrawPort* port, const Rect* clip) override;
    // Handed to the picture's frames.
    void SetBlitter(Blitter* blitter) override;

    // Picture name, label, font number, ticked, label colour.
    static Drawable* Create(u32 itemNumber, const Rect* rect, TextReader* reader);

    AnimatedImage* picture = nullptr;  // owned
    Font* font = nullptr;              // not owned
    String label;
    u8 labelColour = 0;

  private:
    i32 WidthFor(const String& text) const;
};
