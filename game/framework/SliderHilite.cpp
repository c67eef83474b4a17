/*
 * Turns the general Slider into a bar without arrows that is filled up to its knob. The
 * constructor fits the bar and knob to their pictures, and from then on the base class keeps the
 * value and places the knob. A press on the free part of the bar is turned into a value here,
 * while other presses go to the base. Drawing reads the knob's rectangle, so the filled length
 * follows the value.
 */
#include "game/framework/SliderHilite.h"

#include <algorithm>

#include "engine/core/TextReader.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/DrawableImage.h"
#include "game/framework/ItemKindSupport.h"

namespace {
constexpr u32 kKnobType = FourCC("ANMC");
constexpr const char* kKnobName = "TS_Options_Slider.amc";
constexpr u32 kTrackType = FourCC("BMPC");
constexpr const char* kTrackName = "TS_Options_V_Slide.bmc";

i16 Width(const Rect& r) { return i16(r.right - r.left); }
i16 Height(const Rect& r) { return i16(r.bottom - r.top); }
}  // namespace

SliderHilite::SliderHilite(const Rect* rect, u32 itemNumber, i32 minimum, i32 maximum, i32 start)
    : Slider(rect, itemNumber, nullptr, 0, minimum, maximum, start, 1),
      knob(new AnimatedImage(kKnobType, kKnobName)),
      trackImage(new DrawableImage(kTrackType, kTrackName)) {
    // Both arrows shrink to no width, so they hold no point that could be pressed.
    decrementArrow.right = decrementArrow.left;
    incrementArrow.left = incrementArrow.right;
    // This is the sum of the edges, twice the true middle; the halving comes later. For bounds 100
    // to 140 and a bar 20 high, (240 - 20) / 2 gives a top of 110 and a bottom of 130.
    const i16 middle = i16(bounds.top + bounds.bottom);
    const i16 trackHeight = Height(*trackImage->GetBounds());
    track.top = i16((middle - trackHeight) / 2);
    track.bottom = i16(track.top + trackHeight);
    const Rect knobRect = *knob->GetBounds();
    thumb.right = i16(thumb.left + Width(knobRect));
    thumb.top = i16((middle - Height(knobRect)) / 2);
    thumb.bottom = i16(thumb.top + Height(knobRect));
    // Runs after the knob's size is known, since the thumb rectangle has just been resized to the
    // picture.
    PositionThumb();
    snapThumbToValue = 1;
}

SliderHilite::~SliderHilite() {
    delete trackImage;
    delete knob;
}

i32 SliderHilite::ValueAt(const Point& p) const {
    // In 64 bits: a maximum from an item list can be large enough to overflow 32.
    const i64 v = i64(p.x - track.left) * i64(max) / i64(track.right - track.left);
    return i32(std::clamp<i64>(v, 0, max));
}

bool SliderHilite::MouseDown(Point* p, u16 button, u32 modifiers, u16 clickCount) {
    // The knob lies over the bar, so a press on it has to be told apart and left to the base,
    // which handles the drag.
    const bool onKnob = thumbShown && PointInRect(p, &thumb);
    // A track of no width holds no point, so ValueAt never divides by 0.
    if (!pageAreaActive || !PointInRect(p, &track) || onKnob) {
        return Slider::MouseDown(p, button, modifiers, clickCount);
    }
    const i32 v = ValueAt(*p);
    // Pressing where the value already stands sends no command, but the click still counts as
    // handled.
    if (v != value) {
        SetValue(v);
        Invalidate(true, nullptr, true);
        SendCommand();
    }
    return true;
}

void SliderHilite::DrawTrack(DrawPort* port, Rect* area) {
    trackImage->MoveTo(track.left, track.top);
    Rect filled = track;
    // The filled part ends at the knob's centre: a thumb from 140 to 160 gives 150. The picture is
    // placed at full size and cut by the clip, not stretched.
    filled.right = i16((thumb.left + thumb.right) / 2);
    Rect clip;
    if (!IntersectRect(&filled, area, &clip)) return;
    trackImage->DrawClipped(port, &clip, false);
}

void SliderHilite::DrawThumb(DrawPort* port, Rect* area) {
    if (thumbShown) DrawKnob(knob, thumb, part == kThumbPart, port, area);
}

Drawable* SliderHilite::Create(u32 itemNumber, const Rect* rect, TextReader* reader) {
    i32 minimum = 0, maximum = 0, start = 0;
    // The numbers are read in this order, and the first failed read ends the work with null before
    // a slider is made.
    if (!reader || reader->ReadInt32(&minimum) != 0 || reader->ReadInt32(&maximum) != 0 ||
        reader->ReadInt32(&start) != 0) {
        return nullptr;
    }
    return RegisterWithDispatcher(new SliderHilite(rect, itemNumber, minimum, maximum, start));
}
