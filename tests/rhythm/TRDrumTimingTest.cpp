// The drum timing as the child meets it: in a headless round whose clock and mixer
// advance together in uneven seeded steps of 1 to 10 ms, keys are pressed at known
// offsets from the first sample of each beat in the mix, and the offset the judgement
// reads (now - last beat) is held against the true one. The output device's own
// delay (at least one 512-frame callback, about 23 ms at 22050 Hz) comes on top of
// this on a real machine: the child hears each beat that much after the time it is
// judged from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "engine/sound/AIFFSoundFkt.h"
#include "game/rhythm/TRRobot.h"
#include "tests/rhythm/RhythmScreenWorld.h"

namespace {

constexpr u32 kRate = 22050;
constexpr u32 kFillEveryMs = 30;
constexpr double kWindow = 0.125;
constexpr std::int16_t kHeard = 64;

// One key: when it is pressed after the first beat heard, and the kind the judgement
// must give (the beats follow 0.6 s apart).
struct Key {
    double offset;
    u32 kind;
};

// Spaced as a pattern is played: on and around the beats and the half beats.
const Key kKeys[] = {
    {0.00, kOnBeat},   {0.35, kHalfBeat}, {0.55, kOnBeat},   {0.85, kHalfBeat}, {1.25, kOnBeat},
    {1.50, kHalfBeat}, {1.80, kOnBeat},   {2.05, kHalfBeat}, {2.40, kOnBeat},   {2.75, kHalfBeat},
};

class SteppedRound {
  public:
    SteppedRound() : random_(20261227) {}

    // One pass: the clock and the mix move by the same uneven step.
    void Pass() {
        const u32 ms = 1 + u32(random_() % 10);
        auto& system = world.driver().system();
        system.Advance(ms);
        elapsedMs_ += ms;
        const u64 frames = u64(elapsedMs_) * kRate / 1000;
        system.Audio().Mix(u32(frames - mixed_));
        mixed_ = frames;
        if (elapsedMs_ / kFillEveryMs != (elapsedMs_ - ms) / kFillEveryMs) system.FireTimers();
        world.app()->Idle();
    }
    // The clock times, in seconds, of every beat's first sample heard since the
    // capture began: a sample loud enough after a tenth of a second of silence.
    std::vector<double> Onsets() {
        const std::vector<std::int16_t> out = world.driver().system().Audio().Output();
        std::vector<double> onsets;
        size_t quietSince = 0;
        bool first = true;
        for (size_t i = 0; i < out.size() / 2; ++i) {
            const bool loud = std::abs(out[2 * i]) >= kHeard || std::abs(out[2 * i + 1]) >= kHeard;
            if (loud && (first || i - quietSince >= kRate / 10)) onsets.push_back(captureStart_ + double(i) / kRate);
            if (loud) first = false;
            if (loud) quietSince = i + 1;
        }
        return onsets;
    }
    void ClearCapture() {
        world.driver().system().Audio().ClearCapture();
        captureStart_ = Seconds();
    }
    double Seconds() { return world.driver().system().Now() * 0.001; }

    RhythmScreenWorld world;

  private:
    std::mt19937 random_;
    u32 elapsedMs_ = 0;
    u64 mixed_ = 0;
    double captureStart_ = 0.0;
};

TEST(TRDrumTimingTest, TheJudgedOffsetFollowsTheBeatHeardInTheMix) {
    SteppedRound r;
    ASSERT_TRUE(r.world.Started());
    ASSERT_TRUE(r.world.Enter());
    r.world.RunFor(1.5);
    TRScreen* s = r.world.screen();
    // One long pattern the child answers for the whole test, with no march: only the
    // beat sounds, so its first sample can be found in the mix.
    DrumPattern pattern;
    pattern.hitCount = kMaxPatternHits;
    for (DrumPattern& p : s->levels[s->Level()][s->roundIndex].patterns) p = pattern;
    ASSERT_TRUE(r.world.StartRound());
    App* app = r.world.app();
    app->timerQueue->CancelEvent(s->marchTimer);
    s->robot->PlaySequence(0);
    for (AIFFSoundFkt* drum : s->drumSounds) drum->volume = drum->currentVolume = 0;
    r.world.driver().system().SetAutoAdvance(0);
    for (int i = 0; i < 200; ++i) r.Pass();  // the start sound and the music's fade are over

    // The first beat heard from now on is the one the keys are timed from.
    const double beat = s->beat.lastBeat;
    while (s->beat.lastBeat == beat) r.Pass();
    r.ClearCapture();
    // The beat's event came in this pass; its first sample is in the next mix.
    while (r.Onsets().empty()) r.Pass();
    const double heard = r.Onsets().front();
    double largest = 0.0;
    double sum = 0.0;
    int judged = 0;
    s->beat.drumsEnabled = 1;
    s->beat.lastHit = 0.0;
    for (const Key& key : kKeys) {
        SCOPED_TRACE(key.offset);
        while (r.Seconds() < heard + key.offset) r.Pass();
        const double pressed = r.Seconds();
        s->beat.hits = 0;
        s->beat.drumsEnabled = 1;
        r.world.driver().TypeKey(platform::kVk0 + 1);
        r.Pass();
        // The beat the judgement counted from, as heard: the first sample of the
        // beat whose event it measured from.
        double from = heard;
        for (const double onset : r.Onsets()) {
            if (std::fabs(onset - s->beat.lastBeat) < std::fabs(from - s->beat.lastBeat)) from = onset;
        }
        const double truth = pressed - from;
        const double read = s->beat.lastHit - s->beat.lastBeat;
        const double error = std::fabs(read - truth);
        largest = std::max(largest, error);
        sum += error;
        ++judged;
        EXPECT_LE(error, 0.2 * kWindow);
        EXPECT_EQ(s->beat.playedKinds[0], key.kind);
    }
    std::printf(
        "judged offset against the beat heard in the mix: largest error %.1f ms (%.2f of the window), mean "
        "%.1f ms; not measured: the SDL output's own delay, at least one 512-frame callback (%.1f ms, %.2f of "
        "the window)\n",
        largest * 1000, largest / kWindow, sum / judged * 1000, 512.0 / kRate * 1000, 512.0 / kRate / kWindow);
}

}  // namespace
