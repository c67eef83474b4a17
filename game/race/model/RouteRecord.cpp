/*
 * Finds the routes between two nodes by a depth-first search and prices them for one rider.
 * FindRoutes starts a RouteSearch, whose Extend calls itself for each unvisited neighbour and puts
 * a route into the sorted list when it reaches the goal.
 */
#include "game/race/model/RouteRecord.h"

#include "engine/core/SystemUtil.h"

bool RouteRecord::CostNotGreater(const RouteRecord& listed, const RouteRecord& added) {
    return listed.cost <= added.cost;
}

namespace {
// A slow-down factor of 1 costs nothing; a factor of 3 costs 180.
u32 SlowDownCost(u32 kind, u32 terrain) { return 90 * u32(RaceSlowDown(kind, terrain) - 1); }

class RouteSearch {
  public:
    RouteSearch(const RaceMap& map, u32 kind, u32 to, RouteList& list) : map_(map), kind_(kind), to_(to), list_(list) {}

    // False once the search has given up.
    bool Extend(u32 from, const RouteRecord& record) {
        const RaceNode& node = map_.nodes[from];
        for (u32 i = 0; i < node.pathCount; ++i) {
            const u32 p = node.paths[i];
            const RacePath& path = map_.paths[p];
            const u32 other = path.nodeA == from ? path.nodeB : path.nodeA;
            if (record.visited[other]) continue;
            // Each branch extends its own copy, so the next path of this node starts again from
            // the unchanged record.
            RouteRecord longer = record;
            longer.visited[other] = 1;
            longer.paths[longer.pathCount++] = p;
            longer.cost += PathCost(map_, kind_, p);
            if (other != to_) {
                if (!Extend(other, longer)) return false;
                continue;
            }
            list_.Insert(longer);
            if (++found == kMaxRoutesFound) {
                DebugPrintf("Race map %u: route search stopped after %u routes\n", unsigned(map_.mapNumber),
                            unsigned(found));
                // Unwinds every level of the recursion; the routes already inserted stay in the
                // list and are counted.
                return false;
            }
        }
        return true;
    }

    u32 found = 0;

  private:
    const RaceMap& map_;
    u32 kind_;
    u32 to_;
    RouteList& list_;
};
}  // namespace

// A path of length 100 with slow-down factors 3 and 1 at its places costs 200 + 180 + 0 = 380.
u32 PathCost(const RaceMap& map, u32 kind, u32 p) {
    const RacePath& path = map.paths[p];
    return 2 * path.length + SlowDownCost(kind, map.TerrainAt(path.placeA)) +
           SlowDownCost(kind, map.TerrainAt(path.placeB));
}

// The caller marks `from` as visited in the record, or routes could pass through it again.
u32 FindRoutes(const RaceMap& map, u32 kind, u32 from, u32 to, RouteList& list, const RouteRecord& record) {
    if (from >= map.nodeCount) return 0;
    RouteSearch search(map, kind, to, list);
    search.Extend(from, record);
    return search.found;
}
