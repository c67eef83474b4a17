// The display device on the headless platform: its logical and device palettes with
// the brightness curve, activation, the screen image's layout, locks and fills, and
// the copy to the primary surface with its retries and restores.
#include <vector>

#include "tests/display/DisplayFixture.h"

namespace {

using platform::PaletteColor;

class ScreenDevice : public DisplayFixture {};

// Entry i of the table is (i, i + 1, i + 2): every entry tells where it came from.
std::vector<PaletteEntry> Numbered(int first) {
    std::vector<PaletteEntry> t(256);
    // The offset first is added to each component and the sum wraps at 256, so entry 6 of
    // Numbered(250) is (0, 1, 2).
    for (int i = 0; i < 256; ++i) t[i] = PaletteEntry{u8(first + i), u8(first + i + 1), u8(first + i + 2), 0};
    return t;
}

TEST_F(ScreenDevice, SetEntriesNeverTouchesTheFirstAndLastEntry) {
    struct Case {
        u8 start;
        i32 count;
        int firstChanged, lastChanged;  // lastChanged < firstChanged: nothing changes
    };
    // A range is clipped at both ends rather than refused. Start 250 with count 10 would reach
    // entry 259 but stops at 254, and start 0 with count 5 skips entry 0 and sets 1 to 4.
    const Case cases[] = {{0, 256, 1, 254}, {250, 10, 250, 254}, {255, 1, 1, 0}, {0, 1, 1, 0},
                          {1, 0, 1, 0},     {20, 3, 20, 22},     {0, 5, 1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.start) << "+" << c.count);
        // Each case gets a new display, so entries set by one case can't pass for the result of
        // the next.
        ASSERT_EQ(StartIn(kFullScreen640x480x8), 0);
        PaletteEntry before[256];
        Device().GetEntries(0, 256, before);
        PaletteColor deviceBefore[256];
        Device().palette->GetEntries(0, 256, deviceBefore);

        // The table is read from its start, whatever the first entry that is set.
        const std::vector<PaletteEntry> table = Numbered(c.start);
        // The call succeeds even where clipping leaves nothing to set, as for entry 255 alone.
        EXPECT_TRUE(Device().SetEntries(c.start, c.count, table.data()));
        PaletteEntry after[256];
        Device().GetEntries(0, 256, after);
        PaletteColor device[256];
        Device().palette->GetEntries(0, 256, device);
        for (int i = 0; i < 256; ++i) {
            const bool changed = i >= c.firstChanged && i <= c.lastChanged;
            // Clipping must not shift the source: with start 0, entry 1 takes table[1] and
            // table[0] is skipped. Outside the changed range both palettes have to keep what they
            // held before the call.
            const PaletteEntry& want = changed ? table[i - c.start] : before[i];
            EXPECT_EQ(after[i].red, want.red) << i;
            EXPECT_EQ(after[i].blue, want.blue) << i;
            // At level 1.0 the device takes the colours unchanged, marked as the program's.
            EXPECT_EQ(device[i].green, changed ? want.green : deviceBefore[i].green) << i;
            EXPECT_EQ(device[i].flags, changed ? kPaletteEntryReserved : deviceBefore[i].flags) << i;
        }
    }
}

