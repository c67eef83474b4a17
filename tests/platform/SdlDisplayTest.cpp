// The display device of the SDL backend, read back from SDL's renderer: what a copy to
// the primary surface puts in the window, in both 16-bit layouts and through an 8-bit
// palette, and how the scaled window maps the picture and the mouse.
#include <array>

#include "tests/platform/SdlFixture.h"

namespace sdl_test {
namespace {

using namespace platform;

// A pattern whose every pixel tells where it came from.
std::uint16_t PatternPixel(int x, int y, std::uint16_t mask) {
    // The multipliers and the shifted y make neighbours differ, so a copy that is off by a pixel
    // or a row shows up. For (1, 1) the sum is 138, and 138 ^ 128 leaves 10. The mask clears bit
    // 15 for 5-5-5, where no channel uses it.
    return std::uint16_t(((x * 37 + y * 101) ^ (y << 7)) & mask);
}

// The ASSERT macros return only from this helper, so a failed lock leaves the surface undrawn and
// the calling test runs on.
void DrawPattern(Surface& surface, std::uint16_t mask) {
    void* pixels;
    std::int32_t pitch;
    ASSERT_EQ(surface.Lock(&pixels, &pitch), SurfaceResult::kOk);
    for (int y = 0; y < surface.Height(); ++y) {
        // The pitch counts bytes, not pixels, and may exceed the width, so the row is found in
        // bytes before the cast to 16-bit pixels.
        auto* row = reinterpret_cast<std::uint16_t*>(static_cast<std::uint8_t*>(pixels) + std::ptrdiff_t(y) * pitch);
        for (int x = 0; x < surface.Width(); ++x) row[x] = PatternPixel(x, y, mask);
    }
    ASSERT_EQ(surface.Unlock(), SurfaceResult::kOk);
}

// The 16-bit value's channels as the top bits of what the window shows.
bool Shows(std::uint32_t argb, std::uint16_t value, bool rgb555) {
    // Only the top 5 or 6 bits of each 8-bit channel are compared, so the test doesn't depend on
    // how the low bits are filled when a channel is widened. For 0xF800 in 5-6-5, red must be 31
    // after the shift (0xF8 to 0xFF all pass) and green and blue must be 0.
    const std::uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    if (rgb555)
        return (r >> 3) == ((value >> 10) & 31u) && (g >> 3) == ((value >> 5) & 31u) && (b >> 3) == (value & 31u);
    return (r >> 3) == (value >> 11) && (g >> 2) == ((value >> 5) & 63u) && (b >> 3) == (value & 31u);
}

// Pixels lie row by row without padding. At does no range check, so the caller must know that the
// read-back succeeded and covers the position.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

class SdlDisplayTest : public SdlFixture {
  protected:
    // Members are destroyed in reverse order, so both surfaces go before the device that made
    // them. Keep the device first.
    struct Screen {
        std::unique_ptr<DisplayDevice> device;
        std::unique_ptr<Surface> primary;  // clipped to the display window
        std::unique_ptr<Surface> image;    // 640x480 in the mode's format
    };
    // Enters a 640x480 mode of the display window and makes its surfaces.
    Screen Enter(int bitsPerPixel) {
        // gtest's ASSERT macros need a function returning void, so this one uses EXPECT and goes
        // on after a failure. Callers therefore assert on the image before they use the surfaces.
        Screen s;
        s.device = platform_->CreateDisplayDevice();
        EXPECT_TRUE(s.device->SetCooperativeLevel(window_, false));
        EXPECT_TRUE(s.device->SetDisplayMode(640, 480, bitsPerPixel));
        s.primary = s.device->CreatePrimarySurface();
        s.image = s.device->CreateSurface(640, 480, SurfaceMemory::kSystem);
        EXPECT_TRUE(s.primary && s.image);
        // EXPECT doesn't stop the function, so a missing primary surface has to be skipped here
        // rather than dereferenced.
        if (s.primary) {
            EXPECT_TRUE(s.primary->SetClipWindow(window_));
        }
        return s;
    }

