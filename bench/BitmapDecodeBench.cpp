// Decoding a full-screen 8-bit image from the block code and from the row code.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/resources/OvbDecoder.h"
#include "engine/resources/RowRle.h"
#include "tools/lib/OvbEncoder.h"
#include "tools/lib/RowRleEncoder.h"

namespace {
constexpr u32 kWidth = 640, kHeight = 480;

// Art-like: flat shapes, gradients and a noisy patch, from a fixed seed.
const IndexImage& ScreenImage() {
    // Built once and kept, so both decoders work from codes of the same picture.
    static const IndexImage image = [] {
        IndexImage im(kWidth, kHeight);
        std::mt19937 random(1234);
        // Lays down 40 x 30 tiles in colours 16 to 47. Pixel (100, 60) gets 16 + (2 + 2) % 32 =
        // 20.
        for (u32 y = 0; y < kHeight; ++y)
            for (u32 x = 0; x < kWidth; ++x) im.At(x, y) = u8(16 + (x / 40 + y / 30) % 32);
        for (int i = 0; i < 40; ++i) {
            u32 x0 = random() % kWidth, y0 = random() % kHeight, w = 10 + random() % 120, h = 10 + random() % 90;
            u8 colour = u8(random() % 256);
            // Rectangles are cut at the right and bottom edges: one starting at x 600 with width
            // 100 stops at 640.
            for (u32 y = y0; y < std::min(kHeight, y0 + h); ++y)
                for (u32 x = x0; x < std::min(kWidth, x0 + w); ++x) im.At(x, y) = colour;
        }
        // Drawn last so that no rectangle covers it. These 200 x 120 random pixels, about 8 % of
        // the picture, offer hardly any runs to either code.
        for (u32 y = 300; y < 420; ++y)
            for (u32 x = 400; x < 600; ++x) im.At(x, y) = u8(random() % 256);
        return im;
    }();
    return image;
}

void ReportMegapixels(benchmark::State& state) {
    // An iteration decodes 307200 pixels, so 1000 iterations a second report 307.2.
    state.counters["Mpixels"] =
        benchmark::Counter(double(kWidth) * kHeight * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

void BM_DecodeOvb640x480(benchmark::State& state) {
    std::vector<u8> code = EncodeOvb(ScreenImage());
    // One byte per pixel, allocated once and overwritten by each iteration, which keeps allocation
    // out of the timing.
    std::vector<u8> pixels(size_t(kWidth) * kHeight);
    PixelBuffer target{pixels.data(), kWidth, kHeight, 1, i32(kWidth)};
    for (auto _ : state) {
        DecodeOVBFrame(code.data(), code.size(), target);
        benchmark::DoNotOptimize(pixels.data());
        // Makes the compiler treat the pixels as read, so it cannot drop the decoder's stores.
        benchmark::ClobberMemory();
    }
    ReportMegapixels(state);
}
BENCHMARK(BM_DecodeOvb640x480);

void BM_DecodeRowRle640x480(benchmark::State& state) {
    std::vector<u8> code = EncodeRunRows(ScreenImage());
    std::vector<u8> pixels(size_t(kWidth) * kHeight);
    PixelBuffer target{pixels.data(), kWidth, kHeight, 1, i32(kWidth)};
    for (auto _ : state) {
        UnpackRunRows(code.data(), code.data() + code.size(), target);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    ReportMegapixels(state);
}
BENCHMARK(BM_DecodeRowRle640x480);
}  // namespace
