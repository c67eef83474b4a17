/*
 * Brackets a rectangle fill with palette selections, so the colour index is looked up in the
 * drawable's own slot.
 */
#include "game/shell/PaletteFillRect.h"

#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "engine/display/Primitives.h"

// The bounds belong to Drawable, so they are assigned in the body, not in the initialiser list.
PaletteFillRect::PaletteFillRect(const Rect& rect, u8 colourIndex) : colourIndex(colourIndex) { bounds = rect; }

PaletteFillRect::~PaletteFillRect() = default;

bool PaletteFillRect::Draw(DrawPort* port, const Rect* area) {
    PaletteManager* palettes = DisplayPaletteManager();
    // The 16-bit colour comes from the current palette's table.
    if (palettes) palettes->SelectPalette(paletteSlot);
    FillImageRect(port, &bounds, colourIndex, area);
    if (palettes) palettes->SelectPalette(0);
    return true;
}
