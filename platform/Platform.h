#pragma once
// The operating-system layer the engine is written against. Two backends implement
// it: "sdl" (a real window, input and sound) and "headless" (a steppable clock,
// scripted input, a readable screen; every engine and game test uses it). Nothing
// outside platform/sdl includes SDL.
//
// The shape follows what the engine expects of its original desktop platform:
// window classes with a window procedure, a message queue that is peeked without
// waiting, a keyboard hook that sees keys before translation, a display device with
// surfaces that are locked, filled and copied, and a periodic timer on its own thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Codes.h"
#include "platform/Printer.h"

namespace platform {

// Windows are named by small ids; 0 is "no window".
using WindowId = std::uint32_t;
constexpr WindowId kNoWindow = 0;
// FindWindow's answer for a window that lives in another process.
constexpr WindowId kForeignWindow = 0xFFFFFFFFu;

struct Message {
    WindowId window = kNoWindow;
    std::uint32_t message = kMsgNull;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    std::uint32_t time = 0;  // clock milliseconds when queued
};

using WindowProc = std::intptr_t (*)(WindowId window, std::uint32_t message, std::uintptr_t wParam,
                                     std::intptr_t lParam);

// Packs and unpacks mouse positions the way messages carry them: x in the low
// signed word, y in the high signed word.
inline std::intptr_t MakePointParam(int x, int y) {
    return std::intptr_t((std::uint32_t(std::uint16_t(x)) | (std::uint32_t(std::uint16_t(y)) << 16)));
}
inline std::int16_t PointParamX(std::intptr_t lParam) { return std::int16_t(std::uint32_t(lParam) & 0xFFFF); }
inline std::int16_t PointParamY(std::intptr_t lParam) { return std::int16_t(std::uint32_t(lParam) >> 16); }

struct IntRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
};

struct WindowClass {
    std::string name;
    WindowProc proc = nullptr;  // null means DefWindowProc
    std::uint32_t style = 0;
    int iconResource = 0;
};

// ---- Display device -------------------------------------------------------

struct PixelFormat {
    std::uint32_t bitCount = 16;
    bool rgb = true;  // false for palette-indexed formats
    std::uint32_t redMask = 0xF800, greenMask = 0x07E0, blueMask = 0x001F, alphaMask = 0;
};

inline PixelFormat Format565() { return PixelFormat{16, true, 0xF800, 0x07E0, 0x001F, 0}; }
inline PixelFormat Format555() { return PixelFormat{16, true, 0x7C00, 0x03E0, 0x001F, 0}; }
inline PixelFormat Format8() { return PixelFormat{8, false, 0, 0, 0, 0}; }

struct ModeInfo {
    int width = 0, height = 0;
    PixelFormat format;
};

// Answers of surface operations, in the sense of the original device's results.
enum class SurfaceResult { kOk, kStillDrawing, kSurfaceLost, kFailed };

struct PaletteColor {
    std::uint8_t red = 0, green = 0, blue = 0, flags = 0;
};

class DevicePalette {
  public:
    virtual ~DevicePalette() = default;
    virtual bool SetEntries(int first, int count, const PaletteColor* colors) = 0;
    virtual bool GetEntries(int first, int count, PaletteColor* out) const = 0;
};

class Surface {
  public:
    virtual ~Surface() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual PixelFormat Format() const = 0;
    // Lock gives the top row's address and the signed row pitch in bytes.
    virtual SurfaceResult Lock(void** pixels, std::int32_t* pitch) = 0;
    virtual SurfaceResult Unlock() = 0;
    // Fills the whole surface with a raw pixel value.
    virtual SurfaceResult ColorFill(std::uint32_t value) = 0;
    // Copies a rectangle of src into a rectangle of this surface (same size; no scaling
    // is ever asked for). On the primary surface the destination is in screen
    // coordinates; with a clip window set, the backend maps it into that window.
    virtual SurfaceResult Blit(const IntRect& dst, Surface& src, const IntRect& srcRect) = 0;
    virtual SurfaceResult Restore() = 0;
    virtual bool IsLost() const = 0;
    // Primary surface only.
    virtual bool SetClipWindow(WindowId window) = 0;
    virtual bool SetPalette(DevicePalette* palette) = 0;
};

