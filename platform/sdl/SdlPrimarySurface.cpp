/*
 * Keeps a 640x480 picture in memory and passes it to the platform's SdlScreen when it changes.
 * Unlocks, fills and palette changes hand over the whole picture, while a blit hands over just the
 * rectangle it wrote. These routes all end in Show, which uploads with the attached palette, or a
 * grey ramp without one, and then presents if the interval has passed. An attached palette calls
 * back into the surface, so that link is cut before the surface goes.
 */
#include "platform/sdl/SdlPrimarySurface.h"

#include "platform/sdl/SdlPlatform.h"

namespace platform {

namespace {

// Colours of an 8-bit primary surface that has no palette attached.
const PaletteColor* FallbackPalette() {
    static const auto table = [] {
        std::array<PaletteColor, 256> colors{};
        for (int i = 0; i < 256; ++i) colors[i] = PaletteColor{std::uint8_t(i), std::uint8_t(i), std::uint8_t(i), 0};
        return colors;
    }();
    return table.data();
}

}  // namespace

SdlPrimarySurface::SdlPrimarySurface(SdlPlatform& platform, const PixelFormat& format)
    : MemorySurface(SdlScreen::kWidth, SdlScreen::kHeight, format), platform_(platform) {
    ShowAll();
}

SdlPrimarySurface::~SdlPrimarySurface() { Detach(); }

SurfaceResult SdlPrimarySurface::Unlock() {
    const SurfaceResult result = MemorySurface::Unlock();
    // The picture goes out once no lock remains, and as a whole, because an unlock brings no
    // rectangle of what was written.
    if (result == SurfaceResult::kOk && !Locked()) ShowAll();
    return result;
}

SurfaceResult SdlPrimarySurface::ColorFill(std::uint32_t value) {
    const SurfaceResult result = MemorySurface::ColorFill(value);
    ShowAll();
    return result;
}

SurfaceResult SdlPrimarySurface::Blit(const IntRect& dst, Surface& src, const IntRect& srcRect) {
    IntRect to = dst;
    if (clipWindow_ != kNoWindow && platform_.IsWindow(clipWindow_)) {
        int originX = 0, originY = 0;
        platform_.ClientToScreen(clipWindow_, &originX, &originY);
        // With a client origin of (100, 50), a destination starting at (110, 60) is written from
        // (10, 10).
        to = IntRect{dst.left - originX, dst.top - originY, dst.right - originX, dst.bottom - originY};
    }
    IntRect written;
    const SurfaceResult result = CopyFrom(to, src, srcRect, &written);
    if (!written.Empty()) Show(written);
    return result;
}

bool SdlPrimarySurface::SetClipWindow(WindowId window) {
    if (window != kNoWindow && !platform_.IsWindow(window)) return false;
    clipWindow_ = window;
    return true;
}

bool SdlPrimarySurface::SetPalette(DevicePalette* palette) {
    if (Format().bitCount != 8) return false;
    Detach();
    if (palette) {
        auto* ours = dynamic_cast<SdlPalette*>(palette);
        if (!ours) return false;
        palette_ = ours->Table();
        palette_->changed = [this] { ShowAll(); };
    }
    ShowAll();
    return true;
}

void SdlPrimarySurface::Detach() {
    // The table is shared and may outlive this surface; a callback left in it would call ShowAll
    // on a destroyed object.
    if (palette_) palette_->changed = nullptr;
    palette_.reset();
}

void SdlPrimarySurface::Show(const IntRect& rect) {
    SdlScreen& screen = platform_.Screen();
    screen.Upload(rect, Pixels(), Pitch(), Format(), palette_ ? palette_->colors.data() : FallbackPalette());
    screen.PresentIfDue();
}

void SdlPrimarySurface::ShowAll() { Show(IntRect{0, 0, Width(), Height()}); }

}  // namespace platform
