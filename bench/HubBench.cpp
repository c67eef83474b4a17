// One frame of the loaded hub on the test set, with the clouds drifting, a close ship
// passing and Telvo talking, as a share of a stage frame's 83 ms (goal under 5 %);
// BM_StageFrame_Hub beside it times the stage alone over plain sprites.
#include <benchmark/benchmark.h>

#include "bench/FrameShare.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/Stage.h"
#include "engine/drawables/TalkingSprite.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"
#include "game/shell/ActivitySelectScreen.h"
#include "game/shell/SceneSupport.h"
#include "tests/support/ProgramDriver.h"

namespace {

constexpr u32 kFrameMs = 84;

void BM_HubFrame(benchmark::State& state) {
    ProgramDriverOptions options;
    options.dataFolder = VINTREL_BENCH_DATA_SET;
    ProgramDriver driver(options);
    if (driver.StartAndSettle() != 0) {
        state.SkipWithError("no test set: make test writes it");
        return;
    }
    driver.MakePlayerCurrent("Bench");
    driver.app()->playerFile->Put(kHubBeenThereKey, nullptr, 0);
    auto* hub = new ActivitySelectScreen(kScreenTitle, 0);
    driver.app()->ReplaceScreen(hub, 1);
    if (!driver.RunUntil([&] { return hub->telvo != nullptr; })) {
        state.SkipWithError("the hub did not load");
        return;
    }
    hub->telvo->StartTalking(nullptr);
    for (auto _ : state) {
        if (!hub->closeShipA->IsPlaying()) PlayAllFrames(hub->closeShipA, 0, kPlayOnce);
        driver.system().Advance(kFrameMs);
        hub->stage->Tick();
        driver.system().ClearCopyLog();
    }
    ReportFrameShare(state);
}
BENCHMARK(BM_HubFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
