// A racer's routes: the computer's choice by level and the distance left to the finish.
#include "engine/core/Random.h"
#include "game/race/model/Racer.h"

namespace {
// Which of the cheapest routes the computer rides: the second or third at the lowest
// level, the cheapest or second in the middle ones, the cheapest at the top.
u32 DrawRouteRank(u32 level) {
    if (level == 0) return 1 + RandomBelow(2);
    if (level <= 2) return RandomBelow(2);
    return 0;
}
}  // namespace

u32 Racer::EnumerateRoutes(u32 from, u32 to, RouteList& list, const RouteRecord& record) {
    return FindRoutes(*map, kind, from, to, list, record);
}

void Racer::ChooseRoute() {
    RouteList list(&RouteRecord::CostNotGreater);
    RouteRecord start;
    start.visited[0] = 1;
    const u32 count = map->nodeCount == 0 ? 0 : EnumerateRoutes(0, map->FinishNode(), list, start);
    u32 rank = DrawRouteRank(map->level);
    if (count == 0) {
        // Routes of another map must not outlive it.
        bestRoute = route = RouteRecord();
        return;
    }
    if (rank >= count) rank = count - 1;
    auto chosen = list.begin();
    for (u32 i = 0; i < rank; ++i) ++chosen;
    bestRoute = *list.begin();
    route = *chosen;
}

u32 Racer::DistanceLeft() {
    u32 distance = 0;
    if (node < map->nodeCount && node != map->FinishNode()) {
        RouteList list(&RouteRecord::CostNotGreater);
        RouteRecord start;
        start.visited[node] = 1;
        if (EnumerateRoutes(node, map->FinishNode(), list, start) != 0) {
            const RouteRecord& cheapest = *list.begin();
            for (u32 i = 0; i < cheapest.pathCount; ++i) distance += map->paths[cheapest.paths[i]].length;
        }
    }
    if (moving) {
        // The whole segments after the one being run; the rest of that one is not counted.
        const RacePath& run = Path();
        if (reversed) {
            for (i32 i = point; i >= 1; --i) distance += run.points[i].segmentLength;
        } else {
            for (i32 i = point + 1; i < i32(run.pointCount); ++i) distance += run.points[i].segmentLength;
        }
    }
    return distance;
}
