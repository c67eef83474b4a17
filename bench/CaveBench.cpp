// The cave's step: the view chosen anew and the stage redrawing it must fit well
// inside the step's 0.1 s wait (goal under 5 % of it); the enlarged step frame, drawn
// before the wait and so lengthening every step, should take under 10 % of a stage
// frame's 83 ms. Both report their share of that time.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchWorld.h"
#include "engine/display/PaletteManager.h"
#include "game/cave/CaveView.h"
#include "game/cave/FillRect.h"
#include "game/cave/StepFrame.h"
#include "game/cave/model/CaveMaze.h"
#include "tests/cave/CaveScene.h"

namespace {

constexpr double kStepWait = 0.1;
constexpr double kStageFrame = 0.083;

// A long winding floor with a dark stretch, walked back and forth.
const char* const kFloor =
    "0, 1, 1,5, 2,6, 3,4, 2,5, 1,6, -1, {3,0}, {4,0}, {5,0}, {99,0}, {99,0}, {99,0},"
    "{2,6}, 2, 1, -1, -1, {99,0}, -1, 99, -1";

class CaveBenchScene {
  public:
    CaveBenchScene() {
        InstallCavePalettes(world_.display->GetPaletteManager());
        PackedFileWriter writer;
        std::string error;
        for (CaveArtEntry& entry : CaveSceneArt(30)) writer.Add(entry.type, entry.name, entry.bytes, error);
        world_.OpenLibrary(writer, "Cave.dat");
        scene_ = std::make_unique<CaveScene>();
        const std::string text = kFloor;
        TextReader reader(reinterpret_cast<const u8*>(text.data()), u32(text.size()));
        maze_.LoadFloor(reader);
        view_ = std::make_unique<CaveView>(maze_, scene_->pieces, scene_->sprites, nullptr);
        view_->Draw();
        scene_->stage->Refresh(1);
    }

    // One step along the first run and back again, every other call.
    void Step() {
        maze_.facing = forward_ ? kEast : kWest;
        maze_.x = i16(maze_.x + (forward_ ? 1 : -1));
        forward_ = !forward_;
        view_->Draw();
        scene_->stage->Refresh(0);
        world_.system.ClearCopyLog();
    }
    void StepFrame() {
        DrawStepFrame(*view_, overlays_);
        world_.system.ClearCopyLog();
    }

  private:
    BenchWorld world_;
    std::unique_ptr<CaveScene> scene_;
    CaveMaze maze_;
    std::unique_ptr<CaveView> view_;
    bool forward_ = true;
    FillRect visor_{Rect{0, 0, 640, 60}, 9};
    FillRect map_{Rect{505, 185, 626, 402}, 12};
    std::vector<Drawable*> overlays_{&visor_, &map_};
};

void ReportShare(benchmark::State& state, double budget) {
    // Per cent of the budget that one iteration takes.
    state.counters["percent"] = benchmark::Counter(double(state.iterations()) * budget / 100.0,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CaveViewFrame(benchmark::State& state) {
    CaveBenchScene scene;
    for (auto _ : state) scene.Step();
    ReportShare(state, kStepWait);
}
BENCHMARK(BM_CaveViewFrame)->Unit(benchmark::kMicrosecond);

void BM_CaveStepFrame(benchmark::State& state) {
    CaveBenchScene scene;
    for (auto _ : state) scene.StepFrame();
    ReportShare(state, kStageFrame);
}
BENCHMARK(BM_CaveStepFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