    Picture ReadBack() {
        Picture p;
        EXPECT_TRUE(platform_->Screen().ReadBack(&p.width, &p.height, &p.pixels));
        return p;
    }
    // A copy to the primary surface at a client position of the display window.
    void CopyToClient(Surface& primary, Surface& image, int x, int y, const IntRect& from) {
        // The primary surface is addressed in screen coordinates, so the client position is
        // converted first. The target takes its size from the source rectangle, which keeps the
        // copy unscaled.
        int sx = x, sy = y;
        platform_->ClientToScreen(window_, &sx, &sy);
        ASSERT_EQ(primary.Blit(IntRect{sx, sy, sx + from.Width(), sy + from.Height()}, image, from),
                  SurfaceResult::kOk);
    }
};

TEST_F(SdlDisplayTest, OffersOnly640x480In16And8BitsAndOpensThatWindow) {
    OpenWindowed();
    int width, height;
    platform_->Screen().WindowSize(&width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);

    auto device = platform_->CreateDisplayDevice();
    // The order is part of the check: the 16-bit mode comes first, then the 8-bit one. The green
    // mask 0x07E0 has six bits, which marks the first as 5-6-5.
    const std::vector<ModeInfo> modes = device->EnumModes();
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[0].format.bitCount, 16u);
    EXPECT_EQ(modes[0].format.greenMask, 0x07E0u);
    EXPECT_EQ(modes[1].format.bitCount, 8u);
    for (const ModeInfo& m : modes) EXPECT_TRUE(m.width == 640 && m.height == 480);

    EXPECT_TRUE(device->SetCooperativeLevel(window_, false));
    EXPECT_FALSE(device->SetCooperativeLevel(kNoWindow, false));
    // Each entry breaks one condition only: the first has an accepted depth but the wrong size,
    // the other two have the right size but an unsupported depth.
    for (auto [w, h, bits] : {std::array{800, 600, 16}, std::array{640, 480, 24}, std::array{640, 480, 32}}) {
        EXPECT_FALSE(device->SetDisplayMode(w, h, bits)) << w << "x" << h << "x" << bits;
    }
    ASSERT_TRUE(device->SetDisplayMode(640, 480, 16));
    auto primary = device->CreatePrimarySurface();
    EXPECT_EQ(primary->Width(), 640);
    EXPECT_EQ(primary->Height(), 480);
    EXPECT_EQ(primary->Format().bitCount, 16u);
    EXPECT_EQ(platform_->Screen().TextureFormat(), std::uint32_t(SDL_PIXELFORMAT_RGB565));
    EXPECT_FALSE(primary->IsLost());
    EXPECT_EQ(primary->Restore(), SurfaceResult::kOk);

