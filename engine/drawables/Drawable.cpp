/*
 * Turns a request to draw into a clipped call of the virtual Draw. DrawToScreen locks the screen
 * image and hands a port on it to DrawClipped, which stops when the hide count is not zero or the
 * clip misses, and otherwise passes Draw the remaining area. The other move methods end in
 * MoveBy(i16, i16), so an override of that one also catches them.
 */
#include "engine/drawables/Drawable.h"

#include "engine/core/SystemUtil.h"
#include "engine/display/DirtyBitmap.h"
#include "engine/drawables/AppDisplay.h"

Drawable::Drawable() = default;

Drawable::~Drawable() = default;

bool Drawable::DrawToScreen(bool flush, const Rect* clip, bool markDirty) {
    DirtyBitmap* screen = AppScreen();
    if (!screen) return false;
    DrawPort port;
    port.image = screen;
    if (!screen->Lock(&port.pixels, &port.rowBytes)) return false;
    const bool drawn = DrawClipped(&port, clip, markDirty);
    screen->Unlock();
    if (flush) FlushAppDisplay();
    return drawn;
}

bool Drawable::DrawClipped(DrawPort* port, const Rect* clip, bool markDirty) {
    if (hideCount != 0) return true;
    // Through GetBounds, so that a drawable that reports another rectangle (a sprite
    // that follows its content) is drawn where it says it is.
    const Rect* own = GetBounds();
    // Without a clip the whole rectangle is drawn. With a rectangle spanning x 10 to 50 and a clip
    // of 30 to 80, area becomes 30 to 50, and that is also what gets marked as changed.
    Rect area = *own;
    if (clip && !IntersectRect(own, clip, &area)) return true;
    const bool drawn = Draw(port, &area);
    if (markDirty) {
        if (auto* target = dynamic_cast<Bitmap*>(port->image)) target->InvalidateRect(&area);
    }
    return drawn;
}

Rect* Drawable::GetBounds() { return &bounds; }

void Drawable::SetBounds(const Rect& r) { bounds = r; }

void Drawable::MoveBy(const Point& d) { MoveBy(d.x, d.y); }

void Drawable::MoveBy(i16 dx, i16 dy) {
    bounds.left = i16(bounds.left + dx);
    bounds.right = i16(bounds.right + dx);
    bounds.top = i16(bounds.top + dy);
    bounds.bottom = i16(bounds.bottom + dy);
}

void Drawable::MoveTo(const Point& p) { MoveTo(p.x, p.y); }

// A rectangle from (10, 20) to (30, 40) moved to (15, 18) shifts by 5 and -2, so its other corner
// ends at (35, 38).
void Drawable::MoveTo(i16 x, i16 y) { MoveBy(i16(x - bounds.left), i16(y - bounds.top)); }

void Drawable::Hide(bool) { ++hideCount; }

void Drawable::Show(bool force) { ShowCount(force); }

void Drawable::ShowCount(bool force) {
    if (force) {
        hideCount = 0;
        return;
    }
    if (hideCount == 0) DebugPrintf("Show without a matching Hide on %p\n", static_cast<void*>(this));
    --hideCount;
}

bool Drawable::HitTest(const Point* p) { return PointInRect(p, GetBounds()); }

void Drawable::SetPaletteSlot(u32 slot) { paletteSlot = slot; }
