#pragma once
// The SDL2 backend: the display window ("ORVDISPLAY") is a real SDL window; every
// other window (the single-instance marker among them) stays a window of the shared
// base only. SDL's events become the base's raw input; the display device shows its
// primary surface in the window.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/BasicPlatform.h"
#include "platform/sdl/PeriodicTimers.h"
#include "platform/sdl/SdlScreen.h"

namespace platform {

struct SdlOptions {
    bool forceWindowed = false;  // a window even where full screen is asked for
    bool rgb555 = false;         // 16-bit surfaces as 5-5-5 instead of 5-6-5

    // VINTREL_WINDOWED=1 and VINTREL_RGB555=1.
    static SdlOptions FromEnvironment();
};

class SdlPlatform : public BasicPlatform {
  public:
    // Null, with the reason in *error, when SDL's video cannot start.
    static std::unique_ptr<SdlPlatform> Create(const SdlOptions& options, std::string* error);
    ~SdlPlatform() override;

    const char* Name() const override { return "sdl"; }
    std::uint32_t TimeMs() override;

    WindowId CreateWindow(const std::string& className, const std::string& title, std::uint32_t style, int x, int y,
                          int width, int height) override;
    void SetWindowStyle(WindowId window, std::uint32_t style) override;
    void ScreenSize(int* width, int* height) const override;
    int DesktopBitsPerPixel() const override;

    int MessageBox(WindowId owner, const std::string& text, const std::string& caption, std::uint32_t flags) override;
    bool MessageBeep(std::uint32_t type) override;

    std::uint32_t TimeSetEvent(std::uint32_t periodMs, std::uint32_t resolutionMs, TimerCallback callback,
                               void* user) override;
    bool TimeKillEvent(std::uint32_t timerId) override;

    std::unique_ptr<DisplayDevice> CreateDisplayDevice() override;
    std::unique_ptr<AudioDevice> CreateAudioDevice() override;
    std::unique_ptr<PrinterDevice> CreatePrinter() override;
    void GetSystemPaletteEntries(PaletteColor out[256]) const override;

    std::string GetSystemDirectory() const override;
    bool FileExists(const std::string& path) const override;
    std::uint64_t GetFileVersion(const std::string& path) const override;

    // The device's side of the window.
    const SdlOptions& Options() const { return options_; }
    SdlScreen& Screen() { return screen_; }
    WindowId DisplayWindow() const { return displayWindow_; }
    // The cooperative level: exclusive asks for full screen (unless a window is forced).
    void SetDisplayFullScreen(WindowId window, bool fullScreen);

  protected:
    void PumpBackendEvents() override;
    void OnWindowDestroyed(WindowId window) override;
    void OnWindowShown(WindowId window, bool shown) override;
    void OnWindowTextChanged(WindowId window, const std::string& text) override;
    void OnCaptureChanged(WindowId window) override;
    void OnCursorVisibilityChanged(bool visible) override;

  private:
    struct PendingKey {
        std::uint32_t virtualKey = 0;
        bool repeat = false;
        std::uint8_t fallback = 0;  // the character when no text follows
        std::uint32_t time = 0;
    };

    explicit SdlPlatform(const SdlOptions& options);
    void HandleEvent(const SDL_Event& event);
    void HandleKeyDown(const SDL_KeyboardEvent& key);
    void HandleKeyUp(const SDL_KeyboardEvent& key);
    void HandleText(const char* text);
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void FlushPendingKey();
    bool ForOurWindow(std::uint32_t sdlWindowId) const;
    void MouseToClient(int windowX, int windowY, int* x, int* y) const;

    SdlOptions options_;
    SdlScreen screen_;
    WindowId displayWindow_ = kNoWindow;
    PeriodicTimers timers_;
    PendingKey pending_;
    bool hasPending_ = false;
    std::map<int, std::uint32_t> pressed_;  // scancode -> virtual key given at its press
};

}  // namespace platform
