/*
 * Holds the band room's animation as flat word tables for the engine's sequence code, together
 * with the frame grids of the talking pictures. A sequence passes to its next one by id, or is
 * left early through a transition, which names the wanted sequence, the frame to leave at and the
 * sequence played in between. A record without a next sequence relies on its transitions, if it
 * has them, to lead elsewhere. Renumbering a sequence therefore means changing the records that
 * name it, and the code that asks for it by number.
 */
#include "game/music/MusicSequences.h"

#include "engine/drawables/SequenceTable.h"
#include "game/music/MusicSceneSequences.h"

namespace {

// The tip's sequence 0 has this as its next, so it is left by request only. It lists target 2
// twice, at frames 31 and 20 and both via 1, which gives two places to leave from.
constexpr u16 kNone = kNoSequence;
// Stands in a transition's target place for whichever sequence is asked for, as in Skiv's 10,
// which leaves at frame 97 via 12.
constexpr u16 kAny = kAnySequence;
constexpr u16 kEnd = kNoSequence;
// Held as 65535 in the unsigned words. The tip's sequence 10 uses it to go from frame 34 down to
// 32 and then on to 0.
constexpr u16 kBackward = u16(-1);

}  // namespace

// One record a line: id, first, last, delay, mode, next, exit, then the transitions
// {target, at, via} and the end word.
// clang-format off
const u16 kTipSequences[] = {
    0, 0, 31, 0, 2, kNone, 31, 2, 31, 1, 2, 20, 1, 11, 31, 1, 11, 20, 1, 5, 31, 1, 5, 20, 1, kEnd,
    1, 32, 48, 0, 1, 2, 48, 0, 48, 10, kEnd,
    2, 49, 49, 0, 0, kNone, 49, 6, 49, 5, 0, 49, 10, kEnd,
    3, 50, 52, 0, 1, 2, 52, 0, 52, 10, kEnd,
    4, 53, 68, 0, 1, 2, 68, 0, 68, 10, kEnd,
    5, 69, 72, 0, 1, 6, 72, kEnd,
    6, 73, 90, 0, 2, kNone, 75, 2, 83, 7, 14, 83, 7, 11, 83, 7, 0, 83, 7,
       2, 75, 8, 14, 75, 8, 11, 75, 8, 0, 75, 8, kEnd,
    7, 110, 112, 0, 1, kNone, 112, 0, 112, 10, kEnd,
    8, 113, 115, 0, 1, kNone, 115, 0, 115, 10, kEnd,
    9, 91, 109, 0, 1, 2, 109, 0, 109, 10, kEnd,
    10, 34, 32, 1, kBackward, 0, 32, kEnd,
    11, 116, 121, 0, 1, 12, 121, kEnd,
    12, 122, 132, 0, 1, kNone, 132, kEnd,
    14, 49, 49, 0, 0, kNone, 49, 6, 49, 5, 0, 49, 10, kEnd,
    kEnd,
};

// Sequence 0 rests on frame 35. To reach 4, 8 or 9 from there the player first goes through 2,
// frames 0 to 15, and the way back from 4 to 0 is 3, the same frames in reverse. Sequence 9 can
// return to 4 from two places: at frame 69 via 10, or at 94 via 11.
const u16 kBand1Sequences[] = {
    0, 35, 35, 0, 0, kNone, 35, 4, 35, 2, 8, 35, 2, 9, 35, 2, kEnd,
    1, 35, 47, 0, 1, 0, 47, 4, 35, 2, 8, 35, 2, 9, 35, 2, kEnd,
    2, 0, 15, 0, 1, kNone, 15, kEnd,
    3, 15, 0, 0, kBackward, 0, 0, kEnd,
    4, 16, 16, 0, 0, kNone, 16, 9, 16, 8, 0, 16, 3, kEnd,
    5, 17, 18, 0, 1, 4, 18, 9, 18, 8, 0, 18, 3, kEnd,
    6, 19, 24, 0, 1, 4, 24, 9, 24, 8, 0, 24, 3, kEnd,
    7, 25, 34, 0, 1, 4, 34, 9, 34, 8, 0, 34, 3, kEnd,
    8, 48, 53, 0, 1, kNone, 53, 4, 53, 10, kEnd,
    9, 54, 98, 0, 2, kNone, 69, 4, 69, 10, 4, 94, 11, kEnd,
    10, 99, 104, 0, 1, kNone, 104, kEnd,
    11, 105, 107, 0, 1, kNone, 107, kEnd,
    12, 16, 16, 0, 0, kNone, 16, 9, 16, 8, 0, 16, 3, kEnd,
    kEnd,
};

