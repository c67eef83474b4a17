/*
 * Turns presses, drags and timer events into value changes and keeps the thumb in step with the
 * value. MouseDown picks the part and, unless it is the thumb, starts a delayed repeat timer;
 * HandleEvent then steps or pages on each repeat, and MouseUp cancels the timer and ends the
 * press. The part, tracking and firstRepeat fields carry the press from one call to the next.
 * Steps and pages change the value through SetValue, while a free thumb drag writes it directly.
 * The part rectangles must be laid out before PositionThumb can place the thumb in them.
 */
#include "engine/drawables/Slider.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/TimerQueue.h"
#include "engine/display/DisplayLink.h"

namespace {

// How far, in thumb thicknesses, the pointer may wander from the track during a drag.
constexpr i32 kStrayThicknesses = 4;

TimerQueue* AppTimerQueue() { return gApplication ? gApplication->timerQueue : nullptr; }

}  // namespace

Slider::Slider(const Rect* bounds, u32 itemNumber, EventHandler* receiver, u16 tabOrder, i32 lowest, i32 highest,
               i32 start, i32 page)
    : RangeItem(bounds, itemNumber, receiver, tabOrder), pageSize(page) {
    min = value = max = lowest;
    // The qualified calls bypass Slider's own setters, which would already apply the page size and
    // place the thumb in rectangles that are not laid out yet.
    RangeItem::SetMax(highest);
    RangeItem::SetValue(start);
    decrementArrow = incrementArrow = track = thumb = this->bounds;
    repeatEvent = MakeEvent(nullptr, nullptr, kSliderRepeatEvent);
    vertical = (this->bounds.bottom - this->bounds.top) > (this->bounds.right - this->bounds.left);
}

void Slider::SetSpan(Rect& r, i32 near, i32 far) const {
    if (vertical) {
        r.top = i16(near);
        r.bottom = i16(far);
    } else {
        r.left = i16(near);
        r.right = i16(far);
    }
}

void Slider::SetValue(i32 v) {
    const i32 before = value;
    if (v > max - pageSize) v = max - pageSize;
    // Testing min after the page limit lets min win when a page is larger than the whole range:
    // with min 0, max 10 and page 20, a request for 5 becomes -10 and then 0.
    if (v < min) v = min;
    if (v > max) v = max;
    value = v;
    if (value != before) PositionThumb();
}

void Slider::SetMax(i32 v) {
    const i32 before = max;
    RangeItem::SetMax(v);
    if (max != before) PositionThumb();
}

void Slider::SetMin(i32 v) {
    const i32 before = min;
    RangeItem::SetMin(v);
    if (min != before) PositionThumb();
}

bool Slider::Draw(DrawPort* port, const Rect* area) {
    Rect a = *area;
    SelectDisplayPalette(paletteSlot);
    DrawTrack(port, &a);
    DrawDecrementArrow(port, &a);
    DrawIncrementArrow(port, &a);
    DrawThumb(port, &a);
    SelectDisplayPalette(0);
    return true;
}

Rect* Slider::GetDecrementArrowRect() { return &decrementArrow; }

Rect* Slider::GetIncrementArrowRect() { return &incrementArrow; }

Rect* Slider::GetTrackRect() { return &track; }

Rect* Slider::GetThumbRect() { return &thumb; }

void Slider::QueueRepeat(double delay) {
    // A timer left from an earlier press would otherwise run on unseen.
    CancelRepeat();
    if (TimerQueue* queue = AppTimerQueue()) repeatTimerId = queue->PostPeriodicEvent(delay, &repeatEvent, this);
}

void Slider::CancelRepeat() {
    if (repeatTimerId == 0) return;
    if (TimerQueue* queue = AppTimerQueue()) queue->CancelEvent(repeatTimerId);
    // A stale id could later cancel somebody else's timer.
    repeatTimerId = 0;
}

