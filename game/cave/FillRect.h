#pragma once
// A rectangle of one palette colour. It fills through the colour table current when
// it draws (the default one between drawings), whatever its own palette slot says.
#include "engine/drawables/Drawable.h"

class FillRect : public Drawable {
  public:
    FillRect(const Rect& r, u8 colour);
    bool Draw(DrawPort* port, const Rect* area) override;

    u8 colour;
};
