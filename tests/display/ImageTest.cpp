/*
 * Checks how an offscreen image takes its channel layout from the screen, clips a draw and hands
 * it to a blitter, and how the numbered blitter registry owns and chooses blitters. A recording
 * blitter is attached to an image, the image is drawn through a port over a second bitmap, and the
 * rectangles and offset that arrived are compared with hand-worked values. The current palette
 * slot is shared state that a draw changes, so tests select slot 6 beforehand and look at the slot
 * afterwards. The registry outlives a single test, so its fixture empties it at the end.
 */
#include "engine/display/Blitter16.h"
#include "engine/display/BlitterRegistry.h"
#include "engine/display/ColorTable.h"
#include "tests/display/DisplayTestSupport.h"

namespace {

// Records what it is asked to draw and draws nothing.
class SpyBlitter : public PixelBlitter {
  public:
    // The counter is optional and not owned, and it must outlive the blitter. A blitter still
    // owned by the registry when a test body ends is deleted by the fixture's destructor, after
    // the body's locals are gone.
    explicit SpyBlitter(int* deaths = nullptr) : deaths_(deaths) {}
    ~SpyBlitter() override {
        if (deaths_) ++*deaths_;
    }
    // Keeps x and y as they arrive, so a test can see that they are the unclipped position. The
    // clip rectangle is read without a null check, so the image must supply one even when its
    // caller passed none.
    bool Blit(void*, u16, DrawPort*, i32 x, i32 y, const Rect* clipped) override {
        ++blits;
        lastX = x;
        lastY = y;
        lastClipped = *clipped;
        return result;
    }
    // Reads all four of its named pointers unchecked, so the tests that pass null extents or
    // offset also prove that the image fills in defaults before calling. The destination rectangle
    // is not recorded.
    bool BlitScaled(void*, u16, DrawPort*, const Rect*, const Rect* clipped, const Rect* extent,
                    const Rect* sourceExtent, const Point* sourceOffset) override {
        ++scaled;
        lastClipped = *clipped;
        lastExtent = *extent;
        lastSourceExtent = *sourceExtent;
        lastOffset = *sourceOffset;
        return result;
    }

    int blits = 0, scaled = 0;
    i32 lastX = 0, lastY = 0;
    Rect lastClipped, lastExtent, lastSourceExtent;
    Point lastOffset;
    // Set to false to play a failing blitter.
    bool result = true;

