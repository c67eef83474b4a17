/*
 * Implements the display interfaces on byte arrays in ordinary memory. A device and the surfaces
 * it makes share one HeadlessScreen: the device writes the chosen mode there, a primary surface
 * keeps its pixels there, and other surfaces hold their own. A picture usually goes through Blit
 * from an offscreen surface into the primary, where it is clipped and logged. Depth and size are
 * read when a surface is made, so the mode has to be set before the surfaces meant for it. Loss
 * and still-drawing answers come from counters in the shared screen.
 */
#include "platform/headless/HeadlessDisplay.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Rounds up to whole bytes, so a 15-bit format would take (15 + 7) / 8 = 2 bytes, the same as a
// 16-bit one.
int BytesPerPixel(const PixelFormat& format) { return int(format.bitCount + 7) / 8; }

// Any depth other than 8 or 32 gets the configured 16-bit format, so 5-6-5 or 5-5-5 is chosen in
// one place.
PixelFormat FormatForDepth(int bits, const PixelFormat& format16) {
    switch (bits) {
        case 8:
            return Format8();
        case 32:
            return PixelFormat{32, true, 0xFF0000, 0x00FF00, 0x0000FF, 0};
        default:
            return format16;
    }
}

// The right and bottom edges are exclusive, so a rectangle may end exactly at width and height. An
// empty rectangle counts as outside, which makes Blit refuse it.
bool Inside(const IntRect& r, int width, int height) {
    return r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height && !r.Empty();
}

// The entries sit behind a shared pointer because SetPalette hands the same table to the screen. A
// later SetEntries therefore shows in the attached palette at once, and the table outlives this
// object while the screen holds it.
class HeadlessPalette : public DevicePalette {
  public:
    explicit HeadlessPalette(const PaletteColor colors[256])
        : entries_(std::make_shared<std::array<PaletteColor, 256>>()) {
        std::copy(colors, colors + 256, entries_->begin());
    }
    bool SetEntries(int first, int count, const PaletteColor* colors) override {
        // The range must fit completely or nothing is written: first 250 with count 6 ends at 256
        // and passes, count 7 is refused.
        if (first < 0 || count < 0 || first + count > 256) return false;
        std::copy(colors, colors + count, entries_->begin() + first);
        return true;
    }
    bool GetEntries(int first, int count, PaletteColor* out) const override {
        if (first < 0 || count < 0 || first + count > 256) return false;
        std::copy(entries_->begin() + first, entries_->begin() + first + count, out);
        return true;
    }
    const std::shared_ptr<std::array<PaletteColor, 256>>& Entries() const { return entries_; }

  private:
    std::shared_ptr<std::array<PaletteColor, 256>> entries_;
};

class HeadlessSurface : public Surface {
  public:
    // The initialisers depend on the order of the fields: the format comes from the screen and the
    // pitch from the format. With the default padding a 640-pixel row at 16 bits takes 640 * 2 +
    // 16 = 1296 bytes. Taking the current loss count makes a new surface start out not lost,
    // whatever was lost before.
    HeadlessSurface(std::shared_ptr<HeadlessScreen> screen, int width, int height, bool primary)
        : screen_(std::move(screen)),
          width_(width),
          height_(height),
          primary_(primary),
          format_(screen_->CurrentFormat()),
          pitch_(width * BytesPerPixel(format_) + screen_->config.pitchPadding),
          generation_(screen_->lostGeneration) {
        // The primary describes itself in the shared screen, so that Pixel can read the image with
        // the size, pitch and format it was made with, even after a later mode change.
        if (primary_) {
            screen_->hasPrimary = true;
            screen_->width = width;
            screen_->height = height;
            screen_->pitch = pitch_;
            screen_->format = format_;
            screen_->pixels.assign(size_t(pitch_) * height, 0);
            screen_->copies.clear();
            screen_->clipWindow = kNoWindow;
            screen_->palette.reset();
        } else {
            own_.assign(size_t(pitch_) * height, 0);
        }
    }

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    PixelFormat Format() const override { return format_; }

    SurfaceResult Lock(void** pixels, std::int32_t* pitch) override {
        *pixels = nullptr;
        *pitch = 0;
        // Both outputs are already cleared here, so a caller that gets a failure sees a null
        // pointer and a zero pitch.
        if (SurfaceResult busy = Check(); busy != SurfaceResult::kOk) return busy;
        if (locked_) return SurfaceResult::kFailed;  // the device does not nest locks
        locked_ = true;
        ++screen_->locks;
        *pixels = Data();
        *pitch = pitch_;
        return SurfaceResult::kOk;
    }

    SurfaceResult Unlock() override {
        // A still-drawing answer leaves the lock held, so the caller has to call Unlock again.
        // Loss is not checked here: a surface lost while locked can still be unlocked.
        if (screen_->stillDrawing > 0) return --screen_->stillDrawing, SurfaceResult::kStillDrawing;
        if (!locked_) return SurfaceResult::kFailed;
        locked_ = false;
        return SurfaceResult::kOk;
    }

