#pragma once
// An interactive item that holds a whole number between a smallest and a largest
// value. Owners read min, value and max directly; the setters keep min <= value <= max.
#include "engine/drawables/Hilite.h"

class RangeItem : public Hilite {
  public:
    // 0, 0 and 0 until the owner sets the limits.
    RangeItem(const Rect* bounds, u32 itemNumber, EventHandler* receiver, u16 tabOrder);

    // Raised to min, then lowered to max.
    virtual void SetValue(i32 v);
    // Never below min; the value follows when it lies above the new largest value.
    virtual void SetMax(i32 v);
    // Never above max; the value follows when it lies below the new smallest value.
    virtual void SetMin(i32 v);

    i32 min = 0;
    i32 value = 0;
    i32 max = 0;
};
