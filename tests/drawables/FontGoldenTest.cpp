// A two-line text drawn with the checked-in font the tool built, against a checked-in
// picture. Neither is rebuilt here, so a new FreeType or font package cannot change
// what is compared. VINTREL_UPDATE_GOLDEN=1 rewrites the picture after a deliberate
// change; look at it before committing it.
#include "engine/display/ColorTable.h"
#include "engine/resources/PackedResFile.h"
#include "engine/resources/ResourceManager.h"
#include "tests/drawables/FontFixtures.h"
#include "tests/drawables/GoldenPicture.h"
#include "tests/drawables/TextCanvas.h"
#include "tests/resources/ResourceFixtures.h"
#include "tools/lib/PackFolder.h"
#include "tools/lib/RgbPng.h"

namespace {

const std::string kData = VINTREL_DRAWABLES_DATA;

RgbPicture ToRgb(const TextCanvas& canvas) {
    RgbPicture picture{u32(canvas.Width()), u32(canvas.Height()), {}};
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const u32 p = canvas.Get(x, y);
            const u32 r = p >> 11, g = (p >> 5) & 63, b = p & 31;
            picture.rgb.push_back(u8(r << 3 | r >> 2));
            picture.rgb.push_back(u8(g << 2 | g >> 4));
            picture.rgb.push_back(u8(b << 3 | b >> 2));
        }
    }
    return picture;
}

class FontGoldenTest : public ScratchTest {};

TEST_F(FontGoldenTest, HelloWorldMatchesThePicture) {
    std::vector<u8> bytes;
    std::string error;
    ASSERT_TRUE(ReadWholeFile(kData + "/DejaVuSans12.fnt", bytes, error)) << error;
    PackedFileWriter writer;
    AddEntry(writer, "FONT", "DejaVuSans12.fnt", bytes);
    PackedResFile library(WritePacked("fonts.dat", writer).c_str());
    ResourceManager manager;
    ASSERT_EQ(manager.AddLibrary(&library), 0);
    SmoothFont font(1, "DejaVuSans12.fnt");
    manager.RemoveLibrary(&library);
    ASSERT_TRUE(font.IsValid());

    // Colour 1 a warm white, colour 2 a fixed orange, on dark blue.
    u16 colours[256] = {};
    colours[1] = 0xFFB6;
    gCurrentColorTable = colours;
    TextCanvas canvas(72, 40, 16, true);
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) canvas.Set(x, y, 0x0010 | (y / 4) << 5);
    }
    const Rect box{2, 3, 70, 38};
    font.DrawTextInRect(0, canvas.Port(), &box, "Hello\nworld", 1, 32, kJustifyCentre, nullptr, 90000000);
    gCurrentColorTable = nullptr;
    EXPECT_TRUE(canvas.BorderIntact());

    const std::string golden = kData + "/HelloWorld.png";
    if (!MatchGoldenPicture(ToRgb(canvas), golden)) GTEST_SKIP() << "rewrote " << golden;
}

}  // namespace