    SurfaceResult ColorFill(std::uint32_t value) override {
        if (SurfaceResult busy = Check(); busy != SurfaceResult::kOk) return busy;
        if (locked_) return SurfaceResult::kFailed;
        const int bytes = BytesPerPixel(format_);
        for (int y = 0; y < height_; ++y) {
            std::uint8_t* row = Data() + size_t(y) * pitch_;
            // Copies only the low bytes of the value: at 8 bits, 0x1234 writes 0x34. The loop
            // stops at the width, so the padding after each row keeps its contents.
            for (int x = 0; x < width_; ++x) std::memcpy(row + x * bytes, &value, bytes);  // little-endian host
        }
        return SurfaceResult::kOk;
    }

    // Copies without scaling or format conversion. The checks run before any pixel is touched, so
    // a refused call changes neither the image nor the copy log.
    SurfaceResult Blit(const IntRect& dst, Surface& src, const IntRect& srcRect) override {
        if (SurfaceResult busy = Check(); busy != SurfaceResult::kOk) return busy;
        auto* source = dynamic_cast<HeadlessSurface*>(&src);
        // The source is asked only whether it is lost, not through Check, so one Blit uses up at
        // most one still-drawing answer.
        if (!source || source->IsLost()) return source ? SurfaceResult::kSurfaceLost : SurfaceResult::kFailed;
        if (locked_ || source->locked_ || source->format_.bitCount != format_.bitCount) return SurfaceResult::kFailed;
        if (dst.Width() != srcRect.Width() || dst.Height() != srcRect.Height()) return SurfaceResult::kFailed;
        if (!Inside(srcRect, source->width_, source->height_)) return SurfaceResult::kFailed;
        IntRect to = dst, from = srcRect;
        // Only a primary with a clip window cuts the rectangles. A copy that falls wholly outside
        // still succeeds, but moves nothing and is not logged.
        if (primary_ && screen_->clipWindow != kNoWindow && !ClipToWindow(&to, &from)) return SurfaceResult::kOk;
        // Without a clip window nothing has been cut, so a destination hanging over the edge fails
        // here.
        if (!Inside(to, width_, height_)) return SurfaceResult::kFailed;
        CopyRows(to, *source, from);
        if (primary_) screen_->copies.push_back({to, from});
        return SurfaceResult::kOk;
    }

    // Catches up with the latest loss in one step, however many losses were missed. The pixels
    // stay as they were.
    SurfaceResult Restore() override {
        if (screen_->config.failRestore) return SurfaceResult::kFailed;
        generation_ = screen_->lostGeneration;
        ++screen_->restores;
        return SurfaceResult::kOk;
    }

    // Each loss raises the shared count: a surface made at count 2 is lost once the count is 3,
    // while one made after that is not.
    bool IsLost() const override { return generation_ < screen_->lostGeneration; }

    bool SetClipWindow(WindowId window) override {
        if (!primary_) return false;
        screen_->clipWindow = window;
        return true;
    }

    // A null palette detaches the current one, but only where attaching would be allowed: on an
    // 8-bit primary with the failure switch off.
    bool SetPalette(DevicePalette* palette) override {
        if (!primary_ || format_.bitCount != 8 || screen_->config.failPaletteAttach) return false;
        auto* headless = dynamic_cast<HeadlessPalette*>(palette);
        if (palette && !headless) return false;
        screen_->palette = headless ? headless->Entries() : nullptr;
        return true;
    }

  private:
    std::uint8_t* Data() { return primary_ ? screen_->pixels.data() : own_.data(); }

    // Still-drawing answers come first, then a lost surface.
    SurfaceResult Check() {
        // The counter belongs to the screen, not to one surface. Set to 2, it turns away the next
        // two calls on whichever surfaces they reach, and the third goes through.
        if (screen_->stillDrawing > 0) return --screen_->stillDrawing, SurfaceResult::kStillDrawing;
        return IsLost() ? SurfaceResult::kSurfaceLost : SurfaceResult::kOk;
    }

    // Moves a screen-coordinate destination into the clip window's client area and cuts
    // both rectangles to the primary image; false when nothing is left.
    bool ClipToWindow(IntRect* to, IntRect* from) const {
        int dx = 0, dy = 0;
        // Mapping the screen's origin gives the offset for the whole rectangle: a client area
        // starting at (100, 50) yields (-100, -50). Without a platform the offset stays zero and
        // the coordinates are taken as they are.
        if (screen_->platform) screen_->platform->ScreenToClient(screen_->clipWindow, &dx, &dy);
        *to = {to->left + dx, to->top + dy, to->right + dx, to->bottom + dy};
        // Both rectangles lose the same amount on the same side, which keeps their sizes equal. A
        // destination from x = -10 to 30 has cutLeft 10, so it becomes 0 to 30 and the source
        // starts 10 pixels further right.
        const int cutLeft = std::max(0, -to->left), cutTop = std::max(0, -to->top);
        const int cutRight = std::max(0, to->right - width_), cutBottom = std::max(0, to->bottom - height_);
        *to = {to->left + cutLeft, to->top + cutTop, to->right - cutRight, to->bottom - cutBottom};
        *from = {from->left + cutLeft, from->top + cutTop, from->right - cutRight, from->bottom - cutBottom};
        return !to->Empty();
    }

