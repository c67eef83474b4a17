#pragma once
// The band room's sequence tables, in the engine's record form and the machine's order
// (see SequenceTable.h), and the mouth tables of its talking sprites.
#include "engine/core/Types.h"

// The tip and its shadow.
extern const u16 kTipSequences[];
// The three band players.
extern const u16 kBand1Sequences[];
extern const u16 kBand2Sequences[];
extern const u16 kBand3Sequences[];
// The Skiv and the extra part shown over it while it speaks.
extern const u16 kSkivSequences[];
extern const u16 kSkivExtraSequences[];
// A table of no sequences, for sprites that only talk.
extern const u16 kNoSequences[];

// The singer of the Sing page: 2 columns by 8 rows, row r holding frames r and r + 8.
constexpr u32 kWaveColumns = 2;
constexpr u32 kWaveRows = 8;
extern const i32 kWaveFrames[kWaveColumns * kWaveRows];
// The Skiv's talking part: 1 column by 3 rows.
constexpr u32 kSkivTalkColumns = 1;
constexpr u32 kSkivTalkRows = 3;
extern const i32 kSkivTalkFrames[kSkivTalkColumns * kSkivTalkRows];
