#pragma once
// The map a race runs over: intersections (nodes) joined by paths, each path a
// polyline on the track picture, and up to eight obstacle places on the map that each
// hold one terrain. Node 0 is the start and the last node the finish. A map is read
// from its text file for every race and its terrains drawn from the race's stored
// seed, so that running a race again rebuilds the same race.
#include "engine/core/Types.h"

class TextReader;

// The terrain of an obstacle place.
enum Terrain : u32 {
    kTerrainNone = 0,
    kTerrainForest = 1,
    kTerrainLake = 2,
    kTerrainMountains = 3,
    kTerrainSwamp = 4,
};
constexpr u32 kTerrainCount = 5;

// Rider kinds: the row of the slow-down table.
constexpr u32 kNyRider = 0;
constexpr u32 kBORider = 1;

// How many times longer a rider of each kind takes over each terrain, indexed by
// kind × 5 + terrain. Each rider crosses two of the terrains at its own pace.
inline constexpr i32 kRaceSlowDown[2 * kTerrainCount] = {1, 1, 3, 1, 3, 1, 3, 1, 3, 1};
// The factor for a kind and terrain; 1 for values outside the table.
inline i32 RaceSlowDown(u32 kind, u32 terrain) {
    return kind < 2 && terrain < kTerrainCount ? kRaceSlowDown[kind * kTerrainCount + terrain] : 1;
}

constexpr u32 kMaxRacePlaces = 8;
constexpr u32 kMaxRaceNodes = 16;
constexpr u32 kMaxNodePaths = 6;
constexpr u32 kMaxRacePaths = 30;
constexpr u32 kMaxPathPoints = 30;
constexpr i32 kNoPlace = -1;

// The resource type of the map files.
constexpr u32 kRaceMapType = FourCC("RACE");

struct RacePoint {
    i16 x = 0;
    i16 y = 0;
    u32 segmentLength = 0;  // from the previous point to this one; 0 for point 0
};

struct RaceNode {
    u32 artFrame = 0;
    u32 pathCount = 0;
    u32 paths[kMaxNodePaths] = {};
};

struct RacePath {
    u32 nodeA = 0;  // at point 0
    u32 nodeB = 0;  // at the last point
    u32 length = 0;
    u32 artFrame = 0;
    i32 placeA = kNoPlace;
    i32 placeB = kNoPlace;
    u32 pointCount = 0;
    RacePoint points[kMaxPathPoints];
};

class RaceMap {
  public:
    // The race's map from its stored seed, read from its file. The shared random seed
    // is left where the choice left it, so that the obstacle draw follows.
    void LoadRaceMap(u32 level, u32 race, u32 seed);
    // Draws the terrain of every obstacle place from the shared random seed.
    void PlaceObstacles();

    // Puts the shared random seed at the race's stored seed and returns its map
    // number: map 1 for the first race, otherwise one of four maps of the level.
    static u32 ChooseMapNumber(u32 level, u32 race, u32 seed);
    // Reads a map file's fields into this map. A map that breaks the model's limits
    // or ends early is refused: the map is left empty and false returned. The map
    // number and level stay.
    bool ReadMap(TextReader& reader);
    // Back to a map of no places, nodes or paths.
    void Clear();

    // The terrain under an obstacle place of a path, kTerrainNone for no place.
    u32 TerrainAt(i32 place) const;
    u32 FinishNode() const { return nodeCount - 1; }

    u32 mapNumber = 0;
    u32 level = 0;
    u32 trackArt = 0;
    u32 placeCount = 0;
    u32 nodeCount = 0;
    RaceNode nodes[kMaxRaceNodes];
    u32 pathCount = 0;
    RacePath paths[kMaxRacePaths];
    u32 places[kMaxRacePlaces] = {};
};
