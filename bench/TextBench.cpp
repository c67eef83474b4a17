// Wrapping and drawing a paragraph with the smoothed font into a 16-bit screen-sized
// image, opaque and blended.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/MemAllocator.h"
#include "engine/display/ColorTable.h"
#include "engine/display/OffscreenBitmap.h"
#include "engine/drawables/SmoothFont.h"
#include "tools/lib/FontRasterizer.h"

namespace {

// Times the wrapping and drawing of one paragraph at two levels, 32 for opaque and 16 for blended.
// Both benchmarks share a single setup, made at the first call, which holds the font, the image
// and the colour tables. Each run points the global tables at that setup and keeps the image
// locked throughout the timed loop.
const char* kParagraph =
    "The band is ready to play. Pick a song from the list, listen to the tune, and then play it back "
    "on the keyboard. When you get it right, the band plays along with you! Try the harder songs once "
    "you know the easy ones, or record a tune of your own and play it back for your friends.";

// Installed before the font and the image ask for memory.
struct BenchAllocator {
    MemAllocator allocator{"Bench"};
    BenchAllocator() { gDefaultAllocator = &allocator; }
};

struct TextSetup {
    // Must stay the first member, since members are built in the order of their declaration.
    BenchAllocator memory;
    SmoothFont font{1, nullptr};
    OffscreenBitmap screen{640, 480, 16, 0};
    u16 colours[256] = {};
    u32 blend[256] = {};
    bool ok = false;

    TextSetup() {
        FontImage image;
        std::vector<u8> bytes;
        std::string error;
        // The chain stops at the first step that fails and leaves ok false, and then both
        // benchmarks are skipped.
        ok = screen.buffer.pixels != nullptr &&
             RasterizeFont({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 16, 32, 255}, image, error) &&
             BuildFontResource(image, bytes, error) && font.LoadData(bytes.data(), u32(bytes.size())) == 0;
        screen.SetFormat(16, true);
        for (u32 i = 0; i < 256; ++i) {
            // In 565 each step adds one to red and blue and two to green, so entry 31 is 0xFFDF.
            // From 32 on the cast drops the high bits, and 32 gives 0x0820.
            colours[i] = u16(i * 0x0841);
            blend[i] = Spread565(colours[i]);
        }
    }
};

void DrawParagraph(benchmark::State& state, u8 level) {
    // Static, so the global table pointers set below stay valid after the return.
    static TextSetup setup;
    if (!setup.ok) {
        state.SkipWithError("no font");
        return;
    }
    gCurrentColorTable = setup.colours;
    gCurrentBlendTable = setup.blend;
    DrawPort port{&setup.screen, nullptr, 0};
    // Lock fills in the port's pixels and row bytes, which start empty.
    setup.screen.Lock(&port.pixels, &port.rowBytes);
    const Rect box{20, 20, 620, 460};
    for (auto _ : state) {
        setup.font.DrawTextInRect(0, &port, &box, kParagraph, 200, level, kJustifyCentre, nullptr, 90000000);
        benchmark::ClobberMemory();
    }
    setup.screen.Unlock();
    state.counters["chars"] = benchmark::Counter(
        double(std::char_traits<char>::length(kParagraph)) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DrawParagraphOpaque(benchmark::State& state) { DrawParagraph(state, 32); }
void BM_DrawParagraphBlended(benchmark::State& state) { DrawParagraph(state, 16); }

}  // namespace

BENCHMARK(BM_DrawParagraphOpaque);
BENCHMARK(BM_DrawParagraphBlended);
