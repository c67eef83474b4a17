#pragma once
// The player's cave progress, the 'CVUI' record: the gems placed in each of the four
// doors, then the floor seeds from which every level's floors are generated, so that a
// level comes out the same each time it is played. Stored little-endian, 496 bytes.
#include <array>

#include "engine/core/Types.h"

class PlayerDataFile;

constexpr u32 kCaveDoors = 4;
constexpr u32 kCaveLevelsPerDoor = 10;
constexpr u32 kCaveSeedCount = kCaveDoors * kCaveLevelsPerDoor * 3;
constexpr u32 kCaveProgressBytes = 4 * (kCaveDoors + kCaveSeedCount);
constexpr u32 kCaveProgressKey = FourCC("CVUI");

struct CaveProgress {
    std::array<u32, kCaveDoors> gems{};
    std::array<u32, kCaveSeedCount> seeds{};

    // The seed of a door's level and floor (1 to 3).
    u32 Seed(u32 door, u32 level, u32 floor) const { return seeds[(door * 10 + level) * 3 + (floor - 1)]; }
    u32 TotalGems() const;
};

// Zero gems and every seed the next draw of the shared generator, scaled to 31 bits.
CaveProgress NewCaveProgress();
// The record of the current player's file; false, leaving `out` alone, when it is
// missing or short. A count above a full door is read as a full door.
bool GetCaveProgress(PlayerDataFile* player, CaveProgress* out);
void PutCaveProgress(PlayerDataFile* player, const CaveProgress& progress);
// The stored record, or a new one that is stored at once.
CaveProgress GetOrMakeCaveProgress(PlayerDataFile* player);
