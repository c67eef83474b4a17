// ITM# texts with arbitrary bytes, read with every item kind registered, the engine's
// and the program's: a list must build, draw, take a click on each item and a key, and
// go again without reading outside its text or leaving anything behind.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/MemAllocator.h"
#include "engine/core/TimerQueue.h"
#include "engine/display/OffscreenBitmap.h"
#include "engine/drawables/Font.h"
#include "engine/drawables/ItemList.h"
#include "engine/resources/ResourceManager.h"
#include "game/framework/ProgramItemKinds.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tools/lib/FontWriter.h"

namespace {

// Letters 5 wide with one pixel each; the space 3, the ellipsis 4.
std::vector<u8> SmallFont() {
    FontImage image;
    image.lineHeight = 12;
    image.ascent = 10;
    image.descent = 2;
    for (int c = 32; c <= 255; ++c) {
        FontGlyphImage g;
        g.advance = c == ' ' ? 3 : c == 133 ? 4 : 5;
        if (c != ' ') {
            g.yOffset = -1;
            g.width = 1;
            g.height = 1;
            g.pixels = {255};
        }
        image.glyphs.push_back(g);
    }
    std::vector<u8> bytes;
    std::string error;
    BuildFontResource(image, bytes, error);
    return bytes;
}

// An application with a clock, a dispatcher, an empty resource manager and the fonts
// the program's lists name, and every item kind registered.
class ItemWorld {
  public:
    ItemWorld() {
        platform::SetCurrent(&headless_);
        // Buttons flash for a tenth of a second on the platform clock.
        headless_.SetAutoAdvance(5);
        gDefaultAllocator = &allocator_;
        app_ = new Application;
        app_->timerQueue = new TimerQueue(16);
        app_->dispatcher = new EventDispatcher(16);
        app_->resources = new ResourceManager;
        const std::vector<u8> font = SmallFont();
        for (u32 number : {0u, 5u, 6u, 7u, 16u, 39u, 40u}) {
            auto* f = new Font(number, nullptr);
            f->LoadData(font.data(), u32(font.size()));
            app_->AddFont(f);
        }
        RegisterProgramItemKinds();
        // Its pixels come from the allocator set above.
        canvas_ = new OffscreenBitmap(640, 480, 8, 0);
    }

    void Exercise(const u8* data, size_t size) {
        ItemList list(reinterpret_cast<const char*>(data), u32(size), nullptr, true);
        list.SetPaletteSlot(3);
        list.Show(true);
        Draw(list);
        for (const ItemEntry& entry : list.Items()) {
            const Rect* r = entry.item->GetBounds();
            Point p{i16((r->left + r->right) / 2), i16((r->top + r->bottom) / 2)};
            app_->dispatcher->MouseDown(&p, 1, 0);
            app_->dispatcher->MouseMoved(&p);
            app_->dispatcher->MouseUp(&p, 1);
        }
        app_->dispatcher->KeyDown('a', 0);
        app_->dispatcher->KeyDown(13, 0);
        app_->timerQueue->Update();
        Draw(list);
    }

  private:
    void Draw(ItemList& list) {
        u8* pixels = nullptr;
        i32 rowBytes = 0;
        if (!canvas_->Lock(&pixels, &rowBytes) || !pixels) return;
        DrawPort port{canvas_, pixels, rowBytes};
        list.DrawClipped(&port, nullptr, false);
        canvas_->Unlock();
    }

    platform::HeadlessPlatform headless_;
    MemAllocator allocator_{"Fuzz"};
    Application* app_ = nullptr;
    OffscreenBitmap* canvas_ = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ItemWorld world;
    world.Exercise(data, size);
    return 0;
}
