/*
 * Fills the drawable's bounds with its colour; Draw always reports success.
 */
#include "game/cave/FillRect.h"

#include "engine/display/Primitives.h"

FillRect::FillRect(const Rect& r, u8 c) : colour(c) { bounds = r; }

bool FillRect::Draw(DrawPort* port, const Rect* area) {
    FillImageRect(port, &bounds, colour, area);
    return true;
}