// The device's curve is 255 * (c / 255)^(1 / level), rounded, below level 1.0 as well as above it.
// Thus 64 at 0.5 gives 16, where a linear scale would give 32, and 128 at 2.0 is about 180.7 and
// gives 181. Levels of 0 and below give black.
TEST(Gamma, FollowsThePowerCurveAndKeepsZeroAndTheByteRange) {
    struct Case {
        u8 component;
        double level;
        u8 expected;
    };
    const Case cases[] = {{64, 2.0, 128}, {0, 2.0, 0},     {0, 0.5, 0},     {128, 1.0, 128}, {255, 1.0, 255},
                          {64, 0.5, 16},  {128, 2.0, 181}, {255, 4.0, 255}, {200, 0.0, 0},   {200, -1.0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(GammaComponent(c.component, c.level), c.expected) << int(c.component) << " at " << c.level;
    }
}

TEST_F(ScreenDevice, EightBitPaletteKeepsTheSystemEndsAndTakesGammaOnlyForTheStaticColours) {
    PaletteColor system[256];
    for (int i = 0; i < 256; ++i) system[i] = PaletteColor{u8(i), 7, 9, 0};
    // The two end entries get values found nowhere else in the palette, so their appearance in the
    // device palette proves that they were taken from the system.
    system[0] = PaletteColor{1, 2, 3, 0};
    system[255] = PaletteColor{250, 251, 252, 0};
    system_.SetSystemPalette(system);
    ASSERT_EQ(Start(), 0);
    // A device prepared at level 2.0 shows the brightness at once.
    auto* device = new DirectDrawDisplay();
    display_->device = device;
    // The level has to be in place before PrepareMode, because that call creates the device
    // palette and the first colours shown are checked against level 2.0.
    device->fadeLevel = 2.0;
    const DisplayMode kept{640, 480, 8, kDisplayModeEnumerated};  // as the display hands it on
    ASSERT_TRUE(device->SetUpWindow(&kept));
    ASSERT_EQ(device->PrepareMode(&kept), 0);

    ASSERT_NE(Headless().palette, nullptr);
    // This is a reference to the live palette, so the checks after each SetFadeLevel below see the
    // new colours without fetching it again.
    const auto& shown = *Headless().palette;
    EXPECT_EQ(shown[0].red, 1);
    EXPECT_EQ(shown[255].red, 250);
    EXPECT_EQ(shown[0].flags, 0);
    EXPECT_EQ(shown[1].red, 181);  // static (128, 0, 0) at level 2.0
    EXPECT_EQ(shown[1].green, 0);
    EXPECT_EQ(shown[1].flags, kPaletteEntryReserved);
    EXPECT_EQ(shown[64].red, 64);  // the grey ramp goes in as it is
    EXPECT_EQ(shown[64].flags, kPaletteEntryReserved);

    // A new level reaches every entry in between, the logical palette stays as it was.
    ASSERT_TRUE(device->SetFadeLevel(1.0));
    EXPECT_EQ(shown[1].red, 128);
    // Returning to 2.0 by way of 1.0 shows that colours are worked out from the logical palette
    // and not from those last shown. Entry 1 went from 181 back to exactly 128, and grey 64, which
    // went in unchanged at first, now becomes 128.
    ASSERT_TRUE(device->SetFadeLevel(2.0));
    EXPECT_EQ(shown[64].red, 128);
    EXPECT_EQ(shown[0].red, 1);
    PaletteEntry logical[256];
    device->GetEntries(0, 256, logical);
    EXPECT_EQ(logical[64].red, 64);
    double level = 0;
    EXPECT_TRUE(device->GetFadeLevel(&level));
    EXPECT_EQ(level, 2.0);
}

TEST_F(ScreenDevice, APaletteFadeEndsOnTheTargetInTheDevicePalette) {
    ASSERT_EQ(StartIn(kFullScreen640x480x8), 0);
    const std::vector<PaletteEntry> target = Numbered(40);
    // The fade is timed by the platform's clock, so the clock has to move by itself while
    // FadePalette is running.
    system_.SetAutoAdvance(1);
    const u32 started = system_.Now();
    ASSERT_TRUE(display_->FadePalette(0, 256, target.data(), 0.2));
    // 0.2 seconds at 1/30 second a step make six steps, the last of which is the target itself.
    // The five waits before it take at least 5 * 33 = 165 ms.
    EXPECT_GE(system_.Now() - started, 5 * 33u);  // five steps in between, 1/30 s each
    const auto& shown = *Headless().palette;
    // The target holds red 40 for entry 0 and red 39 for entry 255 (40 + 255, wrapped), so the
    // values 0 and 255 here show that the fade left both ends alone.
    EXPECT_EQ(shown[0].red, 0);
    EXPECT_EQ(shown[255].red, 255);
    for (int i : {1, 128, 254}) {
        EXPECT_EQ(shown[i].red, target[i].red) << i;
        EXPECT_EQ(shown[i].blue, target[i].blue) << i;
    }
}

// A 16-bit mode has no device palette, so a new level is only remembered for later use. It causes
// no copy to the screen either, and activation doesn't exchange the system colours.
TEST_F(ScreenDevice, InSixteenBitsBrightnessAndActivationLeaveTheDeviceAlone) {
    ASSERT_EQ(StartIn(kFullScreen640x480x16), 0);
    EXPECT_EQ(Device().palette, nullptr);
    EXPECT_TRUE(display_->SetFadeLevel(0.5));
    display_->Activate(false);
    display_->Activate(true);
    EXPECT_FALSE(Device().SystemColorsReplaced());
    EXPECT_EQ(Headless().palette, nullptr);
    EXPECT_TRUE(Headless().copies.empty());
    double level = 0;
    display_->GetFadeLevel(&level);
    EXPECT_EQ(level, 0.5);
}

TEST_F(ScreenDevice, EightBitActivationSwapsTheSystemColoursAndRealizesThePalette) {
    ASSERT_EQ(StartIn(kFullScreen640x480x8), 0);
    EXPECT_TRUE(Device().SystemColorsReplaced());  // active from the start
    const platform::WindowId window = display_->GetWindow();
    // Taking the palette off the primary surface makes the next step visible: if a palette is
    // there afterwards, that step has put it back. The same is done before each message below.
    Device().primary->SetPalette(nullptr);
    ASSERT_EQ(Headless().palette, nullptr);

    // Through the window procedure, as the application's activation arrives.
    gDisplayWindowHooks.activate(display_.get(), false);
    EXPECT_FALSE(Device().SystemColorsReplaced());
    EXPECT_NE(Headless().palette, nullptr);

    Device().primary->SetPalette(nullptr);
    system_.SendMessage(window, platform::kMsgQueryNewPalette, 0, 0);
    EXPECT_NE(Headless().palette, nullptr);
    Device().primary->SetPalette(nullptr);
    // The message names the window that caused the change. Answering its own change would make the
    // window realize its palette in reply to itself, so it has to ignore that one; window + 100
    // stands for some other window.
    system_.SendMessage(window, platform::kMsgPaletteChanged, window, 0);  // its own change: nothing
    EXPECT_EQ(Headless().palette, nullptr);
    system_.SendMessage(window, platform::kMsgPaletteChanged, window + 100, 0);
    EXPECT_NE(Headless().palette, nullptr);
}

TEST_F(ScreenDevice, ScreenImageTakesTheSurfacesChannelLayout) {
    struct Case {
        platform::PixelFormat format;
        u32 masks[4];
        u8 shifts[4];
        u8 bits[4];
    };
    const Case cases[] = {
        {platform::Format565(), {0xF800, 0x07E0, 0x001F, 0}, {11, 5, 0, 0}, {5, 6, 5, 0}},
        {platform::Format555(), {0x7C00, 0x03E0, 0x001F, 0}, {10, 5, 0, 0}, {5, 5, 5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format.greenMask);
        // The format has to be set before StartIn, since the screen image reads its layout from
        // the surface created during the mode switch.
        system_.DisplayConfig().format16 = c.format;
        ASSERT_EQ(StartIn(kFullScreen640x480x16), 0);
        const DirtyBitmap& screen = ScreenImage();
        for (int i = 0; i < 4; ++i) {
            // The order is red, green, blue and an unused fourth channel. A shift is the position
            // of the mask's lowest set bit and the bit count is its width: 0x07E0 starts at bit 5
            // and is 6 bits wide.
            EXPECT_EQ(screen.channelMasks[i], c.masks[i]) << i;
            EXPECT_EQ(screen.channelShifts[i], c.shifts[i]) << i;
            EXPECT_EQ(screen.channelBits[i], c.bits[i]) << i;
        }
    }
}

TEST_F(ScreenDevice, NestedLocksLockTheSurfaceOnce) {
    ASSERT_EQ(StartIn(kFullScreen640x480x16), 0);
    DirectDrawSurfaceImage& screen = ScreenImage();
    const int locksBefore = Headless().locks;
    u8 *first = nullptr, *second = nullptr;
    i32 firstRow = 0, secondRow = 0;
    ASSERT_TRUE(screen.Lock(&first, &firstRow));
    ASSERT_TRUE(screen.Lock(&second, &secondRow));
    EXPECT_EQ(first, second);
    EXPECT_EQ(firstRow, secondRow);
    // A row is 640 * 2 = 1280 bytes of pixels plus the surface's padding, so code that walks the
    // pixels must step by the returned row size and not by the width.
    EXPECT_EQ(firstRow, 640 * 2 + system_.DisplayConfig().pitchPadding);
    // The second Lock only raises the count and hands out the same pointer. The surface itself is
    // unlocked when the count returns to zero.
    EXPECT_EQ(Headless().locks, locksBefore + 1);
    EXPECT_EQ(screen.lockCount, 2u);
    EXPECT_TRUE(screen.Unlock());
    EXPECT_EQ(screen.lockedPixels, first);  // still locked once
    EXPECT_TRUE(screen.Unlock());
    EXPECT_EQ(screen.lockedPixels, nullptr);
    EXPECT_EQ(screen.lockedRowBytes, 0);
    // The refused call must leave the count at zero. Otherwise the next Lock would take itself for
    // a nested one and never reach the surface, which the lock total of locksBefore + 2 would
    // reveal.
    EXPECT_FALSE(screen.Unlock());                // an unlock without a lock
    ASSERT_TRUE(screen.Lock(&first, &firstRow));  // the surface was really unlocked
    EXPECT_EQ(Headless().locks, locksBefore + 2);
    screen.Unlock();
}

TEST_F(ScreenDevice, LockWaitsOutADrawingSurfaceAndRestoresALostOne) {
    ASSERT_EQ(StartIn(kFullScreen640x480x16), 0);
    DirectDrawSurfaceImage& screen = ScreenImage();
    u8* pixels = nullptr;
    i32 rowBytes = 0;
    // A busy surface is no failure: Lock, and Unlock below, repeat the call until the surface
    // stops answering that it is still drawing.
    system_.AnswerStillDrawing(3);
    ASSERT_TRUE(screen.Lock(&pixels, &rowBytes));
    system_.AnswerStillDrawing(2);
    ASSERT_TRUE(screen.Unlock());

    system_.LoseSurfaces();
    // The loss is mended within the call. Lock restores the surface once and locks it again, so
    // the caller sees an ordinary success.
    ASSERT_TRUE(screen.Lock(&pixels, &rowBytes));
    EXPECT_NE(pixels, nullptr);
    EXPECT_EQ(Headless().restores, 1);
    screen.Unlock();

    system_.LoseSurfaces();
    system_.DisplayConfig().failRestore = true;
    // When the restore fails too, the pointer is cleared and the count stays at zero, so no Unlock
    // is owed for this call.
    EXPECT_FALSE(screen.Lock(&pixels, &rowBytes));
    EXPECT_EQ(pixels, nullptr);
    EXPECT_EQ(screen.lockCount, 0u);
}

TEST_F(ScreenDevice, AnImageWithoutASurfaceNeitherLocksNorFills) {
    ASSERT_EQ(Start(), 0);
    // Both kinds of surface have to fail to leave the image without one. Its buffer still
    // describes the size that was asked for: 16 pixels of 2 bytes make a row of 32 bytes.
    system_.DisplayConfig().failSystemMemorySurface = true;
    system_.DisplayConfig().failOffscreenSurface = true;
    DirectDrawSurfaceImage image(16, 8, 16);
    EXPECT_FALSE(image.HasSurface());
    // The outputs start with values that are neither null nor zero, so the checks below prove that
    // a failed Lock clears them.
    u8* pixels = reinterpret_cast<u8*>(&image);
    i32 rowBytes = 1;
    EXPECT_FALSE(image.Lock(&pixels, &rowBytes));
    EXPECT_EQ(pixels, nullptr);
    EXPECT_EQ(rowBytes, 0);
    image.Fill(7);  // nothing to fill, nothing to crash
    EXPECT_EQ(image.buffer.rowBytes, 32);
}

TEST_F(ScreenDevice, FillUsesAColourFillUnlockedAndTheLockedPixelsOtherwise) {
    ASSERT_EQ(StartIn(kFullScreen640x480x16), 0);
    DirectDrawSurfaceImage& screen = ScreenImage();
    // Reads one pixel, low byte first, under a lock of its own, so it can be used between fills
    // without leaving the surface locked.
    auto pixelAt = [&](int x, int y) {
        u8* p = nullptr;
        i32 rowBytes = 0;
        screen.Lock(&p, &rowBytes);
        const u16 v = u16(p[y * rowBytes + 2 * x] | (p[y * rowBytes + 2 * x + 1] << 8));
        screen.Unlock();
        return v;
    };
    screen.Fill(0x12);
    EXPECT_EQ(pixelAt(639, 479), 0x0012);  // the byte widened to a pixel
    u8* p = nullptr;
    i32 rowBytes = 0;
    screen.Lock(&p, &rowBytes);
    // The same call gives another pixel here than when unlocked: 0x34 is written to each byte and
    // makes 0x3434, whereas the colour fill above made 0x0012. Only a value such as 0 gives the
    // same picture both ways.
    screen.Fill(0x34);  // bytewise into the locked pixels
    screen.Unlock();
    EXPECT_EQ(pixelAt(0, 0), 0x3434);

    system_.LoseSurfaces();
    screen.Fill(0);
    EXPECT_EQ(pixelAt(5, 5), 0);
    EXPECT_EQ(Headless().restores, 1);
}

// Puts a recognisable picture into the screen image.
void DrawPattern(DirectDrawSurfaceImage& screen) {
    // Rows are addressed through rowBytes because of the padding. The 16-bit value is stored low
    // byte first and wraps near the bottom of the picture.
    u8* p = nullptr;
    i32 rowBytes = 0;
    ASSERT_TRUE(screen.Lock(&p, &rowBytes));
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            const u16 v = u16(x * 7 + y * 131 + 1);
            p[y * rowBytes + 2 * x] = u8(v);
            p[y * rowBytes + 2 * x + 1] = u8(v >> 8);
        }
    }
    screen.Unlock();
}
// This must stay the same formula as in DrawPattern, because the tests compare copied pixels with
// it. For (10, 20) it gives 70 + 2620 + 1 = 2691.
u32 PatternAt(int x, int y) { return u16(x * 7 + y * 131 + 1); }

