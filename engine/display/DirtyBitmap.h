#pragma once
// A bitmap that records which rectangles of it were changed, so that only those are
// copied on. The screen's back-buffer image is one.
#include "engine/core/RectList.h"
#include "engine/display/Bitmap.h"

class DirtyBitmap : public Bitmap {
  public:
    DirtyBitmap(u16 width, u16 height, u8 depth);

    // Records the part of r inside the bitmap; nothing for an empty part.
    void InvalidateRect(const Rect* r) override;
    // Collapses the list to the bounding box when the recorded area covers it, or
    // else merges overlapping rectangles until none overlap. Emptying the list after
    // the copy is the caller's business.
    RectList* CoalesceDirtyRects();
    // Empties the list and forgets the recorded area and bounds.
    void ClearDirtyRects();

    RectList dirtyRects;
    u32 dirtyArea = 0;
    Rect dirtyBounds{0, 0, 0, 0};
};
