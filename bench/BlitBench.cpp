// Pixel blitters over a full 640 x 480 frame beside memcpy (the limit for a plain
// copy) and SDL_BlitSurface on the same pixels.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/MemAllocator.h"
#include "engine/display/Blitter16.h"
#include "engine/display/Blitter8.h"
#include "engine/display/ColorTable.h"
#include "engine/display/OffscreenBitmap.h"
#include "engine/display/PaletteManager.h"

namespace {

constexpr int kW = 640;
constexpr int kH = 480;

void Randomise(u8* p, size_t n) {
    // The fixed seed gives the same bytes on every run and for every buffer of the same size, so
    // the copies compared work on equal data.
    std::mt19937 random(42);
    for (size_t i = 0; i < n; ++i) p[i] = u8(random());
}

void ReportFrame(benchmark::State& state, size_t bytesPerFrame) {
    // Takes the total over all iterations; the library divides it by the time. Frames of 614400
    // bytes at 1000 a second show as 614.4 million bytes a second.
    state.SetBytesProcessed(i64(state.iterations()) * i64(bytesPerFrame));
    state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The display classes allocate through the default allocator.
struct Memory {
    // The global points at this object's own member, so it holds only while the object lives. Keep
    // one at a time: the destructor of a second would clear the pointer for the first as well.
    Memory() : allocator("Bench") { gDefaultAllocator = &allocator; }
    ~Memory() { gDefaultAllocator = nullptr; }
    MemAllocator allocator;
};

// Draws the whole image into the target once per iteration.
void DrawFrames(benchmark::State& state, OffscreenBitmap& source, OffscreenBitmap& target) {
    DrawPort port{&target, target.buffer.pixels, target.buffer.rowBytes};
    for (auto _ : state) {
        source.Draw(&port, 0, 0, nullptr);
        benchmark::DoNotOptimize(target.buffer.pixels);
        benchmark::ClobberMemory();
    }
    // Counts the bytes written, two per target pixel, even when the source has 8 bits. The
    // conversions can thus be compared directly with the plain copies.
    ReportFrame(state, size_t(kW) * kH * 2);
}

void BM_Memcpy640x480(benchmark::State& state) {
    // Two bytes per pixel, 614400 in all, the size of one 16-bit frame.
    std::vector<u8> src(kW * kH * 2), dst(kW * kH * 2);
    Randomise(src.data(), src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    ReportFrame(state, src.size());
}
BENCHMARK(BM_Memcpy640x480);

void BM_Blitter16Copy640x480(benchmark::State& state) {
    // Declared first so that it is destroyed last: the bitmaps are gone before the default
    // allocator is set back to null.
    Memory memory;
    OffscreenBitmap source(kW, kH, 16, 0), target(kW, kH, 16, 0);
    Randomise(source.buffer.pixels, size_t(kW) * kH * 2);
    Blitter16 blitter;
    source.SetBlitter(&blitter);
    DrawFrames(state, source, target);
}
BENCHMARK(BM_Blitter16Copy640x480);

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr MakeSurface(int depth, Uint32 format) {
    // SDL returns null on failure. The pointer then holds nothing and calls no deleter, and the
    // callers test for it before drawing.
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, depth, format), SDL_FreeSurface);
}

// Blits random source pixels without blending, once per iteration.
void SdlBlitFrames(benchmark::State& state, SDL_Surface* src, SDL_Surface* dst) {
    // The pitch is the length of a row in bytes, including any padding, so this fills surfaces of
    // either depth.
    Randomise(static_cast<u8*>(src->pixels), size_t(src->pitch) * kH);
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    for (auto _ : state) {
        // The first blit also works out the mapping between the two formats; SDL keeps it with the
        // source surface for the later ones.
        SDL_BlitSurface(src, nullptr, dst, nullptr);
        benchmark::DoNotOptimize(dst->pixels);
        benchmark::ClobberMemory();
    }
    ReportFrame(state, size_t(kW) * kH * 2);
}

void BM_SdlBlit16Copy640x480(benchmark::State& state) {
    SurfacePtr src = MakeSurface(16, SDL_PIXELFORMAT_RGB555), dst = MakeSurface(16, SDL_PIXELFORMAT_RGB555);
    if (!src || !dst) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SdlBlitFrames(state, src.get(), dst.get());
}
BENCHMARK(BM_SdlBlit16Copy640x480);

std::vector<PaletteEntry> BenchColors() {
    std::vector<PaletteEntry> colors(256);
    // The second component wraps at 256: entry 100 is 100, 300 - 256 = 44, 155. The first equals
    // the index, so no two entries are alike.
    for (int i = 0; i < 256; ++i) colors[i] = PaletteEntry{u8(i), u8(i * 3), u8(255 - i), 0};
    return colors;
}

void BM_Blitter8To16_640x480(benchmark::State& state) {
    Memory memory;
    PaletteManager palettes;
    const std::vector<PaletteEntry> colors = BenchColors();
    // The source pixels are only indexes, so the colours must be set and selected before anything
    // is drawn.
    palettes.SetPalette(0, 0, 256, colors.data());
    palettes.SelectPalette(0);
    OffscreenBitmap source(kW, kH, 8, 0), target(kW, kH, 16, 0);
    Randomise(source.buffer.pixels, size_t(kW) * kH);
    Blitter8 blitter;
    source.SetBlitter(&blitter);
    DrawFrames(state, source, target);
}
BENCHMARK(BM_Blitter8To16_640x480);

void BM_SdlBlit8To16_640x480(benchmark::State& state) {
    SurfacePtr src = MakeSurface(8, SDL_PIXELFORMAT_INDEX8), dst = MakeSurface(16, SDL_PIXELFORMAT_RGB555);
    if (!src || !dst) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Color colors[256];
    const std::vector<PaletteEntry> entries = BenchColors();
    // The same colours as the blitter's benchmark uses, made opaque with alpha 255.
    for (int i = 0; i < 256; ++i) colors[i] = SDL_Color{entries[i].red, entries[i].green, entries[i].blue, 255};
    // SDL starts a new palette all white, so without this call every index would convert to the
    // same colour.
    SDL_SetPaletteColors(src->format->palette, colors, 0, 256);
    SdlBlitFrames(state, src.get(), dst.get());
}
BENCHMARK(BM_SdlBlit8To16_640x480);

}  // namespace
