/*
 * Describes the scene's character animation as flat word tables for the engine's sequence code.
 * Records are linked by id through their next and via words, so renumbering one means changing the
 * records that name it.
 */
#include "game/music/MusicSceneSequences.h"

#include "engine/drawables/SequenceTable.h"

namespace {

// The same word means no next sequence and the end of a record, so only its position tells them
// apart: the seven fixed words must be complete before an end word counts.
constexpr u16 kNone = kNoSequence;
constexpr u16 kAny = kAnySequence;
constexpr u16 kEnd = kNoSequence;
constexpr u16 kBackward = u16(-1);

}  // namespace

// One record a line: id, first, last, delay, mode, next, exit, then the transitions
// {target, at, via} and the end word.
// clang-format off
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

// Sequence 0 plays backward and exits on frame 1, 1 runs forward to 3, and 2 goes on from 3 to 18.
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

// Gesture 1 plays frames 1 to 5, hold 6 keeps frame 5 with a delay of 12, and 11 plays 6 to 10
// before sequence 0. Another sequence asked for during the hold also leaves through 11. Rows
// follow the gestures, so an id is not a row number.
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

// Sequence 1 runs up to frame 2 and 2 runs back to frame 0, where the resting sequence takes over.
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
