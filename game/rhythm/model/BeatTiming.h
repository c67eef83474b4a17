#pragma once
// The back beat, the pattern calls and the timing of the child's drum hits. Times are
// seconds from a clock the owner gives (GetSeconds on the screen, a fake in tests);
// the clock is read at the moment of each call, never taken from an event. The owner
// plays the drums and posts the half-beat events: each call says what to do.
#include <functional>

#include "engine/core/Types.h"
#include "game/rhythm/model/RhythmLevels.h"

// What a step of a call asks of its owner.
struct CallStep {
    bool played = false;  // play `drum` now
    u32 drum = 0;
    bool halfBeatNext = false;  // the next hit is a half-beat one: post it after `halfBeatDelay`
    double halfBeatDelay = 0.0;
    bool ended = false;  // the call has played its last hit
};

// What one of the child's hits came to.
struct HitAnswer {
    u32 kind = kNoMatch;    // the hit's BeatKind
    bool stored = false;    // it counted towards the answer
    bool complete = false;  // it was the answer's last hit: `match` or `firstDifference` tells
    bool match = false;
    u32 firstDifference = 0;
};

class BeatTiming {
  public:
    using Clock = std::function<double()>;
    static constexpr u32 kUnplayedDrum = 99;

    BeatTiming(const LevelTable* levels, Clock clock);

    // A run of beats starts: its first beat only records the time, so a pause before
    // the run never enters the period.
    void StartBeat();
    // One beat: the period estimate, then the call's next hit when one is due.
    CallStep BeatTick();
    // A call of `defence`'s pattern from levels[level][round], when armed and none is
    // in progress. Its first hit plays at once when the beat just sounded.
    CallStep StartPatternCall(u32 defence, u32 level, u32 round, u32 flag);
    // The call's next hit (kind 1 on a beat, 2 on a half beat).
    CallStep PatternCallStep(u32 kind);
    // The child's turn at the defence just called: drums on, no hits yet.
    void StartTurn();
    // The child hits `drum`; `pattern` is the answered defence's in the current round.
    HitAnswer DrumHit(u32 drum, const DrumPattern& pattern);
    // The child's time is up: drums off; true when the answer was left incomplete.
    bool TimeUp(const DrumPattern& pattern);
    // The BeatKind of a hit made now, with a trace line for each no-match.
    u32 CheckDrumTiming();

    double lastBeat = 0.0;
    double previousBeat = 0.0;
    double beatPeriod = 0.67;
    double lastHit = 0.0;
    u8 callArmed = 0;
    u8 callInProgress = 0;
    u32 callDefence = 0;
    u32 callStep = 0;
    u32 callLevel = 0;
    u32 callRound = 0;
    u32 callFlag = 0;
    u8 drumsEnabled = 0;
    u32 hits = 0;
    u32 playedDrums[kMaxPatternHits] = {kUnplayedDrum, kUnplayedDrum, kUnplayedDrum,
                                        kUnplayedDrum, kUnplayedDrum, kUnplayedDrum};
    u32 playedKinds[kMaxPatternHits] = {};
    u32 answeredDefence = 0;

  private:
    const DrumPattern& CalledPattern() const;
    // Half of the last beat interval; half the period before a run has two beats.
    double HalfBeatDelay() const;

    const LevelTable* levels_;
    Clock clock_;
};
