#pragma once
// The title's scroll bar: only a knob picture on the list's side, no arrows and no
// track. It stays where it was built: the list that owns it cannot move or resize it.
#include "engine/drawables/ScrollBar.h"

class AnimatedImage;

class TitleScrollBar : public ScrollBar {
  public:
    // The knob (an animation: frame 0 normal, frame 1 while dragged) is centred across
    // the bar.
    TitleScrollBar(u32 knobType, const char* knobName, const Rect* rect, u32 itemNumber, EventHandler* receiver,
                   i32 minimum, i32 maximum, i32 start, i32 pageSize);
    ~TitleScrollBar() override;

    void SetBounds(const Rect&) override {}
    void MoveBy(const Point&) override {}
    void MoveBy(i16, i16) override {}
    void MoveTo(const Point&) override {}
    void MoveTo(i16, i16) override {}

    void DrawDecrementArrow(DrawPort*, Rect*) override {}
    void DrawIncrementArrow(DrawPort*, Rect*) override {}
    void DrawTrack(DrawPort*, Rect*) override {}
    // Only when there is something to scroll.
    void DrawThumb(DrawPort* port, Rect* area) override;
    // The knob keeps its own size.
    void PositionThumb() override { Slider::PositionThumb(); }

    AnimatedImage* knob = nullptr;  // owned
};