bool Slider::MouseDown(Point* p, u16, u32, u16) {
    firstRepeat = 1;
    if (PointInRect(p, &decrementArrow)) {
        part = kDecrementArrow;
        trackedRect = &decrementArrow;
        QueueRepeat(repeatDelay);
    } else if (PointInRect(p, &incrementArrow)) {
        part = kIncrementArrow;
        trackedRect = &incrementArrow;
        QueueRepeat(repeatDelay);
    } else if (thumbShown && PointInRect(p, &thumb)) {
        part = kThumbPart;
        trackedRect = &thumb;
        grabValue = value;
    } else if (pageAreaActive && PointInRect(p, &track)) {
        // A shown thumb was ruled out by the branch before, so comparing with its near edge is
        // enough to tell the two sides apart.
        part = Along(*p) > Near(thumb) ? kPageUp : kPageDown;
        trackedRect = &track;
        QueueRepeat(repeatDelay);
    } else {
        part = kNoPart;
        return false;
    }
    tracking = 1;
    --dragOff;
    grabOffset = Point{i16(p->x - trackedRect->left), i16(p->y - trackedRect->top)};
    Invalidate(true, nullptr, true);
    if (part == kPageUp || part == kPageDown) {
        repeatEvent.SetParam(i32(p->x));
        repeatEvent.SetData(i32(p->y));
        // The first page step happens on the press itself, without touching the timer.
        firstRepeat = 0;
        if (gApplication && gApplication->dispatcher) gApplication->dispatcher->SendEvent(&repeatEvent, this);
        firstRepeat = 1;
    }
    return true;
}

Point Slider::PagingPointer() const {
    // Read back as 16-bit coordinates, so that a pointer above or left of the window
    // still lies before the thumb.
    return Point{i16(repeatEvent.ParamI32()), i16(repeatEvent.DataI32())};
}

void Slider::PageStep() {
    const Point p = PagingPointer();
    // A page moves one unit less than its size, so one unit of the old page stays in view: size 10
    // moves by 9, and sizes 0 and 1 move by 1.
    const i32 step = pageSize > 1 ? pageSize - 1 : 1;
    const i32 before = value;
    if (part == kPageUp) {
        // Paging stops once the thumb has reached the pointer, even though the button is still
        // held and the timer keeps running.
        if (Along(p) <= Far(thumb)) return;
        SetValue(value + step);
    } else {
        if (Along(p) > Near(thumb)) return;
        SetValue(value - step);
    }
    if (value == before) return;
    Invalidate(true, nullptr, true);
    SendCommand();
}

bool Slider::HandleEvent(Event* e) {
    if (e->type != kSliderRepeatEvent) return false;
    // Only a press in progress switches to the quick period: a stray repeat event
    // after the release would start a timer nobody cancels.
    if (firstRepeat && part != kNoPart) {
        // Clearing the flag also tells MouseUp that the repeat has begun, so the release adds no
        // further step.
        firstRepeat = 0;
        QueueRepeat(repeatPeriod);
    }
    // With the pointer off the pressed part the timer runs on without effect, and stepping resumes
    // when the pointer comes back.
    if (!tracking) return true;
    switch (part) {
        case kDecrementArrow:
            StepDown();
            break;
        case kIncrementArrow:
            StepUp();
            break;
        case kPageUp:
        case kPageDown:
            PageStep();
            break;
        default:
            break;
    }
    return true;
}

void Slider::MouseDrag(Point* p) {
    if (part == kNoPart || !trackedRect) return;
    if (part == kThumbPart) {
        DragThumb(p);
        return;
    }
    const u8 over = PointInRect(p, trackedRect);
    if (part == kPageUp || part == kPageDown) {
        tracking = over;
        repeatEvent.SetParam(i32(p->x));
        repeatEvent.SetData(i32(p->y));
        return;
    }
    if (over == tracking) return;
    tracking = over;
    // The arrow's pressed look follows the pointer.
    Invalidate(true, trackedRect, true);
}

