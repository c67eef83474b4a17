#include "game/race/model/RaceMap.h"

#include <cstdio>

#include "engine/core/Random.h"
#include "engine/core/TextReader.h"

namespace {
// The first of the four maps each level draws from; the two hardest levels share.
u32 FirstMapOfLevel(u32 level) { return level == 0 ? 2 : level == 1 ? 6 : 10; }

u32 DrawTerrain() { return RandomBelow(kTerrainCount); }

// A terrain other than those already drawn.
u32 DrawTerrainNotIn(const u32* taken, u32 count) {
    for (;;) {
        const u32 t = DrawTerrain();
        bool clash = false;
        for (u32 i = 0; i < count; ++i) clash = clash || taken[i] == t;
        if (!clash) return t;
    }
}
}  // namespace

u32 RaceMap::ChooseMapNumber(u32 level, u32 race, u32 seed) {
    gRandomSeed = seed;
    if (level == 0 && race == 0) return 1;
    return FirstMapOfLevel(level) + RandomBelow(4);
}

void RaceMap::LoadRaceMap(u32 raceLevel, u32 race, u32 seed) {
    mapNumber = ChooseMapNumber(raceLevel, race, seed);
    level = raceLevel;
    char name[32];
    std::snprintf(name, sizeof name, "RA_%uMap.txt", unsigned(mapNumber));
    TextReader reader(kRaceMapType, name);
    ReadMap(reader);
}

void RaceMap::PlaceObstacles() {
    for (u32& place : places) place = kTerrainNone;
    if (mapNumber == 1) {
        // The first map's three places on one stretch share a terrain; the other
        // three each differ.
        places[3] = places[4] = places[5] = DrawTerrain();
        places[0] = DrawTerrain();
        places[1] = DrawTerrainNotIn(places, 1);
        places[2] = DrawTerrainNotIn(places, 2);
        return;
    }
    for (u32 i = 0; i < placeCount && i < kMaxRacePlaces; ++i) {
        if (level >= 2) {
            places[i] = 1 + RandomBelow(4);
        } else {
            places[i] = DrawTerrain();
            // The second level makes an empty place less likely with a second chance.
            if (level == 1 && places[i] == kTerrainNone) places[i] = DrawTerrain();
        }
    }
}

void RaceMap::Clear() {
    const u32 keptNumber = mapNumber;
    const u32 keptLevel = level;
    *this = RaceMap();
    mapNumber = keptNumber;
    level = keptLevel;
}

u32 RaceMap::TerrainAt(i32 place) const {
    return place >= 0 && u32(place) < kMaxRacePlaces ? places[place] : kTerrainNone;
}
