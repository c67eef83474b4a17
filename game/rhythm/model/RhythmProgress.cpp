/*
 * Keeps one count of won rounds per level, converts the counts to and from their stored bytes, and
 * uses them to decide which rounds are open.
 */
#include "game/rhythm/model/RhythmProgress.h"

#include "engine/core/ByteOrder.h"

TRProgress TRProgress::FromBytes(const u8* bytes, u32 size) {
    TRProgress p;
    if (!bytes || size < kProgressBytes) return p;
    for (u32 i = 0; i < kRhythmLevelCount; ++i) p.roundsDone[i] = LoadLE32(bytes + 4 * i);
    return p;
}

void TRProgress::ToBytes(u8 out[kProgressBytes]) const {
    for (u32 i = 0; i < kRhythmLevelCount; ++i) StoreLE32(out + 4 * i, roundsDone[i]);
}

bool TRProgress::RecordWin(u32 level, u32 round) {
    if (level >= kRhythmLevelCount || round >= kRoundsPerLevel) return false;
    u32& done = roundsDone[level];
    // With a count of 2, winning round index 2 makes it 3, while index 1 changes nothing.
    if (round < done || done >= kRoundsPerLevel) return false;
    done = round + 1;
    return true;
}

bool TRProgress::MaySelect(u32 level, u32 round) const {
    return level < kRhythmLevelCount && round < kRoundsPerLevel && round <= roundsDone[level];
}

bool TRProgress::FewRoundsPlayed() const {
    // Summed in 64 bits, so large stored counts cannot wrap round to a small total.
    u64 sum = 0;
    for (u32 done : roundsDone) sum += done;
    return sum < 5;
}
