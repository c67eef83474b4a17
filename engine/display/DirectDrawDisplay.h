#pragma once
// The display device over the platform's display device: it enters the display mode,
// owns the primary surface, the window clip (windowed) and the device palette (8 bits
// per pixel), keeps the logical 256-entry palette and the brightness level, and copies
// rectangles of the screen image to the visible screen.
#include <memory>

#include "engine/display/DirectDrawSurfaceImage.h"
#include "engine/display/DisplayWindow.h"
#include "engine/display/Palette.h"
#include "platform/Platform.h"

// The process's display device: set by Display::Init, released by the display's
// teardown; null while there is none.
extern platform::DisplayDevice* gDirectDraw;

// Palette entry flag of the device palette: the entry is the program's, not the system's.
constexpr u8 kPaletteEntryReserved = 0x01;

// The number of system display elements whose colours are swapped on an 8-bit display.
constexpr int kSystemColorCount = 21;

// A colour component at a brightness level, as the 8-bit device palette takes it:
// a power curve (level 2.0 turns 64 into 128); 0 stays 0, and levels of 0 or below
// give black.
u8 GammaComponent(u8 component, double level);

class DirectDrawDisplay : public DisplayWindow {
  public:
    DirectDrawDisplay();
    // Deactivates, deletes the screen image, releases palette, primary surface and clip.
    ~DirectDrawDisplay() override;

    i16 PrepareMode(const DisplayMode* mode) override;
    bool GetEntries(u8 start, u32 count, PaletteEntry* out) override;
    bool SetEntries(u8 start, i32 count, const PaletteEntry* entries) override;
    bool GetFadeLevel(double* out) override;
    // In 16-bit modes the level reaches the screen through the palettes' colour tables.
    bool SetFadeLevel(double level) override;
    DirtyBitmap* GetScreen() override;
    bool CopyToWindow(i32 srcLeft, i32 srcTop, i32 srcRight, i32 srcBottom, i32 dstLeft, i32 dstTop, i32 dstRight,
                      i32 dstBottom) override;
    // 8 bits per pixel only: swaps the system colours and realizes the palette.
    void Activate(bool active) override;
    // Attaches the device palette to the primary surface again.
    virtual void RealizePalette();

    // Whether the system colours are the black-and-white replacements. There are no
    // system colours to change on this platform, so the swap is only recorded.
    bool SystemColorsReplaced() const { return systemColorsReplaced_; }

    DirectDrawSurfaceImage* screen = nullptr;
    std::unique_ptr<platform::Surface> primary;
    bool clipper = false;  // the primary surface clips to the window (windowed modes)
    std::unique_ptr<platform::DevicePalette> palette;
    PaletteEntry entries[256];
    double fadeLevel = 1.0;

  private:
    i16 EnterSurfaces(const DisplayMode* mode);
    bool BuildPalette();
    bool RestoreSurfaces();

    bool systemColorsReplaced_ = false;
};