enum class SurfaceMemory { kSystem, kOffscreenPlain };

class DisplayDevice {
  public:
    virtual ~DisplayDevice() = default;
    virtual std::vector<ModeInfo> EnumModes() = 0;
    virtual bool SetCooperativeLevel(WindowId window, bool exclusiveFullScreen) = 0;
    virtual bool SetDisplayMode(int width, int height, int bitsPerPixel) = 0;
    virtual std::unique_ptr<Surface> CreatePrimarySurface() = 0;
    // Null when the surface cannot be made in that kind of memory.
    virtual std::unique_ptr<Surface> CreateSurface(int width, int height, SurfaceMemory memory) = 0;
    virtual std::unique_ptr<DevicePalette> CreatePalette(const PaletteColor colors[256]) = 0;
};

// A file version as its four 16-bit parts, most significant first (4.6.0.318).
constexpr std::uint64_t MakeFileVersion(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    return (std::uint64_t(a) << 48) | (std::uint64_t(b) << 32) | (std::uint64_t(c) << 16) | std::uint64_t(d);
}

// ---- Periodic timer -------------------------------------------------------

using TimerCallback = void (*)(std::uint32_t timerId, void* user);

// ---- The layer ------------------------------------------------------------

class Platform {
  public:
    virtual ~Platform() = default;
    virtual const char* Name() const = 0;

    // Clock: milliseconds as an unsigned 32-bit count that wraps.
    virtual std::uint32_t TimeMs() = 0;

    // Window classes and windows.
    virtual bool RegisterClass(const WindowClass& cls) = 0;
    virtual bool UnregisterClass(const std::string& name) = 0;
    virtual WindowId CreateWindow(const std::string& className, const std::string& title, std::uint32_t style, int x,
                                  int y, int width, int height) = 0;
    virtual bool DestroyWindow(WindowId window) = 0;
    virtual bool IsWindow(WindowId window) const = 0;
    // Finds a top-level window of the class, in this process or another one
    // (kForeignWindow); kNoWindow when there is none.
    virtual WindowId FindWindow(const std::string& className) = 0;
    virtual bool SetWindowText(WindowId window, const std::string& text) = 0;
    virtual std::string GetWindowText(WindowId window) const = 0;
    virtual bool ShowWindow(WindowId window, int command) = 0;
    virtual bool UpdateWindow(WindowId window) = 0;  // sends a pending paint at once
    virtual bool SetForegroundWindow(WindowId window) = 0;
    // The window's first window long (a pointer on 64-bit) and its style.
    virtual void SetWindowUserPointer(WindowId window, void* pointer) = 0;
    virtual void* GetWindowUserPointer(WindowId window) const = 0;
    virtual void SetWindowStyle(WindowId window, std::uint32_t style) = 0;
    virtual std::uint32_t GetWindowStyle(WindowId window) const = 0;
    // Grows a client rectangle to the window rectangle for a style (no menu).
    virtual IntRect AdjustWindowRect(const IntRect& client, std::uint32_t style) const = 0;
    virtual bool SetWindowPos(WindowId window, int x, int y, int width, int height) = 0;
    virtual void ScreenSize(int* width, int* height) const = 0;
    virtual int DesktopBitsPerPixel() const = 0;
    virtual void ClientToScreen(WindowId window, int* x, int* y) const = 0;
    virtual void ScreenToClient(WindowId window, int* x, int* y) const = 0;

    // Painting.
    virtual bool InvalidateRect(WindowId window, const IntRect* rect) = 0;  // null: the whole client area
    virtual IntRect BeginPaint(WindowId window) = 0;                        // the rectangle to repaint
    virtual void EndPaint(WindowId window) = 0;

