#pragma once
// The rhythm screen's fixed tables: the sequence tables of its sprites (machine word
// order, kept by the caller), the frame cues of the robot strips, the talk tables of
// the BO figures and the close-up, and the frame windows in which a firing defence
// stops the robots.
#include "engine/core/Types.h"
#include "game/rhythm/model/RhythmLevels.h"

// Robot sequences, the march legs and the stops.
enum RobotSequence : u16 {
    kRobotWaiting = 0,
    kRobotLeg1 = 1,
    kRobotAtBridge = 2,
    kRobotAtWaterTrap = 3,
    kRobotLeg4 = 4,
    kRobotLeg5 = 5,
    kRobotAtNet = 6,
    kRobotAtSlingshot = 7,
    kRobotEscaping = 8,
    kRobotStoppedFirst = 9,  // 9 + defence
};

extern const u16 kBattleRobotSequences[];
extern const u16 kDestroyerSequences[];
// The table of a robot kind (0 battle robots, else the destroyer).
const u16* RobotSequences(u32 robotKind);

// Defence sequences: 0 fire with the robots stopped, 1 fire and miss, 2 ready, 3 also
// ready, 4 resetting.
constexpr u32 kDefenceTableWords = 5 * 8 + 1;
extern const u16 kDefenceSequences[kDefenceCount][kDefenceTableWords];

// BO at each defence: 0 away, 1 comes to praise, 2 praises, 3 leaves, 4 comes to react
// to a failure, 5 reacts, 6 leaves.
extern const u16* const kBoSequences[kDefenceCount];
extern const u16 kCloseUpSequences[];
extern const u16 kCloseUpMouthSequences[];
extern const u16 kCloseUpTalkerSequences[];

// A cue on a robot strip's frame.
struct RobotCueSpec {
    u32 frame;
    u32 type;  // 311 zone cue (param the defence), 310 view cue (param 3, data the view)
    u32 param;
    u32 data;
};
constexpr u32 kRobotCueCount = 7;
constexpr u32 kZoneCueEvent = 311;
constexpr u32 kViewCueEvent = 310;
extern const RobotCueSpec kRobotCues[2][kRobotCueCount];

// A talk table: columns x rows frame numbers, row-major.
struct TalkTable {
    u32 columns;
    u32 rows;
    const i32* frames;
};
extern const TalkTable kBoPraiseTalk[kDefenceCount];
extern const TalkTable kBoFailureTalk[kDefenceCount];
extern const TalkTable kCloseUpTalk;

// The leg during which the robots pass the defence.
u16 DefenceLegSequence(u32 defence);

// A perfect answer at a defence, with the robots at frame f of a leg whose last frame
// is L: hit or miss, and the frames until the defence fires (D on a hit; the miss's
// fixed wait otherwise), with the trace line of either.
struct DefenceShot {
    bool hit = false;
    i32 framesUntilFire = 0;
};
DefenceShot JudgeDefenceShot(u32 defence, u32 robotKind, i32 lastFrame, i32 frame);