    // Expects rectangles of equal size that lie inside their surfaces, and equal depths; Blit has
    // checked this. Each side steps by its own pitch, since the two surfaces may differ in width.
    void CopyRows(const IntRect& to, HeadlessSurface& source, const IntRect& from) {
        const int bytes = BytesPerPixel(format_);
        for (int y = 0; y < to.Height(); ++y) {
            std::memmove(Data() + size_t(to.top + y) * pitch_ + size_t(to.left) * bytes,
                         source.Data() + size_t(from.top + y) * source.pitch_ + size_t(from.left) * bytes,
                         size_t(to.Width()) * bytes);
        }
    }

    std::shared_ptr<HeadlessScreen> screen_;
    int width_, height_;
    bool primary_;
    PixelFormat format_;
    int pitch_;
    // The screen's loss count when this surface was made or last restored.
    int generation_;
    bool locked_ = false;
    // Stays empty for a primary surface, whose pixels are in the screen.
    std::vector<std::uint8_t> own_;
};

class HeadlessDevice : public DisplayDevice {
  public:
    explicit HeadlessDevice(std::shared_ptr<HeadlessScreen> screen) : screen_(std::move(screen)) {}
    // Releasing the device gives the desktop its own mode back.
    ~HeadlessDevice() override { screen_->mode = {}; }

    std::vector<ModeInfo> EnumModes() override {
        std::vector<ModeInfo> modes;
        for (const HeadlessMode& m : screen_->config.modes) {
            modes.push_back({m.width, m.height, FormatForDepth(m.bitsPerPixel, screen_->config.format16)});
        }
        return modes;
    }

    bool SetCooperativeLevel(WindowId window, bool exclusiveFullScreen) override {
        if (screen_->config.failCooperativeLevel) return false;
        screen_->cooperativeWindow = window;
        screen_->exclusive = exclusiveFullScreen;
        return true;
    }

    bool SetDisplayMode(int width, int height, int bitsPerPixel) override {
        const HeadlessMode wanted{width, height, bitsPerPixel};
        const auto& modes = screen_->config.modes;
        const bool offered = std::find(modes.begin(), modes.end(), wanted) != modes.end();
        // The desktop's own mode is accepted even when the list of modes does not contain it.
        if (screen_->config.failDisplayMode || !(offered || wanted == screen_->config.desktop)) return false;
        // Going to the desktop's mode is stored as all zero, the same as no mode set, while the
        // log below keeps the size asked for.
        screen_->mode = wanted == screen_->config.desktop ? HeadlessMode{} : wanted;
        screen_->modeChanges.push_back(wanted);
        return true;
    }

    std::unique_ptr<Surface> CreatePrimarySurface() override {
        if (screen_->config.failPrimarySurface) return nullptr;
        // With no mode set the image takes the window size, not the desktop's: under the default
        // configuration, setting 1024x768x16 and then making a primary gives 640x480.
        const HeadlessMode size = screen_->mode.width ? screen_->mode : screen_->config.window;
        return std::make_unique<HeadlessSurface>(screen_, size.width, size.height, true);
    }

    std::unique_ptr<Surface> CreateSurface(int width, int height, SurfaceMemory memory) override {
        // The memory kind only selects which failure switch applies; the surface is built the same
        // way for both.
        const bool fails = memory == SurfaceMemory::kSystem ? screen_->config.failSystemMemorySurface
                                                            : screen_->config.failOffscreenSurface;
        if (fails || width <= 0 || height <= 0) return nullptr;
        return std::make_unique<HeadlessSurface>(screen_, width, height, false);
    }

    std::unique_ptr<DevicePalette> CreatePalette(const PaletteColor colors[256]) override {
        if (screen_->config.failPaletteCreation) return nullptr;
        return std::make_unique<HeadlessPalette>(colors);
    }

  private:
    std::shared_ptr<HeadlessScreen> screen_;
};

}  // namespace

std::uint32_t HeadlessScreen::Pixel(int x, int y) const {
    if (!hasPrimary || x < 0 || y < 0 || x >= width || y >= height) return 0;
    const int bytes = BytesPerPixel(format);
    std::uint32_t value = 0;
    // Starting from zero leaves the upper bytes clear at 8 and 16 bits. With a pitch of 1296 and 2
    // bytes a pixel, (3, 2) is read at 2 * 1296 + 3 * 2 = 2598.
    std::memcpy(&value, pixels.data() + size_t(y) * pitch + size_t(x) * bytes, bytes);
    return value;
}

PixelFormat HeadlessScreen::CurrentFormat() const {
    return FormatForDepth(mode.bitsPerPixel ? mode.bitsPerPixel : config.desktop.bitsPerPixel, config.format16);
}

std::unique_ptr<DisplayDevice> CreateHeadlessDisplay(std::shared_ptr<HeadlessScreen> screen) {
    if (screen->config.failDeviceCreation) return nullptr;
    return std::make_unique<HeadlessDevice>(std::move(screen));
}

}  // namespace platform
