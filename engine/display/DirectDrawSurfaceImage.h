#pragma once
// The screen image: a dirty bitmap whose pixels live in a display-device surface in
// system memory. Locks nest; only the outermost one locks the surface.
#include <memory>

#include "engine/display/DirtyBitmap.h"
#include "platform/Platform.h"

class DirectDrawSurfaceImage : public DirtyBitmap {
  public:
    // Makes the surface on the process's display device; 16-bit and deeper images take
    // the surface's channel layout.
    DirectDrawSurfaceImage(u16 width, u16 height, u8 depth);
    ~DirectDrawSurfaceImage() override;

    // Unlocked: a colour fill of the whole surface with the byte as pixel value.
    // Locked: the bitmap's own fill of the locked pixels.
    void Fill(u8 value) override;
    // False, with null pixels, when the surface is missing or cannot be locked.
    bool Lock(u8** pixels, i32* rowBytes) override;
    bool Unlock() override;

    bool HasSurface() const { return surface != nullptr; }

    u32 lockCount = 0;
    std::unique_ptr<platform::Surface> surface;
    u8* lockedPixels = nullptr;
    i32 lockedRowBytes = 0;

  private:
    void TakeSurfaceLayout();
};
