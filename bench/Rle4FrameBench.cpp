// The robots' 4-bit run-length frames drawn into the 16-bit screen image, against the
// same picture coded as 8-bit pooled run-length rows drawn by the engine's run-length
// blitter (the goal: at most twice its time), and a draw clipped to the frame's right
// half (the goal: at most 0.6 of the whole draw, the runs before the clip skipped by
// their counts).
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <random>
#include <vector>

#include "engine/core/ByteOrder.h"
#include "engine/core/MemAllocator.h"
#include "engine/display/BlitterRle.h"
#include "engine/display/OffscreenBitmap.h"
#include "engine/display/PaletteManager.h"
#include "engine/display/ResourceImage.h"
#include "game/rhythm/model/RleFrameImage.h"
#include "tools/lib/Rle4Encoder.h"
#include "tools/lib/RleEncoder.h"

namespace {

constexpr int kSide = 200;
constexpr int kAtX = 220;
constexpr int kAtY = 140;

// Stretches of one value, of two alternating ones, of noise, of shadow and of nothing.
IndexImage Robot() {
    std::mt19937 random(2059);
    IndexImage image(kSide, kSide);
    for (u32 y = 0; y < u32(kSide); ++y) {
        for (u32 x = 0; x < u32(kSide);) {
            const u32 n = 2 + random() % 30;
            const u32 kind = random() % 5;
            const u8 a = u8(3 + random() % 13), b = u8(3 + random() % 13);
            for (u32 k = 0; k < n && x < u32(kSide); ++k, ++x) {
                const u8 values[5] = {a, (k & 1) ? a : b, u8(3 + random() % 13), u8(1 + random() % 2), 0};
                image.At(x, y) = values[kind];
            }
        }
    }
    return image;
}

// A frame block with its pool right behind it, as an animation's loader leaves them.
struct PooledFrame {
    std::vector<u8> bytes;
    u32 frameSize = 0;
    PooledFrame(std::vector<u8> block, const std::vector<u8>& pool) : bytes(std::move(block)) {
        frameSize = u32(bytes.size());
        StoreLE32(bytes.data() + 16, frameSize);
        bytes.insert(bytes.end(), pool.begin(), pool.end());
    }
    RleBlockExtent Extent() {
        return RleBlockExtent{bytes.data(), frameSize, bytes.data() + frameSize, u32(bytes.size() - frameSize)};
    }
};

PooledFrame FourBitFrame() {
    Rle4PoolEncoder encoder;
    std::vector<u8> block;
    std::string error;
    encoder.AddFrame(Robot(), {}, block, error);
    return PooledFrame(block, encoder.Pool());
}

PooledFrame EightBitFrame() {
    RlePoolEncoder encoder;
    std::vector<u8> block;
    std::string error;
    encoder.AddFrame(RlePicture{Robot(), {}}, {}, block, error);
    return PooledFrame(block, encoder.Pool());
}

// The default allocator, in place before anything is allocated from it.
struct AllocatorInPlace {
    MemAllocator allocator{"Bench"};
    AllocatorInPlace() { gDefaultAllocator = &allocator; }
    ~AllocatorInPlace() { gDefaultAllocator = nullptr; }
};

// The screen, its colours and both frames.
struct World : AllocatorInPlace {
    PaletteManager palettes;
    OffscreenBitmap screen{640, 480, 16, 0};
    DrawPort port{&screen, screen.buffer.pixels, screen.buffer.rowBytes};
    PooledFrame frame4 = FourBitFrame();
    PooledFrame frame8 = EightBitFrame();
    BlitterRle blitter;
    RleFrameImage* image4 = nullptr;
    ResourceImage* image8 = nullptr;

    World() {
        std::vector<PaletteEntry> colours(256);
        for (int i = 0; i < 256; ++i) colours[i] = PaletteEntry{u8(i * 16), u8(255 - i * 8), u8(i * 3), 0};
        palettes.SetPalette(0, 0, 256, colours.data());
        palettes.SelectPalette(0);
        image4 = new RleFrameImage(frame4.Extent());
        image8 = new ResourceImage(frame8.Extent());
        image8->SetBlitter(&blitter);
    }
    ~World() {
        delete image4;
        delete image8;
    }
    void Draw4(const Rect* clip = nullptr) { image4->Draw(&port, kAtX, kAtY, clip); }
    void Draw8() { image8->Draw(&port, kAtX, kAtY, nullptr); }
};

double SecondsPerDraw(const std::function<void()>& draw, int times) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i) draw();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / times;
}

// The two draws timed alternately in rounds, so that the machine's load weighs on both.
double TimeRatio(const std::function<void()>& measured, const std::function<void()>& reference) {
    double a = 0, b = 0;
    for (int round = 0; round < 20; ++round) {
        a += SecondsPerDraw(measured, 100);
        b += SecondsPerDraw(reference, 100);
    }
    return a / b;
}

void BM_Rle8FrameDraw(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        world.Draw8();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Rle8FrameDraw);

void BM_Rle4FrameDraw(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        world.Draw4();
        benchmark::ClobberMemory();
    }
    state.counters["vs_rle8"] = TimeRatio([&] { world.Draw4(); }, [&] { world.Draw8(); });
}
BENCHMARK(BM_Rle4FrameDraw);

void BM_Rle4FrameDrawRightHalf(benchmark::State& state) {
    World world;
    const Rect right{kAtX + kSide / 2, kAtY, kAtX + kSide, kAtY + kSide};
    for (auto _ : state) {
        world.Draw4(&right);
        benchmark::ClobberMemory();
    }
    state.counters["of_whole"] = TimeRatio([&] { world.Draw4(&right); }, [&] { world.Draw4(); });
}
BENCHMARK(BM_Rle4FrameDrawRightHalf);

}  // namespace
