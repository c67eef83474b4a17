/*
 * Tracks the back beat with a smoothed period, steps through a defence's pattern as a call, and
 * judges the child's hits against the same beat. The owner arms a call and starts it; beats and
 * half-beat events then advance callStep until the call ends and disarms itself. StartTurn must
 * follow before DrumHit, which stores each hit and compares the whole answer at the last one.
 */
#include "game/rhythm/model/BeatTiming.h"

#include <algorithm>
#include <utility>

#include "game/rhythm/model/RhythmTrace.h"

namespace {
// How far from a beat (or a half beat) a hit may be and still count as on it.
constexpr double kBeatSlack = 0.125;
// A hit this long after the previous one (beyond a period) is no longer the same pattern.
constexpr double kFarSlack = 0.25;

u32 Miss(const char* why) {
    RhythmTrace("%s", why);
    return kNoMatch;
}
}  // namespace

// The table is kept by pointer, so it must outlive this object.
BeatTiming::BeatTiming(const LevelTable* levels, Clock clock) : levels_(levels), clock_(std::move(clock)) {}

void BeatTiming::StartBeat() {
    lastBeat = 0.0;
    previousBeat = 0.0;
}

CallStep BeatTiming::BeatTick() {
    const double now = clock_();
    previousBeat = lastBeat;
    // The old period weighs three parts and the new interval one: 0.67 with an interval of 0.71
    // gives 0.68. A lastBeat of 0 marks a run's first beat, which has no interval.
    if (lastBeat > 0.0) beatPeriod = (3.0 * beatPeriod + now - lastBeat) / 4.0;
    lastBeat = now;
    return PatternCallStep(kOnBeat);
}

CallStep BeatTiming::StartPatternCall(u32 defence, u32 level, u32 round, u32 flag) {
    if (!callArmed || callInProgress) return {};
    if (defence >= kDefenceCount || level >= kRhythmLevelCount || round >= kRoundsPerLevel) return {};
    callInProgress = 1;
    callDefence = defence;
    callStep = 0;
    callLevel = level;
    callRound = round;
    callFlag = flag;
    // Later than this the first hit waits for the next BeatTick.
    if (clock_() - lastBeat <= kBeatSlack) return PatternCallStep(kOnBeat);
    return {};
}

const DrumPattern& BeatTiming::CalledPattern() const { return (*levels_)[callLevel][callRound].patterns[callDefence]; }

double BeatTiming::HalfBeatDelay() const {
    return previousBeat != 0.0 ? (lastBeat - previousBeat) / 2.0 : beatPeriod / 2.0;
}

// Plays the hit at callStep, then looks one ahead: a half-beat hit is handed back with its delay,
// while an on-beat one is left to the next beat. After the last hit callArmed is cleared, so the
// owner must arm again.
CallStep BeatTiming::PatternCallStep(u32) {
    CallStep step;
    if (!callInProgress) return step;
    const DrumPattern& p = CalledPattern();
    const u32 count = std::min(p.hitCount, kMaxPatternHits);
    if (callStep < count) {
        step.played = true;
        step.drum = p.drums[callStep];
    }
    ++callStep;
    if (callStep < count) {
        if (p.beatKinds[callStep] == kHalfBeat) {
            step.halfBeatNext = true;
            step.halfBeatDelay = HalfBeatDelay();
        }
        return step;
    }
    step.ended = true;
    callInProgress = 0;
    callArmed = 0;
    return step;
}

void BeatTiming::StartTurn() {
    drumsEnabled = 1;
    hits = 0;
    lastHit = 0.0;
    std::fill(std::begin(playedDrums), std::end(playedDrums), kUnplayedDrum);
    answeredDefence = callDefence;
}

HitAnswer BeatTiming::DrumHit(u32 drum, const DrumPattern& pattern) {
    HitAnswer answer;
    // The timing is judged before lastHit moves, or every hit would be measured against itself.
    answer.kind = CheckDrumTiming();
    lastHit = clock_();
    const u32 count = std::min(pattern.hitCount, kMaxPatternHits);
    if (hits >= count) return answer;
    playedDrums[hits] = drum;
    playedKinds[hits] = answer.kind;
    ++hits;
    answer.stored = true;
    if (hits < count) return answer;
    answer.complete = true;
    answer.match = true;
    for (u32 i = 0; i < count; ++i) {
        // A mistimed hit was stored as kNoMatch, which no pattern holds, so it always counts as a
        // difference.
        if (playedDrums[i] != pattern.drums[i] || playedKinds[i] != pattern.beatKinds[i]) {
            answer.match = false;
            answer.firstDifference = i;
            break;
        }
    }
    return answer;
}

bool BeatTiming::TimeUp(const DrumPattern& pattern) {
    drumsEnabled = 0;
    return hits < pattern.hitCount;
}

// With a period of 0.67, a hit is on the beat up to 0.125 after it or from 0.545 to 0.795, and on
// the half beat from 0.21 to 0.46.
u32 BeatTiming::CheckDrumTiming() {
    const double now = clock_();
    const double p = beatPeriod;
    const double since = now - lastHit;
    const double d = now - lastBeat;
    if (0.25 * p > since) return Miss("Drum hit too close to previous drum hit.\n");
    // A turn's first hit has lastHit 0 and so skips this test.
    if (lastHit > 1.0 && since >= p + kFarSlack) return Miss("Drum hit too far from previous drum hit.\n");
    if (d <= kBeatSlack) {
        if (since >= 0.5 * p - kBeatSlack) return kOnBeat;
        return Miss("Drum hit too close to previous drum hit.\n");
    }
    if (p - kBeatSlack <= d && d <= p + kBeatSlack) return kOnBeat;
    if (-kBeatSlack <= d - 0.5 * p && d - 0.5 * p <= kBeatSlack) return kHalfBeat;
    return Miss("Drum hit does not match back beat.\n");
}
