// A run-length sprite onto the 16-bit screen image, beside SDL drawing the same sprite:
// as an 8-bit surface with a colour key (the goal: at least as fast), and as a 16-bit
// surface with SDL's own run-length acceleration (the limit, no goal).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/core/ByteOrder.h"
#include "engine/core/MemAllocator.h"
#include "engine/display/BlitterRle.h"
#include "engine/display/ColorTable.h"
#include "engine/display/OffscreenBitmap.h"
#include "engine/display/PaletteManager.h"
#include "engine/display/ResourceImage.h"
#include "tools/lib/RleEncoder.h"

namespace {

// Times one sprite drawn at one place by the engine's run-length blitter and by SDL from two kinds
// of surface. The picture and the palette are rebuilt for each benchmark from fixed inputs, so all
// of them draw equal pixels. Surfaces and images are made before the timed loop, and a run that is
// not skipped ends by reporting its iterations as sprites a second. The engine's run needs the
// default allocator in place first; the SDL runs share only the picture and the colours with it.
constexpr int kScreenW = 640;
constexpr int kScreenH = 480;
constexpr int kSprite = 200;
// The sprite sits centred, (640 - 200) / 2 = 220 and (480 - 200) / 2 = 140, wholly inside the
// screen, so no draw has an edge to clip.
constexpr int kAtX = 220;
constexpr int kAtY = 140;

// Rows of opaque stretches (half solid, half noise) between transparent gaps, about
// 40% of the pixels transparent (index 0).
IndexImage Sprite() {
    // The seed is fixed and the generator local, so two calls give the same picture.
    std::mt19937 random(2026);
    IndexImage image(kSprite, kSprite);
    for (int y = 0; y < kSprite; ++y) {
        for (int x = 0; x < kSprite;) {
            // Stretches average 12.5 pixels and gaps 8.5, and 8.5 / 21 gives the 40%. Opaque
            // indices run from 1 to 255, so none of them is taken for a gap.
            const int opaque = 1 + int(random() % 24), gap = 1 + int(random() % 16);
            const bool solid = random() % 2;
            const u8 colour = u8(1 + random() % 255);
            for (int i = 0; i < opaque && x < kSprite; ++i, ++x)
                image.At(u32(x), u32(y)) = solid ? colour : u8(1 + random() % 255);
            // Gap pixels are passed over, not written. x may go beyond the row's end here, which
            // simply ends the row.
            x += gap;
        }
    }
    return image;
}

std::vector<PaletteEntry> Colours() {
    std::vector<PaletteEntry> colours(256);
    colours[0] = PaletteEntry{255, 0, 255, 0};  // the key, unlike any other colour
    // Blue stays at or below 200, which is 25 in five bits against the key's 31, so no colour
    // falls together with the key when the sprite is converted to RGB555.
    for (int i = 1; i < 256; ++i) colours[i] = PaletteEntry{u8(i), u8(i * 3 / 4), u8(200 - i * 3 / 4), 0};
    return colours;
}

void Report(benchmark::State& state) {
    state.counters["sprites_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_BlitterRle_Sprite(benchmark::State& state) {
    MemAllocator allocator("Bench");
    // Set before the engine objects are built. The inner block destroys them while the allocator
    // still stands, and only then is the pointer cleared.
    gDefaultAllocator = &allocator;
    {
        PaletteManager palettes;
        const std::vector<PaletteEntry> colours = Colours();
        palettes.SetPalette(0, 0, 256, colours.data());
        palettes.SelectPalette(0);
        std::vector<u8> block = EncodeRleBitmapEntry(RlePicture{Sprite(), {}}, {});
        StoreLE32(block.data() + 16, kBitmapHeaderSize + 4 * kSprite);  // as a 'BMPC' load leaves it
        ResourceImage sprite(RleBlockExtent{block.data(), u32(block.size()), nullptr, 0});
        BlitterRle blitter;
        sprite.SetBlitter(&blitter);
        OffscreenBitmap screen(kScreenW, kScreenH, 16, 0);
        DrawPort port{&screen, screen.buffer.pixels, screen.buffer.rowBytes};
        for (auto _ : state) {
            sprite.Draw(&port, kAtX, kAtY, nullptr);
            benchmark::DoNotOptimize(screen.buffer.pixels);
            benchmark::ClobberMemory();
        }
        Report(state);
    }
    gDefaultAllocator = nullptr;
}
BENCHMARK(BM_BlitterRle_Sprite);

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The sprite as an 8-bit surface keyed on index 0.
SurfacePtr SpriteSurface() {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, kSprite, kSprite, 8, SDL_PIXELFORMAT_INDEX8), SDL_FreeSurface);
    if (!surface) return surface;
    SDL_Color colours[256];
    const std::vector<PaletteEntry> entries = Colours();
    for (int i = 0; i < 256; ++i) colours[i] = SDL_Color{entries[i].red, entries[i].green, entries[i].blue, 255};
    SDL_SetPaletteColors(surface->format->palette, colours, 0, 256);
    const IndexImage image = Sprite();
    for (int y = 0; y < kSprite; ++y) {
        // Rows are stepped by the pitch, which SDL may pad beyond the width. The surface is not
        // run-length accelerated, so its pixels can be written without a lock.
        auto* row = static_cast<u8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < kSprite; ++x) row[x] = image.At(u32(x), u32(y));
    }
    SDL_SetColorKey(surface.get(), SDL_TRUE, 0);
    return surface;
}

void SdlSpriteFrames(benchmark::State& state, SDL_Surface* sprite, SDL_Surface* screen) {
    for (auto _ : state) {
        // Rebuilt on each pass because SDL_BlitSurface writes the clipped rectangle back into it.
        SDL_Rect at{kAtX, kAtY, kSprite, kSprite};
        SDL_BlitSurface(sprite, nullptr, screen, &at);
        benchmark::DoNotOptimize(screen->pixels);
        benchmark::ClobberMemory();
    }
    Report(state);
}

SurfacePtr Screen() {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 16, SDL_PIXELFORMAT_RGB555),
                      SDL_FreeSurface);
}

void BM_SdlColorKeyBlit8To16_Sprite(benchmark::State& state) {
    SurfacePtr sprite = SpriteSurface(), screen = Screen();
    if (!sprite || !screen) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SdlSpriteFrames(state, sprite.get(), screen.get());
}
BENCHMARK(BM_SdlColorKeyBlit8To16_Sprite);

void BM_SdlRleBlit16_Sprite(benchmark::State& state) {
    SurfacePtr sprite8 = SpriteSurface(), screen = Screen();
    if (!sprite8 || !screen) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    // SDL run-length encodes a keyed surface only when its format matches the target's.
    SurfacePtr sprite(SDL_ConvertSurfaceFormat(sprite8.get(), SDL_PIXELFORMAT_RGB555, 0), SDL_FreeSurface);
    if (!sprite || SDL_SetSurfaceRLE(sprite.get(), 1) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Rect at{kAtX, kAtY, kSprite, kSprite};
    // SDL_SetSurfaceRLE only asks for the encoding; SDL does it at the first blit. This untimed
    // blit keeps that cost out of the loop and lets the flag below show whether it took place.
    SDL_BlitSurface(sprite.get(), nullptr, screen.get(), &at);
    if (!(sprite->flags & SDL_RLEACCEL)) {
        state.SkipWithError("the sprite surface is not run-length accelerated");
        return;
    }
    SdlSpriteFrames(state, sprite.get(), screen.get());
}
BENCHMARK(BM_SdlRleBlit16_Sprite);

}  // namespace
