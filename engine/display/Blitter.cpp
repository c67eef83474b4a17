#include "engine/display/Blitter.h"

#include "engine/display/Image.h"
#include "engine/display/PixelFormat.h"

Blitter::~Blitter() = default;

i32 PixelBlitter::GetKind() { return 1; }

void PixelBlitter::PrepareBlit(BlitSpan* out, u16 flags, const PixelBuffer* source, DrawPort* port, i32 x, i32 y,
                               const Rect* clipped) {
    i32 right = x + i32(source->width);
    i32 bottom = y + i32(source->height);
    i32 skipX = 0;
    i32 skipY = 0;
    if (x < clipped->left) {
        skipX = clipped->left - x;
        x = clipped->left;
    }
    if (y < clipped->top) {
        skipY = clipped->top - y;
        y = clipped->top;
    }
    if (right > clipped->right) right = clipped->right;
    if (bottom > clipped->bottom) bottom = clipped->bottom;

    out->rows = bottom - y;
    out->columns = right - x;
    out->rowBytesToCopy = out->columns * i32(source->bytesPerPixel);
    out->srcPitch = source->rowBytes;
    if (flags & kImageMirrored) skipX = i32(source->width) - skipX - out->columns;
    if (flags & kImageFlipped) skipY = i32(source->height) - 1 - skipY;

    out->src = source->pixels + std::ptrdiff_t(skipX) * source->bytesPerPixel + std::ptrdiff_t(skipY) * source->rowBytes;
    const i32 dstDepth = port->image->depth;
    out->dst = port->pixels + (dstDepth * x) / 8 + std::ptrdiff_t(y) * port->rowBytes;
    if (flags & kImageMirrored) out->dst += (dstDepth * (out->columns - 1)) / 8;
    if (flags & kImageFlipped) out->srcPitch = -out->srcPitch;
}
