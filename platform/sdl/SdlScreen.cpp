/*
 * Owns an SDL window, its renderer and one streaming texture, and carries pixels from a 640x480
 * picture to the display. Upload converts or copies a rectangle into the texture and marks a
 * change; PresentIfDue and PresentChanges then decide when Present draws the texture and shows it.
 * Viewport is the single source of the picture's place in the output, so drawing, mouse mapping
 * and read-back agree. Until Open has succeeded there is no renderer, and uploads and presents do
 * nothing.
 */
#include "platform/sdl/SdlScreen.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

std::uint32_t TextureFormatFor(const PixelFormat& format) {
    // 8-bit pictures get a 32-bit texture, since their indices are turned into colours on upload.
    // For the others the green mask tells the two 16-bit layouts apart: 0x07E0 is six bits of
    // green, hence 5-6-5.
    if (format.bitCount == 8) return SDL_PIXELFORMAT_RGB888;
    return format.greenMask == 0x07E0 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB555;
}

std::uint32_t ToXrgb(const PaletteColor& c) {
    return 0xFF000000u | (std::uint32_t(c.red) << 16) | (std::uint32_t(c.green) << 8) | c.blue;
}

}  // namespace

SdlScreen::~SdlScreen() { Close(); }

bool SdlScreen::Open(const std::string& title, bool fullScreen, std::string* error) {
    Close();
    std::uint32_t flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
    if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, flags);
    if (!window_) {
        *error = SDL_GetError();
        return false;
    }
    // No vsync: presents are paced by the caller, and a wait per present would stall
    // the busy loops that show their frames through copies.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        *error = SDL_GetError();
        // The window already exists here, so it is destroyed again and IsOpen stays false after a
        // failed Open.
        Close();
        return false;
    }
    fullScreen_ = fullScreen;
    changed_ = true;
    // Dating the last present one interval back makes the first PresentIfDue due at once. The
    // subtraction may wrap just after SDL starts, but the unsigned difference taken there still
    // comes out as 16 ms or more.
    lastPresent_ = SDL_GetTicks() - kPresentIntervalMs;
    return true;
}

void SdlScreen::Close() {
    // The texture belongs to the renderer and the renderer to the window, so they go in that
    // order. The null pointers set afterwards make a second Close harmless, such as the one from
    // the destructor.
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    textureFormat_ = 0;
}

std::uint32_t SdlScreen::SdlWindowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

void SdlScreen::Show(bool show) {
    if (!window_) return;
    if (show) {
        SDL_ShowWindow(window_);
        changed_ = true;
    } else {
        SDL_HideWindow(window_);
    }
}

void SdlScreen::SetTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

void SdlScreen::SetFullScreen(bool fullScreen) {
    if (!window_ || fullScreen == fullScreen_) return;
    // The flag follows only a successful switch, so after a failure the same request is tried
    // again instead of being taken as done.
    if (SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        fullScreen_ = fullScreen;
        if (!fullScreen) SDL_SetWindowSize(window_, kWidth, kHeight);
        changed_ = true;
    }
}

void SdlScreen::WindowSize(int* width, int* height) const {
    *width = *height = 0;
    if (window_) SDL_GetWindowSize(window_, width, height);
}

bool SdlScreen::EnsureTexture(std::uint32_t format) {
    if (!renderer_) return false;
    // A change of format replaces the texture, and with it everything uploaded earlier; areas
    // outside the next upload stay black until they are sent again.
    if (texture_ && textureFormat_ == format) return true;
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
    textureFormat_ = texture_ ? format : 0;
    if (!texture_) return false;
    // A new texture's content is undefined; the screen starts black.
    void* pixels;
    int pitch;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
        // The fill covers pitch times height bytes, since a row of the texture may be longer than
        // its visible pixels.
        std::fill_n(static_cast<std::uint8_t*>(pixels), std::size_t(pitch) * kHeight, std::uint8_t(0));
        SDL_UnlockTexture(texture_);
    }
    return true;
}

