// The whole start-up on the test set, headless: the program prepared, the application
// started (its data opened, the display, sound and frame-rate measurement set up), the
// logo ended by a key, until the title's first frame reaches the screen. Goal: under
// three frame budgets at 12 frames a second, 250 ms ("budget_share" below 1).
#include <benchmark/benchmark.h>

#include "bench/FrameShare.h"
#include "game/shell/TitleScreen.h"
#include "tests/support/ProgramDriver.h"

namespace {

constexpr double kStartBudgetSeconds = 0.25;

// True once the title has presented a frame; false when the program stopped first.
bool StartToTitle() {
    ProgramDriverOptions options;
    options.dataFolder = VINTREL_BENCH_DATA_SET;
    ProgramDriver driver(options);
    if (driver.Start() != 0) return false;
    driver.Step();
    driver.TypeKey(platform::kVkSpace);
    // Copies made before the title is the current screen belong to the logo.
    const bool shown = driver.RunUntil([&] {
        if (!dynamic_cast<TitleScreen*>(driver.CurrentScreen())) {
            driver.system().ClearCopyLog();
            return false;
        }
        return !driver.system().Screen().copies.empty();
    });
    driver.Shutdown();
    return shown;
}

void BM_ProgramStartToTitle(benchmark::State& state) {
    for (auto _ : state) {
        if (!StartToTitle()) {
            state.SkipWithError("the title never showed: is the test data set built?");
            return;
        }
    }
    ReportBudgetShare(state, kStartBudgetSeconds);
}
BENCHMARK(BM_ProgramStartToTitle)->Unit(benchmark::kMillisecond);

}  // namespace
