/*
 * Builds on the standard scroll bar but replaces its layout with a single knob picture, centred
 * across the bar and drawn only when the maximum exceeds a page.
 */
#include "game/framework/TitleScrollBar.h"

#include "engine/drawables/AnimatedImage.h"
#include "game/framework/ItemKindSupport.h"

TitleScrollBar::TitleScrollBar(u32 knobType, const char* knobName, const Rect* rect, u32 itemNumber,
                               EventHandler* target, i32 minimum, i32 maximum, i32 start, i32 page)
    : ScrollBar(rect, itemNumber, target, minimum, maximum, start, page), knob(new AnimatedImage(knobType, knobName)) {
    // The standard bar laid out arrows and a track; this one has neither arrows nor
    // a track of its own.
    decrementArrow = incrementArrow = track = thumb = bounds;
    decrementArrow.right = decrementArrow.left;
    incrementArrow.right = incrementArrow.left;
    const Rect k = *knob->GetBounds();
    const i16 knobWidth = i16(k.right - k.left);
    // A bar from 600 to 620 with a knob 16 wide puts the thumb at 602 to 618.
    thumb.left = i16((bounds.left + bounds.right - knobWidth) / 2);
    thumb.right = i16(thumb.left + knobWidth);
    thumb.bottom = i16(thumb.top + (k.bottom - k.top));
    // Runs last because it places a thumb that must already have the knob's size.
    PositionThumb();
}

TitleScrollBar::~TitleScrollBar() { delete knob; }

void TitleScrollBar::DrawThumb(DrawPort* port, Rect* area) {
    if (thumbShown && max > pageSize) DrawKnob(knob, thumb, part == kThumbPart, port, area);
}
