// The software mixer's cost: five 22050 Hz buffers, each with its own volume and pan,
// mixed into one second of 22050 Hz stereo in passes the size of the SDL callback.
// core_per_audio_s is the fraction of one core that a second of audio takes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/AudioMixer.h"

namespace {

constexpr std::uint32_t kRate = 22050;
constexpr std::uint32_t kPassFrames = 512;

void BM_MixFiveChannels(benchmark::State& state) {
    platform::AudioMixer mixer(kRate, kPassFrames);
    mixer.SetRunning(true);
    std::vector<std::unique_ptr<platform::MixerBuffer>> buffers;
    for (int c = 0; c < 5; ++c) {
        auto buffer = std::make_unique<platform::MixerBuffer>(platform::AudioFormat{kRate, 16, 1}, kRate * 2);
        void* data = nullptr;
        std::uint32_t locked = 0;
        buffer->Lock(0, buffer->Bytes(), &data, &locked);
        auto* samples = static_cast<std::uint8_t*>(data);
        for (std::uint32_t i = 0; i < kRate; ++i) {
            const auto v = std::int16_t(std::lround(6000 * std::sin(i * 6.2831853 * (220.0 * (c + 1)) / kRate)));
            samples[2 * i] = std::uint8_t(v & 0xFF);
            samples[2 * i + 1] = std::uint8_t(std::uint16_t(v) >> 8);
        }
        buffer->Unlock(data, locked);
        buffer->SetVolume(-300 * c);
        buffer->SetPan(-8000 + 4000 * c);
        buffer->Play(true);
        mixer.Add(buffer.get());
        buffers.push_back(std::move(buffer));
    }
    std::vector<std::int16_t> out(std::size_t(kPassFrames) * 2);
    for (auto _ : state) {
        for (std::uint32_t done = 0; done < kRate; done += kPassFrames) {
            mixer.Mix(out.data(), std::min(kPassFrames, kRate - done));
            benchmark::DoNotOptimize(out.data());
        }
    }
    // One iteration is one second of audio: seconds of work per second of sound.
    state.counters["core_per_audio_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixFiveChannels)->Unit(benchmark::kMillisecond);

}  // namespace
