/*
 * Holds the activity's animation data and decides whether a defence's shot stops the robot.
 * Sequence tables are flat word lists without a stored length, chained by their next field and
 * closed by an end word. Talk tables and cues use frame numbers from the same pictures, so the
 * tables must be changed together. JudgeDefenceShot takes its limits from WindowOf and returns
 * both the verdict and the frames to wait.
 */
#include "game/rhythm/model/RhythmTables.h"

#include <algorithm>

#include "engine/drawables/SequenceTable.h"
#include "game/rhythm/model/RhythmTrace.h"

namespace {
// One value serves as no next sequence, as the end of a record's triples and as the end of the
// table. So 1, 0, 58, 0, 1, 2, 58, kNone is sequence 1, frames 0 to 58, going on to sequence 2,
// with no triples.
constexpr u16 kNone = kNoSequence;
constexpr u16 kBackward = 0xFFFF;  // play mode -1
}  // namespace

// Every record: id, first, last, delay, mode, next, exit, its triples, end word.
const u16 kBattleRobotSequences[] = {
    0,     615, 615, 0, 1, kNone, 615, kNone,  //
    1,     0,   58,  0, 1, 2,     58,  kNone,  //
    2,     59,  193, 0, 1, 3,     193, kNone,  //
    3,     194, 323, 0, 1, 4,     323, kNone,  //
    4,     324, 344, 0, 1, 5,     344, kNone,  //
    5,     345, 399, 0, 1, 6,     399, kNone,  //
    6,     400, 459, 0, 1, 7,     459, kNone,  //
    7,     458, 580, 0, 1, 8,     580, kNone,  //
    8,     581, 615, 0, 1, 0,     615, kNone,  //
    9,     616, 622, 0, 1, 0,     622, kNone,  //
    10,    624, 628, 0, 1, 0,     628, kNone,  //
    11,    460, 460, 0, 1, 0,     460, kNone,  //
    12,    629, 660, 0, 1, 0,     660, kNone,  //
    kNone,
};

// Ids mean the same as in the battle robots' table, so callers can use one number for both kinds,
// but there is no 11 here. Sequences 1 to 8 chain into each other and end at 0, which rests on
// frame 0 instead of 615.
const u16 kDestroyerSequences[] = {
    0,     0,   0,   0, 1, kNone, 0,   kNone,  //
    1,     0,   58,  0, 1, 2,     58,  kNone,  //
    2,     59,  131, 0, 1, 3,     131, kNone,  //
    3,     132, 261, 0, 1, 4,     261, kNone,  //
    4,     262, 292, 0, 1, 5,     292, kNone,  //
    5,     293, 324, 0, 1, 6,     324, kNone,  //
    6,     325, 393, 0, 1, 7,     393, kNone,  //
    7,     394, 539, 0, 1, 8,     539, kNone,  //
    8,     540, 561, 0, 1, 0,     561, kNone,  //
    9,     562, 570, 0, 1, 0,     570, kNone,  //
    10,    584, 598, 0, 1, 0,     598, kNone,  //
    12,    601, 618, 0, 1, 0,     618, kNone,  //
    kNone,
};

// Every kind but kBattleRobots gets the destroyer's table; ClampRound keeps loaded kinds to these
// two.
const u16* RobotSequences(u32 robotKind) {
    return robotKind == kBattleRobots ? kBattleRobotSequences : kDestroyerSequences;
}

// Rows follow the Defence order. Each takes 41 words, five records of eight and the end word, so
// kDefenceTableWords may not be smaller. Chains differ by row: the slingshot's 0 and 1 pass
// through 4 to reach 2, while the water trap's go straight to 2.
const u16 kDefenceSequences[kDefenceCount][kDefenceTableWords] = {
    {
        0,     1,  6,  0, 1, kNone, 6,  kNone,  //
        1,     1,  6,  0, 1, kNone, 6,  kNone,  //
        2,     0,  0,  0, 1, kNone, 0,  kNone,  //
        3,     13, 13, 0, 1, kNone, 13, kNone,  //
        4,     7,  12, 0, 1, 2,     12, kNone,  //
        kNone,
    },
    {
        0,     1, 36, 0, 1, 2,     36, kNone,  //
        1,     1, 36, 0, 1, 2,     36, kNone,  //
        2,     0, 0,  0, 1, kNone, 0,  kNone,  //
        3,     0, 0,  0, 1, kNone, 0,  kNone,  //
        4,     0, 0,  0, 1, 2,     0,  kNone,  //
        kNone,
    },
    {
        0,     11, 35, 0, 1, kNone, 35, kNone,  //
        1,     7,  10, 0, 1, kNone, 10, kNone,  //
        2,     6,  6,  0, 1, kNone, 6,  kNone,  //
        3,     0,  0,  0, 1, kNone, 0,  kNone,  //
        4,     0,  5,  0, 1, 2,     5,  kNone,  //
        kNone,
    },
    {
        0,     1,  16, 0, 1, 4,     16, kNone,  //
        1,     1,  16, 0, 1, 4,     16, kNone,  //
        2,     0,  0,  0, 1, kNone, 0,  kNone,  //
        3,     24, 24, 0, 1, kNone, 24, kNone,  //
        4,     17, 26, 0, 1, 2,     26, kNone,  //
        kNone,
    },
};

