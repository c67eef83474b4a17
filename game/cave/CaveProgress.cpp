/*
 * Turns the record into bytes and back through the player's data file. Reading and writing walk
 * the buffer in the same order, gems and then seeds, so a change to one needs the same change to
 * the other. The lookup that makes a missing record stores it before returning, so that later
 * reads can find the same seeds.
 */
#include "game/cave/CaveProgress.h"

#include <algorithm>

#include "engine/core/ByteOrder.h"
#include "engine/core/Random.h"
#include "game/framework/PlayerDataFile.h"

u32 CaveProgress::TotalGems() const {
    u32 total = 0;
    for (u32 g : gems) total += g;
    return total;
}

CaveProgress NewCaveProgress() {
    CaveProgress p;
    for (u32& seed : p.seeds) {
        // A unit that rounds up to 1.0 gives 2^31, which the stored u32 keeps as it is.
        seed = u32(u64(double(RandomUnit()) * 2147483648.0));
    }
    return p;
}

bool GetCaveProgress(PlayerDataFile* player, CaveProgress* out) {
    if (!player) return false;
    std::array<u8, kCaveProgressBytes> bytes{};
    if (player->Get(kCaveProgressKey, bytes.data(), kCaveProgressBytes) != 0) return false;
    const u8* p = bytes.data();
    for (u32& g : out->gems) {
        // A stored 12 is read as 10; the seeds below have no such limit.
        g = std::min(LoadLE32(p), kCaveLevelsPerDoor);
        p += 4;
    }
    for (u32& s : out->seeds) {
        s = LoadLE32(p);
        p += 4;
    }
    return true;
}

void PutCaveProgress(PlayerDataFile* player, const CaveProgress& progress) {
    if (!player) return;
    std::array<u8, kCaveProgressBytes> bytes{};
    u8* p = bytes.data();
    for (u32 g : progress.gems) {
        StoreLE32(p, g);
        p += 4;
    }
    for (u32 s : progress.seeds) {
        StoreLE32(p, s);
        p += 4;
    }
    player->Put(kCaveProgressKey, bytes.data(), kCaveProgressBytes);
}

CaveProgress GetOrMakeCaveProgress(PlayerDataFile* player) {
    // With a null player neither the read nor the store does anything, so each call returns
    // freshly drawn seeds.
    CaveProgress progress;
    if (GetCaveProgress(player, &progress)) return progress;
    progress = NewCaveProgress();
    PutCaveProgress(player, progress);
    return progress;
}