  private:
    int* deaths_;
};

class ImageTest : public DisplayTest {};

TEST_F(ImageTest, ChannelLayoutFollowsTheScreenAtConstruction) {
    // Without a 5-6-5 screen a 16-bit image has five bits per colour and the top bit for alpha:
    // red is 0x1F shifted up by 10, which gives 0x7C00.
    OffscreenBitmap before(4, 4, 16, 0);
    EXPECT_EQ(before.channelBits[kGreen], 5);
    EXPECT_EQ(before.channelMasks[kRed], 0x7C00u);
    EXPECT_EQ(before.channelMasks[kAlpha], 0x8000u);
    EXPECT_EQ(before.channelShifts[kRed], 10);

    // The argument asks for a 5-6-5 screen. Green's sixth bit pushes red up to bit 11, and 5 + 6 +
    // 5 uses all 16 bits, which leaves an alpha mask of 0.
    UseScreen(true);
    OffscreenBitmap after(4, 4, 16, 0);
    EXPECT_EQ(after.channelBits[kGreen], 6);
    EXPECT_EQ(after.channelMasks[kRed], 0xF800u);
    EXPECT_EQ(after.channelMasks[kGreen], 0x07E0u);
    EXPECT_EQ(after.channelMasks[kBlue], 0x001Fu);
    EXPECT_EQ(after.channelMasks[kAlpha], 0u);
    EXPECT_EQ(after.channelShifts[kRed], 11);
    EXPECT_EQ(before.channelBits[kGreen], 5) << "existing images keep their layout";

    // These two depths have layouts of their own: 32-bit alpha is the top byte, and 8-bit pixels
    // are palette indexes without channel bits.
    OffscreenBitmap wide(2, 2, 32, 0), indexed(2, 2, 8, 0);
    EXPECT_EQ(wide.channelMasks[kAlpha], 0xFF000000u);
    EXPECT_EQ(wide.channelShifts[kAlpha], 24);
    EXPECT_EQ(indexed.channelBits[kGreen], 0);
    EXPECT_EQ(PixelFormatFor(12, false).masks[kRed], 0u) << "unused depths have no channels";
}

TEST_F(ImageTest, DrawClipsPlacesAndRestoresSlotZero) {
    PaletteManager& palettes = UsePaletteManager();
    // The slot has to be filled, because selecting an empty slot falls back to slot 0 and the
    // later checks for 0 would then prove nothing.
    palettes.SetPalette(6, 0, 256, DefaultColors().data());
    OffscreenBitmap image(5, 4, 16, 0);
    image.SetPaletteSlot(6);
    SpyBlitter spy;
    image.SetBlitter(&spy);
    OffscreenBitmap target(10, 8, 16, 0);
    DrawPort port{&target, target.buffer.pixels, target.buffer.rowBytes};

    palettes.SelectPalette(6);
    const Rect clip{0, 0, 7, 20};
    // At (-2, 6) the 5 x 4 image covers x -2 to 3 and y 6 to 10. The 10 x 8 target cuts this to 0
    // to 3 and 6 to 8, and the clip's 7 and 20 cut nothing more.
    EXPECT_TRUE(image.Draw(&port, -2, 6, &clip));
    EXPECT_EQ(spy.blits, 1);
    // The position stays unclipped so that the blitter can find the first visible source column: 0
    // - (-2) = 2.
    EXPECT_EQ(spy.lastX, -2);
    EXPECT_EQ(spy.lastY, 6);
    EXPECT_EQ(spy.lastClipped, (Rect{0, 6, 3, 8}));
    EXPECT_EQ(palettes.GetCurrent(), 0u) << "slot 0 after the draw, not the slot before it";

    spy.result = false;
    EXPECT_FALSE(image.Draw(&port, 0, 0, nullptr)) << "the blitter's answer is the draw's";
    EXPECT_EQ(palettes.GetCurrent(), 0u);
}

TEST_F(ImageTest, NothingToDrawTouchesNeitherBlitterNorPalette) {
    PaletteManager& palettes = UsePaletteManager();
    palettes.SetPalette(6, 0, 256, DefaultColors().data());
    OffscreenBitmap image(5, 4, 16, 0), empty(0, 4, 16, 0);
    SpyBlitter spy;
    image.SetBlitter(&spy);
    empty.SetBlitter(&spy);
    OffscreenBitmap target(10, 8, 16, 0);
    DrawPort port{&target, target.buffer.pixels, target.buffer.rowBytes};
    const Rect clip{0, 0, 3, 3};
    const Rect farDest{20, 20, 30, 30};

    // Serves as a marker: a real draw leaves slot 0 current, so a 6 at the end shows that the
    // draws returned before touching the palette.
    palettes.SelectPalette(6);
    // Right and bottom edges are exclusive. x = 10 starts on the target's right edge, x = -5 ends
    // the 5-wide image at 0, and (4, 4) lies past a clip that ends at 3. Having nothing to draw
    // counts as success.
    EXPECT_TRUE(image.Draw(&port, 10, 0, nullptr));
    EXPECT_TRUE(image.Draw(&port, -5, 0, nullptr));
    EXPECT_TRUE(image.Draw(&port, 4, 4, &clip));
    EXPECT_TRUE(empty.Draw(&port, 1, 1, nullptr));
    EXPECT_TRUE(image.DrawScaled(&port, &farDest, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(spy.blits + spy.scaled, 0);
    EXPECT_EQ(palettes.GetCurrent(), 6u) << "no palette was selected";
}

TEST_F(ImageTest, MissingBlitterOrEmptyExtentNeverCrash) {
    OffscreenBitmap image(5, 4, 16, 0);
    OffscreenBitmap target(10, 8, 16, 0);
    DrawPort port{&target, target.buffer.pixels, target.buffer.rowBytes};
    image.SetBlitter(nullptr);
    const Rect dest{0, 0, 8, 8};
    // A missing blitter is a failure, unlike a draw that is clipped away, which returns true.
    EXPECT_FALSE(image.Draw(&port, 0, 0, nullptr));
    EXPECT_FALSE(image.DrawScaled(&port, &dest, nullptr, nullptr, nullptr, nullptr));

    SpyBlitter spy;
    image.SetBlitter(&spy);
    // Zero wide. A blitter is attached by now, so the true result with no scaled call shows that
    // the empty extent itself ended the draw.
    const Rect flat{0, 0, 0, 8};
    const Point origin{0, 0};
    EXPECT_TRUE(image.DrawScaled(&port, &dest, nullptr, &flat, &dest, &origin));
    EXPECT_EQ(spy.scaled, 0);
}

TEST_F(ImageTest, ScaledDrawDefaultsAndTheSameSizeShortcut) {
    OffscreenBitmap image(5, 4, 16, 0);
    SpyBlitter spy;
    image.SetBlitter(&spy);
    OffscreenBitmap target(20, 20, 16, 0);
    DrawPort port{&target, target.buffer.pixels, target.buffer.rowBytes};

    // 8 - 3 = 5 and 6 - 2 = 4 match the image's size, so the unscaled path is taken and the odd
    // extents and offset are ignored.
    const Rect same{3, 2, 8, 6}, bogus{0, 0, 1, 1};
    const Point offset{9, 9};
    EXPECT_TRUE(image.DrawScaled(&port, &same, nullptr, &bogus, &bogus, &offset));
    EXPECT_EQ(spy.blits, 1) << "a destination of the image's size draws unscaled";
    EXPECT_EQ(spy.scaled, 0);
    EXPECT_EQ(spy.lastX, 3);
    EXPECT_EQ(spy.lastY, 2);

    const Rect bigger{3, 2, 13, 10};
    // Without an extent the image's own size is placed at the destination's corner: 3 + 5 = 8 and
    // 2 + 4 = 6. The offset of (9, 9) is dropped along with it and arrives as (0, 0).
    EXPECT_TRUE(image.DrawScaled(&port, &bigger, nullptr, nullptr, nullptr, &offset));
    EXPECT_EQ(spy.scaled, 1);
    EXPECT_EQ(spy.lastExtent, (Rect{3, 2, 8, 6})) << "no extent: the image at dest's top-left";
    EXPECT_EQ(spy.lastSourceExtent, (Rect{0, 0, 5, 4}));
    EXPECT_EQ(spy.lastOffset, (Point{0, 0}));
    EXPECT_EQ(spy.lastClipped, bigger);

    const Rect extent{0, 0, 20, 20};
    // A given extent is passed on unchanged, while the missing source extent and offset still get
    // their defaults.
    EXPECT_TRUE(image.DrawScaled(&port, &bigger, nullptr, &extent, nullptr, nullptr));
    EXPECT_EQ(spy.lastExtent, extent);
    EXPECT_EQ(spy.lastSourceExtent, (Rect{0, 0, 5, 4}));
    EXPECT_EQ(spy.lastOffset, (Point{0, 0}));
}

TEST_F(ImageTest, ContainsIsTheImageRectangle) {
    OffscreenBitmap image(5, 4, 16, 0);
    const Point inside{4, 3}, right{5, 0}, below{0, 4}, left{-1, 0};
    // The qualified name bypasses virtual dispatch, so the base class version is tested whatever
    // OffscreenBitmap overrides.
    EXPECT_TRUE(image.Image::Contains(&inside));
    EXPECT_FALSE(image.Image::Contains(&right));
    EXPECT_FALSE(image.Image::Contains(&below));
    EXPECT_FALSE(image.Image::Contains(&left));
    // Starts with non-zero values so that the zeros below prove the box is written even when no
    // colour is found.
    Rect box{1, 1, 1, 1};
    EXPECT_FALSE(image.Image::FindColorBounds(3, &box));
    EXPECT_EQ(box, (Rect{0, 0, 0, 0}));
}

class BlitterRegistryTest : public DisplayTest {
  protected:
    // Leftover entries would reach the next test, and owned blitters would never be freed.
    ~BlitterRegistryTest() override { ClearBlitters(); }
};

TEST_F(BlitterRegistryTest, ReplacingDeletesOnlyOwnedBlittersThatDiffer) {
    int deaths = 0;
    auto* first = new SpyBlitter(&deaths);
    // The last argument, 1, makes the registry the owner. Registering the same pointer again must
    // not delete it, or the entry would point at a freed object.
    RegisterBlitter(2, first, 1);
    RegisterBlitter(2, first, 1);
    EXPECT_EQ(deaths, 0) << "the same blitter again is kept";
    auto* second = new SpyBlitter(&deaths);
    RegisterBlitter(2, second, 1);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(GetBlitter(2), second);

    // Lives on the stack, so it is registered with 0; a delete by the registry would be invalid.
    // Its own destructor counts only after the checks are done.
    SpyBlitter kept(&deaths);
    RegisterBlitter(2, &kept, 0);
    EXPECT_EQ(deaths, 2) << "the owned one it replaced goes";
    RegisterBlitter(2, new SpyBlitter(&deaths), 1);
    EXPECT_EQ(deaths, 2) << "a blitter the entry did not own is left alone";
    UnregisterBlitter(2);
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(GetBlitter(2), nullptr);
    UnregisterBlitter(2);  // nothing left: nothing happens
}

TEST_F(BlitterRegistryTest, ClearKeepsBlittersItDoesNotOwn) {
    int deaths = 0;
    SpyBlitter outside(&deaths);
    RegisterBlitter(0, new SpyBlitter(&deaths), 1);
    RegisterBlitter(10000, &outside, 0);
    RegisterBlitter(3, new SpyBlitter(&deaths), 1);
    EXPECT_EQ(GetBlitter(10000), &outside);
    EXPECT_EQ(GetBlitter(7), nullptr);
    ClearBlitters();
    // Two owned blitters are gone. The third entry is removed as well, but its object survives, or
    // the count would be 3.
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(GetBlitter(0), nullptr);
    EXPECT_EQ(GetBlitter(10000), nullptr);
}

TEST_F(BlitterRegistryTest, BitmapsChooseTheirBlitterByDepthKeyAndLayout) {
    Blitter* standard[5];
    for (u32 n = 0; n < 5; ++n) {
        // One distinct object per number, so comparing pointers tells which number the bitmap's
        // constructor looked up.
        standard[n] = new SpyBlitter;
        RegisterBlitter(n, standard[n], 1);
    }
    // Transparency picks 1 at 8 bits and 3 at 16 bits, even on a 5-6-5 screen. Plain 16-bit images
    // get 2, or 4 on a 5-6-5 screen, and the 24-bit and 32-bit cases get 4.
    struct Case {
        u8 depth;
        u16 flags;
        bool screen565;
        u32 number;
    } cases[] = {{8, kImageTransparent, false, 1},
                 {8, 0, false, 0},
                 {16, kImageTransparent, true, 3},
                 {16, 0, false, 2},
                 {16, 0, true, 4},
                 {24, 0, false, 4},
                 {32, kImageTransparent, true, 4}};
    for (const Case& c : cases) {
        // Undoes the 5-6-5 screen of an earlier case. This must come before the bitmap is built,
        // since the layout is read at construction.
        display_.screen = nullptr;
        if (c.screen565) UseScreen(true);
        OffscreenBitmap b(2, 2, c.depth, c.flags);
        EXPECT_EQ(b.GetBlitter(), standard[c.number]) << int(c.depth) << " bits, flags " << c.flags;
    }
    OffscreenBitmap odd(2, 2, 12, 0);
    EXPECT_EQ(odd.GetBlitter(), nullptr) << "other depths keep the blitter they had";
}

}  // namespace
