// One frame of the music screen's band room on the test set, with the band playing, the
// tip dancing, both Pellors and the Skiv moving, as a share of a stage frame's 83 ms
// (goal under 2 %); and the start of a sub-screen cross-fade: the room drawn into a
// picture and one blended frame of it fading (goal under 10 %).
#ifdef VINTREL_BENCH_DATA_SET
#include <benchmark/benchmark.h>

#include "bench/FrameShare.h"
#include "engine/drawables/SequenceSprite.h"
#include "engine/drawables/Stage.h"
#include "game/framework/App.h"
#include "game/framework/GlowSprite.h"
#include "game/framework/PlayerDataFile.h"
#include "game/music/MUScreen.h"
#include "game/music/model/MusicKeyboard.h"
#include "tests/support/ProgramDriver.h"

namespace {

constexpr u32 kFrameMs = 84;
constexpr u16 kBandPlays = 9;
constexpr u16 kTipDances = 6;
constexpr u16 kSkivFidgets = 4;

constexpr i32 kFadeStep = 4;

// The band room of a returning player; null (the state told why) when it did not come.
MUScreen* LoadRoom(benchmark::State& state, ProgramDriver& driver) {
    if (driver.StartAndSettle() != 0) {
        state.SkipWithError("no test set: make test writes it");
        return nullptr;
    }
    driver.MakePlayerCurrent("Bench");
    driver.app()->playerFile->Put(kBeenThereKey, nullptr, 0);
    auto* music = new MUScreen;
    driver.app()->ReplaceScreen(music, 1);
    if (!driver.RunUntil([&] { return music->keyboard != nullptr; })) {
        state.SkipWithError("the music screen did not load");
        return nullptr;
    }
    return music;
}

ProgramDriverOptions BenchOptions() {
    ProgramDriverOptions options;
    options.dataFolder = VINTREL_BENCH_DATA_SET;
    return options;
}

void BM_StageFrame_MusicRoom(benchmark::State& state) {
    ProgramDriver driver(BenchOptions());
    MUScreen* music = LoadRoom(state, driver);
    if (!music) return;
    for (SequenceSprite* player : music->bandSprites) player->PlaySequence(kBandPlays);
    music->tipSprite->PlaySequence(kTipDances);
    music->tipShadowSprite->PlaySequence(kTipDances);
    music->skivSprite->PlaySequence(kSkivFidgets);
    for (auto _ : state) {
        driver.system().Advance(kFrameMs);
        music->stage->Tick();
        driver.system().ClearCopyLog();
    }
    ReportFrameShare(state);
}
BENCHMARK(BM_StageFrame_MusicRoom)->Unit(benchmark::kMicrosecond);

void BM_MusicCrossFade(benchmark::State& state) {
    ProgramDriver driver(BenchOptions());
    MUScreen* music = LoadRoom(state, driver);
    if (!music) return;
    for (auto _ : state) {
        music->TakeSnapshot();
        music->fadeSprite->FadeOut(kFadeStep);
        driver.system().Advance(kFrameMs);
        music->stage->Tick();
        driver.system().ClearCopyLog();
    }
    ReportFrameShare(state);
}
BENCHMARK(BM_MusicCrossFade)->Unit(benchmark::kMicrosecond);

}  // namespace
#endif
