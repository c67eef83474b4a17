/*
 * Cuts a source down to its visible part and turns that into start addresses and row steps for the
 * pixel blitters. ClipPlacement works in destination coordinates, and PrepareBlit then adapts the
 * skips to mirrored and flipped sources. The row walks check no bounds of their own, so a wrong
 * span reads or writes outside the buffers.
 */
#include "engine/display/Blitter.h"

#include "engine/display/Image.h"
#include "engine/display/PixelFormat.h"

Blitter::~Blitter() = default;

i32 PixelBlitter::GetKind() { return 1; }

ClippedPlacement ClipPlacement(i32 x, i32 y, i32 width, i32 height, const Rect* clipped) {
    i32 right = x + width;
    i32 bottom = y + height;
    ClippedPlacement p;
    if (x < clipped->left) {
        p.skipX = clipped->left - x;
        x = clipped->left;
    }
    if (y < clipped->top) {
        p.skipY = clipped->top - y;
        y = clipped->top;
    }
    if (right > clipped->right) right = clipped->right;
    if (bottom > clipped->bottom) bottom = clipped->bottom;
    p.x = x;
    p.y = y;
    // A source 10 wide at x = -3, clipped to 0..5, gives skipX 3, x 0 and 5 columns.
    p.columns = right - x;
    p.rows = bottom - y;
    return p;
}

void PixelBlitter::PrepareBlit(BlitSpan* out, u16 flags, const PixelBuffer* source, DrawPort* port, i32 x, i32 y,
                               const Rect* clipped) {
    const ClippedPlacement placed = ClipPlacement(x, y, i32(source->width), i32(source->height), clipped);
    x = placed.x;
    y = placed.y;
    i32 skipX = placed.skipX;
    i32 skipY = placed.skipY;
    out->rows = placed.rows;
    out->columns = placed.columns;
    out->rowBytesToCopy = out->columns * i32(source->bytesPerPixel);
    out->srcPitch = source->rowBytes;
    // Mirrored, that example skips 10 - 3 - 5 = 2 columns: source columns 2 to 6 are read forwards
    // and written from destination column 4 back to 0.
    if (flags & kImageMirrored) skipX = i32(source->width) - skipX - out->columns;
    if (flags & kImageFlipped) skipY = i32(source->height) - 1 - skipY;

    out->src =
        source->pixels + std::ptrdiff_t(skipX) * source->bytesPerPixel + std::ptrdiff_t(skipY) * source->rowBytes;
    const i32 dstDepth = port->image->depth;
    out->dst = port->pixels + (dstDepth * x) / 8 + std::ptrdiff_t(y) * port->rowBytes;
    if (flags & kImageMirrored) out->dst += (dstDepth * (out->columns - 1)) / 8;
    if (flags & kImageFlipped) out->srcPitch = -out->srcPitch;
}
