/*
 * Keeps a dirty bitmap's pixels in a display-device surface and lends out their address through
 * nested locks. The constructor sizes the buffer, makes the surface, takes over its channel layout
 * and only then selects the blitter. Lock and Unlock share lockCount: the surface is locked when
 * it goes from 0 to 1 and released when it goes from 1 to 0, and lockedPixels is valid in between.
 * Fill reads the same count to choose its way to the pixels.
 */
#include "engine/display/DirectDrawSurfaceImage.h"

#include <bit>

#include "engine/display/DirectDrawDisplay.h"

namespace {

using platform::SurfaceResult;

// The shift that brings a channel down to bit 0: 0x07E0 gives 5. An absent channel gives 0, where
// countr_zero would return 32.
u8 LowestSetBit(u32 mask) { return mask ? u8(std::countr_zero(mask)) : 0; }

std::unique_ptr<platform::Surface> MakeSurface(u16 width, u16 height) {
    if (!gDirectDraw) return nullptr;
    auto surface = gDirectDraw->CreateSurface(width, height, platform::SurfaceMemory::kSystem);
    if (!surface) surface = gDirectDraw->CreateSurface(width, height, platform::SurfaceMemory::kOffscreenPlain);
    return surface;
}

}  // namespace

DirectDrawSurfaceImage::DirectDrawSurfaceImage(u16 w, u16 h, u8 d) : DirtyBitmap(w, h, d) {
    buffer.width = w;
    buffer.height = h;
    buffer.bytesPerPixel = d / 8;
    // Rows are padded to a multiple of four bytes: 5 pixels of 2 bytes make 10, rounded up to 12.
    buffer.rowBytes = i32((u32(w) * buffer.bytesPerPixel + 3) & ~3u);
    surface = MakeSurface(w, h);
    if (depth >= 16 && surface) TakeSurfaceLayout();
    SelectBlitter();
}

DirectDrawSurfaceImage::~DirectDrawSurfaceImage() = default;

void DirectDrawSurfaceImage::TakeSurfaceLayout() {
    const platform::PixelFormat format = surface->Format();
    if (!format.rgb) return;
    const u32 masks[4] = {format.redMask, format.greenMask, format.blueMask, format.alphaMask};
    for (int i = 0; i < 4; ++i) {
        channelMasks[i] = masks[i];
        channelShifts[i] = LowestSetBit(masks[i]);
    }
    if (format.bitCount == 16) {
        if (format.alphaMask == 0) channelBits[kAlpha] = 0;
        if (format.greenMask == 0x07E0) channelBits[kGreen] = 6;
    }
}

void DirectDrawSurfaceImage::Fill(u8 value) {
    if (lockCount > 0) {
        Bitmap::Fill(value);
        return;
    }
    if (!surface) return;
    for (;;) {
        const SurfaceResult result = surface->ColorFill(value);
        if (result == SurfaceResult::kStillDrawing) continue;
        // A lost surface is tried again only if it could be restored; otherwise the fill is given
        // up silently.
        if (result == SurfaceResult::kSurfaceLost && surface->Restore() == SurfaceResult::kOk) continue;
        return;
    }
}

bool DirectDrawSurfaceImage::Lock(u8** pixels, i32* rowBytes) {
    *pixels = nullptr;
    *rowBytes = 0;
    if (lockCount == 0) {
        if (!surface) return false;
        void* address = nullptr;
        i32 pitch = 0;
        for (;;) {
            const SurfaceResult result = surface->Lock(&address, &pitch);
            if (result == SurfaceResult::kOk) break;
            if (result == SurfaceResult::kStillDrawing) continue;
            if (result == SurfaceResult::kSurfaceLost && surface->Restore() == SurfaceResult::kOk) continue;
            return false;
        }
        lockedPixels = static_cast<u8*>(address);
        lockedRowBytes = pitch;
        // The surface decides the pitch; this image drawn as a source must step by it too.
        buffer.rowBytes = pitch;
    }
    ++lockCount;
    *pixels = lockedPixels;
    *rowBytes = lockedRowBytes;
    return true;
}

bool DirectDrawSurfaceImage::Unlock() {
    if (lockCount == 0) return false;
    if (lockCount > 1) {
        --lockCount;
        return true;
    }
    SurfaceResult result;
    do {
        result = surface->Unlock();
    } while (result == SurfaceResult::kStillDrawing);
    // On failure the count stays at 1 and the pointer is kept, so the image still counts as
    // locked.
    if (result != SurfaceResult::kOk) return false;
    lockedPixels = nullptr;
    lockedRowBytes = 0;
    lockCount = 0;
    return true;
}
