#pragma once
// The range item the user moves with the mouse: a track with a thumb between a
// decrement and an increment arrow. A press on an arrow steps by one (once on a quick
// click, repeatedly while held), a press on the track beside the thumb pages toward
// the pointer, and the thumb can be dragged. After each change the command goes to the
// receiver, which reads the new value. Subclasses lay out the four parts through the
// Get...Rect accessors, then call PositionThumb, and draw the parts.
#include "engine/core/Event.h"
#include "engine/drawables/RangeItem.h"

// The timer event a held slider sends itself.
constexpr u32 kSliderRepeatEvent = 30;

class Slider : public RangeItem {
  public:
    // Which part a press is on.
    enum Part : i16 {
        kNoPart = 0,
        kDecrementArrow = 1,
        kIncrementArrow = 2,
        kThumbPart = 3,
        kPageUp = 4,    // the track after the thumb: pages toward max
        kPageDown = 5,  // the track before the thumb: pages toward min
    };

    // Every part starts as the whole bounds. The value is only held within min..max
    // here; the page size limits it from the first setter call on.
    Slider(const Rect* bounds, u32 itemNumber, EventHandler* receiver, u16 tabOrder, i32 min, i32 max, i32 value,
           i32 pageSize);

    // Also at most max - pageSize. The thumb follows a change.
    void SetValue(i32 v) override;
    void SetMax(i32 v) override;
    void SetMin(i32 v) override;
    // Track, decrement arrow, increment arrow, thumb, in the item's palette slot.
    bool Draw(DrawPort* port, const Rect* area) override;

    bool MouseDown(Point* p, u16 button, u32 modifiers, u16 clickCount) override;
    void MouseUp(Point* p) override;
    void MouseDrag(Point* p) override;
    // The repeat event: the first one switches the timer to the quick period.
    bool HandleEvent(Event* e) override;

    virtual Rect* GetDecrementArrowRect();
    virtual Rect* GetIncrementArrowRect();
    virtual Rect* GetTrackRect();
    virtual Rect* GetThumbRect();
    // Each paints its part, limited to area.
    virtual void DrawDecrementArrow(DrawPort* port, Rect* area) = 0;
    virtual void DrawIncrementArrow(DrawPort* port, Rect* area) = 0;
    virtual void DrawTrack(DrawPort* port, Rect* area) = 0;
    virtual void DrawThumb(DrawPort* port, Rect* area) = 0;
    // Follows the pointer with the grabbed thumb; a pointer that strays far from the
    // track puts the value back to where the drag began.
    virtual void DragThumb(Point* p);
    // Places the thumb from the value, or hides it from grabbing when there is nothing
    // to scroll or no room to move it.
    virtual void PositionThumb();
    virtual void StepDown();
    virtual void StepUp();

    Rect decrementArrow{0, 0, 0, 0};
    Rect incrementArrow{0, 0, 0, 0};
    Rect track{0, 0, 0, 0};
    Rect thumb{0, 0, 0, 0};
    Rect* trackedRect = nullptr;
    // For paging, param and data hold the pointer's x and y.
    Event repeatEvent;
    i32 grabValue = 0;
    i16 part = kNoPart;
    u16 repeatTimerId = 0;
    Point grabOffset{0, 0};
    u8 firstRepeat = 0;
    u8 thumbShown = 0;
    u8 tracking = 0;
    u8 vertical = 0;
    u8 notifyWhileDragging = 1;
    u8 snapThumbToValue = 0;
    u8 pageAreaActive = 1;
    i32 pageSize = 0;
    double repeatDelay = 0.3;
    double repeatPeriod = 0.02;

  protected:
    // Coordinates along the slider's axis (y when vertical, else x) and across it.
    i32 Near(const Rect& r) const { return vertical ? r.top : r.left; }
    i32 Far(const Rect& r) const { return vertical ? r.bottom : r.right; }
    i32 CrossNear(const Rect& r) const { return vertical ? r.left : r.top; }
    i32 Length(const Rect& r) const { return Far(r) - Near(r); }
    i32 Thickness(const Rect& r) const { return vertical ? r.right - r.left : r.bottom - r.top; }
    i32 Along(const Point& p) const { return vertical ? p.y : p.x; }
    i32 Across(const Point& p) const { return vertical ? p.x : p.y; }
    // Puts r's extent along the axis at near..far.
    void SetSpan(Rect& r, i32 near, i32 far) const;
    // max - min - pageSize: how many values the thumb can stand for.
    i32 Range() const { return max - min - pageSize; }

  private:
    void QueueRepeat(double delay);
    void CancelRepeat();
    // The pointer as the last press or move left it in the repeat event.
    Point PagingPointer() const;
    void PageStep();
    void StepBy(i32 delta);
};
