#pragma once
// The Play and Record buttons of free play: their faces hold the unlit frames 0 to 2
// (normal, pressed, disabled) and, two frames on, the lit ones, shown while the
// recorder plays back or records.
#include "engine/drawables/ImageButton.h"

// The look of a button's state: 0 normal, 1 pressed, 2 disabled.
u32 ButtonStateFrame(const ImageButton& button);

class MUTransportButton : public ImageButton {
  public:
    // The face is loaded from the animation and owned.
    MUTransportButton(u32 itemNumber, EventHandler* receiver, const char* faceName);

    // The face alone, on the frame of the state and the light; no caption.
    bool Draw(DrawPort* port, const Rect* area) override;

    u32 lit = 0;
};
