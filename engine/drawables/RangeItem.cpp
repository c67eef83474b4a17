/*
 * Keeps a value between two limits; from the initial zeros, a range of 5 to 10 needs SetMax before
 * SetMin, which stops at max.
 */
#include "engine/drawables/RangeItem.h"

RangeItem::RangeItem(const Rect* bounds, u32 itemNumber, EventHandler* receiver, u16 tabOrder)
    : Hilite(bounds, itemNumber, receiver, tabOrder) {}

void RangeItem::SetValue(i32 v) {
    if (v < min) v = min;
    if (v > max) v = max;
    value = v;
}

void RangeItem::SetMax(i32 v) {
    max = v < min ? min : v;
    if (value > max) value = max;
}

void RangeItem::SetMin(i32 v) {
    min = v > max ? max : v;
    if (value < min) value = min;
}
