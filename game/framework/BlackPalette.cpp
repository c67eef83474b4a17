/*
 * Blackens the display in two independent steps, the palette entries and the screen image.
 */
#include "game/framework/BlackPalette.h"

#include <array>

#include "engine/display/DirtyBitmap.h"
#include "engine/display/Display.h"
#include "engine/display/Palette.h"

void SetBlackPalette(Display* display) {
    // A default entry is not black: every field is given.
    std::array<PaletteEntry, 256> black;
    black.fill(PaletteEntry{0, 0, 0, 0});
    display->SetPalette(0, 256, black.data());
}

void ClearScreenPort(Display* display) {
    if (DirtyBitmap* screen = display->GetScreen()) {
        screen->Fill16(0);
        // The full copy below carries the whole image, so recorded changes need no second copy.
        screen->ClearDirtyRects();
    }
    // Runs even when the display has no screen image.
    display->UpdateRect(0, 0, 640, 480);
}
