// Routes: every route from the start to the finish, depth first and sorted by price;
// the computer's pick by level; the prices of obstacles by rider; the distance left.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "tests/race/RaceFixtures.h"

namespace {

// A straight path of the given length.
std::vector<Point> Line(i16 length) { return {{0, 0}, {length, 0}}; }

std::vector<std::vector<u32>> Routes(Racer& racer, u32 from = 0) {
    RouteList list(&RouteRecord::CostNotGreater);
    RouteRecord start;
    start.visited[from] = 1;
    racer.EnumerateRoutes(from, racer.map->FinishNode(), list, start);
    std::vector<std::vector<u32>> out;
    for (const RouteRecord& r : list) out.emplace_back(r.paths, r.paths + r.pathCount);
    return out;
}

using Paths = std::vector<std::vector<u32>>;

// Two ways of equal length from node 0 to the finish (node 3), through node 1 or 2.
MapText Diamond() {
    MapText text(4);
    text.AddPath(0, 1, Line(10));
    text.AddPath(0, 2, Line(10));
    text.AddPath(1, 3, Line(10));
    text.AddPath(3, 2, Line(10));
    return text;
}

TEST(Routes, EqualPricesKeepTheOrderTheSearchFoundThem) {
    MapText text = Diamond();
    RaceMap map = text.Read();
    auto racer = BareRacer(kNyRider, &map);
    EXPECT_EQ(Routes(*racer), (Paths{{0, 2}, {1, 3}}));
    // The node's own order of paths decides which is found first.
    text.nodePaths[0] = {1, 0};
    map = text.Read();
    EXPECT_EQ(Routes(*racer), (Paths{{1, 3}, {0, 2}}));
    // A dearer route found first still goes after a cheaper one.
    text.paths[1].points = Line(12);
    map = text.Read();
    EXPECT_EQ(Routes(*racer), (Paths{{0, 2}, {1, 3}}));
}

TEST(Routes, NoRoutePassesANodeTwice) {
    MapText text(4);
    text.AddPath(0, 1, Line(5));
    text.AddPath(1, 2, Line(5));
    text.AddPath(2, 0, Line(5));
    text.AddPath(2, 3, Line(5));
    RaceMap map = text.Read();
    auto racer = BareRacer(kBORider, &map);
    EXPECT_EQ(Routes(*racer), (Paths{{2, 3}, {0, 1, 3}}));
    EXPECT_EQ(Routes(*racer, 1), (Paths{{1, 3}, {0, 2, 3}}));
}

TEST(Routes, PricesCountLengthAndTheRidersSlowTerrains) {
    struct Case {
        u32 kind;
        u32 terrainA;  // of place 0, which the path names first
        i32 placeB;    // place 1 is a swamp
        u32 cost;
    };
    const Case cases[] = {
        {kNyRider, kTerrainNone, kNoPlace, 70}, {kNyRider, kTerrainLake, kNoPlace, 250},
        {kBORider, kTerrainLake, kNoPlace, 70}, {kBORider, kTerrainMountains, kNoPlace, 250},
        {kNyRider, kTerrainSwamp, 1, 430},      {kBORider, kTerrainForest, 1, 250},
    };
    for (const Case& c : cases) {
        MapText text(2, 2);
        text.AddPath(0, 1, {{0, 0}, {18, 24}, {18, 19}}, 0, c.placeB);  // 30 + 5 long
        text.AddPath(0, 1, Line(100), kNoPlace, kNoPlace);
        RaceMap map = text.Read(3, 12);
        map.places[0] = c.terrainA;
        map.places[1] = kTerrainSwamp;
        auto racer = BareRacer(c.kind, &map);
        RouteList list(&RouteRecord::CostNotGreater);
        RouteRecord start;
        start.visited[0] = 1;
        ASSERT_EQ(racer->EnumerateRoutes(0, 1, list, start), 2u);
        const RouteRecord& first = *list.begin();
        const RouteRecord& viaPlaces = first.paths[0] == 0 ? first : *++list.begin();
        EXPECT_EQ(viaPlaces.cost, c.cost) << "kind " << c.kind << " terrain " << c.terrainA;
        EXPECT_EQ(viaPlaces.pathCount, 1u);
    }
}

// Two routes: 0-1-3 costs 40, 0-2-3 costs 60.
RaceMap TwoRoutes(u32 level) {
    MapText text = Diamond();
    text.paths[1].points = Line(20);
    return text.Read(level, 6);
}

TEST(Routes, TheComputerPicksByLevel) {
    struct Case {
        u32 level;
        std::set<u32> costs;  // of the routes followed over many seeds
    };
    for (const Case& c : {Case{0, {60}}, Case{1, {40, 60}}, Case{2, {40, 60}}, Case{3, {40}}}) {
        RaceMap map = TwoRoutes(c.level);
        auto racer = BareRacer(kNyRider, &map);
        std::set<u32> costs;
        for (u32 seed = 0; seed < 64; ++seed) {
            gRandomSeed = seed * 40503u;
            racer->ChooseRoute();
            EXPECT_EQ(racer->bestRoute.cost, 40u);
            costs.insert(racer->route.cost);
        }
        EXPECT_EQ(costs, c.costs) << "level " << c.level;
    }
}

TEST(Routes, TheChoiceTakesOneDrawBelowTheTopLevel) {
    for (u32 level = 0; level < 4; ++level) {
        RaceMap map = TwoRoutes(level);
        auto racer = BareRacer(kBORider, &map);
        gRandomSeed = 99;
        racer->ChooseRoute();
        EXPECT_EQ(gRandomSeed, level == 3 ? 99u : NextSeed(99)) << "level " << level;
    }
}

TEST(Routes, ASingleRouteIsTakenAtEveryLevel) {
    for (u32 level = 0; level < 4; ++level) {
        MapText text(3);
        text.AddPath(0, 1, Line(7));
        text.AddPath(2, 1, Line(9));
        RaceMap map = text.Read(level, 6);
        auto racer = BareRacer(kNyRider, &map);
        racer->ChooseRoute();
        EXPECT_EQ(racer->route, racer->bestRoute);
        EXPECT_EQ(racer->route.pathCount, 2u);
        EXPECT_EQ(racer->route.cost, 32u);
        EXPECT_EQ(racer->route.paths[1], 1u);
    }
}

TEST(Routes, AMapWithoutARouteClearsBothRecords) {
    RaceMap map = TwoRoutes(1);
    auto racer = BareRacer(kNyRider, &map);
    racer->ChooseRoute();
    ASSERT_EQ(racer->route.pathCount, 2u);
    MapText text(3);
    text.AddPath(0, 1, Line(7));
    map = text.Read(1, 7);
    racer->ChooseRoute();
    EXPECT_EQ(racer->route, RouteRecord());
    EXPECT_EQ(racer->bestRoute, RouteRecord());
    // So does a refused map, which has no nodes at all.
    ASSERT_FALSE(ReadMapText(map, "1, 1, 99,"));
    racer->route.pathCount = 3;
    racer->ChooseRoute();
    EXPECT_EQ(racer->route, RouteRecord());
    EXPECT_EQ(racer->DistanceLeft(), 0u);
}

TEST(Routes, TheSearchGivesUpAfter4096Routes) {
    // Ten links of three parallel paths hold 3^10 routes.
    MapText text(11);
    for (u32 link = 0; link < 10; ++link) {
        for (u32 k = 0; k < 3; ++k) text.AddPath(link, link + 1, Line(i16(10 + k * (link + 1))));
    }
    RaceMap map = text.Read(3, 12);
    auto racer = BareRacer(kBORider, &map);
    RouteList list(&RouteRecord::CostNotGreater);
    RouteRecord start;
    start.visited[0] = 1;
    EXPECT_EQ(racer->EnumerateRoutes(0, 10, list, start), kMaxRoutesFound);
    u32 count = 0;
    u32 previous = 0;
    for (const RouteRecord& r : list) {
        EXPECT_GE(r.cost, previous);
        previous = r.cost;
        EXPECT_EQ(r.pathCount, 10u);
        ++count;
    }
    EXPECT_EQ(count, kMaxRoutesFound);
    racer->ChooseRoute();
    EXPECT_EQ(racer->route.cost, list.begin()->cost);
}

class DistanceLeftTest : public ::testing::Test {
  protected:
    // Node 0 to 1 over a six-point path (segments 1, 2, 3, 4, 5), node 1 to the finish
    // (node 2) over a path of 20; from node 0 also a path of 100 straight to the finish.
    DistanceLeftTest() {
        MapText text(3);
        text.AddPath(0, 1, {{0, 0}, {1, 0}, {3, 0}, {6, 0}, {10, 0}, {15, 0}});
        text.AddPath(1, 2, Line(20));
        text.AddPath(0, 2, Line(100));
        text.AddPath(2, 0, {{0, 0}, {1, 0}, {3, 0}, {6, 0}, {10, 0}, {15, 0}});
        map = text.Read(1, 6);
        racer = BareRacer(kNyRider, &map);
    }
    void Running(u32 path, i32 point, bool reversed, u32 headingTo) {
        racer->moving = 1;
        racer->path = i32(path);
        racer->point = point;
        racer->reversed = reversed;
        racer->node = headingTo;
    }
    RaceMap map;
    std::unique_ptr<Racer> racer;
};

TEST_F(DistanceLeftTest, StandingRacersMeasureTheirCheapestRoute) {
    EXPECT_EQ(racer->DistanceLeft(), 15u) << "the last path, straight to the finish";
    racer->node = 1;
    EXPECT_EQ(racer->DistanceLeft(), 20u);
    racer->node = 2;
    EXPECT_EQ(racer->DistanceLeft(), 0u) << "at the finish";
}

TEST_F(DistanceLeftTest, TheRouteIsTheCheapestForTheRidersKind) {
    // A lake on the short way makes the Ny rider take the long one.
    MapText text(2, 1);
    text.AddPath(0, 1, Line(10), 0);
    text.AddPath(0, 1, Line(50));
    map = text.Read(1, 6);
    map.places[0] = kTerrainLake;
    EXPECT_EQ(racer->DistanceLeft(), 50u);
    EXPECT_EQ(BareRacer(kBORider, &map)->DistanceLeft(), 10u);
}

TEST_F(DistanceLeftTest, ARunningRacerAddsTheWholeSegmentsLeftOfItsPath) {
    struct Case {
        u32 path;
        i32 point;
        bool reversed;
        u32 headingTo;
        u32 distance;
    };
    const Case cases[] = {
        {0, 3, false, 1, 20 + 4 + 5},  // towards point 3: the segments ending at 4 and 5
        {0, 5, false, 1, 20},          // on the path's last segment
        {0, 3, true, 0, 15 + 3 + 2 + 1},
        {0, 0, true, 0, 15},
        {3, 3, false, 0, 15 + 4 + 5},  // away from the finish: node 0's route and the rest
        {3, 3, true, 2, 3 + 2 + 1},    // on the last path towards the finish
    };
    for (const Case& c : cases) {
        Running(c.path, c.point, c.reversed, c.headingTo);
        EXPECT_EQ(racer->DistanceLeft(), c.distance) << "path " << c.path << " point " << c.point;
    }
}

}  // namespace
