#pragma once
// The root of everything that is drawn into the screen: a rectangle in screen
// coordinates, a hide count and a palette slot. Draw paints the part of the drawable
// inside an area of a locked destination; DrawClipped adds the visibility test and
// the clipping; DrawToScreen takes the whole path into the display's screen image for
// drawables that no stage manages.
#include "engine/core/Geometry.h"
#include "engine/core/Types.h"
#include "engine/display/DrawPort.h"

class Drawable {
  public:
    Drawable();
    virtual ~Drawable();
    Drawable(const Drawable&) = delete;
    Drawable& operator=(const Drawable&) = delete;

    // Locks the screen image, draws into it and unlocks it; flush copies the screen
    // image's changed rectangles to the window. False without a screen image or when
    // it cannot be locked.
    virtual bool DrawToScreen(bool flush, const Rect* clip, bool markDirty);
    // Nothing while hidden or when clip misses the bounds; markDirty records the drawn
    // area as changed in the destination image.
    virtual bool DrawClipped(DrawPort* port, const Rect* clip, bool markDirty);
    virtual Rect* GetBounds();
    virtual void SetBounds(const Rect& r);
    virtual void MoveBy(const Point& d);
    virtual void MoveBy(i16 dx, i16 dy);
    virtual void MoveTo(const Point& p);
    // Keeps the size; (x, y) becomes the top-left corner.
    virtual void MoveTo(i16 x, i16 y);
    // The argument is only passed on by containers.
    virtual void Hide(bool b);
    // force shows at once; otherwise undoes one Hide. The count is 16 bits and wraps,
    // so an unmatched Show(false) hides: callers that do not know the state force.
    virtual void Show(bool force);
    // The rectangle only; the hide count is not looked at.
    virtual bool HitTest(const Point* p);
    virtual void SetPaletteSlot(u32 slot);
    // Paints the part inside area (screen coordinates, within the bounds).
    virtual bool Draw(DrawPort* port, const Rect* area) = 0;

    bool IsShown() const { return hideCount == 0; }

    Rect bounds{0, 0, 0, 0};
    u16 hideCount = 0;
    u32 paletteSlot = 0;

  protected:
    // The hide-count arithmetic of Show, shared by the containers' overrides.
    void ShowCount(bool force);
};
