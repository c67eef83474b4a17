#pragma once
// A route from a node to the finish: its paths in running order, the nodes it has
// passed and its price for one rider kind. Routes are kept in a list sorted by price,
// equal prices in the order they were found.
#include "engine/core/Types.h"
#include "game/framework/SortedList.h"
#include "game/race/model/RaceMap.h"

struct RouteRecord {
    u32 pathCount = 0;
    u32 cost = 0;
    u8 visited[kMaxRaceNodes] = {};
    u32 paths[kMaxRacePaths] = {};

    // The list's order: a new record goes after every listed one that costs no more.
    static bool CostNotGreater(const RouteRecord& listed, const RouteRecord& added);
    bool operator==(const RouteRecord&) const = default;
};

using RouteList = SortedList<RouteRecord>;

// The price of running a path: twice its length, and for each obstacle place on it 90
// for every extra time the rider's terrain there slows it down.
u32 PathCost(const RaceMap& map, u32 kind, u32 path);

// Adds to the list every route that extends `record` from node `from` to node `to`
// without passing a node twice, depth first in the order of each node's paths. The
// search gives up after kMaxRoutesFound routes (maps within the limits can hold tens
// of thousands, and the sorted insertion grows with their square). Returns the number
// of routes added.
constexpr u32 kMaxRoutesFound = 4096;
u32 FindRoutes(const RaceMap& map, u32 kind, u32 from, u32 to, RouteList& list, const RouteRecord& record);
