/*
 * Drives the headless display device through its surface interface and checks what reaches the
 * simulated screen. The parameterised fixture runs its tests once per 16-bit layout, writing
 * pixels into a system-memory surface, copying them to the primary and reading them back through
 * the platform's ScreenPixel and its list of recorded copies. The plain tests build their own
 * platform and cover display modes, forced failures, busy and lost surfaces, clipping to a window
 * and 8-bit palettes. Set-up follows a fixed order: configuration, device, cooperative level,
 * display mode, then the primary, whose format comes from the mode in force.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/headless/HeadlessPlatform.h"

using namespace platform;

namespace {

// The name becomes the suffix of the generated test names, so it must be unique and hold only
// characters gtest accepts there.
struct FormatCase {
    const char* name;
    PixelFormat format;
};

// A 16-bit device in 640x480 full screen, once for each pixel layout.
class HeadlessDisplayTest : public ::testing::TestWithParam<FormatCase> {
  protected:
    // The layout is written into the configuration before the device exists, and the mode is set
    // before the primary is made, so that the surfaces take on the chosen format. A failed ASSERT
    // here makes gtest skip the test body, so the tests may use device_ and primary_ without
    // checking them again.
    void SetUp() override {
        platform_.DisplayConfig().format16 = GetParam().format;
        device_ = platform_.CreateDisplayDevice();
        ASSERT_TRUE(device_);
        ASSERT_TRUE(device_->SetCooperativeLevel(1, true));
        ASSERT_TRUE(device_->SetDisplayMode(640, 480, 16));
        primary_ = device_->CreatePrimarySurface();
        ASSERT_TRUE(primary_);
    }

    // The raw pixel of a colour given in 8-bit components, by the surface's masks.
    static std::uint32_t Encode(const PixelFormat& f, int r, int g, int b) {
        // Finds the lowest set bit of the mask and the length of its run of ones, then keeps that
        // many top bits of the 8-bit value. With mask 0x07E0, shift is 5 and bits is 6, so 255
        // becomes 63 << 5 = 0x07E0. The mask must be non-zero, or the first loop finds no bit to
        // stop at, and at most 8 bits wide, or the right shift turns negative.
        auto channel = [](std::uint32_t mask, int value) {
            int shift = 0, bits = 0;
            while (!((mask >> shift) & 1)) ++shift;
            while ((mask >> (shift + bits)) & 1) ++bits;
            return (std::uint32_t(value) >> (8 - bits)) << shift;
        };
        return channel(f.redMask, r) | channel(f.greenMask, g) | channel(f.blueMask, b);
    }

    // Members are destroyed in reverse order, so the primary goes first, then the device, and the
    // platform they came from last.
    HeadlessPlatform platform_;
    std::unique_ptr<DisplayDevice> device_;
    std::unique_ptr<Surface> primary_;
};

TEST_P(HeadlessDisplayTest, SurfacesTakeTheModesFormat) {
    const PixelFormat f = primary_->Format();
    EXPECT_EQ(f.bitCount, 16u);
    EXPECT_EQ(f.redMask, GetParam().format.redMask);
    EXPECT_EQ(f.greenMask, GetParam().format.greenMask);
    auto surface = device_->CreateSurface(64, 32, SurfaceMemory::kSystem);
    ASSERT_TRUE(surface);
    // Green is the telling channel: it has six bits in 565 and five in 555, so a surface made in
    // the wrong layout shows up here.
    EXPECT_EQ(surface->Format().greenMask, GetParam().format.greenMask);
    EXPECT_EQ(platform_.Screen().width, 640);
    EXPECT_EQ(platform_.Screen().height, 480);
}

TEST_P(HeadlessDisplayTest, ALockedPatternCopiedToThePrimaryReadsBack) {
    const PixelFormat f = GetParam().format;
    auto surface = device_->CreateSurface(64, 32, SurfaceMemory::kSystem);
    ASSERT_TRUE(surface);
    void* pixels = nullptr;
    std::int32_t pitch = 0;
    ASSERT_EQ(surface->Lock(&pixels, &pitch), SurfaceResult::kOk);
    EXPECT_GT(pitch, 64 * 2);  // rows are padded: code must step by the pitch
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            // All three components stay within 8 bits: x * 4 ends at 252, y * 8 at 248 and 255 - x
            // * 4 at 3. Red and blue change every second column and green on each row, so a copy
            // that is shifted by a row or by two columns reads back wrong.
            const std::uint16_t value = std::uint16_t(Encode(f, x * 4, y * 8, 255 - x * 4));
            // The offset is counted in bytes, y * pitch for the row and two per pixel within it.
            // Using the width in place of the pitch would slant the picture, since rows carry
            // padding.
            std::memcpy(static_cast<std::uint8_t*>(pixels) + y * pitch + x * 2, &value, 2);
        }
    }
    ASSERT_EQ(surface->Unlock(), SurfaceResult::kOk);

    // Right and bottom are exclusive, so both rectangles measure 32 by 16 and no scaling is
    // involved.
    const IntRect src{16, 8, 48, 24}, dst{100, 50, 132, 66};
    ASSERT_EQ(primary_->Blit(dst, *surface, src), SurfaceResult::kOk);
    ASSERT_EQ(platform_.Screen().copies.size(), 1u);
    const PrimaryCopy& copy = platform_.Screen().copies[0];
    EXPECT_EQ(copy.dst.left, 100);
    EXPECT_EQ(copy.dst.bottom, 66);
    EXPECT_EQ(copy.src.left, 16);
    EXPECT_EQ(copy.src.bottom, 24);

    // The destination corner (100, 50) shows source pixel (16, 8). The last copied pixel (131, 65)
    // lies 31 columns and 15 rows further on, which is source pixel (47, 23).
    EXPECT_EQ(platform_.ScreenPixel(100, 50), Encode(f, 16 * 4, 8 * 8, 255 - 16 * 4));
    EXPECT_EQ(platform_.ScreenPixel(131, 65), Encode(f, 47 * 4, 23 * 8, 255 - 47 * 4));
    // One column to the right of the copy and one to the left must still hold the screen's initial
    // 0, which catches an edge treated as inclusive.
    EXPECT_EQ(platform_.ScreenPixel(132, 65), 0u);
    EXPECT_EQ(platform_.ScreenPixel(99, 50), 0u);
}

TEST_P(HeadlessDisplayTest, ColorFillFillsTheWholeSurface) {
    const std::uint32_t red = Encode(GetParam().format, 255, 0, 0);
    auto surface = device_->CreateSurface(8, 4, SurfaceMemory::kOffscreenPlain);
    ASSERT_TRUE(surface);
    // ColorFill takes a raw pixel in the surface's own layout, so red has to be encoded first.
    ASSERT_EQ(surface->ColorFill(red), SurfaceResult::kOk);
    ASSERT_EQ(primary_->Blit({0, 0, 8, 4}, *surface, {0, 0, 8, 4}), SurfaceResult::kOk);
    EXPECT_EQ(platform_.ScreenPixel(0, 0), red);
    EXPECT_EQ(platform_.ScreenPixel(7, 3), red);
    EXPECT_EQ(platform_.ScreenPixel(8, 3), 0u);
}

INSTANTIATE_TEST_SUITE_P(Layouts, HeadlessDisplayTest,
                         ::testing::Values(FormatCase{"RGB565", Format565()}, FormatCase{"RGB555", Format555()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HeadlessDisplay, OffersTheConfiguredModesOnly) {
    HeadlessPlatform platform;
    auto device = platform.CreateDisplayDevice();
    const auto modes = device->EnumModes();
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[0].format.bitCount, 16u);
    EXPECT_EQ(modes[1].format.bitCount, 8u);

    // The list is replaced while the device is already open, and the next EnumModes and
    // SetDisplayMode calls answer from the new one. The 640x480 mode refused below is accepted in
    // the fixture, where the default list applies.
    platform.DisplayConfig().modes = {{800, 600, 16}};
    EXPECT_EQ(device->EnumModes().size(), 1u);
    EXPECT_FALSE(device->SetDisplayMode(640, 480, 16));  // not offered
    // The desktop's own mode can always be restored.
    const HeadlessMode desktop = platform.DisplayConfig().desktop;
    EXPECT_TRUE(device->SetDisplayMode(desktop.width, desktop.height, desktop.bitsPerPixel));
}

TEST(HeadlessDisplay, ScreenSizeFollowsTheModeUntilTheDeviceIsReleased) {
    HeadlessPlatform platform;
    int w, h;
    platform.ScreenSize(&w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(platform.DesktopBitsPerPixel(), 16);
    auto device = platform.CreateDisplayDevice();
    ASSERT_TRUE(device->SetDisplayMode(640, 480, 16));
    platform.ScreenSize(&w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    // Destroying the device gives the screen its desktop size back without any explicit call to
    // restore the mode.
    device.reset();
    platform.ScreenSize(&w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
}

TEST(HeadlessDisplay, EveryStepCanBeMadeToFail) {
    struct Case {
        const char* name;
        // A pointer to member picks the one failure switch to set, so a single loop can serve all
        // the cases. Each round gets a fresh platform, which keeps the switches from adding up.
        bool HeadlessDisplayConfig::*fail;
    } cases[] = {
        {"device", &HeadlessDisplayConfig::failDeviceCreation},
        {"cooperative level", &HeadlessDisplayConfig::failCooperativeLevel},
        {"display mode", &HeadlessDisplayConfig::failDisplayMode},
        {"primary", &HeadlessDisplayConfig::failPrimarySurface},
        {"system memory", &HeadlessDisplayConfig::failSystemMemorySurface},
        {"off-screen", &HeadlessDisplayConfig::failOffscreenSurface},
        {"palette", &HeadlessDisplayConfig::failPaletteCreation},
        {"palette attach", &HeadlessDisplayConfig::failPaletteAttach},
    };
    for (const Case& c : cases) {
        HeadlessPlatform platform;
        platform.DisplayConfig().*c.fail = true;
        // Walk the whole 8-bit set-up; exactly the chosen step fails.
        int failures = 0;
        auto device = platform.CreateDisplayDevice();
        if (!device) {
            // Without a device there is nothing left to walk, so the round ends here. The name
            // check makes sure that only the device case takes this way out.
            EXPECT_STREQ(c.name, "device");
            continue;
        }
        failures += !device->SetCooperativeLevel(1, true);
        failures += !device->SetDisplayMode(640, 480, 8);
        auto primary = device->CreatePrimarySurface();
        failures += !primary;
        failures += !device->CreateSurface(4, 4, SurfaceMemory::kSystem);
        failures += !device->CreateSurface(4, 4, SurfaceMemory::kOffscreenPlain);
        PaletteColor colors[256] = {};
        auto palette = device->CreatePalette(colors);
        failures += !palette;
        // The attach step is tried only when its prerequisites are there; otherwise one earlier
        // failure would be counted twice. If the primary was refused, for example, failures is
        // already 1 and must stay so.
        if (primary && palette && primary->Format().bitCount == 8) failures += !primary->SetPalette(palette.get());
        EXPECT_EQ(failures, 1) << c.name;
    }
}

TEST(HeadlessDisplay, LostAndBusySurfacesAnswerAsTheDeviceWould) {
    HeadlessPlatform platform;
    auto device = platform.CreateDisplayDevice();
    auto surface = device->CreateSurface(4, 4, SurfaceMemory::kSystem);
    void* pixels;
    std::int32_t pitch;

    // The busy answer is used up per call and not per kind of call: the Lock takes the first, the
    // ColorFill the second, and the next Lock goes through.
    platform.AnswerStillDrawing(2);
    EXPECT_EQ(surface->Lock(&pixels, &pitch), SurfaceResult::kStillDrawing);
    EXPECT_EQ(surface->ColorFill(0), SurfaceResult::kStillDrawing);
    ASSERT_EQ(surface->Lock(&pixels, &pitch), SurfaceResult::kOk);
    EXPECT_EQ(surface->Lock(&pixels, &pitch), SurfaceResult::kFailed);  // locks do not nest
    EXPECT_EQ(surface->ColorFill(0), SurfaceResult::kFailed);           // nor fill while locked
    EXPECT_EQ(surface->Unlock(), SurfaceResult::kOk);
    EXPECT_EQ(surface->Unlock(), SurfaceResult::kFailed);
    // Three Lock calls have been made so far, but the busy and the nested one are not counted.
    EXPECT_EQ(platform.Screen().locks, 1);

    // Loss sticks to the surfaces that exist at this moment. They refuse locks until a Restore
    // succeeds, and a refused Restore can simply be tried again.
    platform.LoseSurfaces();
    EXPECT_TRUE(surface->IsLost());
    EXPECT_EQ(surface->Lock(&pixels, &pitch), SurfaceResult::kSurfaceLost);
    platform.DisplayConfig().failRestore = true;
    EXPECT_EQ(surface->Restore(), SurfaceResult::kFailed);
    platform.DisplayConfig().failRestore = false;
    EXPECT_EQ(surface->Restore(), SurfaceResult::kOk);
    EXPECT_EQ(surface->ColorFill(0), SurfaceResult::kOk);
    // A surface made after the loss is fine.
    platform.LoseSurfaces();
    EXPECT_FALSE(device->CreateSurface(4, 4, SurfaceMemory::kSystem)->IsLost());
}

TEST(HeadlessDisplay, BadCopiesAreRefused) {
    HeadlessPlatform platform;
    auto device = platform.CreateDisplayDevice();
    auto primary = device->CreatePrimarySurface();
    auto surface = device->CreateSurface(10, 10, SurfaceMemory::kSystem);
    // Copies never stretch, so a source 6 wide cannot fill a destination 5 wide. In the next one
    // the sizes agree, but the edge at 11 passes the 10-pixel source.
    EXPECT_EQ(primary->Blit({0, 0, 5, 5}, *surface, {0, 0, 6, 5}), SurfaceResult::kFailed);      // sizes differ
    EXPECT_EQ(primary->Blit({0, 0, 5, 5}, *surface, {6, 6, 11, 11}), SurfaceResult::kFailed);    // outside source
    EXPECT_EQ(primary->Blit({638, 0, 643, 5}, *surface, {0, 0, 5, 5}), SurfaceResult::kFailed);  // no clip window
    EXPECT_TRUE(platform.Screen().copies.empty());
}

TEST(HeadlessDisplay, AClippedPrimaryMapsScreenCoordinatesIntoTheWindow) {
    HeadlessPlatform platform;
    platform.RegisterClass({"W", nullptr});
    // CreateWindow takes the outer size, so the wanted 640x480 client area is first grown by the
    // frame and caption.
    const IntRect frame = platform.AdjustWindowRect({0, 0, 640, 480}, kWsCaption);
    const WindowId w = platform.CreateWindow("W", "", kWsCaption, 200, 100, frame.Width(), frame.Height());
    auto device = platform.CreateDisplayDevice();
    ASSERT_TRUE(device->SetCooperativeLevel(w, false));
    auto primary = device->CreatePrimarySurface();
    ASSERT_TRUE(primary->SetClipWindow(w));
    auto surface = device->CreateSurface(10, 10, SurfaceMemory::kSystem);
    surface->ColorFill(0x1234);

    int x = 5, y = 6;
    platform.ClientToScreen(w, &x, &y);
    // Blit on the primary takes screen coordinates, while ScreenPixel and the recorded copies
    // count from the client area's corner. That is why the pixel is found at (5, 6) wherever the
    // window stands.
    ASSERT_EQ(primary->Blit({x, y, x + 10, y + 10}, *surface, {0, 0, 10, 10}), SurfaceResult::kOk);
    EXPECT_EQ(platform.ScreenPixel(5, 6), 0x1234u);
    // Past the client area's edge the copy is cut.
    x = 635;
    y = -4;
    platform.ClientToScreen(w, &x, &y);
    ASSERT_EQ(primary->Blit({x, y, x + 10, y + 10}, *surface, {0, 0, 10, 10}), SurfaceResult::kOk);
    const auto& copies = platform.Screen().copies;
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0].dst.left, 5);
    EXPECT_EQ(copies[1].dst.left, 635);
    // The copy would run from 635 to 645 and is cut at 640, leaving five source columns. Its top
    // at -4 is raised to 0, so the first four source rows are dropped and the two rectangles keep
    // equal sizes.
    EXPECT_EQ(copies[1].dst.right, 640);
    EXPECT_EQ(copies[1].dst.top, 0);
    EXPECT_EQ(copies[1].src.top, 4);
    EXPECT_EQ(copies[1].src.right, 5);
}

TEST(HeadlessDisplay, AnEightBitPrimaryShowsItsAttachedPalette) {
    HeadlessPlatform platform;
    auto device = platform.CreateDisplayDevice();
    ASSERT_TRUE(device->SetDisplayMode(640, 480, 8));
    auto primary = device->CreatePrimarySurface();
    EXPECT_EQ(primary->Format().bitCount, 8u);
    PaletteColor colors[256] = {};
    colors[7] = {1, 2, 3, 0};
    auto palette = device->CreatePalette(colors);
    ASSERT_TRUE(primary->SetPalette(palette.get()));
    const PaletteColor changed{9, 8, 7, 0};
    // The entry is changed after the attach and must still show on the screen, so the attached
    // palette stays live.
    EXPECT_TRUE(palette->SetEntries(200, 1, &changed));
    // Entries 250 to 259 would be needed, but the last index is 255, so the call is refused.
    EXPECT_FALSE(palette->SetEntries(250, 10, colors));  // past the end
    ASSERT_TRUE(platform.Screen().palette);
    EXPECT_EQ((*platform.Screen().palette)[7].blue, 3);
    EXPECT_EQ((*platform.Screen().palette)[200].red, 9);
}

}  // namespace