// Differs from the first band table in its playing part: 8 only holds frame 27, the frame of 4,
// and neither 8 nor 9 has a transition, so there are no sequences 10 and 11.
const u16 kBand2Sequences[] = {
    0, 0, 0, 0, 0, kNone, 0, 4, 0, 2, 8, 0, 2, 9, 0, 2, kEnd,
    1, 0, 14, 0, 1, 0, 14, 4, 0, 2, 8, 0, 2, 9, 0, 2, kEnd,
    2, 15, 26, 0, 1, kNone, 26, kEnd,
    3, 26, 15, 0, kBackward, 0, 15, kEnd,
    4, 27, 27, 0, 0, kNone, 27, 0, 27, 3, kEnd,
    5, 28, 29, 0, 1, 4, 29, 0, 29, 3, kEnd,
    6, 30, 51, 0, 1, 4, 51, 0, 51, 3, kEnd,
    7, 28, 29, 0, 1, 4, 29, 0, 29, 3, kEnd,
    8, 27, 27, 0, 1, kNone, 27, kEnd,
    9, 52, 60, 0, 2, kNone, 52, kEnd,
    kEnd,
};

// Sequences 5 and 7 hold the still frame 14 and pass to 4, so the ids 5 to 7 exist in each of the
// three band tables and can be asked for alike. Sequence 9 returns to 4 at frame 61 via 10 or at
// 77 via 11.
const u16 kBand3Sequences[] = {
    0, 37, 37, 0, 0, kNone, 37, 4, 37, 2, 8, 37, 2, 9, 37, 2, kEnd,
    1, 37, 51, 0, 1, 0, 51, 4, 37, 2, 8, 37, 2, 9, 37, 2, kEnd,
    2, 0, 13, 0, 1, kNone, 13, kEnd,
    3, 13, 0, 0, kBackward, 0, 0, kEnd,
    4, 14, 14, 0, 0, kNone, 14, 9, 14, 8, 0, 14, 3, kEnd,
    5, 14, 14, 0, 0, 4, 14, 9, 14, 8, 0, 14, 3, kEnd,
    6, 15, 36, 0, 1, 4, 36, 9, 36, 8, 0, 36, 3, kEnd,
    7, 14, 14, 0, 0, 4, 14, 9, 14, 8, 0, 14, 3, kEnd,
    8, 52, 58, 0, 1, kNone, 58, 4, 58, 10, kEnd,
    9, 59, 90, 0, 2, kNone, 61, 4, 61, 10, 4, 77, 11, kEnd,
    10, 91, 92, 0, 1, kNone, 92, kEnd,
    11, 93, 94, 0, 1, kNone, 94, kEnd,
    kEnd,
};

// MUScreenRequest.cpp asks for 1 and 14 by number. From 14 the chain runs through frames 115 to
// 120, then 15 with 121 to 123, and settles in 1. Sequence 7 is left for 1 or 18 at frame 94 via
// 8, which plays the frames of 6 in reverse. The row of 20 stands beside 12, whose way back to 1
// it is.
const u16 kSkivSequences[] = {
    0, 0, 44, 0, 1, 1, 44, 17, 44, 16, kEnd,
    1, 45, 45, 0, 1, kNone, 45, 17, 45, 16, 10, 45, 9, kEnd,
    2, 46, 48, 0, 1, 1, 48, 17, 48, 16, 10, 45, 9, kEnd,
    3, 49, 55, 0, 1, 4, 55, kEnd,
    4, 56, 61, 1, 2, kNone, 61, 1, 61, 5, 17, 61, 5, 18, 61, 5, kEnd,
    5, 62, 69, 0, 1, 1, 69, kEnd,
    6, 70, 76, 0, 1, 7, 76, kEnd,
    7, 77, 94, 0, 2, 10, 94, 1, 94, 8, 18, 94, 8, kEnd,
    8, 76, 70, 0, kBackward, 1, 70, kEnd,
    9, 70, 76, 0, 1, 10, 76, kEnd,
    10, 95, 97, 0, 1, 12, 97, kAny, 97, 12, kEnd,
    12, 98, 112, 0, 1, kNone, 112, 1, 112, 20, kEnd,
    20, 154, 157, 0, 1, 1, 157, kEnd,
    13, 113, 114, 0, 1, 14, 114, kEnd,
    14, 115, 120, 0, 1, 15, 120, kAny, 120, 15, kEnd,
    15, 121, 123, 0, 1, 1, 123, kEnd,
    16, 124, 128, 0, 1, 17, 128, kEnd,
    17, 129, 142, 0, 1, kNone, 142, kEnd,
    18, 143, 143, 0, 1, kNone, 143, kEnd,
    19, 144, 153, 0, 1, kNone, 153, kEnd,
    kEnd,
};

