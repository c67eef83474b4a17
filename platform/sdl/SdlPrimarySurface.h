#pragma once
// The primary surface: its pixels are what the window shows. Every change is handed
// to the window's texture as the rectangle it touched; the window is presented at
// most once per interval from here, and again on the next message pump.
#include <memory>

#include "platform/sdl/MemorySurface.h"
#include "platform/sdl/SdlPalette.h"

namespace platform {

class SdlPlatform;

class SdlPrimarySurface : public MemorySurface {
  public:
    SdlPrimarySurface(SdlPlatform& platform, const PixelFormat& format);
    ~SdlPrimarySurface() override;

    SurfaceResult Unlock() override;
    SurfaceResult ColorFill(std::uint32_t value) override;
    // The destination is in screen coordinates; with a clip window it is moved into
    // that window's client area.
    SurfaceResult Blit(const IntRect& dst, Surface& src, const IntRect& srcRect) override;
    bool SetClipWindow(WindowId window) override;
    bool SetPalette(DevicePalette* palette) override;

  private:
    void Show(const IntRect& rect);
    void ShowAll();
    void Detach();

    SdlPlatform& platform_;
    WindowId clipWindow_ = kNoWindow;
    std::shared_ptr<PaletteTable> palette_;
};

}  // namespace platform
