// One stage frame of the puzzle view while a piece is dragged: the held square moved
// by the screen's drag (the outline's pull sought at every move) over three laid
// pieces, drawn translucent over them and the outline, on the test data set. The
// goal is under 2% of the 83 ms frame ("frame_share" below 0.02).
#include <benchmark/benchmark.h>

#include "bench/FrameShare.h"
#include "engine/drawables/Stage.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"
#include "game/puzzle/TNScreen.h"
#include "game/puzzle/model/PuzzleOutline.h"
#include "game/puzzle/model/TangramPiece.h"
#include "tests/data/DataSetFixture.h"
#include "tests/support/ProgramDriver.h"
#include "tests/support/PuzzleSolver.h"

namespace {

constexpr u32 kSquareRow = 6;
constexpr u32 kLaidPieces = 3;

class PuzzleDragScene {
  public:
    PuzzleDragScene() : driver_(Options()) {
        if (driver_.StartAndSettle() != 0) return;
        driver_.MakePlayerCurrent("Ana");
        PlayerDataFile* player = driver_.app()->playerFile;
        for (u32 flag : {FourCC("TGBT"), FourCC("TGBP")}) player->Put(flag, nullptr, 0);
        driver_.ReplaceScreenWith(kScreenPuzzle);
        if (!driver_.RunUntil([this] { return Screen() && Screen()->rotateCursor; }, 500)) return;
        Event open;
        open.type = kTNFirstThumbnail;
        open.target = Screen();
        Screen()->HandleEvent(&open);
        driver_.RunUntil([this] { return Screen()->view == kTNPuzzleView && !Screen()->viewSnapshot; }, 500);
        if (!Screen()->outline) return;
        PuzzleSolver solver(driver_, *Screen());
        solver.Lay(0, kLaidPieces);
        TangramPiece* square = solver.PieceOfRow(kSquareRow);
        Point press;
        if (square && solver.BodyPress(square, &press)) solver.Press(press);
        const Rect over = OutlinePicture(*Screen()->outline);
        from_ = Point{i16(over.left + 20), i16(over.top + 20)};
        to_ = Point{i16(over.left + 60), i16(over.top + 50)};
        Screen()->stage->Refresh(1);
    }

    bool Holding() const { return Screen() && Screen()->grabbed != nullptr; }

    // Back and forth between two places over the outline, one drawn frame each.
    void Frame() {
        forward_ = !forward_;
        Screen()->DragPiece(forward_ ? to_ : from_);
        Screen()->stage->Refresh(1);
        driver_.system().ClearCopyLog();
    }

  private:
    static ProgramDriverOptions Options() {
        ProgramDriverOptions options;
        options.dataFolder = TestSetFolder();
        return options;
    }
    TNScreen* Screen() const { return dynamic_cast<TNScreen*>(driver_.CurrentScreen()); }

    ProgramDriver driver_;
    Point from_{0, 0};
    Point to_{0, 0};
    bool forward_ = false;
};

void BM_StageFrame_Puzzle(benchmark::State& state) {
    PuzzleDragScene scene;
    if (!scene.Holding()) {
        state.SkipWithError("no piece is held: is the test data set built?");
        return;
    }
    for (auto _ : state) scene.Frame();
    ReportFrameShare(state);
}
BENCHMARK(BM_StageFrame_Puzzle)->Unit(benchmark::kMicrosecond);

}  // namespace