void Slider::MouseUp(Point*) {
    if (dragOff == 0) ++dragOff;
    CancelRepeat();
    // Released over an arrow before the first repeat: the quick click's one step.
    if (tracking && firstRepeat) {
        if (part == kDecrementArrow) StepDown();
        if (part == kIncrementArrow) StepUp();
    }
    if (part == kNoPart) return;
    part = kNoPart;
    if (tracking) {
        tracking = 0;
        Invalidate(true, nullptr, true);
    }
}

void Slider::PositionThumb() {
    const i32 range = Range();
    const i32 length = Length(thumb);
    const i32 travel = Length(track) - length;
    // The thumb needs room for at least half its own length: a 70 pixel thumb in a 100 pixel track
    // leaves 30, less than 35, and is hidden.
    if (range == 0 || travel < length / 2) {
        thumbShown = 0;
        return;
    }
    thumbShown = 1;
    // The highest value is set flush with the track's end, because truncating the scaled position
    // could leave a gap there.
    if (value == max - pageSize) {
        SetSpan(thumb, Far(track) - length, Far(track));
        return;
    }
    const float ratio = float(double(travel) / double(range));
    // With min 0, a range of 50 and a travel of 100 the ratio is 2, so value 20 puts the thumb 40
    // pixels into the track.
    const i32 near = Near(track) + i32(std::trunc(double(value - min) * double(ratio)));
    SetSpan(thumb, near, near + length);
}

void Slider::DragThumb(Point* p) {
    const i32 range = Range();
    const i32 length = Length(thumb);
    const i32 travel = Length(track) - length;
    // Nothing to map pixels to values with.
    if (range <= 0 || travel <= 0) return;
    const i32 thickness = Thickness(thumb);
    const i32 along = Along(*p);
    i32 offset = along - Near(track) - Along(grabOffset);

    // The stray distance is the larger of the sideways drift since the grab and the overshoot past
    // either track end. For a thumb 16 pixels thick, more than 64 pixels restores the value held
    // at the press.
    i32 stray = std::abs(Across(*p) - (CrossNear(track) + Across(grabOffset)));
    if (along < Near(track)) stray = std::max(stray, Near(track) - along);
    if (along > Far(track)) stray = std::max(stray, along - Far(track));
    if (stray > kStrayThicknesses * thickness) {
        if (grabValue != value) {
            SetValue(grabValue);
            Invalidate(true, nullptr, true);
            SendCommand();
        }
        return;
    }

    const i32 before = value;
    const double pixelsPerUnit = double(travel) / double(range);
    // Half a unit is added so that the truncation below rounds to the nearest value. At 10 pixels
    // per unit, offset 14 becomes 19 and gives 1 unit, while offset 15 becomes 20 and gives 2.
    offset += i32(std::trunc(pixelsPerUnit * 0.5));
    offset = std::clamp(offset, 0, travel);
    const i32 units =
        pixelsPerUnit > 1.0 ? i32(std::trunc((offset + 0.5) / pixelsPerUnit)) : i32(std::trunc(offset / pixelsPerUnit));
    const i32 newValue = min + units;
    if (snapThumbToValue) {
        SetValue(newValue);
    } else {
        // The thumb follows the pointer pixel by pixel while the value moves in units.
        value = std::clamp(newValue, min, max);
        if (value == max - pageSize) {
            SetSpan(thumb, Far(track) - length, Far(track));
        } else {
            SetSpan(thumb, Near(track) + offset, Near(track) + offset + length);
        }
    }
    Invalidate(true, nullptr, true);
    if (notifyWhileDragging && value != before) SendCommand();
}

void Slider::StepBy(i32 delta) {
    const i32 wanted = value + delta;
    SetValue(wanted);
    // After a free drag the thumb may rest between two values, so even a refused step lines it up
    // with the value again.
    if (value == wanted || !snapThumbToValue) {
        PositionThumb();
        Invalidate(true, nullptr, true);
    }
    // A step the limits refuse sends nothing.
    if (value == wanted) SendCommand();
}

void Slider::StepDown() { StepBy(-1); }

void Slider::StepUp() { StepBy(1); }
