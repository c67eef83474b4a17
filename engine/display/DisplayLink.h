#pragma once
// What images and palettes ask of the display they draw for: its palette manager,
// its brightness level and its screen image. The display installs itself here while
// it exists; without one, 16-bit images are 5-5-5, palettes are built at level 1.0 and
// drawing selects no palette slot.
#include "engine/core/Types.h"

class DirtyBitmap;
class PaletteManager;

class DisplayLink {
  public:
    virtual ~DisplayLink() = default;
    virtual PaletteManager* GetPaletteManager() = 0;
    virtual void GetFadeLevel(double* out) = 0;
    virtual DirtyBitmap* GetScreen() = 0;
};

// The installed display, or null. Installing replaces the previous one.
void SetDisplayLink(DisplayLink* link);
DisplayLink* GetDisplayLink();

// Convenience answers that hold without a display.
PaletteManager* DisplayPaletteManager();
double DisplayFadeLevel();
// The green channel width of the screen image; 5 without one. Colour tables are
// 5-5-5 exactly when it is 5.
u8 ScreenGreenBits();
// A 16-bit screen image with a 6-bit green channel exists: new 16-bit images are 5-6-5.
bool ScreenIs565();
// Selects a palette slot in the display's palette manager; nothing without one.
void SelectDisplayPalette(u32 slot);

// Pixel and table memory of the display classes: the application's allocator, or the
// default allocator when the application has none. Null when neither can give it.
void* AllocateDisplayMemory(u32 bytes);
