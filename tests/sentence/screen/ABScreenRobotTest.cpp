// The talking robot: lines wait while its head is turned, gestures while it talks, its
// idle head turns, holds and rests, and the sound that comes with each move.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/SystemUtil.h"
#include "engine/drawables/SequenceSprite.h"
#include "tests/sentence/screen/SentenceScreenRun.h"

namespace {

// One unbroken stretch in which the robot plays the same sequence. Both times are on the
// GetSeconds clock, and the end stays equal to the start until the next sequence begins or the
// watch stops.
struct RobotRun {
    u16 sequence;
    double start;
    double end;
};

bool Between(u16 s, u16 first, u16 last) { return s >= first && s <= last; }

// The robot's sequences as they play, pass by pass, for the seconds.
std::vector<RobotRun> WatchRobot(SentenceRun& run, double seconds) {
    std::vector<RobotRun> runs;
    SequenceSprite* robot = run.Screen()->robot;
    // The sequence is sampled once before each step, so a change is noticed at the first pass that
    // sees it and the lengths are exact only to about a pass.
    const double until = GetSeconds() + seconds;
    while (GetSeconds() < until) {
        const u16 now = robot->GetPlayingSequence();
        if (runs.empty() || runs.back().sequence != now) {
            if (!runs.empty()) runs.back().end = GetSeconds();
            runs.push_back(RobotRun{now, GetSeconds(), GetSeconds()});
        }
        run.driver.Step();
    }
    // The last run is cut off by the end of the watch, not by a change of sequence, so its length
    // says nothing about the robot's timing.
    if (!runs.empty()) runs.back().end = GetSeconds();
    return runs;
}

// Counts the sounds "#1000" to "#1014" asked for since the mark: "#1007" counts, "#1015" and
// "#519" do not. The length and prefix are tested first because std::stoi throws on text without
// leading digits, such as a voice line's key.
size_t RobotSounds(SentenceRun& run, size_t mark) {
    size_t count = 0;
    for (const std::string& k : run.AskedSince(mark)) {
        if (k.size() == 5 && k[0] == '#' && k.compare(1, 2, "10") == 0 && std::stoi(k.substr(1)) <= 1014) ++count;
    }
    return count;
}

// Brings the robot into a held pose: turn 2 leads to hold 6, whose turn back is 10. It first waits
// until 0 is both playing and wanted, so that no other move is under way or pending when the turn
// is requested.
void HoldAPose(SentenceRun& run) {
    SequenceSprite* robot = run.Screen()->robot;
    run.SecondsUntil([&] { return robot->GetPlayingSequence() == 0 && robot->GetWantedSequence() == 0; });
    robot->RequestSequence(2);
    run.SecondsUntil([&] { return robot->GetPlayingSequence() == 6; });
}

// Two lines are asked for during hold 6. Neither may start there; the second replaces the first
// and is asked for only after the turn back.
TEST(ABScreenRobot, ALineAskedWhileAPoseIsHeldWaitsForTheTurnBackAndOnlyTheLastIsSpoken) {
    gRandomSeed = 4242;
    SentenceRun run;
    run.Open(PlayerRecords().FirstTime(false).BeenHere(true));
    run.Settle();
    ABScreen* screen = run.Screen();
    HoldAPose(run);
    const size_t mark = run.Mark();
    screen->PlayLine("ABNoSent", 0);
    screen->PlayLine("ABNoMove3", 0);
    EXPECT_FALSE(run.AskedSince(mark, "ABNoMove3"));
    std::vector<u16> seen;
    // The condition notes the sequence each time it is tested, so the turn back is on record by
    // the time the line is asked for.
    run.SecondsUntil([&] {
        seen.push_back(screen->robot->GetPlayingSequence());
        return run.AskedSince(mark, "ABNoMove3");
    });
    EXPECT_NE(std::find(seen.begin(), seen.end(), u16(10)), seen.end()) << "it turned back first";
    EXPECT_FALSE(run.AskedSince(mark, "ABNoSent"));
    EXPECT_EQ(screen->robotTalking, 1);

    // Stopping the voice drops a line that waits.
    run.Settle();
    HoldAPose(run);
    const size_t later = run.Mark();
    screen->PlayLine("ABNoSent", 0);
    screen->StopVoice();
    run.driver.RunFor(3.0);
    EXPECT_FALSE(run.AskedSince(later, "ABNoSent"));
}

TEST(ABScreenRobot, IdleTurnsHoldOneToFourSecondsRestZeroOrThreeToEightAndNeverRepeat) {
    gRandomSeed = 77;
    SentenceRun run;
    run.Open(PlayerRecords().FirstTime(false).BeenHere(true));
    run.Settle();
    const size_t mark = run.Mark();
    const std::vector<RobotRun> runs = WatchRobot(run, 120.0);
    u16 lastTurn = 0;
    size_t moves = 0;
    // The last run is left out because the watch cut it short. Writing i + 1 on the left also
    // avoids wrapping below zero when there are no runs.
    for (size_t i = 0; i + 1 < runs.size(); ++i) {
        const RobotRun& r = runs[i];
        const double lasted = r.end - r.start;
        if (Between(r.sequence, 1, 4)) {
            EXPECT_NE(r.sequence, lastTurn) << "at " << r.start;
            // Kept across the hold, turn back and rest that follow, so each turn is compared with
            // the previous turn and not with the run just before it. The initial 0 is no turn, so
            // the first one passes.
            lastTurn = r.sequence;
        }
        if (Between(r.sequence, 1, 4) || Between(r.sequence, 9, 12)) ++moves;
        // The robot leaves a run only at its frames: a few frames' slack on the high side.
        if (Between(r.sequence, 5, 8)) {
            EXPECT_GE(lasted, 1.0);
            EXPECT_LE(lasted, 4.35);
        }
        // The first run may have begun before the watch did, so a rest there has no known length.
        // Later rests are either nearly nothing or 3 to 8 seconds: 1.2 would fail, 3.4 passes.
        if (r.sequence == 0 && i > 0) {
            EXPECT_TRUE(lasted < 0.35 || (lasted >= 3.0 && lasted <= 8.35)) << lasted;
        }
    }
    EXPECT_GT(moves, 6u);
    // The count may differ by one because a move cut off by the end of the watch has made its
    // sound but is not among the moves.
    EXPECT_NEAR(double(RobotSounds(run, mark)), double(moves), 1.0) << "a sound with each turn and turn back";
}

TEST(ABScreenRobot, GesturesWhileALinePlaysNeverRepeatAndEachHasASound) {
    gRandomSeed = 9;
    SentenceRun run(5);
    run.Open(PlayerRecords().FirstTime(false).BeenHere(true).Progress(ProgressWithDone({0})).Level(0));
    run.Settle();
    ABScreen* screen = run.Screen();
    const size_t mark = run.Mark();
    run.ChooseSlot(0);
    ASSERT_TRUE(run.HearsSoon(mark, "ABTotal10"));
    std::vector<RobotRun> runs;
    const size_t talking = run.Mark();
    while (screen->voiceState == kVoiceWholeStory) {
        // Watching in slices of 0.1 seconds lets the voice state be tested often. A longer gesture
        // is split over several slices, so equal neighbours are counted below as one gesture.
        std::vector<RobotRun> step = WatchRobot(run, 0.1);
        runs.insert(runs.end(), step.begin(), step.end());
    }
    u16 last = 0;
    size_t gestures = 0;
    for (const RobotRun& r : runs) {
        if (!Between(r.sequence, 13, 16) || r.sequence == last) continue;
        EXPECT_NE(r.sequence, last);
        last = r.sequence;
        ++gestures;
    }
    EXPECT_GT(gestures, 1u);
    // The mark is taken only after the line was heard, so the first gesture's sound may lie before
    // it; hence one fewer is accepted.
    EXPECT_GE(RobotSounds(run, talking), gestures - 1);
}

}  // namespace