namespace {
// BO 1 may leave for sequence 0 from his praise and failure stances through the
// matching leaving sequence.
const u16 kBo1Sequences[] = {
    0,     16, 16, 0, 1, kNone, 16, kNone,                //
    1,     0,  4,  0, 1, 2,     4,  0,     4,  3, kNone,  //
    2,     5,  5,  0, 1, kNone, 5,  0,     5,  3, kNone,  //
    3,     12, 15, 0, 1, 0,     15, kNone,                //
    4,     17, 22, 0, 1, 5,     22, 0,     22, 6, kNone,  //
    5,     23, 23, 0, 1, kNone, 23, 0,     23, 6, kNone,  //
    6,     32, 36, 0, 1, 0,     36, kNone,                //
    kNone,
};
// No record has triples here, unlike BO 1's; he leaves stance 2 or 5 when SendBoAway requests 3 or
// 6.
const u16 kBo2Sequences[] = {
    0,     0,  0,  0, 1, kNone, 0,  kNone,  //
    1,     1,  10, 0, 1, 2,     10, kNone,  //
    2,     11, 11, 0, 1, kNone, 11, kNone,  //
    3,     20, 24, 0, 1, 0,     24, kNone,  //
    4,     26, 31, 0, 1, 5,     31, kNone,  //
    5,     32, 32, 0, 1, kNone, 32, kNone,  //
    6,     38, 42, 0, 1, 0,     42, kNone,  //
    kNone,
};
// The frames skipped between a stance and its leaving are talking frames: 26 to 29 belong to
// kBo3Praise and 42 to 49 to kBo3Failure.
const u16 kBo3Sequences[] = {
    0,     35, 35, 0, 1, kNone, 35, kNone,  //
    1,     0,  24, 0, 1, 2,     24, kNone,  //
    2,     25, 25, 0, 1, kNone, 25, kNone,  //
    3,     30, 34, 0, 1, 0,     34, kNone,  //
    4,     36, 40, 0, 1, 5,     40, kNone,  //
    5,     41, 41, 0, 1, kNone, 41, kNone,  //
    6,     50, 53, 0, 1, 0,     53, kNone,  //
    kNone,
};
// A failure visit runs 24 to 28, stands on 29, leaves through 38 to 41 and rests on 23.
const u16 kBo4Sequences[] = {
    0,     23, 23, 0, 1, kNone, 23, kNone,  //
    1,     0,  10, 0, 1, 2,     10, kNone,  //
    2,     11, 11, 0, 1, kNone, 11, kNone,  //
    3,     19, 22, 0, 1, 0,     22, kNone,  //
    4,     24, 28, 0, 1, 5,     28, kNone,  //
    5,     29, 29, 0, 1, kNone, 29, kNone,  //
    6,     38, 41, 0, 1, 0,     41, kNone,  //
    kNone,
};
}  // namespace

// Indexed by defence, in the same order as the bo figures.
const u16* const kBoSequences[kDefenceCount] = {kBo1Sequences, kBo2Sequences, kBo3Sequences, kBo4Sequences};

// Sequence 3 starts at frame 4 and runs down to 0, so its first frame is above its last. There is
// no sequence 0 here.
const u16 kCloseUpSequences[] = {
    1,     0,  11, 0, 1,         2,     11, kNone,  //
    2,     12, 12, 0, 2,         kNone, 12, kNone,  //
    3,     4,  0,  0, kBackward, kNone, 0,  kNone,  //
    kNone,
};
const u16 kCloseUpMouthSequences[] = {
    2,     26, 26, 0, 1, kNone, 26, kNone,  //
    4,     25, 26, 0, 1, 2,     26, kNone,  //
    kNone,
};
// Even an empty table needs its end word, since a reader has no other way to find the end.
const u16 kCloseUpTalkerSequences[] = {kNone};