    // Messages. PeekMessage never waits: it removes and returns the next message or
    // answers false. TranslateMessage queues, ahead of everything else, the
    // character message that a key-down produces.
    virtual bool PeekMessage(Message* out) = 0;
    virtual void TranslateMessage(const Message& msg) = 0;
    virtual std::intptr_t DispatchMessage(const Message& msg) = 0;
    virtual bool PostMessage(WindowId window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
    virtual std::intptr_t SendMessage(WindowId window, std::uint32_t message, std::uintptr_t wParam,
                                      std::intptr_t lParam) = 0;
    virtual void PostQuitMessage(int exitCode) = 0;
    virtual std::intptr_t DefWindowProc(WindowId window, std::uint32_t message, std::uintptr_t wParam,
                                        std::intptr_t lParam) = 0;

    // Keyboard hook: called for every key press and release before translation, when the
    // key is taken from the queue; a non-zero answer swallows the key. The newest hook is
    // called; CallNextHook hands the key on to the one set before it (0 when none).
    using KeyboardHookProc = std::intptr_t (*)(int code, std::uintptr_t virtualKey, std::intptr_t flags);
    virtual std::uintptr_t SetKeyboardHook(KeyboardHookProc proc) = 0;  // 0 on failure
    virtual bool RemoveKeyboardHook(std::uintptr_t hook) = 0;
    virtual std::intptr_t CallNextHook(std::uintptr_t hook, int code, std::uintptr_t virtualKey,
                                       std::intptr_t flags) = 0;

    // Input state.
    virtual std::uint16_t GetAsyncKeyState(std::uint32_t virtualKey) const = 0;  // kKeyStateDown
    virtual std::uint16_t GetKeyState(std::uint32_t virtualKey) const = 0;       // down and toggled
    virtual void SetCapture(WindowId window) = 0;
    virtual void ReleaseCapture() = 0;
    virtual WindowId GetCapture() const = 0;
    virtual void GetCursorPos(int* x, int* y) const = 0;   // screen coordinates
    virtual int ShowCursor(bool show) = 0;                 // the display counter after the change
    virtual std::uint32_t GetDoubleClickTime() const = 0;  // milliseconds

    // Message boxes and beeps.
    virtual int MessageBox(WindowId owner, const std::string& text, const std::string& caption,
                           std::uint32_t flags) = 0;
    virtual bool MessageBeep(std::uint32_t type) = 0;

    // Periodic timer on a thread of its own; 0 on failure.
    virtual std::uint32_t TimeSetEvent(std::uint32_t periodMs, std::uint32_t resolutionMs, TimerCallback callback,
                                       void* user) = 0;
    virtual bool TimeKillEvent(std::uint32_t timerId) = 0;

    // Display device; null when none can be made.
    virtual std::unique_ptr<DisplayDevice> CreateDisplayDevice() = 0;
    // Sound device; null when there is none (the default).
    virtual std::unique_ptr<AudioDevice> CreateAudioDevice() { return nullptr; }
    // The default printer, opened; null when there is none (the default).
    virtual std::unique_ptr<PrinterDevice> CreatePrinter() { return nullptr; }
    // Entries of the system palette for the 8-bit path.
    virtual void GetSystemPaletteEntries(PaletteColor out[256]) const = 0;

    // Component versions for the start-up check.
    virtual std::string GetSystemDirectory() const = 0;
    virtual bool FileExists(const std::string& path) const = 0;
    virtual std::uint64_t GetFileVersion(const std::string& path) const = 0;  // 0: no version information
};

// The process's layer. The program installs the backend it chose at start; tests
// install a headless one. Engine code calls Current().
Platform& Current();
void SetCurrent(Platform* platform);
bool HasCurrent();

// Makes the backend named by VINTREL_PLATFORM ("headless" or "sdl", default sdl).
// Defined in the program's platform selection library, which links both backends.
std::unique_ptr<Platform> CreateFromEnvironment();

}  // namespace platform
