#pragma once
// A radio button for a difficulty level: a label set flush right in its rectangle and
// a picture that shows only while the button is chosen. The picture keeps the place
// stored in its bitmap and counts for hits even while it is not shown. It is the item
// kind "DifficultyButton" of item lists.
#include "engine/core/String.h"
#include "engine/drawables/RadioHilite.h"

class DrawableImage;
class Font;
class TextReader;

class DifficultyButton : public RadioHilite {
  public:
    // The picture is owned. The bounds take in the rectangle and the picture.
    DifficultyButton(DrawableImage* picture, const Rect* rect, u32 itemNumber, const char* label, Font* font,
                     bool selected, u16 groupId, u8 colour, u8 secondColour);
    ~DifficultyButton() override;

    bool Draw(DrawPort* port, const Rect* clip) override;
    // The picture draws through the blitter its bitmap chose.
    void SetBlitter(Blitter*) override {}
    // Shown, inside the bounds, and on the label's rectangle or on the picture.
    bool HitTest(const Point* p) override;
    bool Contains(Point* p) override { return HitTest(p); }

    // Picture type, picture name, then the radio fields.
    static Drawable* Create(u32 itemNumber, const Rect* rect, TextReader* reader);

    DrawableImage* picture = nullptr;  // owned
    Rect labelRect{0, 0, 0, 0};
    Font* font = nullptr;  // not owned
    String label;
    u8 colour = 0;
    u8 secondColour = 0;  // kept, never shown
};