void SdlScreen::Upload(const IntRect& rect, const std::uint8_t* pixels, std::int32_t pitch, const PixelFormat& format,
                       const PaletteColor* palette) {
    // Source and destination share the same coordinates, so clamping the rectangle is enough:
    // pixels points at the whole picture and no source offset has to be adjusted.
    const IntRect r{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, kWidth),
                    std::min(rect.bottom, kHeight)};
    if (r.Empty() || !EnsureTexture(TextureFormatFor(format))) return;
    const SDL_Rect area{r.left, r.top, r.Width(), r.Height()};
    if (format.bitCount == 8) {
        converted_.resize(std::size_t(area.w) * std::size_t(area.h));
        for (int y = 0; y < area.h; ++y) {
            const std::uint8_t* in = pixels + std::size_t(r.top + y) * std::size_t(pitch) + r.left;
            for (int x = 0; x < area.w; ++x) converted_[std::size_t(y) * area.w + x] = ToXrgb(palette[in[x]]);
        }
        // The converted rows are packed without gaps, so the pitch is the area's width times four
        // bytes, not the picture's pitch.
        SDL_UpdateTexture(texture_, &area, converted_.data(), area.w * 4);
    } else {
        // 16-bit pixels go in unconverted: the pointer moves to the area's first pixel, two bytes
        // per column, and the picture's own pitch leads from row to row.
        const std::uint8_t* first = pixels + std::size_t(r.top) * std::size_t(pitch) + std::size_t(r.left) * 2;
        SDL_UpdateTexture(texture_, &area, first, pitch);
    }
    changed_ = true;
}

void SdlScreen::PresentIfDue() {
    // A present that is not yet due is skipped, not lost: changed_ stays set, and PresentChanges,
    // which ignores the interval, shows it later.
    if (renderer_ && SDL_GetTicks() - lastPresent_ >= kPresentIntervalMs) Present();
}

void SdlScreen::PresentChanges() {
    if (renderer_ && changed_) Present();
}

SDL_Rect SdlScreen::Viewport() const {
    int outW = kWidth, outH = kHeight;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    // An output of 1920x1080 allows 3 across and 2 down, so the factor is 2 and the picture is
    // 1280x960 at (320, 60). An output of 320x400 gives 0 and falls to the fractional scale 0.5:
    // 320x240 at (0, 80).
    const int whole = std::min(outW / kWidth, outH / kHeight);
    int w, h;
    if (whole >= 1) {
        w = kWidth * whole;
        h = kHeight * whole;
    } else {
        const double scale = std::min(double(outW) / kWidth, double(outH) / kHeight);
        // At least one pixel each way, because WindowToClient divides by these sizes.
        w = std::max(1, int(std::lround(kWidth * scale)));
        h = std::max(1, int(std::lround(kHeight * scale)));
    }
    return SDL_Rect{(outW - w) / 2, (outH - h) / 2, w, h};
}

void SdlScreen::WindowToClient(int windowX, int windowY, int* clientX, int* clientY) const {
    int winW = kWidth, winH = kHeight, outW = kWidth, outH = kHeight;
    if (window_) SDL_GetWindowSize(window_, &winW, &winH);
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const SDL_Rect view = Viewport();
    // Window coordinates and output pixels differ on high-density displays.
    const double outX = winW > 0 ? double(windowX) * outW / winW : windowX;
    const double outY = winH > 0 ? double(windowY) * outH / winH : windowY;
    *clientX = int(std::floor((outX - view.x) * kWidth / view.w));
    *clientY = int(std::floor((outY - view.y) * kHeight / view.h));
}

void SdlScreen::Draw() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (!texture_) return;
    const SDL_Rect view = Viewport();
    const bool whole = view.w % kWidth == 0 && view.h % kHeight == 0;
    SDL_SetTextureScaleMode(texture_, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_RenderCopy(renderer_, texture_, nullptr, &view);
}

void SdlScreen::Present() {
    Draw();
    SDL_RenderPresent(renderer_);
    lastPresent_ = SDL_GetTicks();
    changed_ = false;
}

bool SdlScreen::ReadBack(int* width, int* height, std::vector<std::uint32_t>* pixels) {
    if (!renderer_) return false;
    // Drawn afresh because the back buffer's content is not defined after a present. Nothing is
    // presented here, so changed_ and the present time stay as they were.
    Draw();
    const SDL_Rect view = Viewport();
    pixels->assign(std::size_t(view.w) * std::size_t(view.h), 0);
    *width = view.w;
    *height = view.h;
    return SDL_RenderReadPixels(renderer_, &view, SDL_PIXELFORMAT_ARGB8888, pixels->data(), view.w * 4) == 0;
}

}  // namespace platform
