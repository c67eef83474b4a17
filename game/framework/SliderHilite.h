#pragma once
// The program's horizontal slider: a bar picture filled up to a knob, with no arrows.
// A press on the bar away from the knob jumps to the value under the pointer; the knob
// drags in whole values. It is the item kind "SliderHilite" of item lists.
#include "engine/drawables/Slider.h"

class AnimatedImage;
class DrawableImage;
class TextReader;

class SliderHilite : public Slider {
  public:
    // The value starts within minimum..maximum; from then on it stays below maximum.
    SliderHilite(const Rect* rect, u32 itemNumber, i32 minimum, i32 maximum, i32 start);
    ~SliderHilite() override;

    bool MouseDown(Point* p, u16 button, u32 modifiers, u16 clickCount) override;
    void DrawDecrementArrow(DrawPort*, Rect*) override {}
    void DrawIncrementArrow(DrawPort*, Rect*) override {}
    // The bar up to the knob's centre.
    void DrawTrack(DrawPort* port, Rect* area) override;
    void DrawThumb(DrawPort* port, Rect* area) override;

    // Minimum, maximum, value.
    static Drawable* Create(u32 itemNumber, const Rect* rect, TextReader* reader);

    AnimatedImage* knob = nullptr;        // owned
    DrawableImage* trackImage = nullptr;  // owned

  private:
    // The value the bar gives at p, before the slider's own limits.
    i32 ValueAt(const Point& p) const;
};
