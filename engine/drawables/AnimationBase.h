#pragma once
// The drawable that shows one frame out of several.
#include "engine/drawables/Drawable.h"

class Blitter;

class AnimationBase : public Drawable {
  public:
    virtual u32 GetFrameCount() = 0;
    virtual u32 GetFrame() = 0;
    virtual void SetFrame(u32 frame) = 0;
    // Both wrap around.
    virtual void NextFrame() = 0;
    virtual void PreviousFrame() = 0;
    // Where the frame (-1: the current one) lies on screen; valid until the next call.
    virtual Rect* GetFrameRect(i32 frame) = 0;
    // The blitter the frames draw through (by number: the registry's, or none). An
    // animation of other drawables has no frame images of its own, so nothing here.
    virtual void SetFrameBlitter(Blitter*) {}
    virtual void SetFrameBlitterNumber(u32) {}
    // The animation's placement from its resource, and the right and bottom of its
    // first frame's stored rectangle; 0 until an animation is loaded.
    virtual i16 GetPlacementX() { return placementX; }
    virtual i16 GetPlacementY() { return placementY; }
    virtual i16 GetFirstFrameRight() { return firstFrameRight; }
    virtual i16 GetFirstFrameBottom() { return firstFrameBottom; }

    i16 placementX = 0;
    i16 placementY = 0;
    i16 firstFrameRight = 0;
    i16 firstFrameBottom = 0;
};
