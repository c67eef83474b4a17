// Race map files ('RACE') with arbitrary text: a map is read whole or refused empty,
// and the obstacle draw, both riders' route choice, their distance left and a
// computer racer running its route stay inside the map's nodes, paths and points.
#include <cstdint>

#include "fuzz/FuzzResourceInput.h"
#include "game/race/model/Racer.h"

namespace {
void CheckLimits(const RaceMap& map) {
    if (map.placeCount > kMaxRacePlaces || map.nodeCount > kMaxRaceNodes || map.pathCount > kMaxRacePaths) {
        __builtin_trap();
    }
    for (u32 i = 0; i < map.pathCount; ++i) {
        const RacePath& p = map.paths[i];
        if (p.pointCount == 0 || p.pointCount > kMaxPathPoints || p.nodeA >= map.nodeCount ||
            p.nodeB >= map.nodeCount) {
            __builtin_trap();
        }
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 14) return 0;
    FuzzInputSource source(data, u32(size));
    const u32 level = size > 0 ? data[0] % 4 : 0;
    RaceMap map;
    map.LoadRaceMap(level, size % 10, u32(size) * 2654435761u);
    CheckLimits(map);
    map.PlaceObstacles();
    for (u32 kind : {kNyRider, kBORider}) {
        Racer racer(kind, &map, RacerSequenceTable(kind), nullptr, false, nullptr, 2000);
        racer.ChooseRoute();
        if (racer.route.pathCount > kMaxRaceNodes) __builtin_trap();
        racer.DistanceLeft();
        racer.StartRoute();
        for (int tick = 0; tick < 400 && (racer.following || racer.moving); ++tick) {
            racer.Animate(nullptr);
            if (tick == 40) racer.DistanceLeft();
        }
        for (u32 p = 0; p < map.pathCount; ++p) racer.IsPathAtNode(p);
    }
    return 0;
}
