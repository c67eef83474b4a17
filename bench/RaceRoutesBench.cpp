// The race's route work per stage frame: both riders' route choice and distance left
// on a 4 x 4 grid of intersections joined by its 24 sides, 184 routes from corner to
// corner. The commentary asks for the distance left several times a frame, so the
// whole should stay under 5% of the 1/12 s frame ("frame_share" below 0.05).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/FrameShare.h"
#include "engine/core/MemAllocator.h"
#include "game/race/model/Racer.h"

namespace {

constexpr u32 kSide = 4;

// Sides 100 pixels long, of two segments each; every fourth side names a lake.
RaceMap GridMap() {
    RaceMap map;
    map.mapNumber = 10;
    map.level = 2;
    map.nodeCount = kSide * kSide;
    map.placeCount = 1;
    map.places[0] = kTerrainLake;
    auto join = [&map](u32 a, u32 b) {
        RacePath& p = map.paths[map.pathCount];
        p.nodeA = a;
        p.nodeB = b;
        p.placeA = map.pathCount % 4 == 0 ? 0 : kNoPlace;
        p.pointCount = 3;
        p.points[1].segmentLength = 40;
        p.points[2].segmentLength = 60;
        p.length = 100;
        for (u32 n : {a, b}) map.nodes[n].paths[map.nodes[n].pathCount++] = map.pathCount;
        ++map.pathCount;
    };
    for (u32 r = 0; r < kSide; ++r) {
        for (u32 c = 0; c < kSide; ++c) {
            const u32 n = r * kSide + c;
            if (c + 1 < kSide) join(n, n + 1);
            if (r + 1 < kSide) join(n, n + kSide);
        }
    }
    return map;
}

void BM_RaceRoutes(benchmark::State& state) {
    MemAllocator allocator("Bench");
    gDefaultAllocator = &allocator;
    RaceMap map = GridMap();
    Racer ny(kNyRider, &map, RacerSequenceTable(kNyRider), nullptr, false, nullptr, 2002);
    Racer bo(kBORider, &map, RacerSequenceTable(kBORider), nullptr, false, nullptr, 2001);
    u32 distance = 0;
    for (auto _ : state) {
        for (Racer* racer : {&ny, &bo}) {
            racer->ChooseRoute();
            distance += racer->DistanceLeft();
        }
    }
    benchmark::DoNotOptimize(distance);
    RouteList list(&RouteRecord::CostNotGreater);
    RouteRecord start;
    start.visited[0] = 1;
    state.counters["routes"] = double(ny.EnumerateRoutes(0, map.FinishNode(), list, start));
    ReportFrameShare(state);
    gDefaultAllocator = nullptr;
}
BENCHMARK(BM_RaceRoutes)->Unit(benchmark::kMicrosecond);

}  // namespace
