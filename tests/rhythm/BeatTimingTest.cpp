/*
 * Drives BeatTiming with a hand-moved clock and checks how drum hits are judged, how the beat
 * period is estimated, how a pattern is called and how an answer is compared with it. The timing
 * object reads the time through a callback, so a test sets now first and then calls BeatTick,
 * CheckDrumTiming or DrumHit. A call goes from arming through StartPatternCall to further steps on
 * beats and half beats, while an answer goes from StartTurn through its hits to completion or
 * TimeUp. Several tests write the public state directly to reach a situation without playing up to
 * it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "game/rhythm/model/BeatTiming.h"
#include "game/rhythm/model/RhythmTrace.h"

namespace {

// An uptime clock: it starts far above 1 s.
constexpr double kStart = 5000.0;

// The trace listener is a shared hook that holds a pointer to this fixture's vector, so the
// destructor clears it before the vector goes away.
class BeatTimingTest : public ::testing::Test {
  protected:
    BeatTimingTest() : timing(&levels, [this] { return now; }) { ListenToRhythmTrace(&trace); }
    ~BeatTimingTest() override { ListenToRhythmTrace(nullptr); }

    // Beats every 0.6 s until the estimate has settled there; the clock stays on the last.
    void SettleOnBeat() {
        timing.StartBeat();
        for (int i = 0; i < 40; ++i) {
            now += 0.6;
            timing.BeatTick();
        }
        // The estimate is only close to 0.6 after the loop; setting it exactly keeps the cases
        // near a limit from depending on the remainder.
        timing.beatPeriod = 0.6;
    }
    DrumPattern& Pattern(u32 defence) { return levels[0][0].patterns[defence]; }
    // Both vectors need the same length, since kinds is read once for each drum. Slots past
    // hitCount keep their old values.
    void SetPattern(u32 defence, std::vector<u32> drums, std::vector<u32> kinds) {
        DrumPattern& p = Pattern(defence);
        p.hitCount = u32(drums.size());
        for (size_t i = 0; i < drums.size(); ++i) {
            p.drums[i] = drums[i];
            p.beatKinds[i] = kinds[i];
        }
    }
    std::string LastTrace() const { return trace.empty() ? "" : trace.back(); }

    LevelTable levels;
    // Declared before timing, so that the clock callback has a valid value to read from the moment
    // timing is built.
    double now = kStart;
    BeatTiming timing;
    std::vector<std::string> trace;
};

TEST_F(BeatTimingTest, HitsAreJudgedAgainstTheBeat) {
    struct Case {
        double afterBeat;
        u32 kind;
        const char* traced;  // empty: no line
    };
    // With a period of 0.6 the half beat is at 0.30 and the next beat at 0.60. So 0.50 counts as
    // on the beat, being 0.10 early for the next one, while 0.44 is 0.14 past the half beat and
    // 0.73 is 0.13 past the next beat: both miss.
    const Case cases[] = {
        {0.10, kOnBeat, ""},   {0.14, kNoMatch, "Drum hit does not match back beat.\n"},
        {0.30, kHalfBeat, ""}, {0.44, kNoMatch, "Drum hit does not match back beat.\n"},
        {0.50, kOnBeat, ""},   {0.73, kNoMatch, "Drum hit does not match back beat.\n"},
    };
    SettleOnBeat();
    const double beat = now;
    for (const Case& c : cases) {
        trace.clear();
        timing.lastHit = 0.0;  // the first hit of a turn
        now = beat + c.afterBeat;
        EXPECT_EQ(timing.CheckDrumTiming(), c.kind) << c.afterBeat;
        EXPECT_EQ(LastTrace(), c.traced) << c.afterBeat;
    }
}

TEST_F(BeatTimingTest, HitsAreJudgedAgainstThePreviousHit) {
    SettleOnBeat();
    const double beat = now;
    struct Case {
        double lastHitBefore;  // 0: the first hit of the turn
        double afterBeat;
        const char* traced;
    };
    // The offsets 0.30 and 0.10 would both match the beat by themselves, so it is the gap to the
    // previous hit that refuses them. The lower limit lies between 0.16 and 0.18 s, the upper
    // between 0.84 and 0.86 s.
    const Case cases[] = {
        {0.14, 0.30, "Drum hit too close to previous drum hit.\n"},
        {0.16, 0.10, "Drum hit too close to previous drum hit.\n"},
        {0.86, 0.30, "Drum hit too far from previous drum hit.\n"},
    };
    for (const Case& c : cases) {
        trace.clear();
        now = beat + c.afterBeat;
        timing.lastHit = now - c.lastHitBefore;
        EXPECT_EQ(timing.CheckDrumTiming(), kNoMatch) << c.lastHitBefore;
        EXPECT_EQ(LastTrace(), c.traced) << c.lastHitBefore;
    }
    // Just inside each limit the hit is judged by the beat alone.
    now = beat + 0.30;
    timing.lastHit = now - 0.84;
    EXPECT_EQ(timing.CheckDrumTiming(), kHalfBeat);
    now = beat + 0.10;
    timing.lastHit = now - 0.18;
    EXPECT_EQ(timing.CheckDrumTiming(), kOnBeat);
    // However long ago the turn started, its first hit is never too far.
    timing.lastHit = 0.0;
    // A lastHit of 0 stands for no previous hit. Taken as a time, it would give a gap of more than
    // 5000 s and fail the upper limit.
    now = beat + 0.60 * 10 + 0.30;
    timing.lastBeat = beat + 6.0;
    EXPECT_EQ(timing.CheckDrumTiming(), kHalfBeat);
}

TEST_F(BeatTimingTest, LateBeatsKeepThePeriodNearTheirInterval) {
    std::mt19937 random(59);
    timing.StartBeat();
    for (int i = 1; i <= 200; ++i) {
        // Each beat is up to 30 ms late against a fixed grid, so the delays don't add up, but a
        // single interval can be anything from 0.57 to 0.63 s. The first 20 beats give the
        // estimate time to settle.
        now = kStart + 0.6 * i + 0.030 * double(random() % 1001) / 1000.0;
        timing.BeatTick();
        if (i > 20) {
            EXPECT_NEAR(timing.beatPeriod, 0.6, 0.010) << "beat " << i;
        }
    }
}

TEST_F(BeatTimingTest, ANewRunLeavesThePauseOutOfThePeriod) {
    SettleOnBeat();
    now += 120.0;  // the introduction's pause
    // StartBeat makes the next tick the first of a new run, with no interval before it. Otherwise
    // the 120 s would enter the period.
    timing.StartBeat();
    timing.BeatTick();
    now += 0.6;
    timing.BeatTick();
    EXPECT_NEAR(timing.beatPeriod, 0.6, 1e-9);
    now += 0.30;
    EXPECT_EQ(timing.CheckDrumTiming(), kHalfBeat);
}

TEST_F(BeatTimingTest, ACallStartsAtOnceOnlyWithinTheBeat) {
    SetPattern(0, {2, 1}, {1, 1});
    SettleOnBeat();
    const double beat = now;
    // At 0.10 the call still belongs to the current beat and plays its first hit at once; at 0.20
    // it is in progress but silent until the next tick.
    for (double after : {0.10, 0.20}) {
        timing.callInProgress = 0;
        timing.callArmed = 1;
        now = beat + after;
        const CallStep first = timing.StartPatternCall(0, 0, 0, 0);
        EXPECT_EQ(first.played, after < 0.125) << after;
        EXPECT_EQ(timing.callInProgress, 1) << after;
        if (first.played) {
            EXPECT_EQ(first.drum, 2u);
        } else {
            now = beat + 0.6;
            const CallStep onBeat = timing.BeatTick();
            EXPECT_TRUE(onBeat.played) << "the first hit on the next beat";
            EXPECT_EQ(onBeat.drum, 2u);
            // BeatTick moved lastBeat on to beat + 0.6. Putting it back means that the unarmed
            // attempt below, at 0.05, is refused for want of arming and not for its timing.
            timing.lastBeat = beat;
        }
    }
    // Not armed, or already calling: nothing starts.
    timing.callInProgress = 0;
    timing.callArmed = 0;
    now = beat + 0.05;
    EXPECT_FALSE(timing.StartPatternCall(0, 0, 0, 0).played);
    EXPECT_EQ(timing.callInProgress, 0);
}

TEST_F(BeatTimingTest, ACallPlaysItsHitsOnBeatsAndHalfBeats) {
    SetPattern(1, {0, 2, 1}, {1, 2, 1});
    SettleOnBeat();
    // An uneven last interval: the half-beat delay follows it, not the period.
    now += 0.62;
    timing.BeatTick();
    timing.callArmed = 1;
    now += 0.05;
    CallStep step = timing.StartPatternCall(1, 0, 0, 7);
    EXPECT_TRUE(step.played);
    EXPECT_EQ(step.drum, 0u);
    EXPECT_TRUE(step.halfBeatNext);
    // Half of the 0.62 s interval. The 0.05 s that passed before the call started is not taken
    // off.
    EXPECT_NEAR(step.halfBeatDelay, 0.31, 1e-9);
    // The half-beat hit does not come from BeatTick: the caller has to wait out the delay and then
    // ask for this step.
    step = timing.PatternCallStep(kHalfBeat);
    EXPECT_EQ(step.drum, 2u);
    EXPECT_FALSE(step.halfBeatNext) << "the third hit waits for the next beat";
    EXPECT_FALSE(step.ended);
    now += 0.6;
    step = timing.BeatTick();
    EXPECT_TRUE(step.played);
    EXPECT_EQ(step.drum, 1u);
    EXPECT_TRUE(step.ended);
    EXPECT_EQ(timing.callInProgress, 0);
    // The end of a call also disarms it, so another one needs arming again.
    EXPECT_EQ(timing.callArmed, 0);
    EXPECT_FALSE(timing.BeatTick().played) << "nothing after the call";
}

TEST_F(BeatTimingTest, AHalfBeatOnARunsFirstBeatWaitsHalfThePeriod) {
    SetPattern(0, {0, 1}, {1, 2});
    timing.beatPeriod = 0.6;
    timing.StartBeat();
    now += 0.6;
    timing.BeatTick();
    timing.callArmed = 1;
    const CallStep step = timing.StartPatternCall(0, 0, 0, 0);
    EXPECT_TRUE(step.played);
    // A run's first beat has no interval to halve, so the delay comes from beatPeriod: 0.6 / 2 =
    // 0.3.
    EXPECT_NEAR(step.halfBeatDelay, 0.3, 1e-9);
}

TEST_F(BeatTimingTest, AnAnswerMatchesOrFailsAtItsFirstDifference) {
    SetPattern(2, {0, 1, 2, 1}, {1, 2, 1, 1});
    const DrumPattern& p = Pattern(2);
    SettleOnBeat();
    const double beat = now;
    struct Case {
        double offsets[4];  // after the settled beat
        bool match;
        u32 firstDifference;
    };
    // The pattern wants on, half, on, on. 0.35 is 0.05 past the half beat, and 0.65 and 1.25 are
    // 0.05 past the beats at 0.6 and 1.2. 0.80 is 0.20 past a beat, so it fits neither kind and
    // index 2 differs.
    const Case cases[] = {
        {{0.05, 0.35, 0.65, 1.25}, true, 0}, {{0.05, 0.35, 0.80, 1.25}, false, 2},  // the third hit is off the beat
    };
    for (const Case& c : cases) {
        // StartTurn takes answeredDefence from callDefence, so this has to be set first.
        timing.callDefence = 2;
        timing.StartTurn();
        EXPECT_EQ(timing.drumsEnabled, 1);
        EXPECT_EQ(timing.answeredDefence, 2u);
        HitAnswer answer;
        for (int i = 0; i < 4; ++i) {
            now = beat + c.offsets[i];
            // The beats go on under the answer: the last one is the nearest before the hit.
            timing.lastBeat = beat + 0.6 * std::floor((c.offsets[i] + 0.125) / 0.6);
            // The right drum is always played, so only the timing can make an answer fail. A wrong
            // hit is still stored, and the answer runs to its full length.
            answer = timing.DrumHit(p.drums[i], p);
            EXPECT_TRUE(answer.stored);
            EXPECT_EQ(answer.complete, i == 3);
        }
        EXPECT_EQ(answer.match, c.match);
        if (!c.match) {
            EXPECT_EQ(answer.firstDifference, c.firstDifference);
        }
        // A fifth hit still sounds but is not stored.
        now += 0.6;
        const HitAnswer extra = timing.DrumHit(0, p);
        EXPECT_FALSE(extra.stored);
        EXPECT_FALSE(extra.complete);
        EXPECT_EQ(timing.hits, 4u);
    }
}

TEST_F(BeatTimingTest, TimeUpReportsAnIncompleteAnswer) {
    SetPattern(0, {0, 1, 2, 1}, {1, 1, 1, 1});
    SettleOnBeat();
    timing.StartTurn();
    // StartTurn fills the slots with this marker, since 0 is a real drum and could not show that
    // nothing was played.
    EXPECT_EQ(timing.playedDrums[2], BeatTiming::kUnplayedDrum);
    now += 0.05;
    timing.DrumHit(0, Pattern(0));
    now += 0.6;
    timing.DrumHit(1, Pattern(0));
    // Two of the four hits were played, so the answer is incomplete and TimeUp returns true.
    EXPECT_TRUE(timing.TimeUp(Pattern(0)));
    EXPECT_EQ(timing.drumsEnabled, 0);
    EXPECT_EQ(timing.playedDrums[2], BeatTiming::kUnplayedDrum) << "the third hit was never played";
}

}  // namespace
