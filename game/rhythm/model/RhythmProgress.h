#pragma once
// The player's rhythm progress, record 'TRUI': per level, how many of its rounds have
// been won in order. Stored as the 16 bytes of four little-endian counts.
#include "engine/core/Types.h"
#include "game/rhythm/model/RhythmLevels.h"

constexpr u32 kProgressKey = FourCC("TRUI");
constexpr u32 kProgressBytes = 16;

struct TRProgress {
    u32 roundsDone[kRhythmLevelCount] = {};

    // From a record's bytes; fewer than 16 give a zero record.
    static TRProgress FromBytes(const u8* bytes, u32 size);
    void ToBytes(u8 out[kProgressBytes]) const;

    // A won round: true when the record changed (and must be written again). Winning
    // an earlier round again, or a round past the last, changes nothing.
    bool RecordWin(u32 level, u32 round);
    // The round may be chosen: its index is at most the level's count and at most 4.
    bool MaySelect(u32 level, u32 round) const;
    // Fewer than five rounds won in all: the long introduction and its reminders.
    bool FewRoundsPlayed() const;
};
