// The palette fill rectangle paints its slot's colour for its index, inside the clip
// only, whatever palette is current, and leaves slot 0 current.
#include <gtest/gtest.h>

#include <vector>

#include "engine/display/DirtyBitmap.h"
#include "engine/display/Display.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/AppDisplay.h"
#include "engine/drawables/Stage.h"
#include "game/framework/App.h"
#include "game/shell/PaletteFillRect.h"
#include "tests/support/ProgramDriver.h"

namespace {

constexpr u8 kIndex = 247;
constexpr u32 kFillSlot = 99;
constexpr u32 kOtherSlot = 98;

// A full palette that is black except at kIndex, so a fill that read any other index would come
// out black.
std::vector<PaletteEntry> OneColour(u8 red, u8 green, u8 blue) {
    std::vector<PaletteEntry> colours(256, PaletteEntry{0, 0, 0, 0});
    colours[kIndex] = PaletteEntry{red, green, blue, 0};
    return colours;
}

// Starts the program in one pixel layout and lends the tests its palettes and screen image. Both
// pointers come from the display, so they can only be fetched after the start.
class FillRun {
  public:
    explicit FillRun(bool is565) : driver(Options(is565)) {
        EXPECT_EQ(driver.StartAndSettle(), 0);
        palettes = AppDisplay()->paletteManager;
        screen = AppDisplay()->GetScreen();
    }
    static ProgramDriverOptions Options(bool is565) {
        ProgramDriverOptions options;
        options.is565 = is565;
        return options;
    }
    // Draws the fill into the screen image, through the clip, with another slot current.
    void Draw(PaletteFillRect& fill, const Rect& clip) {
        // Makes the wrong palette current on purpose: a fill that used the current one would show
        // the other slot's colour.
        palettes->SelectPalette(kOtherSlot);
        // A known background, so that every pixel the fill leaves alone can be recognised.
        screen->Fill16(0x1234);
        DrawPort port;
        port.image = screen;
        // The port's pixels and row size come from the lock and are used only until Unlock.
        ASSERT_TRUE(screen->Lock(&port.pixels, &port.rowBytes));
        fill.DrawClipped(&port, &clip, false);
        screen->Unlock();
    }
    u16 Pixel(int x, int y) {
        u16 value = 0;
        DrawPort port;
        if (screen->Lock(&port.pixels, &port.rowBytes)) {
            // Rows are stepped in bytes and columns in 16-bit pixels: with rows of 1280 bytes,
            // pixel (3, 3) starts at byte 3840 + 6 = 3846. A failed lock gives 0.
            value = reinterpret_cast<const u16*>(static_cast<const u8*>(port.pixels) + y * port.rowBytes)[x];
            screen->Unlock();
        }
        return value;
    }
    // Read from the palette's own 16-bit table, so the expected value fits either layout. The slot
    // must hold a palette.
    u16 TableValue(u32 slot) { return palettes->GetPalette(slot)->table16[kIndex]; }

    ProgramDriver driver;
    PaletteManager* palettes = nullptr;
    DirtyBitmap* screen = nullptr;
};

TEST(PaletteFillRectTest, PaintsItsSlotsColourOnlyInsideTheClipAndLeavesSlotZeroCurrent) {
    for (bool is565 : {true, false}) {
        SCOPED_TRACE(is565 ? "5-6-5" : "5-5-5");
        FillRun run(is565);
        const std::vector<PaletteEntry> fillColours = OneColour(200, 40, 90);
        const std::vector<PaletteEntry> otherColours = OneColour(10, 250, 10);
        ASSERT_TRUE(run.palettes->SetPalette(kFillSlot, 0, 256, fillColours.data()));
        ASSERT_TRUE(run.palettes->SetPalette(kOtherSlot, 0, 256, otherColours.data()));
        const u16 want = run.TableValue(kFillSlot);
        // If both slots gave the same value, the pixel checks could not tell which one was used.
        ASSERT_NE(want, run.TableValue(kOtherSlot));

        PaletteFillRect fill(Rect{10, 20, 110, 70}, kIndex);
        fill.SetPaletteSlot(kFillSlot);
        // The fill spans x 10 to 109 and y 20 to 69; the clip leaves x 50 to 109 and y 20 to 39.
        // The loops below look five pixels past each side of the fill.
        run.Draw(fill, Rect{50, 0, 640, 40});
        EXPECT_EQ(run.palettes->GetCurrent(), 0u);
        for (int y = 15; y < 75; ++y) {
            for (int x = 5; x < 115; ++x) {
                const bool inside = x >= 50 && x < 110 && y >= 20 && y < 40;
                ASSERT_EQ(run.Pixel(x, y), inside ? want : u16(0x1234)) << x << "," << y;
            }
        }
    }
}

TEST(PaletteFillRectTest, AnEmptySlotUsesSlotZeroAndAHiddenFillDrawsNothing) {
    FillRun run(true);
    PaletteFillRect fill(Rect{0, 0, 8, 8}, kIndex);
    constexpr u32 kEmptySlot = 120;
    ASSERT_EQ(run.palettes->GetPalette(kEmptySlot), nullptr);
    fill.SetPaletteSlot(kEmptySlot);
    run.Draw(fill, Rect{0, 0, 640, 480});
    EXPECT_EQ(run.Pixel(3, 3), run.TableValue(0));
    EXPECT_EQ(run.palettes->GetCurrent(), 0u);

    // On a stage the hidden fill is passed over.
    Stage stage(12, nullptr);
    auto* hidden = new PaletteFillRect(Rect{0, 0, 640, 480}, kIndex);
    hidden->Hide(true);
    stage.AddSprite(hidden, 1, 32000);
    run.screen->Fill16(0x1234);
    // Marks the area for redrawing, so the refresh has a reason to visit the hidden fill.
    stage.InvalidateRect(hidden->GetBounds());
    stage.Refresh(0);
    EXPECT_EQ(run.Pixel(100, 100), u16(0x1234));
}

}  // namespace
