#pragma once
// The race's progress in the player's file ('RAUI'): per level the races won so far,
// and the stored seed of each of the forty races, so that a race is the same every
// time it is run. Stored as little-endian words, the counts first.
#include "engine/core/Types.h"

constexpr u32 kRaceLevels = 4;
constexpr u32 kRacesPerLevel = 10;
constexpr u32 kRaceProgressKey = FourCC("RAUI");

struct RAProgress {
    static constexpr u32 kBytes = 4 * (kRaceLevels + kRaceLevels * kRacesPerLevel);

    u32 racesDone[kRaceLevels] = {};
    u32 seeds[kRaceLevels * kRacesPerLevel] = {};

    void ToBytes(u8* out) const;
    void FromBytes(const u8* in);
    u32& Seed(u32 level, u32 race) { return seeds[level * kRacesPerLevel + race]; }
    u32 TotalDone() const;
};
