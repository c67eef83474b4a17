#pragma once
// The display device's base: it owns the display window and declares what the
// display asks of a device. The window's user pointer holds the device, which the
// window procedure reads on every message.
#include "engine/core/Types.h"
#include "engine/display/DisplayMode.h"
#include "platform/Platform.h"

class DirtyBitmap;
struct PaletteEntry;

// Window classes: the display window, and the hidden marker that tells a second
// copy of the program that a first one is starting.
inline constexpr const char* kDisplayWindowClass = "ORVDISPLAY";
inline constexpr const char* kMarkerWindowClass = "ORVHACKDISPLAY";

// The display window last created; kNoWindow while none ever was.
extern platform::WindowId gDisplayWindow;

class DisplayWindow {
  public:
    DisplayWindow() = default;
    // Clears the window's user pointer and destroys the window.
    virtual ~DisplayWindow();
    DisplayWindow(const DisplayWindow&) = delete;
    DisplayWindow& operator=(const DisplayWindow&) = delete;

    // Enters the mode: cooperative level, display mode, surfaces, palette, screen image.
    virtual i16 PrepareMode(const DisplayMode* mode) = 0;
    virtual bool GetEntries(u8 start, u32 count, PaletteEntry* out) = 0;
    // Entries 0 and 255 are never set.
    virtual bool SetEntries(u8 start, i32 count, const PaletteEntry* entries) = 0;
    virtual bool GetFadeLevel(double* out) = 0;
    virtual bool SetFadeLevel(double level) = 0;
    // The screen image, or null.
    virtual DirtyBitmap* GetScreen() = 0;
    // Copies a rectangle of the screen image to a rectangle of the visible screen.
    virtual bool CopyToWindow(i32 srcLeft, i32 srcTop, i32 srcRight, i32 srcBottom, i32 dstLeft, i32 dstTop,
                              i32 dstRight, i32 dstBottom) = 0;
    // The application came to the foreground or left it; nothing here.
    virtual void Activate(bool active);
    // Creates the display window, or restyles the existing one, for the mode and
    // centres it on the screen; false when there is no window.
    virtual bool SetUpWindow(const DisplayMode* mode);

    bool SetTitle(const char* text);

    DisplayMode mode{};
    platform::WindowId window = platform::kNoWindow;
};
