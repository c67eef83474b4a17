#pragma once
// Shared fixtures of the display tests: an allocator, a stand-in display (palette
// manager, brightness level, optional screen image), destinations with a sentinel
// border, and pattern-filled sources.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/MemAllocator.h"
#include "engine/display/DirtyBitmap.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/OffscreenBitmap.h"
#include "engine/display/PaletteManager.h"
#include "tests/display/BorderedCanvas.h"

// A screen image in plain memory, of either 16-bit layout.
class MemoryScreen : public DirtyBitmap {
  public:
    MemoryScreen(u16 w, u16 h, bool green6);
    bool Lock(u8** pixels, i32* rowBytes) override;
    bool Unlock() override;

    std::vector<u8> memory;
    int locks = 0;
    int unlocks = 0;
};

class FakeDisplay : public DisplayLink {
  public:
    PaletteManager* GetPaletteManager() override { return palettes; }
    void GetFadeLevel(double* out) override { *out = level; }
    DirtyBitmap* GetScreen() override { return screen; }

    PaletteManager* palettes = nullptr;
    double level = 1.0;
    DirtyBitmap* screen = nullptr;
};

// Every display test runs with an allocator and a display link in place.
class DisplayTest : public ::testing::Test {
  protected:
    DisplayTest();
    ~DisplayTest() override;

    // A palette manager installed in the display, with slot 0 filled by DefaultColors.
    PaletteManager& UsePaletteManager();
    // A screen image of the given layout, so that new 16-bit images take it.
    void UseScreen(bool green6);

    MemAllocator allocator_{"Display Test"};
    FakeDisplay display_;
    std::unique_ptr<PaletteManager> palettes_;
    std::unique_ptr<MemoryScreen> screen_;
};

// 256 distinct colours: entry i is (i, 255 - i, (i * 7) & 255).
std::vector<PaletteEntry> DefaultColors();

constexpr int kBorder = kCanvasBorder;
constexpr u8 kSentinel8 = kCanvasSentinel8;
constexpr u16 kSentinel16 = kCanvasSentinel16;

using Canvas = BorderedCanvas;

// One string per row: '#' where the pixel holds `ink`, '.' elsewhere.
std::vector<std::string> InkMask(const Canvas& c, u32 ink);

// Pixel (x, y) of a bitmap's stored rows.
u32 StoredPixel(OffscreenBitmap& b, int x, int y);
void SetStoredPixel(OffscreenBitmap& b, int x, int y, u32 v);
// A bitmap with a pattern: 8-bit pixels are (x * 13 + y * 7) % 256 with every fifth
// one 0; 16-bit pixels are (x * 977 + y * 4099) & 0xFFFF with every fifth one 0x8000.
std::unique_ptr<OffscreenBitmap> PatternBitmap(u16 w, u16 h, u8 depth, u16 flags);
