/*
 * Reaches the display through the global application; each step yields null or does nothing when
 * the link before it is missing.
 */
#include "engine/drawables/AppDisplay.h"

#include "engine/core/Application.h"
#include "engine/display/Display.h"

Display* AppDisplay() { return gApplication ? gApplication->display : nullptr; }

DirtyBitmap* AppScreen() {
    Display* display = AppDisplay();
    return display ? display->GetScreen() : nullptr;
}

void FlushAppDisplay() {
    if (Display* display = AppDisplay()) display->FlushUpdates();
}
