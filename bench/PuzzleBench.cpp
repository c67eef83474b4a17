// What a drag and a turn of a puzzle piece cost per mouse move: the snap search of the
// parallelogram over an outline of 28 points, and one 45-degree step of a large
// triangle (restore, turn, render its image). The budget of a frame at 12 frames a
// second is 83 ms; each should stay under 1% of it ("frame_share" below 0.01).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/FrameShare.h"
#include "engine/core/MemAllocator.h"
#include "engine/display/PixelFormat.h"
#include "game/puzzle/model/PuzzleOutline.h"
#include "game/puzzle/model/TangramShapes.h"
#include "tools/lib/OutlinePointsWriter.h"

namespace {

struct PuzzleWorld {
    MemAllocator allocator{"Bench"};
    PuzzleWorld() { gDefaultAllocator = &allocator; }
    ~PuzzleWorld() { gDefaultAllocator = nullptr; }
};

// 28 corners of a 7 x 4 grid 50 pixels apart: every piece corner near some point.
std::vector<Point> GridPoints() {
    std::vector<Point> points;
    for (i16 y = 0; y < 4; ++y) {
        for (i16 x = 0; x < 7; ++x) points.push_back(Point{i16(x * 50), i16(y * 50)});
    }
    return points;
}

void BM_PuzzleSnap(benchmark::State& state) {
    PuzzleWorld world;
    const std::vector<u8> points = EncodeOutlinePoints(GridPoints());
    auto picture = std::make_unique<OffscreenBitmap>(u16(301), u16(151), u8(8), kImageTransparent);
    PuzzleOutline outline(std::move(picture), points.data(), u32(points.size()));
    const Point at{i16(outline.origin.x + 103), i16(outline.origin.y + 52)};
    // Each corner 3 and 2 pixels off a point: every pair is a candidate.
    ParallelogramPiece piece(&at, 1, 237, true, 223, 12);
    Point offset;
    for (auto _ : state) benchmark::DoNotOptimize(outline.FindSnap(&piece, &offset));
    ReportFrameShare(state);
}
BENCHMARK(BM_PuzzleSnap)->Unit(benchmark::kMicrosecond);

void BM_PuzzleTurnStep(benchmark::State& state) {
    PuzzleWorld world;
    const Point at{200, 150};
    TrianglePiece piece(&at, 4, 237, true, 223, 25);
    for (auto _ : state) piece.RotateStep(true);
    ReportFrameShare(state);
}
BENCHMARK(BM_PuzzleTurnStep)->Unit(benchmark::kMicrosecond);

}  // namespace