TEST_F(ScreenDevice, CopyRetriesWhileDrawingAndRestoresLostSurfacesWithoutCopying) {
    ASSERT_EQ(StartIn(kFullScreen640x480x16), 0);
    DrawPattern(ScreenImage());
    system_.AnswerStillDrawing(4);
    EXPECT_TRUE(display_->UpdateRect(10, 20, 30, 40));
    ASSERT_EQ(Headless().copies.size(), 1u);
    EXPECT_EQ(system_.ScreenPixel(10, 20), PatternAt(10, 20));
    // The right and bottom edges are exclusive, so the pixel at (30, 40) is not copied. The
    // pattern there is 5451, so 0 can't have come from the image.
    EXPECT_EQ(system_.ScreenPixel(30, 40), 0u);

    system_.ClearCopyLog();
    system_.LoseSurfaces();
    EXPECT_TRUE(display_->UpdateRect(0, 0, 8, 8));
    // Restoring brings a surface back without its picture, so there is nothing worth copying yet.
    // The call still reports success, and a later update does the copying.
    EXPECT_TRUE(Headless().copies.empty());
    EXPECT_EQ(Headless().restores, 2);  // primary, then the screen image's surface
    EXPECT_TRUE(display_->UpdateRect(0, 0, 8, 8));
    EXPECT_EQ(Headless().copies.size(), 1u);

    system_.LoseSurfaces();
    system_.DisplayConfig().failRestore = true;
    EXPECT_FALSE(display_->UpdateRect(0, 0, 8, 8));
}

