// Race maps: the map a race's stored seed chooses, the map file's fields and the
// segment lengths worked out from them, the maps refused for breaking the model's
// limits, and the terrain drawn for the obstacle places.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "tests/race/RaceFixtures.h"

namespace {

// One map file per map number, each naming its number as its track art.
class RaceMapFileTest : public DrawablesTest {
  protected:
    // Thirteen files cover every number that can be chosen, since the highest group starts at 10
    // and a draw adds at most 3. The track art repeats the file's number, which lets a test tell
    // which file was really read.
    RaceMapFileTest() {
        for (u32 n = 1; n <= 13; ++n) {
            MapText text(2, 0, n);
            text.AddPath(0, 1, {{0, 0}, {8, 0}});
            const std::string t = text.Text();
            AddResource(kRaceMapType, "RA_" + std::to_string(n) + "Map.txt", std::vector<u8>(t.begin(), t.end()));
        }
    }
};

// Checks the chosen number, the file read and the seed left behind against a separate calculation.
// For level 1, race 0 and seed 5, the next seed is 1222621274, a fraction of about 0.285; times 4
// and truncated that is 1, so the map is 6 + 1 = 7.
TEST_F(RaceMapFileTest, TheStoredSeedChoosesTheMapOfTheLevel) {
    const u32 seedToLast = 230538014;  // its next step is 2^32 - 1
    ASSERT_EQ(NextSeed(seedToLast), 0xFFFFFFFFu);
    struct Case {
        u32 level, race, seed;
    };
    const Case cases[] = {{0, 0, 77},        {0, 0, seedToLast}, {0, 1, 77},         {0, 9, 123456789},
                          {1, 0, 5},         {1, 3, 99},         {2, 0, 0},          {2, 7, 2000000},
                          {3, 4, 31337},     {0, 2, seedToLast}, {1, 1, seedToLast}, {2, 2, seedToLast},
                          {3, 3, seedToLast}};
    for (const Case& c : cases) {
        RaceMap map;
        map.LoadRaceMap(c.level, c.race, c.seed);
        // The very first race, level 0 and race 0, has the fixed map 1. It draws nothing, so the
        // seed must come out unchanged.
        u32 expected = 1;
        u32 seedAfter = c.seed;
        if (c.level != 0 || c.race != 0) {
            // Levels 2 and 3 draw from the same group, maps 10 to 13.
            const u32 first[] = {2, 6, 10, 10};
            expected = first[c.level] + ExpectedDraw(c.seed, 4);
            seedAfter = NextSeed(c.seed);
            // The fraction rounds to 1.0, and the draw is clamped to 3.
            if (c.seed == seedToLast) {
                // The clamp keeps the choice inside the level's group: 5, 9 or 13, where an
                // unclamped 4 would give 6, 10 or 14.
                EXPECT_EQ(expected, first[c.level] + 3);
            }
        }
        EXPECT_EQ(map.mapNumber, expected) << c.level << "/" << c.race << " seed " << c.seed;
        EXPECT_EQ(map.trackArt, expected) << "the file read is the chosen map's";
        EXPECT_EQ(map.level, c.level);
        // Loading steps the shared seed once for the draw and no further, so one more draw added
        // to loading would fail here.
        EXPECT_EQ(gRandomSeed, seedAfter);
        EXPECT_EQ(map.nodeCount, 2u);
    }
}

TEST_F(RaceMapFileTest, EachLevelDrawsFromItsOwnFourMaps) {
    for (u32 level = 0; level < 4; ++level) {
        // Comparing whole sets checks both directions: each of the four maps turns up, and no
        // other does. Race 1 is used because race 0 of level 0 draws nothing.
        std::set<u32> seen;
        for (u32 seed = 0; seed < 200; ++seed) seen.insert(RaceMap::ChooseMapNumber(level, 1, seed * 7919));
        const u32 first = level == 0 ? 2 : level == 1 ? 6 : 10;
        EXPECT_EQ(seen, (std::set<u32>{first, first + 1, first + 2, first + 3})) << "level " << level;
    }
}

using RaceMapMissingTest = DrawablesTest;

TEST_F(RaceMapMissingTest, AMissingMapFileLeavesTheMapEmpty) {
    // The map starts out filled, with two nodes, a path and a place, so the zeros below show that
    // loading cleared it. No map file is registered in this fixture.
    RaceMap map = [] {
        MapText text(2, 1);
        text.AddPath(0, 1, {{0, 0}, {3, 4}}, 0);
        return text.Read();
    }();
    map.LoadRaceMap(1, 2, 1234);
    EXPECT_EQ(map.nodeCount, 0u);
    EXPECT_EQ(map.pathCount, 0u);
    // The number and level are those of the race asked for, even though its file could not be
    // read. Seed 1234 draws 0, so the number is 6.
    EXPECT_EQ(map.mapNumber, 6 + ExpectedDraw(1234, 4));
    EXPECT_EQ(map.level, 1u);
}

// The text mixes a comment, sums, products and quotients into the fields. A node row is art frame,
// path count and paths; a path row is node A, node B, art frame, place A, place B, point count and
// the points.
TEST(RaceMapRead, FieldsCommentsAndExpressionsAndLengths) {
    const std::string text =
        "// a map of three nodes\n"
        "3, 1+1, 3,   // track art, places, nodes\n"
        "0, 1, 0,\n"
        "1, 3, 0, 1, 4/2,\n"
        "2*2, 2, 1, 2,\n"
        "3,\n"
        "0, 1, 7, -1, 1, 2, 0, 0, 3, 4,\n"
        "1, 2, 8, 0, -1, 1, 10, 10,\n"
        "1, 2, 9, -1, -1, 3, 1, 1, 2, 2, 5, -6,\n";
    RaceMap map;
    // Both are set before the read, because the text does not carry them and reading must leave
    // them alone.
    map.mapNumber = 4;
    map.level = 2;
    ASSERT_TRUE(ReadMapText(map, text));
    EXPECT_EQ(map.trackArt, 3u);
    EXPECT_EQ(map.placeCount, 2u);
    ASSERT_EQ(map.nodeCount, 3u);
    EXPECT_EQ(map.nodes[1].pathCount, 3u);
    EXPECT_EQ(map.nodes[1].paths[2], 2u);
    EXPECT_EQ(map.nodes[2].artFrame, 4u);
    ASSERT_EQ(map.pathCount, 3u);
    EXPECT_EQ(map.mapNumber, 4u);
    EXPECT_EQ(map.level, 2u);

    const RacePath& first = map.paths[0];
    EXPECT_EQ(first.artFrame, 7u);
    EXPECT_EQ(first.placeA, -1);
    EXPECT_EQ(first.placeB, 1);
    EXPECT_EQ(first.points[1].x, 3);
    // A segment length belongs to the point that ends the segment, so the first point has 0 and
    // the second has the 5 of the step (3, 4).
    EXPECT_EQ(first.points[0].segmentLength, 0u);
    EXPECT_EQ(first.points[1].segmentLength, 5u);
    EXPECT_EQ(first.length, 5u);

    // A single point is allowed and makes a path of length 0.
    EXPECT_EQ(map.paths[1].pointCount, 1u);
    EXPECT_EQ(map.paths[1].length, 0u);

    const RacePath& third = map.paths[2];
    EXPECT_EQ(third.points[1].segmentLength, 1u) << "the square root of 2, truncated";
    EXPECT_EQ(third.points[2].y, -6);
    EXPECT_EQ(third.points[2].segmentLength, 8u) << "(3, -8) is 8.54";
    // The sum of the truncated segments, 0 + 1 + 8.
    EXPECT_EQ(third.length, 9u);
}

// The limits are 8 places, 16 nodes, 6 paths at a node, 30 paths and 30 points in a path. Six
// paths fill nodes 0 and 1, and the other 24 are shared among the seven pairs from 2 and 3 up to
// 14 and 15, at most four to a pair.
TEST(RaceMapRead, AMapAtEveryLimitReadsWhole) {
    MapText text(16, 8);
    for (u32 i = 0; i < 6; ++i) text.AddPath(0, 1, {{0, 0}, {i16(i), 9}});
    for (u32 j = 0; j < 24; ++j) text.AddPath(2 + 2 * (j % 7), 3 + 2 * (j % 7), {{1, 1}, {2, 2}}, 7, kNoPlace);
    // The last path is changed before Read writes the text, so its new point count goes into the
    // file. Place 7 is the last of eight.
    text.paths[29].points.assign(30, Point{4, 4});
    text.paths[29].placeB = 7;
    const RaceMap map = text.Read();
    EXPECT_EQ(map.placeCount, 8u);
    EXPECT_EQ(map.nodeCount, 16u);
    EXPECT_EQ(map.nodes[0].pathCount, 6u);
    EXPECT_EQ(map.pathCount, 30u);
    EXPECT_EQ(map.paths[29].pointCount, 30u);
    EXPECT_EQ(map.paths[29].placeB, 7);
}

// A good map of two nodes; each refused text below differs from it in one place.
const char* const kGoodMap = "1, 1, 2,  0, 1, 0,  0, 1, 0,  1,  0, 1, 0, 0, -1, 2, 0, 0, 3, 4,";

// Several texts fail only after nodes or paths have been read, so a refusal has to clear what was
// already stored. Each case starts from a good map, which makes leftovers show.
TEST(RaceMapRead, AMapBreakingALimitIsRefusedAndLeftEmpty) {
    struct Case {
        const char* why;
        const char* text;
    };
    const Case cases[] = {
        {"nine places", "1, 9, 2,  0, 1, 0,  0, 1, 0,  1,  0, 1, 0, 0, -1, 2, 0, 0, 3, 4,"},
        {"no nodes", "1, 1, 0,  1,  0, 1, 0, 0, -1, 2, 0, 0, 3, 4,"},
        {"seventeen nodes", "1, 1, 17,  0, 1, 0,  0, 1, 0,  1,  0, 1, 0, 0, -1, 2, 0, 0, 3, 4,"},
        {"a node of seven paths", "1, 1, 2,  0, 7, 0, 0, 0, 0, 0, 0, 0,  0, 1, 0,  1,  0, 1, 0, 0, -1, 2, 0, 0, 3, 4,"},
        {"31 paths", "1, 1, 2,  0, 1, 0,  0, 1, 0,  31,  0, 1, 0, 0, -1, 2, 0, 0, 3, 4,"},
        {"a node's path past the paths", "1, 1, 2,  0, 1, 0,  0, 1, 1,  1,  0, 1, 0, 0, -1, 2, 0, 0, 3, 4,"},
        {"node A past the nodes", "1, 1, 2,  0, 1, 0,  0, 1, 0,  1,  2, 1, 0, 0, -1, 2, 0, 0, 3, 4,"},
        {"node B past the nodes", "1, 1, 2,  0, 1, 0,  0, 1, 0,  1,  0, 2, 0, 0, -1, 2, 0, 0, 3, 4,"},
        {"place A below -1", "1, 1, 2,  0, 1, 0,  0, 1, 0,  1,  0, 1, 0, -2, -1, 2, 0, 0, 3, 4,"},
        {"place A past 7", "1, 1, 2,  0, 1, 0,  0, 1, 0,  1,  0, 1, 0, 8, -1, 2, 0, 0, 3, 4,"},
        {"place B past 7", "1, 1, 2,  0, 1, 0,  0, 1, 0,  1,  0, 1, 0, 0, 8, 2, 0, 0, 3, 4,"},
        {"a path of no points", "1, 1, 2,  0, 1, 0,  0, 1, 0,  1,  0, 1, 0, 0, -1, 0,"},
        {"a path of 31 points", "1, 1, 2,  0, 1, 0,  0, 1, 0,  1,  0, 1, 0, 0, -1, 31, 0, 0, 3, 4,"},
        {"cut in a node", "1, 1, 2,  0, 1, 0,  0, 1,"},
        {"cut before the path count", "1, 1, 2,  0, 1, 0,  0, 1, 0,"},
        {"cut in a path", "1, 1, 2,  0, 1, 0,  0, 1, 0,  1,  0, 1, 0, 0,"},
        {"cut before the last field", "1, 1, 2,  0, 1, 0,  0, 1, 0,  1,  0, 1, 0, 0, -1, 2, 0, 0, 3,"},
        {"a field that is no number", "1, 1, 2,  0, 1, 0,  0, x, 0,  1,  0, 1, 0, 0, -1, 2, 0, 0, 3, 4,"},
        {"a point out of range", "1, 1, 2,  0, 1, 0,  0, 1, 0,  1,  0, 1, 0, 0, -1, 2, 0, 0, 40000, 4,"},
        {"no text", ""},
    };
    for (const Case& c : cases) {
        RaceMap map;
        map.mapNumber = 6;
        map.level = 1;
        ASSERT_TRUE(ReadMapText(map, kGoodMap));
        // The file gives only the number of places, so a terrain is put in by hand to see it
        // cleared.
        map.places[0] = kTerrainLake;
        EXPECT_FALSE(ReadMapText(map, c.text)) << c.why;
        EXPECT_EQ(map.placeCount, 0u) << c.why;
        EXPECT_EQ(map.nodeCount, 0u) << c.why;
        EXPECT_EQ(map.pathCount, 0u) << c.why;
        EXPECT_EQ(map.nodes[0].pathCount, 0u) << c.why;
        EXPECT_EQ(map.paths[0].pointCount, 0u) << c.why;
        EXPECT_EQ(map.places[0], 0u) << c.why;
        EXPECT_EQ(map.mapNumber, 6u) << c.why;
        EXPECT_EQ(map.level, 1u) << c.why;

        // The same map object is read again, to show that a refusal leaves nothing behind that
        // spoils the next read.
        ASSERT_TRUE(ReadMapText(map, kGoodMap)) << "after " << c.why;
        EXPECT_EQ(map.nodeCount, 2u);
        EXPECT_EQ(map.pathCount, 1u);
        EXPECT_EQ(map.paths[0].length, 5u);
    }
}

// Terrains drawn over many seeds.
std::vector<RaceMap> Drawn(u32 mapNumber, u32 level, u32 places, u32 seeds) {
    std::vector<RaceMap> out;
    for (u32 s = 0; s < seeds; ++s) {
        RaceMap map;
        map.mapNumber = mapNumber;
        map.level = level;
        map.placeCount = places;
        // The product wraps at 32 bits, which spreads neighbouring values of s far apart. The
        // shared seed is set anew for each map, so the results do not depend on the order of the
        // tests.
        gRandomSeed = s * 2654435761u;
        map.PlaceObstacles();
        out.push_back(map);
    }
    return out;
}

// Places 3, 4 and 5 hold one terrain, while 0, 1 and 2 all differ. The place count passed is 0, so
// the first map's places are filled without regard to it.
TEST(RaceObstacles, TheFirstMapSharesOneTerrainAndVariesThree) {
    std::set<u32> shared;
    for (const RaceMap& map : Drawn(1, 0, 0, 500)) {
        EXPECT_EQ(map.places[4], map.places[3]);
        EXPECT_EQ(map.places[5], map.places[3]);
        EXPECT_NE(map.places[0], map.places[1]);
        EXPECT_NE(map.places[0], map.places[2]);
        EXPECT_NE(map.places[1], map.places[2]);
        EXPECT_EQ(map.places[6], 0u);
        shared.insert(map.places[3]);
        for (u32 p : map.places) EXPECT_LT(p, kTerrainCount);
    }
    // The shared terrain can be each of the five values, 0 for an empty place included.
    EXPECT_EQ(shared.size(), 5u);
}

TEST(RaceObstacles, TheHardLevelsLeaveNoPlaceEmpty) {
    for (u32 level : {2u, 3u}) {
        // The lowest and highest map numbers of the group these levels share.
        for (u32 mapNumber : {10u, 13u}) {
            for (const RaceMap& map : Drawn(mapNumber, level, 8, 300)) {
                for (u32 p : map.places) {
                    EXPECT_GE(p, 1u);
                    EXPECT_LE(p, 4u);
                }
            }
        }
    }
    // Only the map's own places are drawn.
    for (const RaceMap& map : Drawn(11, 2, 3, 50)) EXPECT_EQ(map.places[3], 0u);
}

// A seed from which the first two draws below 5 are `first` and then anything for
// which `second` holds.
u32 SeedWithDraws(bool (*first)(u32), bool (*second)(u32)) {
    // The search has no upper end, so it returns only if some seed satisfies both conditions. The
    // second draw starts from the seed the first one leaves.
    for (u32 s = 1;; ++s) {
        if (first(ExpectedDraw(s, 5)) && second(ExpectedDraw(NextSeed(s), 5))) return s;
    }
}

// On the first level a single draw of 0 empties the place. On the second level a 0 is drawn again,
// and only another 0 leaves the place empty.
TEST(RaceObstacles, TheSecondLevelEmptiesAPlaceOnlyAfterTwoZeroDraws) {
    auto zero = [](u32 d) { return d == 0; };
    auto nonZero = [](u32 d) { return d != 0; };
    struct Case {
        u32 seed;
        u32 level;
        bool empty;
    };
    const u32 zeroThenSome = SeedWithDraws(zero, nonZero);
    const u32 twoZeros = SeedWithDraws(zero, zero);
    const Case cases[] = {{zeroThenSome, 0, true}, {zeroThenSome, 1, false}, {twoZeros, 1, true}};
    for (const Case& c : cases) {
        RaceMap map;
        map.mapNumber = 7;
        map.level = c.level;
        // With one place, the first draws after the seed is set all belong to it.
        map.placeCount = 1;
        gRandomSeed = c.seed;
        map.PlaceObstacles();
        EXPECT_EQ(map.places[0] == 0, c.empty) << "seed " << c.seed << " level " << c.level;
    }
    // Over many places the second level is empty about one time in 25, the first one
    // in 5.
    for (u32 level : {0u, 1u}) {
        u32 empty = 0;
        // Map 6 is used for both levels, so only the level can explain the different shares. Eight
        // places over 1000 seeds make the 8000 that the count is divided by.
        const std::vector<RaceMap> maps = Drawn(6, level, 8, 1000);
        for (const RaceMap& map : maps) {
            for (u32 p : map.places) empty += p == 0;
        }
        const double share = double(empty) / 8000.0;
        // One draw of 0 in five is 0.2, about 1600 places; two in a row is 0.2 x 0.2 = 0.04, about
        // 320. The margins keep the two shares well apart.
        EXPECT_NEAR(share, level == 0 ? 0.2 : 0.04, level == 0 ? 0.03 : 0.015) << "level " << level;
    }
}

}  // namespace
