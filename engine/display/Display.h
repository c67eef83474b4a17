#pragma once
// The engine's one display manager. It owns the window classes, the single-instance
// guard, the modes the display device offers, the device that really talks to the
// screen and the palette manager; the rest of the engine reaches the screen through
// its forwarding operations.
#include <memory>

#include "engine/core/Types.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/DisplayModeList.h"
#include "platform/Platform.h"

class DirtyBitmap;
class DisplayWindow;
class PaletteManager;
struct PaletteEntry;

// Display error codes.
constexpr i16 kErrDisplayTooFewColors = -11001;
constexpr i16 kErrDisplayComponentVersion = -11002;
constexpr i16 kErrDisplayNoDevice = -11003;
constexpr i16 kErrDisplaySurfaces = -11004;
constexpr i16 kErrDisplayModeNotOffered = -11005;
constexpr i16 kErrDisplayModeSwitch = -11006;
constexpr i16 kErrDisplayNoWindow = -11007;
constexpr i16 kErrDisplayNoScreenImage = -11008;
constexpr i16 kErrDisplayAlreadyRunning = -11009;

// What the program hands to Display::Init.
struct DisplayConfig {
    u8 kind = 3;            // 2 or 3 use the display device; anything else skips it
    u8 instancePolicy = 0;  // see below
};
constexpr u8 kInstanceRefuseAndRaise = 0;  // a second copy brings the first one forward
constexpr u8 kInstanceAllowMany = 2;       // no guard at all; other values refuse quietly

class Display : public DisplayLink {
  public:
    // Registers the window classes and installs itself as the display that images,
    // palettes and the window procedure reach.
    Display();
    // Restores the desktop mode, then releases the device, the display device, the
    // marker window, the palette manager and the mode list.
    ~Display() override;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Guard, colour depth, component versions, display device and its modes, palette
    // manager; 0 or the first failure's code (what was made stays for the destructor).
    // Null settings are taken as the defaults of DisplayConfig.
    i16 Init(const DisplayConfig* config);
    // A request's flags byte is 0 for a window, anything else for full screen.
    i16 SetMode(const DisplayMode* request);
    // Busy-waits on the main thread, about 30 steps a second; entries 0 and 255 stay.
    bool FadePalette(u8 start, u32 count, const PaletteEntry* target, double seconds);

    bool SetTitle(const char* text);
    bool GetPalette(u8 start, u32 count, PaletteEntry* out);
    // Also makes the device's palette slot 0 of the palette manager.
    bool SetPalette(u8 start, u32 count, const PaletteEntry* entries);
    void GetFadeLevel(double* out) override;
    // The brightness; every palette's tables are rebuilt at the new level, also
    // without a device (which answers false).
    bool SetFadeLevel(double level);
    void Activate(bool active);
    DirtyBitmap* GetScreen() override;
    bool UpdateRect(i32 left, i32 top, i32 right, i32 bottom);
    // Copies the screen image's coalesced changed rectangles to the window and
    // empties its list.
    void FlushUpdates();
    platform::WindowId GetWindow();
    PaletteManager* GetPaletteManager() override { return paletteManager; }

    DisplayMode mode{};  // all zero until SetMode succeeds
    DisplayModeList modes;
    DisplayWindow* device = nullptr;           // owned
    PaletteManager* paletteManager = nullptr;  // owned
    DisplayMode desktopMode{};                 // width, height and depth of the desktop

  private:
    i16 CheckSingleInstance(u8 policy);
    i16 OpenDevice();
    // The device's 256 entries into palette slot 0; false when they cannot be read.
    bool InstallDevicePalette();

    std::unique_ptr<platform::DisplayDevice> directDraw_;  // what gDirectDraw points at, when this made it
    platform::WindowId marker_ = platform::kNoWindow;      // the marker this display made
};
