// The music keyboard on the headless output. BM_MusicNoteDown is a key press up to its
// note's samples in the channel's buffer: the key-map lookup, the previous note's
// release and the play of a 100000-byte note, which fills the buffer itself. A key
// press is heard after this plus at most one period of the SDL output's callback (512
// frames at 22050 Hz, 23.2 ms); percent_of_callback is the part of that period it takes
// (goal: under 5 %). BM_MusicSetInstrument makes and opens the ten notes of another
// instrument; percent_of_frame is its part of one 83 ms stage frame (goal: under 10 %).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/core/KeyMap.h"
#include "game/music/model/MusicKeyboard.h"
#include "tests/music/FakeMusicHost.h"
#include "tests/music/MusicSamples.h"
#include "tests/music/MusicWorld.h"

namespace {

constexpr u32 kBenchNoteFrames = 50000;  // 100000 bytes of 16-bit mono
constexpr i16 kGuitar = 6;
constexpr double kCallbackSeconds = 512.0 / 22050;
constexpr double kStageFrameSeconds = 1.0 / 12;

// Both instruments' notes at the size of the stream buffer, the key map, and the
// keyboard on the piano.
struct BenchKeyboard {
    BenchKeyboard() {
        StoreInstrument(world, kPianoInstrument, kBenchNoteFrames);
        StoreInstrument(world, kGuitar, kBenchNoteFrames);
        StoreMusicKeys(world);
        world.Serve();
        keys = std::make_unique<KeyMap>(FourCC("KEYS"), "MU_Keys.txt");
        keyboard = std::make_unique<MusicKeyboard>(host, keys.get());
        host.Attach(keyboard.get(), nullptr);
        host.logging = false;
        keyboard->SetInstrument(kPianoInstrument);
    }
    ~BenchKeyboard() { keyboard.reset(); }

    MusicWorld world;
    FakeMusicHost host;
    std::unique_ptr<KeyMap> keys;
    std::unique_ptr<MusicKeyboard> keyboard;
};

// Times the loop's iterations to give each one's share of `period` in per cent.
class ShareTimer {
  public:
    explicit ShareTimer(double period) : period_(period), start_(std::chrono::steady_clock::now()) {}
    double Percent(const benchmark::State& state) const {
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start_;
        return state.iterations() ? 100.0 * spent.count() / double(state.iterations()) / period_ : 0.0;
    }

  private:
    double period_;
    std::chrono::steady_clock::time_point start_;
};

void BM_MusicNoteDown(benchmark::State& state) {
    BenchKeyboard bench;
    const u8 keys[2] = {NoteKey(kNoteC), NoteKey(kNoteE)};
    u32 i = 0;
    const ShareTimer timer(kCallbackSeconds);
    for (auto _ : state) {
        // Each press ends the other key's note.
        bench.keyboard->KeyDown(keys[i++ & 1], 0);
    }
    state.counters["percent_of_callback"] = timer.Percent(state);
    if (bench.keyboard->heldKey == -1) state.SkipWithError("no note sounds");
}
BENCHMARK(BM_MusicNoteDown)->Unit(benchmark::kMicrosecond);

void BM_MusicSetInstrument(benchmark::State& state) {
    BenchKeyboard bench;
    const i16 instruments[2] = {kGuitar, kPianoInstrument};
    u32 i = 0;
    const ShareTimer timer(kStageFrameSeconds);
    for (auto _ : state) bench.keyboard->SetInstrument(instruments[i++ & 1]);
    state.counters["percent_of_frame"] = timer.Percent(state);
}
BENCHMARK(BM_MusicSetInstrument)->Unit(benchmark::kMillisecond);

}  // namespace
