/*
 * Collects changed rectangles with the sum of their areas and their bounding box, by which
 * CoalesceDirtyRects chooses between one large copy and several small ones.
 */
#include "engine/display/DirtyBitmap.h"

namespace {
// Unsigned, as the dirty area it adds to.
u32 Area(const Rect& r) { return u32(r.right - r.left) * u32(r.bottom - r.top); }
}  // namespace

DirtyBitmap::DirtyBitmap(u16 w, u16 h, u8 d) : Bitmap(w, h, d) {}

void DirtyBitmap::InvalidateRect(const Rect* r) {
    const Rect whole{0, 0, i16(width), i16(height)};
    Rect part;
    if (!r || !IntersectRect(&whole, r, &part)) return;
    dirtyRects.Append(part);
    dirtyArea += Area(part);
    if (IsEmptyRect(dirtyBounds)) {
        dirtyBounds = part;
    } else {
        UnionRect(&dirtyBounds, &part, &dirtyBounds);
    }
}

RectList* DirtyBitmap::CoalesceDirtyRects() {
    // Overlaps count twice: two identical 10 x 10 rectangles give 200 against bounds of 100, so
    // the list collapses.
    if (dirtyArea >= Area(dirtyBounds)) {
        // Copied first, because ClearDirtyRects zeroes dirtyBounds.
        const Rect bounds = dirtyBounds;
        ClearDirtyRects();
        InvalidateRect(&bounds);
        return &dirtyRects;
    }
    MergeOverlappingRects(&dirtyRects);
    return &dirtyRects;
}

void DirtyBitmap::ClearDirtyRects() {
    ListEraseRange(dirtyRects.First(), dirtyRects.Head());
    dirtyArea = 0;
    dirtyBounds = Rect{0, 0, 0, 0};
}
