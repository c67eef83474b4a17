/*
 * Frames the drawable's whole rectangle and uses the area as a clip, so a partial redraw paints
 * just the border pixels that fall inside it and adds no edge along the cut.
 */
#include "engine/drawables/DrawableFrameRect.h"

#include "engine/core/TextReader.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/Primitives.h"

DrawableFrameRect::DrawableFrameRect(const Rect& r, u8 colour) : frameColour(colour) { bounds = r; }

bool DrawableFrameRect::Draw(DrawPort* port, const Rect* area) {
    SelectDisplayPalette(paletteSlot);
    FrameImageRect(port, GetBounds(), frameColour, area);
    SelectDisplayPalette(0);
    return true;
}

Drawable* CreateDrawableFrameRectItem(u32, const Rect* itemRect, TextReader* reader) {
    u8 colour = 0;
    if (reader->ReadUInt8(&colour) != 0) return nullptr;
    return new DrawableFrameRect(*itemRect, colour);
}