// The first index is the robot kind. Both rows hold the same events and arguments in the same
// order and differ only in frames, which rise along the row and lie inside that kind's sequences:
// 130 falls in the battle robots' sequence 2, 59 to 193. Moving a sequence's frames means moving
// its cues.
const RobotCueSpec kRobotCues[2][kRobotCueCount] = {
    {{130, kZoneCueEvent, 0, 0},
     {217, kViewCueEvent, 3, 2},
     {255, kZoneCueEvent, 1, 0},
     {371, kViewCueEvent, 3, 0},
     {396, kZoneCueEvent, 2, 0},
     {501, kViewCueEvent, 3, 2},
     {515, kZoneCueEvent, 3, 0}},
    {{74, kZoneCueEvent, 0, 0},
     {155, kViewCueEvent, 3, 2},
     {204, kZoneCueEvent, 1, 0},
     {312, kViewCueEvent, 3, 0},
     {336, kZoneCueEvent, 2, 0},
     {432, kViewCueEvent, 3, 2},
     {480, kZoneCueEvent, 3, 0}},
};

namespace {
// Each list begins with the frame of the stance it is spoken from, here frame 5 of BO 1's sequence
// 2. A frame may appear twice to fill the grid.
const i32 kBo1Praise[] = {5, 6, 6, 9, 7, 10, 8, 11};
const i32 kBo2Praise[] = {11, 12, 12, 13, 14, 15, 16, 17, 18, 19};
const i32 kBo3Praise[] = {25, 26, 27, 28, 29};
const i32 kBo4Praise[] = {11, 12, 16, 13, 17, 14, 18, 15};
const i32 kBo1Failure[] = {23, 27, 24, 29, 25, 30, 26, 31};
const i32 kBo2Failure[] = {32, 33, 34, 37, 35, 36};
const i32 kBo3Failure[] = {41, 45, 45, 49, 44, 48, 43, 47, 42, 46};
const i32 kBo4Failure[] = {29, 30, 37, 30, 36, 31, 35, 32, 34, 33};
const i32 kCloseUpFrames[] = {27, 27, 28, 29, 35, 30, 34, 31, 33, 32};
}  // namespace

// Columns times rows must equal the length of the list, as nothing else records it: 2 by 4 for the
// eight frames of kBo1Praise, 1 by 5 for the five of kBo3Praise.
const TalkTable kBoPraiseTalk[kDefenceCount] = {
    {2, 4, kBo1Praise}, {2, 5, kBo2Praise}, {1, 5, kBo3Praise}, {2, 4, kBo4Praise}};
const TalkTable kBoFailureTalk[kDefenceCount] = {
    {2, 4, kBo1Failure}, {2, 3, kBo2Failure}, {2, 5, kBo3Failure}, {2, 5, kBo4Failure}};
const TalkTable kCloseUpTalk = {2, 5, kCloseUpFrames};

// Gives kNoSequence for an index outside the four defences, so callers must be ready for it.
u16 DefenceLegSequence(u32 defence) {
    static constexpr u16 kLegs[kDefenceCount] = {kRobotAtBridge, kRobotAtWaterTrap, kRobotAtNet, kRobotAtSlingshot};
    return defence < kDefenceCount ? kLegs[defence] : kNoSequence;
}

namespace {
// The window [L - early, L - late] and the frames the defence waits after the answer
// (L - f - wait); `never` for a defence that cannot stop this kind.
struct Window {
    // Both limits are counted back from the leg's last frame and are inclusive. For a last frame
    // of 100, 53 and 5 allow frames 47 to 95.
    i32 early;
    i32 late;
    i32 wait;
    bool never;
};

// The default serves the slingshot, and any index out of range would get its window too.
Window WindowOf(u32 defence, u32 robotKind) {
    const bool destroyer = robotKind == kDestroyer;
    switch (defence) {
        case kBridge:
            return {48, 0, 0, false};
        case kWaterTrap:
            return destroyer ? Window{48, 0, 0, false} : Window{53, 5, 6, false};
        case kNet:
            return {48, 0, 0, destroyer};
        default:
            return {50, 2, 2, false};
    }
}
// A miss fires after 15 frames, half a second for the destroyer at the net.
constexpr i32 kMissFrames = 15;
constexpr i32 kNetMissFrames = 6;
}  // namespace

// Worked for the water trap against battle robots with lastFrame 100: frame 80 leaves 20 frames,
// less a wait of 6, so the shot fires after 14. Frame 40 lies before the window and is a miss,
// just like frame 96 after it.
DefenceShot JudgeDefenceShot(u32 defence, u32 robotKind, i32 lastFrame, i32 frame) {
    const Window w = WindowOf(defence, robotKind);
    if (!w.never && frame >= lastFrame - w.early && frame <= lastFrame - w.late) {
        RhythmTrace("framesLeft: %d\n", lastFrame - frame);
        // The water trap's last battle-robot frame would wait -1 frames: it fires at once.
        return {true, std::max(0, lastFrame - frame - w.wait)};
    }
    RhythmTrace("** Played sequence too late **\n");
    // The delay still matters for a miss, because the defence fires anyway: 6 frames where it can
    // never stop this kind, 15 otherwise.
    return {false, w.never ? kNetMissFrames : kMissFrames};
}
