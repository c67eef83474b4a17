// Item lists ("ITM#") with arbitrary text, with the engine's item kinds registered,
// fonts loaded and a few pictures and an animation stored: the text is parsed into a
// dialog's list (nested lists included), shown, drawn once into a 16-bit picture and
// hidden again, all inside the text and the picture.
#include <cstdint>

#include "engine/core/Application.h"
#include "engine/core/EngineServices.h"
#include "engine/core/WindowProc.h"
#include "engine/display/Display.h"
#include "engine/display/DisplayWindow.h"
#include "engine/display/OffscreenBitmap.h"
#include "engine/drawables/Dialog.h"
#include "engine/drawables/EngineItemKinds.h"
#include "engine/drawables/SmoothFont.h"
#include "engine/startup/StandardServices.h"
#include "fuzz/FuzzFolder.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tools/lib/AnimationPacker.h"
#include "tools/lib/BitmapEncoder.h"
#include "tools/lib/FontWriter.h"
#include "tools/lib/RleEncoder.h"

namespace {

// Characters 32 to 255, each a small block of full coverage, so text has width,
// height and pixels to draw.
std::vector<u8> FontResource() {
    FontImage image;
    image.lineHeight = 9;
    image.ascent = 7;
    image.descent = 2;
    for (int c = 32; c <= 255; ++c) {
        FontGlyphImage g;
        g.advance = i8(3 + c % 5);
        g.yOffset = -6;
        g.width = u8(1 + c % 4);
        g.height = 6;
        g.pixels.assign(size_t(g.width) * g.height, u8(c % 3 ? 255 : 128));
        image.glyphs.push_back(g);
    }
    std::vector<u8> bytes;
    std::string error;
    BuildFontResource(image, bytes, error);
    return bytes;
}

class ItemListWorld {
  public:
    ItemListWorld() {
        platform::SetCurrent(&headless_);
        gDisplayWindow = platform::kNoWindow;
        gMarkerWindow = platform::kNoWindow;
        InstallEngineServices();
        app_ = new Application;
        display_.instancePolicy = kInstanceAllowMany;
        config_ = AppConfig{&display_, &sound_};
        if (app_->Init(&config_) != 0) __builtin_trap();
        RegisterEngineItemKinds();
        const std::vector<u8> font = FontResource();
        for (u32 n = 0; n < 4; ++n) {
            auto* f = new SmoothFont(n, nullptr);
            if (f->LoadData(font.data(), u32(font.size())) != 0) __builtin_trap();
            app_->AddFont(f);
        }
        StorePictures();
        picture_ = new OffscreenBitmap(640, 480, 16, 0);
    }

    // Builds, shows, draws and hides a dialog over the text.
    void Run(const uint8_t* data, size_t size) {
        folder_.Store("ITM#", "Fuzz.itm", std::vector<u8>(data, data + size));
        folder_.Serve(app_->resources);
        Dialog dialog("Fuzz.itm", 7);
        dialog.Show(false);
        u8* pixels = nullptr;
        i32 rowBytes = 0;
        if (picture_->Lock(&pixels, &rowBytes)) {
            DrawPort port{picture_, pixels, rowBytes};
            const Rect all{0, 0, 640, 480};
            dialog.Draw(&port, &all);
            picture_->Unlock();
        }
        dialog.Hide(false);
    }

  private:
    // What the items may name: "Face.amc" (two frames), "Pic.bmc" and "Plain.bmc".
    void StorePictures() {
        IndexImage a(12, 8, 40), b(9, 11, 41);
        a.At(0, 0) = 0;
        AnimationSpec spec;
        AnimationFrameSpec first, second;
        first.image = a;
        second.image = b;
        second.x = 2;
        first.drawFlags = kImageTransparent;
        spec.frames = {first, second};
        folder_.Store("ANMC", "Face.amc", PackAnimation(spec).bytes);
        folder_.Store("BMPC", "Pic.bmc", EncodeRleBitmapEntry(RlePicture{a, {}}, RleEntryOptions{}));
        folder_.Store("BMPX", "Plain.bmc", EncodeBitmapEntry(b));
    }

    platform::HeadlessPlatform headless_;
    DisplayConfig display_;
    u8 sound_ = 0;
    AppConfig config_;
    Application* app_ = nullptr;  // lives as long as the process
    FuzzFolder folder_;
    OffscreenBitmap* picture_ = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 14) return 0;
    static ItemListWorld world;
    world.Run(data, size);
    return 0;
}
