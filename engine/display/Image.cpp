/*
 * Turns a request to draw an image into one clipped call to the blitter it holds. Draw and
 * DrawScaled narrow the destination's rectangle by the clip and by the area the image covers,
 * select the image's palette slot, blit, and select slot 0 again. Requests with nothing visible
 * succeed before the blitter is looked at, so a missing blitter is reported only when there is
 * something to draw.
 */
#include "engine/display/Image.h"

#include <algorithm>

#include "engine/display/Blitter.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/PixelFormat.h"

namespace {

// Sizes are unsigned 16-bit but rectangles are signed: a width of 40000 becomes 32767 here instead
// of wrapping to a negative edge.
i16 ToI16(i32 v) { return i16(std::clamp<i32>(v, INT16_MIN, INT16_MAX)); }

Rect MakeRect(i32 left, i32 top, i32 right, i32 bottom) {
    return Rect{ToI16(left), ToI16(top), ToI16(right), ToI16(bottom)};
}

// The destination's own rectangle, narrowed by the clip when there is one. False when
// nothing of it is left.
bool DrawableArea(const DrawPort* port, const Rect* clip, Rect* out) {
    *out = MakeRect(0, 0, port->image->width, port->image->height);
    return clip ? IntersectRect(out, clip, out) : (out->right > 0 && out->bottom > 0);
}

}  // namespace

Image::Image(u16 w, u16 h, u8 d) : width(w), height(h), rect(MakeRect(0, 0, w, h)) { SetFormat(d, ScreenIs565()); }

Image::~Image() = default;

void Image::SetFormat(u8 newDepth, bool green6) {
    depth = newDepth;
    const PixelFormat f = PixelFormatFor(newDepth, green6);
    for (int i = 0; i < 4; ++i) {
        channelBits[i] = f.bits[i];
        channelMasks[i] = f.masks[i];
        channelShifts[i] = f.shifts[i];
    }
}

bool Image::Draw(DrawPort* port, i16 x, i16 y, const Rect* clip) {
    if (!port || !port->image) return false;
    Rect area;
    if (!DrawableArea(port, clip, &area)) return true;
    // The sums are made in int and then clamped, so an image placed near the coordinate limit
    // cannot wrap round.
    const Rect placed = MakeRect(x, y, x + width, y + height);
    if (!IntersectRect(&area, &placed, &area)) return true;
    if (!blitter) return false;
    SelectDisplayPalette(GetPaletteSlot());
    const bool drawn = blitter->Blit(source, flags, port, x, y, &area);
    // Done whether or not the blit worked, so this image's palette does not stay selected for the
    // next drawing.
    SelectDisplayPalette(0);
    return drawn;
}

bool Image::DrawScaled(DrawPort* port, const Rect* dest, const Rect* clip, const Rect* extent, const Rect* sourceExtent,
                       const Point* sourceOffset) {
    if (!port || !port->image) return false;
    if (!dest) return true;
    if (dest->right - dest->left == width && dest->bottom - dest->top == height) {
        return Draw(port, dest->left, dest->top, clip);
    }
    Rect area;
    if (!DrawableArea(port, clip, &area) || !IntersectRect(&area, dest, &area)) return true;

    static const Point kOrigin{0, 0};
    Rect ownExtent;
    // Describes the image at its natural size, so dest only crops it: a 100 wide image with dest
    // from 20 to 70 gets an extent from 20 to 120. Any offset the caller passed is dropped along
    // with the missing extent.
    if (!extent) {
        ownExtent = MakeRect(dest->left, dest->top, dest->left + width, dest->top + height);
        extent = &ownExtent;
        sourceOffset = &kOrigin;
    }
    const Rect ownSource = MakeRect(0, 0, width, height);
    if (!sourceExtent) sourceExtent = &ownSource;
    if (!sourceOffset) sourceOffset = &kOrigin;
    // An empty extent gives no scale to work with and counts as nothing to draw.
    if (extent->right <= extent->left || extent->bottom <= extent->top) return true;
    if (!blitter) return false;

    SelectDisplayPalette(GetPaletteSlot());
    const bool drawn = blitter->BlitScaled(source, flags, port, dest, &area, extent, sourceExtent, sourceOffset);
    SelectDisplayPalette(0);
    return drawn;
}

u32 Image::GetPaletteSlot() { return paletteSlot; }

void Image::SetPaletteSlot(u32 slot) { paletteSlot = slot; }

Blitter* Image::GetBlitter() { return blitter; }

void Image::SetBlitter(Blitter* b) { blitter = b; }

// The point is relative to the image's top-left corner; the right and bottom edges lie outside.
bool Image::Contains(const Point* p) { return p->x >= 0 && p->x < width && p->y >= 0 && p->y < height; }

bool Image::FindColorBounds(u8, Rect* out) {
    *out = Rect{0, 0, 0, 0};
    return false;
}

// Left and right trade places when mirrored, so left stays the smaller: in a width of 10, stored
// columns 2 to 4 are shown at 5 to 7.
Rect Image::ShownBounds(const Rect& stored) const {
    Rect r = stored;
    if (flags & kImageMirrored) r = Rect{i16(width - 1 - r.right), r.top, i16(width - 1 - r.left), r.bottom};
    if (flags & kImageFlipped) r = Rect{r.left, i16(height - 1 - r.bottom), r.right, i16(height - 1 - r.top)};
    return r;
}
