// The display on the SDL backend under SDL's offscreen driver, read back from SDL's
// renderer: the mode opens the window, flushed rectangles of the screen image show in
// it, brightness reaches what is drawn through palettes, and windowed copies land in
// the window.
#include <memory>
#include <vector>

#include "engine/core/MemAllocator.h"
#include "engine/core/WindowProc.h"
#include "engine/display/Blitter16.h"
#include "engine/display/Blitter8.h"
#include "engine/display/BlitterRegistry.h"
#include "engine/display/DirtyBitmap.h"
#include "engine/display/Display.h"
#include "engine/display/DisplayWindow.h"
#include "engine/display/OffscreenBitmap.h"
#include "engine/display/PaletteManager.h"
#include "tests/platform/SdlFixture.h"

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<u32> pixels;  // 0xAARRGGBB
    u32 At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// The 5-6-5 value's channels are the top bits of what the window shows.
bool Shows565(u32 argb, u16 value) {
    const u32 r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return (r >> 3) == u32(value >> 11) && (g >> 2) == u32((value >> 5) & 63) && (b >> 3) == u32(value & 31);
}
// The colour is cut to 5-6-5 before comparing, so 200, 100, 40 is checked as 25, 25, 5 and the
// lower bits are ignored.
bool ShowsColour(u32 argb, u8 red, u8 green, u8 blue) {
    return Shows565(argb, u16(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3)));
}

// Neighbours in a row differ, so a picture shifted sideways by one pixel fails. For example (3, 4)
// gives 111 + 404 = 515, and 515 ^ 512 = 3.
u16 PatternPixel(int x, int y) { return u16((x * 37 + y * 101) ^ (y << 7)); }

class SdlDisplay : public ::testing::Test {
  protected:
    // Runs once before the first test, so the headless drivers are chosen before SetUp creates a
    // platform.
    static void SetUpTestSuite() { sdl_test::UseHeadlessSdlDrivers(); }

    // Builds from the bottom up: the platform is made current and the default allocator set before
    // the display is created. The window globals outlive a fixture, so each test puts them back to
    // none. A failed fatal check here skips the test body, but TearDown still runs.
    void SetUp() override {
        std::string error;
        system_ = platform::SdlPlatform::Create(platform::SdlOptions{}, &error);
        ASSERT_TRUE(system_) << error;
        system_->SetLockFolder(locks_.Path());
        platform::SetCurrent(system_.get());
        gDefaultAllocator = &allocator_;
        gDisplayWindow = platform::kNoWindow;
        gMarkerWindow = platform::kNoWindow;
        RegisterBlitter(kBlitter8, new Blitter8, 1);
        RegisterBlitter(kBlitter16, new Blitter16, 1);
        RegisterBlitter(kBlitter16From565, new Blitter16From565, 1);
        display_ = std::make_unique<Display>();
        DisplayConfig config;
        ASSERT_EQ(display_->Init(&config), 0);  // a modern desktop passes every check
    }
    // The display goes first, while its blitters, platform and allocator are still in place. The
    // allocator and platform globals are cleared because the objects they point to end with the
    // fixture.
    void TearDown() override {
        display_.reset();
        ClearBlitters();
        system_.reset();
        gDefaultAllocator = nullptr;
        platform::SetCurrent(nullptr);
    }

    Picture ReadBack() {
        Picture p;
        EXPECT_TRUE(system_->Screen().ReadBack(&p.width, &p.height, &p.pixels));
        return p;
    }

    // Draws the image into the screen image and marks the place changed.
    void DrawToScreen(Image& image, i16 x, i16 y) {
        DirtyBitmap* screen = display_->GetScreen();
        DrawPort port{screen, nullptr, 0};
        // Lock fills in the pixel address and the row step, so it has to come before Draw.
        ASSERT_TRUE(screen->Lock(&port.pixels, &port.rowBytes));
        EXPECT_TRUE(image.Draw(&port, x, y, nullptr));
        screen->Unlock();
        // Right and bottom are exclusive: a 200 by 100 image at (100, 150) marks up to 300 and
        // 250.
        const Rect placed{x, y, i16(x + image.width), i16(y + image.height)};
        screen->InvalidateRect(&placed);
    }

    std::unique_ptr<OffscreenBitmap> Pattern16(u16 w, u16 h) {
        auto image = std::make_unique<OffscreenBitmap>(w, h, 16, 0);
        u8* pixels = nullptr;
        i32 rowBytes = 0;
        image->Lock(&pixels, &rowBytes);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const u16 v = PatternPixel(x, y);
                // Pixels are stored low byte first. Rows advance by the rowBytes that Lock
                // reports, which need not equal 2 * w.
                pixels[y * rowBytes + 2 * x] = u8(v);
                pixels[y * rowBytes + 2 * x + 1] = u8(v >> 8);
            }
        }
        image->Unlock();
        return image;
    }

    // Members are destroyed in reverse order, so a display still alive at that point goes before
    // the allocator, the platform and the lock folder.
    sdl_test::TempFolder locks_;
    std::unique_ptr<platform::SdlPlatform> system_;
    MemAllocator allocator_{"Display Test"};
    std::unique_ptr<Display> display_;
};