    // A fill of the primary surface shows at once, as a copy does.
    ASSERT_EQ(primary->ColorFill(0xF800), SurfaceResult::kOk);
    Pump();
    const Picture shown = ReadBack();
    // 0xF800 is full red in 5-6-5. Opposite corners are sampled to show that the fill covers the
    // whole window.
    EXPECT_TRUE(Shows(shown.At(0, 0), 0xF800, false));
    EXPECT_TRUE(Shows(shown.At(639, 479), 0xF800, false));
}

TEST_F(SdlDisplayTest, CopiesToThePrimarySurfaceReachTheWindowInBothLayouts) {
    // Each pass opens a new platform, since the layout is an option given at creation. The pass's
    // surfaces and device are locals, so they are gone before the next Open replaces the platform.
    for (bool rgb555 : {false, true}) {
        SCOPED_TRACE(rgb555 ? "5-5-5" : "5-6-5");
        Open(SdlOptions{true, rgb555}, kWsCaption | kWsSysMenu);
        const std::uint16_t mask = rgb555 ? 0x7FFF : 0xFFFF;
        const Screen screen = Enter(16);
        ASSERT_TRUE(screen.image);
        Surface& primary = *screen.primary;
        Surface& image = *screen.image;
        // In 5-5-5 green has five bits at bit 5 (0x03E0); in 5-6-5 it has six (0x07E0).
        EXPECT_EQ(image.Format().greenMask, rgb555 ? 0x03E0u : 0x07E0u);
        DrawPattern(image, mask);

        // Two rectangles: one in place, one from elsewhere in the image; the rest stays black.
        CopyToClient(primary, image, 0, 0, IntRect{0, 0, 320, 240});
        // The source is 240x180, so the target runs from (400, 300) exactly to the bottom right
        // corner at (640, 480).
        CopyToClient(primary, image, 400, 300, IntRect{100, 50, 340, 230});
        Pump();
        EXPECT_EQ(platform_->Screen().TextureFormat(),
                  std::uint32_t(rgb555 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565));

        const Picture shown = ReadBack();
        ASSERT_EQ(shown.width, 640);
        ASSERT_EQ(shown.height, 480);
        int wrong = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                // Pixels outside both targets must be 0. In the second target the source lies 300
                // to the left and 250 up, so window pixel (400, 300) must show image pixel (100,
                // 50).
                std::uint16_t expected = 0;
                if (x < 320 && y < 240) expected = PatternPixel(x, y, mask);
                if (x >= 400 && y >= 300) expected = PatternPixel(x - 300, y - 250, mask);
                // The counter rises only on a mismatch, and just the first five are described, so
                // a fully wrong picture doesn't print 307200 failures. The total is checked after
                // the loops.
                if (!Shows(shown.At(x, y), expected, rgb555) && ++wrong <= 5) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " shows " << std::hex << shown.At(x, y) << " for "
                                  << expected;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(SdlDisplayTest, EightBitPrimaryShowsItsPaletteAndFollowsPaletteChanges) {
    OpenWindowed();
    const Screen screen = Enter(8);
    ASSERT_TRUE(screen.image);
    DisplayDevice* device = screen.device.get();
    Surface* primary = screen.primary.get();
    Surface* image = screen.image.get();
    ASSERT_EQ(primary->Format().bitCount, 8u);
    ASSERT_EQ(image->Format().bitCount, 8u);
    EXPECT_FALSE(image->SetPalette(nullptr));  // only the primary surface takes a palette

    PaletteColor colors[256];
    // Each index gets its own colour, so a shown colour names its entry: index 10 is red 10, green
    // 245, blue 5, or 0x0AF505, and index 94 is 0x5EA12F.
    for (int i = 0; i < 256; ++i)
        colors[i] = PaletteColor{std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2), 0};
    auto palette = device->CreatePalette(colors);
    ASSERT_TRUE(primary->SetPalette(palette.get()));
    void* pixels;
    std::int32_t pitch;
    ASSERT_EQ(image->Lock(&pixels, &pitch), SurfaceResult::kOk);
    for (int y = 0; y < 480; ++y) {
        // One byte per pixel, so the byte pitch can be used as an index directly. The cast wraps
        // at 256: (7, 3) holds index 10 and (8, 3) holds 11.
        for (int x = 0; x < 640; ++x) static_cast<std::uint8_t*>(pixels)[y * pitch + x] = std::uint8_t(x + y);
    }
    image->Unlock();
    CopyToClient(*primary, *image, 0, 0, IntRect{0, 0, 640, 480});
    Pump();
    // Drops the alpha byte, which the palette colours don't define.
    auto rgb = [](std::uint32_t argb) { return argb & 0xFFFFFF; };
    Picture shown = ReadBack();
    EXPECT_EQ(rgb(shown.At(7, 3)), 0x0AF505u);      // index 10
    EXPECT_EQ(rgb(shown.At(639, 479)), 0x5EA12Fu);  // index (639 + 479) & 255 = 94

    // A fade changes entries without copying anything: the window still follows.
    const PaletteColor dark{1, 2, 3, 0};
    // Changes entry 10 alone. Afterwards (7, 3) must show the new colour while its neighbour (8,
    // 3), index 11, keeps 0x0BF405.
    ASSERT_TRUE(palette->SetEntries(10, 1, &dark));
    palette.reset();  // the surface keeps the colours it was given
    Pump();
    shown = ReadBack();
    EXPECT_EQ(rgb(shown.At(7, 3)), 0x010203u);
    EXPECT_EQ(rgb(shown.At(8, 3)), 0x0BF405u);

    PaletteColor out;
    auto other = device->CreatePalette(colors);
    // Entries 250 to 259 would run past the 256 of a palette, so the whole call must be refused.
    // Had it written the part that fits, entry 255 would hold colors[5] with red 5; the red of 255
    // read below shows that nothing was written.
    EXPECT_FALSE(other->SetEntries(250, 10, colors));
    EXPECT_TRUE(other->GetEntries(255, 1, &out));
    EXPECT_EQ(out.red, 255);
}

TEST_F(SdlDisplayTest, ScaledWindowKeepsTheAspectAndMapsTheMouseIntoTheClientArea) {
    OpenWindowed();
    const Screen screen = Enter(16);
    ASSERT_TRUE(screen.image);
    DrawPattern(*screen.image, 0xFFFF);
    CopyToClient(*screen.primary, *screen.image, 0, 0, IntRect{0, 0, 640, 480});

    // 1300x1000 holds the picture twice over, letterboxed by 10 and 20 pixels.
    SDL_SetWindowSize(platform_->Screen().Window(), 1300, 1000);
    Pump();
    // The read-back covers the scaled picture without the letterbox, hence 1280x960 and not the
    // window's 1300x1000.
    const Picture shown = ReadBack();
    ASSERT_EQ(shown.width, 1280);
    ASSERT_EQ(shown.height, 960);
    // Each image pixel fills a 2x2 block. Its top left and bottom right pixels are both checked,
    // which catches a picture shifted by one window pixel or smoothed between neighbours.
    for (auto [x, y] : {std::array{0, 0}, std::array{639, 479}, std::array{123, 321}}) {
        EXPECT_TRUE(Shows(shown.At(2 * x, 2 * y), PatternPixel(x, y, 0xFFFF), false)) << x << "," << y;
        EXPECT_TRUE(Shows(shown.At(2 * x + 1, 2 * y + 1), PatternPixel(x, y, 0xFFFF), false)) << x << "," << y;
    }

    // SDL_Event is a union, so motion and button events must fill different members. Positions are
    // in window pixels, letterbox included.
    auto push = [&](std::uint32_t type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SdlWindowId();
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = SdlWindowId();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    };
    // The margins (10, 20) come off and the rest is halved: (210, 120) becomes (100, 50). The
    // press one pixel further gives 201 / 2 and 101 / 2, which round down to the same point.
    push(SDL_MOUSEMOTION, 10 + 200, 20 + 100);
    push(SDL_MOUSEBUTTONDOWN, 10 + 201, 20 + 101);
    Pump();
    platform_->SetCapture(window_);  // as the program's window procedure does on a press
    // (4 - 10) / 2 is -3 and (8 - 20) / 2 is -6: positions outside the picture must come through
    // as negative, not clamped to its edge.
    push(SDL_MOUSEMOTION, 4, 8);     // in the letterbox: outside the client area
    push(SDL_MOUSEBUTTONUP, 4, 8);
    Pump();
    platform_->ReleaseCapture();
    const auto mouse = Seen({kMsgMouseMove, kMsgLButtonDown, kMsgLButtonUp});
    // Exactly four messages: neither move may be merged, dropped or doubled.
    ASSERT_EQ(mouse.size(), 4u);
    // Message numbers are stored as int so that they can share a row with negative coordinates,
    // and are cast back for the comparison.
    const std::array<std::array<int, 3>, 4> expected = {{{int(kMsgMouseMove), 100, 50},
                                                         {int(kMsgLButtonDown), 100, 50},
                                                         {int(kMsgMouseMove), -3, -6},
                                                         {int(kMsgLButtonUp), -3, -6}}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(mouse[i].message, std::uint32_t(expected[i][0])) << i;
        EXPECT_EQ(PointParamX(mouse[i].lParam), expected[i][1]) << i;
        EXPECT_EQ(PointParamY(mouse[i].lParam), expected[i][2]) << i;
    }
}

}  // namespace
}  // namespace sdl_test
