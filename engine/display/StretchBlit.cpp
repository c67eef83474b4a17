/*
 * Turns the rectangles of a scaled draw into integer walks over source pixels, one across and one
 * down. SetupStretchBlit splits the rectangles into two AxisInput records; SetupAxis finds the
 * count, the first sample and its fraction for each, and KeepInsideSource then trims samples
 * outside the source. The results must be walked with StretchAdvance and the extent as divisor,
 * since the trimming here counts samples with that same step.
 */
#include "engine/display/StretchBlit.h"

#include "engine/display/Image.h"
#include "engine/display/PixelFormat.h"

namespace {

struct AxisSetup {
    i32 count = 0;
    i32 acc = 0;
    i32 step = 0;
    i32 rem = 0;
    i32 start = 0;
    i32 dstOffset = 0;
};

// One axis, given as (low, high) pairs of the rectangles: left/right or top/bottom.
struct AxisInput {
    i32 destLo, destHi, clipLo, clipHi, extLo, extHi, sourceSpan, offset, sourceSize;
    bool reversed;  // mirrored (across) or flipped (down)
};

// Leaves out the samples that would read before the first or past the last source
// pixel. Positions never go down along the walk, so the valid ones are one run.
void KeepInsideSource(AxisSetup& a, i32 divisor, i32 sourceSize, bool reversed) {
    i32 pos = a.start;
    i32 acc = a.acc;
    i32 lead = 0;
    // Each dropped sample still uses up one destination pixel: with step 1, no remainder and a
    // start of -3, three pixels are left out and the offset moves by 3, or by -3 when reversed.
    while (lead < a.count && pos < 0) {
        StretchAdvance(&pos, &acc, a.step, a.rem, divisor);
        ++lead;
    }
    const i32 startPos = pos;
    const i32 startAcc = acc;
    i32 valid = 0;
    while (lead + valid < a.count && pos < sourceSize) {
        StretchAdvance(&pos, &acc, a.step, a.rem, divisor);
        ++valid;
    }
    a.dstOffset += reversed ? -lead : lead;
    a.start = startPos;
    a.acc = startAcc;
    a.count = valid;
}

AxisSetup SetupAxis(const AxisInput& in) {
    AxisSetup a;
    const i32 extentSpan = in.extHi - in.extLo;
    // Guards the divisions below; the zeroed result has count 0, so nothing is drawn.
    if (extentSpan <= 0 || in.sourceSpan <= 0) return a;
    a.count = in.destHi - in.destLo;
    a.step = in.sourceSpan / extentSpan;
    a.rem = in.sourceSpan % extentSpan;
    if (in.destHi - in.clipHi > 0) a.count -= in.destHi - in.clipHi;
    if (in.clipLo - in.destLo > 0) a.count -= in.clipLo - in.destLo;
    if (a.count <= 0) {
        a.count = 0;
        return a;
    }
    // Pixels clipped off the side where the walk begins, the far side when reversed, are passed in
    // one step: 10 source pixels onto 4 with 3 skipped give t = 6, start = 6 + 1 = 7 and a
    // fraction of 2.
    const i32 skip = in.reversed ? in.extHi - in.clipHi : in.clipLo - in.extLo;
    i64 start = 0;
    if (skip > 0) {
        const i64 t = i64(a.rem) * skip + a.acc;
        start = i64(a.step) * skip + t / extentSpan;
        a.acc = i32(t % extentSpan);
    }
    start -= in.offset;
    if (start >= in.sourceSize) {  // the walk only goes on from here
        a.count = 0;
        return a;
    }
    a.start = i32(start);
    // A reversed walk writes its first sample to the last clipped pixel. This uses the count
    // before trimming, so samples lost at the end do not shift it.
    a.dstOffset = in.reversed ? a.count - 1 : 0;
    KeepInsideSource(a, extentSpan, in.sourceSize, in.reversed);
    return a;
}

}  // namespace

void SetupStretchBlit(StretchSetup* out, u16 sourceWidth, u16 sourceHeight, u32 sourceRowBytes, u16 flags,
                      DrawPort* port, const Rect* dest, const Rect* clipped, const Rect* extent,
                      const Rect* sourceExtent, const Point* sourceOffset) {
    *out = StretchSetup{};
    const AxisSetup h = SetupAxis({dest->left, dest->right, clipped->left, clipped->right, extent->left, extent->right,
                                   sourceExtent->right - sourceExtent->left, sourceOffset->x, sourceWidth,
                                   (flags & kImageMirrored) != 0});
    const AxisSetup v = SetupAxis({dest->top, dest->bottom, clipped->top, clipped->bottom, extent->top, extent->bottom,
                                   sourceExtent->bottom - sourceExtent->top, sourceOffset->y, sourceHeight,
                                   (flags & kImageFlipped) != 0});
    out->countX = h.count;
    out->accX = h.acc;
    out->stepX = h.step;
    out->remX = h.rem;
    out->sourceWidth = sourceWidth;
    out->extentWidth = u16(extent->right - extent->left);
    out->startX = h.start;
    out->dstOffsetX = h.dstOffset;
    out->countY = v.count;
    out->accY = v.acc;
    out->stepY = v.step;
    out->remY = v.rem;
    out->sourceHeight = sourceHeight;
    out->extentHeight = u16(extent->bottom - extent->top);
    out->startY = v.start;
    out->dstOffsetY = v.dstOffset;
    out->dstPitch = port->rowBytes;
    out->dstDepth = port->image->depth;
    out->sourceRowBytes = sourceRowBytes;
    out->transparent = (flags & kImageTransparent) ? 1 : 0;
    out->flipped = (flags & kImageFlipped) ? 1 : 0;
}