TEST_F(SdlDisplay, FullScreenModeOpensTheSixteenBitWindow) {
    // The last value asks for full screen; the windowed test passes 0 there.
    const DisplayMode request{640, 480, 16, 1};
    ASSERT_EQ(display_->SetMode(&request), 0);
    EXPECT_EQ(display_->GetWindow(), system_->DisplayWindow());
    ASSERT_TRUE(system_->Screen().IsOpen());
    EXPECT_TRUE(system_->Screen().FullScreen());
    const Picture shown = ReadBack();  // the 640x480 picture, whatever the desktop's size
    EXPECT_EQ(shown.width, 640);
    EXPECT_EQ(shown.height, 480);
    DirtyBitmap* screen = display_->GetScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->depth, 16);
    // Six green bits match the 5-6-5 layout that Shows565 compares against.
    EXPECT_EQ(screen->channelBits[kGreen], 6);
    EXPECT_EQ(gMarkerWindow, platform::kNoWindow);
}

TEST_F(SdlDisplay, APatternInTheScreenImageShowsInTheWindowAfterFlushing) {
    const DisplayMode request{640, 480, 16, 1};
    ASSERT_EQ(display_->SetMode(&request), 0);
    auto pattern = Pattern16(200, 100);
    DrawToScreen(*pattern, 100, 150);
    // This spot is pattern pixel (50, 50), whose value 0x03F4 is not black, so black here means
    // the drawing has not reached the window.
    EXPECT_TRUE(ShowsColour(ReadBack().At(150, 200), 0, 0, 0));  // not before the flush
    display_->FlushUpdates();
    const Picture shown = ReadBack();
    ASSERT_EQ(shown.width, 640);
    for (int y = 150; y < 250; y += 7) {
        for (int x = 100; x < 300; x += 5) {
            ASSERT_TRUE(Shows565(shown.At(x, y), PatternPixel(x - 100, y - 150))) << x << "," << y;
        }
    }
    // One pixel left of the pattern's first row, then one pixel right of its last row: both must
    // stay black.
    EXPECT_TRUE(ShowsColour(shown.At(99, 150), 0, 0, 0));
    EXPECT_TRUE(ShowsColour(shown.At(300, 249), 0, 0, 0));
}

TEST_F(SdlDisplay, BrightnessHalvesWhatIsDrawnThroughPalettesAfterwardsOnly) {
    const DisplayMode request{640, 480, 16, 1};
    ASSERT_EQ(display_->SetMode(&request), 0);
    PaletteEntry colours[256];
    // Index 10 is the one that matters, since the whole image is filled with it.
    colours[10] = PaletteEntry{200, 100, 40, 0};
    ASSERT_TRUE(display_->paletteManager->SetPalette(5, 0, 256, colours));
    OffscreenBitmap indexed(16, 16, 8, 0);
    indexed.Fill(10);
    indexed.SetPaletteSlot(5);
    auto pattern = Pattern16(16, 16);

    DrawToScreen(indexed, 0, 0);
    DrawToScreen(*pattern, 100, 0);
    display_->FlushUpdates();
    // Half brightness turns 200, 100, 40 into 100, 50, 20 for later draws through a palette. The
    // copy drawn earlier already sits in the screen image as finished colours and keeps them.
    ASSERT_TRUE(display_->SetFadeLevel(0.5));
    DrawToScreen(indexed, 50, 0);
    DrawToScreen(*pattern, 150, 0);
    display_->FlushUpdates();

    const Picture shown = ReadBack();
    EXPECT_TRUE(ShowsColour(shown.At(5, 5), 200, 100, 40));  // drawn before the new level
    EXPECT_TRUE(ShowsColour(shown.At(55, 5), 100, 50, 20));
    // The pattern is 16-bit and takes no colours from a palette, so the copies drawn before and
    // after the change must show the same values.
    for (int x : {100, 150}) {
        EXPECT_TRUE(Shows565(shown.At(x + 3, 4), PatternPixel(3, 4))) << x;
        EXPECT_TRUE(Shows565(shown.At(x + 15, 15), PatternPixel(15, 15))) << x;
    }
}

TEST_F(SdlDisplay, WindowedCopiesLandInsideTheWindow) {
    const DisplayMode request{640, 480, 16, 0};
    ASSERT_EQ(display_->SetMode(&request), 0);
    EXPECT_FALSE(system_->Screen().FullScreen());
    auto pattern = Pattern16(50, 40);
    DrawToScreen(*pattern, 10, 20);
    display_->FlushUpdates();
    const Picture shown = ReadBack();
    EXPECT_TRUE(Shows565(shown.At(10, 20), PatternPixel(0, 0)));
    // A 50 by 40 image at (10, 20) ends at (59, 59), which is pattern pixel (49, 39), and (60, 60)
    // lies just outside its corner.
    EXPECT_TRUE(Shows565(shown.At(59, 59), PatternPixel(49, 39)));
    EXPECT_TRUE(ShowsColour(shown.At(60, 60), 0, 0, 0));
}

}  // namespace
