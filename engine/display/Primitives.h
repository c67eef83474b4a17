#pragma once
// Solid shapes of one palette colour drawn straight into a locked destination. The
// colour is a palette index: 8-bit destinations take the index itself, 16-bit ones
// the entry of the current colour table, which the caller has selected. Nothing here
// selects a palette or locks anything. `clip` may be null everywhere; rectangles are
// right and bottom exclusive.
#include "engine/core/Geometry.h"
#include "engine/core/Types.h"
#include "engine/display/DrawPort.h"

// One-pixel outline; a side that the destination or clip cuts off is not drawn.
void FrameImageRect(DrawPort* port, const Rect* r, u8 colour, const Rect* clip);
void FillImageRect(DrawPort* port, const Rect* r, u8 colour, const Rect* clip);
// Clips the segment to `area` in place; false when nothing of it is to be drawn.
bool ClipLine(const Rect* area, Point* p0, Point* p1);
// One-pixel line including both end points.
void DrawImageLine(DrawPort* port, Point p0, Point p1, u8 colour, const Rect* clip);
// Filled oval inscribed in r.
void DrawImageOval(DrawPort* port, const Rect* r, u8 colour, const Rect* clip);
