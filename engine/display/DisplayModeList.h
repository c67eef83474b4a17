#pragma once
// The full-screen modes the display device offers, in the order it listed them.
#include "engine/core/PtrList.h"
#include "engine/display/DisplayMode.h"

class DisplayModeList : public ValueList<DisplayMode> {
  public:
    // The first mode of exactly this size and depth; null when none is offered.
    const DisplayMode* FindMode(u16 width, u16 height, u8 depth) const;
};
