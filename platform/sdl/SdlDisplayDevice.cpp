/*
 * Answers the program's display requests with SDL-backed objects. A chosen mode is only a
 * remembered bit depth, which CurrentFormat turns into the pixel format for each surface created
 * later. Full-screen requests go to the platform, which owns the real window.
 */
#include "platform/sdl/SdlDisplayDevice.h"

#include "platform/sdl/SdlPalette.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SdlPrimarySurface.h"

namespace platform {

namespace {

// Far beyond any surface the program makes; guards the size arithmetic.
constexpr int kLargestSurfaceSide = 8192;

}  // namespace

SdlDisplayDevice::SdlDisplayDevice(SdlPlatform& platform) : platform_(platform) {}

// The rgb555 option picks between the two 16-bit layouts; EnumModes makes the same choice, so the
// mode listed matches the surfaces made.
PixelFormat SdlDisplayDevice::CurrentFormat() const {
    if (bitsPerPixel_ == 8) return Format8();
    return platform_.Options().rgb555 ? Format555() : Format565();
}

std::vector<ModeInfo> SdlDisplayDevice::EnumModes() {
    const PixelFormat sixteen = platform_.Options().rgb555 ? Format555() : Format565();
    return {ModeInfo{SdlScreen::kWidth, SdlScreen::kHeight, sixteen},
            ModeInfo{SdlScreen::kWidth, SdlScreen::kHeight, Format8()}};
}

bool SdlDisplayDevice::SetCooperativeLevel(WindowId window, bool exclusiveFullScreen) {
    if (!platform_.IsWindow(window)) return false;
    platform_.SetDisplayFullScreen(window, exclusiveFullScreen);
    return true;
}

// Accepts only a listed mode, for example 640, 480, 8. A refused mode leaves the earlier depth in
// force, and existing surfaces keep their format either way.
bool SdlDisplayDevice::SetDisplayMode(int width, int height, int bitsPerPixel) {
    for (const ModeInfo& mode : EnumModes()) {
        if (mode.width == width && mode.height == height && int(mode.format.bitCount) == bitsPerPixel) {
            bitsPerPixel_ = bitsPerPixel;
            return true;
        }
    }
    return false;
}

std::unique_ptr<Surface> SdlDisplayDevice::CreatePrimarySurface() {
    return std::make_unique<SdlPrimarySurface>(platform_, CurrentFormat());
}

// The memory kind is ignored: each surface made here is a MemorySurface.
std::unique_ptr<Surface> SdlDisplayDevice::CreateSurface(int width, int height, SurfaceMemory) {
    if (width <= 0 || height <= 0 || width > kLargestSurfaceSide || height > kLargestSurfaceSide) return nullptr;
    return std::make_unique<MemorySurface>(width, height, CurrentFormat());
}

std::unique_ptr<DevicePalette> SdlDisplayDevice::CreatePalette(const PaletteColor colors[256]) {
    if (!colors) return nullptr;
    return std::make_unique<SdlPalette>(colors);
}

}  // namespace platform
