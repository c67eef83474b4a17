#pragma once
// A radio button drawn as nested square rings, filled with a mark while selected, with
// its label beside it. It is the item kind "RadioButtonHilite" of item lists.
#include "engine/core/String.h"
#include "engine/drawables/RadioHilite.h"

class Font;
class TextReader;

class RadioButtonHilite : public RadioHilite {
  public:
    RadioButtonHilite(const Rect* rect, u32 itemNumber, const char* label, Font* font, bool selected, u16 groupId,
                      u8 colour, u8 secondColour);

    bool Draw(DrawPort* port, const Rect* clip) override;
    // Drawn with lines and fills: no images.
    void SetBlitter(Blitter*) override {}
    // The box and one space: where the label starts.
    i32 LabelOffset() const;
    // The side of the box: four fifths of the font's ascent.
    i32 BoxSize() const;
    // How many rings the box shows now.
    i32 RingCount() const;

    // Label, font number, selected, group id, colour, second colour.
    static Drawable* Create(u32 itemNumber, const Rect* rect, TextReader* reader);

    Font* font = nullptr;  // not owned
    String label;
    u8 colour = 0;
    u8 secondColour = 0;  // kept, never shown
};
