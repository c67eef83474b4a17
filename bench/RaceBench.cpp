// One stage frame of a race with both riders under way, on the test data set: the
// riders' steps along their paths (the terrain under each segment looked up), the
// stage's redraw, and the distances left of both riders that the commentary measures
// the lead by, as a share of a stage frame's 83 ms (goal under 5 %). The riders are
// ridden round and round their routes, never let finish, so that every frame is one
// of both riders moving.
#include <benchmark/benchmark.h>

#include "bench/FrameShare.h"
#include "engine/core/ByteOrder.h"
#include "engine/core/Random.h"
#include "engine/drawables/Stage.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"
#include "game/race/RAScreen.h"
#include "game/race/model/Racer.h"
#include "tests/support/ProgramDriver.h"

namespace {

constexpr u32 kFrameMs = 84;
// The top level: the computer's rider waits least at the crossings.
constexpr u32 kLevel = 3;

class RaceScene {
  public:
    RaceScene() : driver_(Options()) {
        if (driver_.StartAndSettle() != 0) return;
        driver_.MakePlayerCurrent("Bench");
        PlayerDataFile* player = driver_.app()->playerFile;
        player->Put(FourCC("RABT"), nullptr, 0);
        u8 level[4];
        StoreLE32(level, kLevel);
        player->Put(FourCC("DFRA"), level, sizeof level);
        gRandomSeed = 64;
        driver_.ReplaceScreenWith(kScreenRace);
        if (!driver_.RunUntil([this] { return Race() && Race()->nyRacer && !Race()->establishing; }, 20000)) return;
        driver_.TypeKey(platform::kVkReturn);
        if (!driver_.RunUntil([this] { return Race()->computerRacer->following != 0; }, 20000)) return;
        race_ = Race();
        // The riders are the benchmark's from here: no news of theirs reaches the screen,
        // which would end the race.
        race_->playerRacer->doneEvent.type = 0;
        race_->computerRacer->doneEvent.type = 0;
        Restart();
    }

    bool Ready() const {
        return race_ && race_->playerRacer->bestRoute.pathCount > 1 && race_->computerRacer->route.pathCount > 1;
    }

    void Frame() {
        driver_.system().Advance(kFrameMs);
        race_->stage->Tick();
        benchmark::DoNotOptimize(race_->nyRacer->DistanceLeft() + race_->boRacer->DistanceLeft());
        driver_.system().ClearCopyLog();
        KeepRiding();
    }

  private:
    static ProgramDriverOptions Options() {
        ProgramDriverOptions options;
        options.dataFolder = VINTREL_BENCH_DATA_SET;
        return options;
    }
    RAScreen* Race() const { return dynamic_cast<RAScreen*>(driver_.CurrentScreen()); }

    // Both back at the start, the computer's rider off at once.
    void Restart() {
        Racer* player = race_->playerRacer;
        Racer* computer = race_->computerRacer;
        player->ResetToStart();
        computer->ResetToStart();
        computer->StartRoute();
        computer->wait = 1;
        nextPath_ = 0;
        player->StartPath(player->bestRoute.paths[nextPath_++]);
    }

    // The player's rider takes the next path of its route; before either rider starts
    // its last path both begin again.
    void KeepRiding() {
        Racer* player = race_->playerRacer;
        Racer* computer = race_->computerRacer;
        const RouteRecord& route = player->bestRoute;
        const bool computerNearEnd = !computer->following || computer->step + 1 >= computer->route.pathCount;
        if (computerNearEnd || (!player->moving && nextPath_ + 1 >= route.pathCount)) {
            Restart();
        } else if (!player->moving) {
            player->StartPath(route.paths[nextPath_++]);
        }
    }

    ProgramDriver driver_;
    RAScreen* race_ = nullptr;
    u32 nextPath_ = 0;
};

void BM_StageFrame_Race(benchmark::State& state) {
    RaceScene scene;
    if (!scene.Ready()) {
        state.SkipWithError("the race did not start: is the test data set built?");
        return;
    }
    for (auto _ : state) scene.Frame();
    ReportFrameShare(state);
}
BENCHMARK(BM_StageFrame_Race)->Unit(benchmark::kMicrosecond);

}  // namespace
