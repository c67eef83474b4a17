#pragma once
// The display device of the SDL backend. It always offers 640x480 in 16 and in 8 bits;
// "entering" a mode only chooses the format of the surfaces made afterwards, since
// the window scales the picture to whatever the desktop is.
#include "platform/Platform.h"

namespace platform {

class SdlPlatform;

class SdlDisplayDevice : public DisplayDevice {
  public:
    explicit SdlDisplayDevice(SdlPlatform& platform);

    std::vector<ModeInfo> EnumModes() override;
    bool SetCooperativeLevel(WindowId window, bool exclusiveFullScreen) override;
    bool SetDisplayMode(int width, int height, int bitsPerPixel) override;
    std::unique_ptr<Surface> CreatePrimarySurface() override;
    std::unique_ptr<Surface> CreateSurface(int width, int height, SurfaceMemory memory) override;
    std::unique_ptr<DevicePalette> CreatePalette(const PaletteColor colors[256]) override;

  private:
    PixelFormat CurrentFormat() const;

    SdlPlatform& platform_;
    int bitsPerPixel_ = 16;
};

}  // namespace platform
