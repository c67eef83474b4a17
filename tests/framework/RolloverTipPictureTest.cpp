// A half-open and an open tip over run-length caps in their own palette, with text in
// the text palette, drawn into the screen image of each 16-bit layout and compared
// with checked-in pictures. VINTREL_UPDATE_GOLDEN=1 rewrites them after a deliberate
// change; look at them before committing them.
#include "engine/display/PaletteManager.h"
#include "engine/display/ResourceImage.h"
#include "engine/drawables/SmoothFont.h"
#include "game/framework/RolloverTip.h"
#include "tests/drawables/DrawablesFixture.h"
#include "tests/drawables/GoldenPicture.h"
#include "tools/lib/PackFolder.h"
#include "tools/lib/RleEncoder.h"

namespace {

const std::string kData = VINTREL_FRAMEWORK_DATA;
const std::string kFonts = VINTREL_FONT_DATA;
constexpr u32 kArtSlot = 93;
constexpr u32 kTextSlot = 99;
constexpr DisplayMode kScreenMode{640, 480, 16, 1};
constexpr u32 kPictureWidth = 220;
constexpr u32 kPictureHeight = 64;
constexpr u8 kOutline = 10, kFill = 11, kShine = 12;
constexpr u16 kCapHeight = 20;

// A balloon 20 high: outline, a shine line under the top, fill; the caps round off
// with hidden corners.
RlePicture Piece(u32 width, int roundedSide) {
    IndexImage image(width, kCapHeight, kFill);
    for (u32 y = 0; y < kCapHeight; ++y) {
        for (u32 x = 0; x < width; ++x) {
            // Distance from the rounded side, counted from 0. The middle tile passes 0 as its side
            // and gets 99, which is larger than the biggest cut, so none of its columns is
            // rounded.
            const int edge = roundedSide < 0 ? int(x) : roundedSide > 0 ? int(width - 1 - x) : 99;
            const int fromRim = std::min<int>(y, kCapHeight - 1 - y);
            // The cut shrinks by a pixel a row: 3, 2, 1 in rows 0 to 2, then 0, and the same
            // upwards from the bottom. In row 2 of the left cap x = 0 is hidden, x = 1 is outline,
            // x = 2 stays fill and the shine begins at x = 3.
            const int cut = fromRim < 3 ? 3 - fromRim : 0;  // rounded corners
            u8 v = kFill;
            if (y == 0 || y == kCapHeight - 1 || edge == cut) v = kOutline;
            if (y == 2 && edge > cut + 1) v = kShine;
            // This rule comes last because the outline rule has already painted the whole top and
            // bottom rows, corners included.
            if (edge < cut) v = 0;
            image.At(x, y) = v;
        }
    }
    return RlePicture{image, {}};
}

std::vector<PaletteEntry> Colours(std::initializer_list<std::pair<u8, u32>> set) {
    std::vector<PaletteEntry> entries(256, PaletteEntry{0, 0, 0, 0});
    for (const auto& [index, rgb] : set) entries[index] = PaletteEntry{u8(rgb >> 16), u8(rgb >> 8), u8(rgb), 0};
    return entries;
}

class RolloverTipPictureTest : public DrawablesTest {
  protected:
    RolloverTipPictureTest() {
        AddResource(FourCC("BMPC"), "Left.bmc", EncodeRleBitmapEntry(Piece(8, -1), {}));
        AddResource(FourCC("BMPC"), "Middle.bmc", EncodeRleBitmapEntry(Piece(4, 0), {}));
        AddResource(FourCC("BMPC"), "Right.bmc", EncodeRleBitmapEntry(Piece(8, 1), {}));
        std::vector<u8> bytes;
        std::string error;
        EXPECT_TRUE(ReadWholeFile(kFonts + "/DejaVuSans12.fnt", bytes, error)) << error;
        EXPECT_EQ(font.LoadData(bytes.data(), u32(bytes.size())), 0);
    }

