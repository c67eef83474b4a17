// The rhythm screen's busiest main-loop pass during a march, on the silent test set:
// a scroll step with its redraw, the robots on their next frame, a beat (its sound, the
// woodpecker's peck and the stage's refresh) and a drum sound started. A key press
// waits at most one such pass to be judged; window_share is the pass's part of the
// timing window (0.125 s either side of a beat; goal: under 0.05). The SDL output adds
// its own delay on top, at least one 512-frame callback (about 23 ms at 22050 Hz, 0.19
// of the window), by which the child hears each beat after the time it is judged from.
#include <benchmark/benchmark.h>

#include "engine/core/ByteOrder.h"
#include "engine/core/TimerQueue.h"
#include "engine/drawables/Stage.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"
#include "game/rhythm/TRRobot.h"
#include "game/rhythm/TRScreen.h"
#include "tests/support/ProgramDriver.h"

namespace {

constexpr double kWindowsPerSecond = 8;  // the window is 0.125 s

ProgramDriverOptions MarchOptions() {
    ProgramDriverOptions options;
    options.dataFolder = VINTREL_BENCH_DATA_SET;
    return options;
}

void BM_RhythmMarchPass(benchmark::State& state) {
    ProgramDriver driver(MarchOptions());
    if (driver.StartAndSettle() != 0) {
        state.SkipWithError("the program did not start on the test set");
        return;
    }
    driver.MakePlayerCurrent("Bench");
    driver.app()->playerFile->Put(FourCC("TRBT"), nullptr, 0);
    driver.ReplaceScreenWith(kScreenRhythm);
    auto* screen = dynamic_cast<TRScreen*>(driver.CurrentScreen());
    if (!screen || !screen->tally) {
        state.SkipWithError("the rhythm screen did not load");
        return;
    }
    driver.RunFor(1.5);
    driver.TypeKey(platform::kVkReturn);
    driver.RunFor(1.0);
    TRRobot* robot = screen->robot;
    App* app = driver.app();
    u32 frame = robot->GetFrame();
    for (auto _ : state) {
        const i16 left = screen->stage->background->GetBounds()->left;
        if (left == screen->scrollTarget) screen->scrollTarget = left == 0 ? screen->viewOffsets[2] : 0;
        Event step = MakeEvent(screen, nullptr, kScreenScrollStep);
        screen->HandleEvent(&step);
        app->timerQueue->CancelEvent(screen->scrollTimer);
        robot->SetFrame(frame = frame % 600 + 1);
        screen->BeatTick();
        screen->PlayDrum(0);
        screen->stage->Refresh(1);
    }
    state.counters["window_share"] = benchmark::Counter(double(state.iterations()) / kWindowsPerSecond,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    driver.Shutdown();
}
BENCHMARK(BM_RhythmMarchPass)->Unit(benchmark::kMicrosecond);

}  // namespace
