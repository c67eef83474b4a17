/*
 * Builds and tears down the shared surroundings for item kind tests: the kinds are registered, a
 * second font joins the application and small pictures become resources, so that a list made from
 * record text finds what it loads. The fixture holds one list at a time, and a drawable's result
 * is read back as a single pixel.
 */
#include "tests/framework/ItemKindFixture.h"

#include "engine/core/Application.h"
#include "game/framework/ProgramItemKinds.h"
#include "tools/lib/AnimationPacker.h"
#include "tools/lib/RleEncoder.h"

ItemKindsTest::ItemKindsTest() {
    RegisterProgramItemKinds();
    FontImage image = LayoutFontImage();
    image.ascent = 10;
    image.lineHeight = 12;
    tall = new Font(kTallFont, nullptr);
    const std::vector<u8> bytes = FontBytes(image);
    EXPECT_EQ(tall->LoadData(bytes.data(), u32(bytes.size())), 0);
    app->AddFont(tall);
    AddAnimation("Box.amc", 2, 20, 10, kFaceColour);
    AddAnimation("TS_Options_Slider.amc", 2, 20, 4, kKnobColour);
    AddPicture("TS_Options_V_Slide.bmc", 100, 6, kBarColour, 0, 0);
    AddPicture("Level.bmc", 20, 20, kLevelColour, 300, 10);
}

ItemKindsTest::~ItemKindsTest() {
    // The list must go before the font is removed and the kinds are unregistered; left to member
    // destruction, it would still exist during both.
    list_.reset();
    app->RemoveFont(kTallFont);
    UnregisterProgramItemKinds();
}

void ItemKindsTest::AddAnimation(const std::string& name, u32 frames, u32 w, u32 h, u8 first) {
    AnimationSpec spec;
    for (u32 k = 0; k < frames; ++k) {
        AnimationFrameSpec frame;
        frame.image = IndexImage(w, h, u8(first + k));
        spec.frames.push_back(frame);
    }
    const PackedAnimation packed = PackAnimation(spec);
    AddResource(packed.type, name, packed.bytes);
}

void ItemKindsTest::AddPicture(const std::string& name, u32 w, u32 h, u8 colour, i16 left, i16 top) {
    IndexImage image(w, h, colour);
    image.At(0, 0) = 0;
    RleEntryOptions options;
    options.left = left;
    options.top = top;
    AddResource(FourCC("BMPC"), name, EncodeRleBitmapEntry(RlePicture{image, {}}, options));
}

ItemList& ItemKindsTest::Build(const std::string& records) {
    // The old list goes before text_, whose buffer it was built over, is changed.
    list_.reset();
    text_ = "{0,0,0,0}, " + records;
    list_ = std::make_unique<ItemList>(text_.c_str(), u32(text_.size()), nullptr, false);
    return *list_;
}

int ItemKindsTest::PixelOf(Drawable& d, i16 x, i16 y) {
    const int v = ShownAt(d, x, y);
    // A negative result means nothing was drawn, so colour 0 and no drawing look the same to
    // callers.
    return v < 0 ? 0 : v;
}