    // A display of that layout in place of the fixture's, with the two palettes.
    void UseLayout(bool is565) {
        // The pointer is cleared first so that the App does not refer to a deleted display; it
        // gets the new one once that has its mode.
        app->display = nullptr;
        delete display;
        // The layout belongs to the system's display set-up, so it is chosen before the new
        // Display is initialised.
        system.DisplayConfig().format16 = is565 ? platform::Format565() : platform::Format555();
        display = new Display();
        DisplayConfig config;
        ASSERT_EQ(display->Init(&config), 0);
        ASSERT_EQ(display->SetMode(&kScreenMode), 0);
        app->display = display;
        const auto art = Colours({{kOutline, 0x6A4A1E}, {kFill, 0xFCEFC4}, {kShine, 0xFFFFF4}});
        // 246 and 244 are the text colour and the last letter's colour that a RolloverTip starts
        // with.
        const auto text = Colours({{246, 0x1E2A66}, {244, 0xD2501E}});
        ASSERT_TRUE(display->paletteManager->SetPalette(kArtSlot, 0, 256, art.data()));
        ASSERT_TRUE(display->paletteManager->SetPalette(kTextSlot, 0, 256, text.data()));
    }

    RgbPicture Draw(bool is565) {
        ResourceImage left(FourCC("BMPC"), "Left.bmc"), middle(FourCC("BMPC"), "Middle.bmc"),
            right(FourCC("BMPC"), "Right.bmc");
        for (ResourceImage* image : {&left, &middle, &right}) image->SetPaletteSlot(kArtSlot);
        RolloverTip half({10, 16}, 1, "Click me for help", &left, &right, &middle, &font, 31997, 0);
        RolloverTip open({10, 46}, 1, "Click me for help", &left, &right, &middle, &font, 31997, 0);
        for (RolloverTip* tip : {&half, &open}) {
            tip->SetPaletteSlot(kTextSlot);
            tip->SetMode(0);
        }
        // One frame unrolls at most eight tiles of 4 pixels. The second tip runs until it reports
        // state 1, with 100 frames as the limit in case it does not get there.
        half.Animate(nullptr);
        for (int i = 0; i < 100 && open.state != 1; ++i) open.Animate(nullptr);
        EXPECT_EQ(open.state, 1);

        // The same colour in both layouts: red 5 of 31 and blue 10 of 31, with green 20 of 63 or
        // 10 of 31.
        const u16 background = is565 ? 0x2A8A : 0x154A;  // a teal
        u8* pixels = nullptr;
        i32 rowBytes = 0;
        EXPECT_TRUE(Screen()->Lock(&pixels, &rowBytes));
        for (u32 y = 0; y < kPictureHeight; ++y) {
            for (u32 x = 0; x < kPictureWidth; ++x) reinterpret_cast<u16*>(pixels + rowBytes * i64(y))[x] = background;
        }
        // The port borrows the locked pixels, so the screen stays locked until both the drawing
        // and the reading back are done.
        DrawPort port;
        port.image = Screen();
        port.pixels = pixels;
        port.rowBytes = rowBytes;
        half.DrawClipped(&port, nullptr, false);
        open.DrawClipped(&port, nullptr, false);
        RgbPicture picture{kPictureWidth, kPictureHeight, {}};
        const u32 greenBits = is565 ? 6 : 5;
        for (u32 y = 0; y < kPictureHeight; ++y) {
            for (u32 x = 0; x < kPictureWidth; ++x) {
                const u32 p = reinterpret_cast<const u16*>(pixels + rowBytes * i64(y))[x];
                // Shifts bind tighter than the mask: red is (p >> 11) & 31 in 565 and (p >> 10) &
                // 31 in 555, where the mask also drops the unused top bit.
                const u32 r = p >> (5 + greenBits) & 31, g = p >> 5 & ((1u << greenBits) - 1), b = p & 31;
                // The top bits are repeated at the bottom so that full scale stays full scale: 31
                // becomes 248 | 7 = 255, and a six-bit 63 becomes 252 | 3 = 255.
                picture.rgb.push_back(u8(r << 3 | r >> 2));
                picture.rgb.push_back(u8(greenBits == 6 ? (g << 2 | g >> 4) : (g << 3 | g >> 2)));
                picture.rgb.push_back(u8(b << 3 | b >> 2));
            }
        }
        Screen()->Unlock();
        return picture;
    }

    SmoothFont font{39, nullptr};
};

TEST_F(RolloverTipPictureTest, HalfOpenAndOpenTipsMatchThePictures) {
    for (const bool is565 : {true, false}) {
        UseLayout(is565);
        const std::string golden = kData + (is565 ? "/RolloverTips565.png" : "/RolloverTips555.png");
        if (!MatchGoldenPicture(Draw(is565), golden)) std::printf("rewrote %s\n", golden.c_str());
    }
}

}  // namespace
