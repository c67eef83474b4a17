#pragma once
// A surface whose pixels live in process memory: every surface of the SDL backend,
// the primary one included, keeps its pixels this way; the primary one also hands
// what changed to the window.
#include <cstdint>
#include <vector>

#include "platform/Platform.h"

namespace platform {

class MemorySurface : public Surface {
  public:
    MemorySurface(int width, int height, const PixelFormat& format);

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    PixelFormat Format() const override { return format_; }
    // Locks nest; each Lock needs its Unlock.
    SurfaceResult Lock(void** pixels, std::int32_t* pitch) override;
    SurfaceResult Unlock() override;
    SurfaceResult ColorFill(std::uint32_t value) override;
    SurfaceResult Blit(const IntRect& dst, Surface& src, const IntRect& srcRect) override;
    // Memory never goes away, so there is nothing to restore.
    SurfaceResult Restore() override { return SurfaceResult::kOk; }
    bool IsLost() const override { return false; }
    bool SetClipWindow(WindowId) override { return false; }
    bool SetPalette(DevicePalette*) override { return false; }

    const std::uint8_t* Pixels() const { return pixels_.data(); }
    std::int32_t Pitch() const { return pitch_; }
    bool Locked() const { return lockCount_ > 0; }

  protected:
    // Copies what of the rectangles lies inside both surfaces; *written is the part
    // of this surface that changed (empty when nothing did).
    SurfaceResult CopyFrom(const IntRect& dst, Surface& src, const IntRect& srcRect, IntRect* written);

  private:
    int BytesPerPixel() const { return int(format_.bitCount / 8); }

    int width_, height_;
    PixelFormat format_;
    std::int32_t pitch_;
    std::vector<std::uint8_t> pixels_;
    int lockCount_ = 0;
};

}  // namespace platform