TEST_F(ScreenDevice, WindowedCopiesLandInTheWindowsClientArea) {
    ASSERT_EQ(StartIn(kWindow640x480x16), 0);
    int x = 0, y = 0;
    system_.ClientToScreen(display_->GetWindow(), &x, &y);
    ASSERT_TRUE(x > 0 && y > 0);  // the window is centred, so the moved copy differs from the plain one
    DrawPattern(ScreenImage());
    EXPECT_TRUE(display_->UpdateRect(100, 50, 140, 90));
    ASSERT_EQ(Headless().copies.size(), 1u);
    const platform::IntRect dst = Headless().copies[0].dst;
    EXPECT_EQ(dst.left, 100);
    EXPECT_EQ(dst.top, 50);
    EXPECT_EQ(dst.right, 140);
    EXPECT_EQ(dst.bottom, 90);
    EXPECT_EQ(system_.ScreenPixel(100, 50), PatternAt(100, 50));
    // The rectangle ends at 140 and 90, both exclusive, so (139, 89) is the last pixel copied and
    // (140, 90) is still untouched.
    EXPECT_EQ(system_.ScreenPixel(139, 89), PatternAt(139, 89));
    EXPECT_EQ(system_.ScreenPixel(140, 90), 0u);
}

}  // namespace