// Ids begin at 1 here, so the table has no sequence 0 to fall back on.
const u16 kSkivExtraSequences[] = {
    1, 13, 13, 1, 0, kNone, 0, kEnd,
    2, 0, 12, 1, 1, kNone, 12, kEnd,
    kEnd,
};
// The establishing scene's characters.
const u16 kEstSkivSequences[] = {
    0, 4, 4, 0, 1, kNone, 4, kEnd,
    1, 4, 4, 6, 1, 0, 4, kEnd,
    2, 4, 4, 9, 1, 0, 4, kEnd,
    3, 4, 4, 12, 1, 0, 4, kEnd,
    4, 4, 4, 15, 1, 0, 4, kEnd,
    5, 6, 30, 0, 1, 0, 30, kEnd,
    6, 31, 42, 0, 1, 0, 42, kEnd,
    7, 43, 46, 0, 1, 8, 46, kEnd,
    8, 46, 46, 0, 2, kNone, 46, kEnd,
    9, 6, 42, 0, 1, 0, 42, kEnd,
    kEnd,
};

const u16 kEstGrundaSequences[] = {
    0, 0, 5, 0, 1, 1, 5, kEnd,
    1, 5, 32, 0, 1, kNone, 32, kEnd,
    2, 33, 42, 0, 1, kNone, 42, kEnd,
    kEnd,
};

const u16 kEstOstavelSequences[] = {
    0, 1, 3, 0, kBackward, 1, 1, kEnd,
    1, 1, 3, 0, 1, 2, 3, kEnd,
    2, 3, 18, 0, 1, kNone, 18, kEnd,
    3, 19, 25, 0, 1, kNone, 25, kEnd,
    4, 26, 33, 0, 1, kNone, 26, kEnd,
    5, 26, 33, 0, kBackward, 2, 26, kEnd,
    kEnd,
};

const u16 kEstTenticalSequences[] = {
    0, 0, 5, 0, 1, 3, 5, kEnd,
    1, 0, 0, 0, 1, kNone, 0, kEnd,
    2, 7, 8, 0, 1, 1, 8, kEnd,
    3, 5, 6, 0, 1, kNone, 6, kEnd,
    kEnd,
};

const u16 kEstK2VOSequences[] = {
    0, 0, 0, 0, 1, kNone, 0, kEnd,
    1, 1, 5, 0, 1, 6, 5, kEnd,
    6, 5, 5, 12, 1, 11, 5, kAny, 5, 11, kEnd,
    11, 6, 10, 0, 1, 0, 10, kEnd,
    2, 12, 17, 0, 1, 7, 17, kEnd,
    7, 17, 17, 12, 1, 12, 17, kAny, 17, 12, kEnd,
    12, 18, 22, 0, 1, 0, 22, kEnd,
    3, 24, 29, 0, 1, 8, 29, kEnd,
    8, 29, 29, 12, 1, 13, 29, kAny, 29, 13, kEnd,
    13, 30, 34, 0, 1, 0, 34, kEnd,
    4, 36, 40, 0, 1, 9, 40, kEnd,
    9, 40, 40, 12, 1, 14, 40, kAny, 40, 14, kEnd,
    14, 41, 46, 0, 1, 0, 46, kEnd,
    5, 48, 53, 0, 1, 10, 53, kEnd,
    10, 53, 53, 12, 1, 15, 53, kAny, 53, 15, kEnd,
    15, 54, 59, 0, 1, 0, 59, kEnd,
    kEnd,
};

const u16 kEstWimbrelSequences[] = {
    0, 0, 58, 1, 2, kNone, 58, kEnd,
    kEnd,
};

const u16 kEstHammerSequences[] = {
    0, 0, 0, 0, 1, kNone, 0, kEnd,
    1, 0, 2, 0, 1, 2, 2, kEnd,
    2, 0, 2, 0, kBackward, 0, 0, kEnd,
    kEnd,
};

const u16 kEstPockettSequences[] = {
    0, 0, 1, 0, 1, kNone, 1, kEnd,
    1, 9, 10, 0, 1, kNone, 10, kEnd,
    2, 0, 9, 0, 1, 1, 9, kEnd,
    3, 10, 16, 0, 1, 0, 16, kEnd,
    kEnd,
};
// clang-format on

const u16 kNoSequences[] = {kEnd};

// Pairs each frame k from 0 to 7 with k + 8: entry 4 is frame 2 and entry 5 is frame 10. The
// sixteen frames appear once each, and the order must suit the way the grid's columns and rows are
// read.
const i32 kWaveFrames[kWaveColumns * kWaveRows] = {0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15};

// The frames stand in plain order. A larger grid would fill its added entries with frame 0.
const i32 kSkivTalkFrames[kSkivTalkColumns * kSkivTalkRows] = {0, 1, 2};
