#pragma once
// The real window behind the display window: an SDL window whose renderer shows a
// 640x480 streaming texture, scaled with its aspect kept (by a whole factor where one
// fits) and centred. Presents are coalesced: a frame copies many rectangles, and
// waiting for the display on each would make the frame crawl.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace platform {

class SdlScreen {
  public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    static constexpr std::uint32_t kPresentIntervalMs = 1000 / 60;

    SdlScreen() = default;
    SdlScreen(const SdlScreen&) = delete;
    SdlScreen& operator=(const SdlScreen&) = delete;
    ~SdlScreen();

    bool Open(const std::string& title, bool fullScreen, std::string* error);
    void Close();
    bool IsOpen() const { return window_ != nullptr; }
    std::uint32_t SdlWindowId() const;
    SDL_Window* Window() const { return window_; }
    void Show(bool show);
    void SetTitle(const std::string& title);
    void SetFullScreen(bool fullScreen);
    bool FullScreen() const { return fullScreen_; }
    void WindowSize(int* width, int* height) const;

    // Copies a rectangle of a 640x480 picture into the texture. 8-bit pictures go
    // through the palette (256 entries).
    void Upload(const IntRect& rect, const std::uint8_t* pixels, std::int32_t pitch, const PixelFormat& format,
                const PaletteColor* palette);
    // Presents when the last present is at least an interval old.
    void PresentIfDue();
    // Presents when anything changed since the last present.
    void PresentChanges();
    // The window must be drawn again (exposed): presents at the next chance.
    void Invalidate() { changed_ = true; }

    // Window coordinates to the 640x480 client space: the scale and the letterbox are
    // removed; the result may lie outside the client area.
    void WindowToClient(int windowX, int windowY, int* clientX, int* clientY) const;

    // The texture's SDL pixel format (0 before the first upload).
    std::uint32_t TextureFormat() const { return textureFormat_; }
    // Draws the texture and reads back what the window shows of it, as 0xAARRGGBB.
    bool ReadBack(int* width, int* height, std::vector<std::uint32_t>* pixels);

  private:
    SDL_Rect Viewport() const;
    bool EnsureTexture(std::uint32_t format);
    void Draw();
    void Present();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::uint32_t textureFormat_ = 0;
    bool fullScreen_ = false;
    bool changed_ = false;
    std::uint32_t lastPresent_ = 0;
    std::vector<std::uint32_t> converted_;  // scratch for 8-bit uploads
};

}  // namespace platform
