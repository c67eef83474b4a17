// A round on the rhythm screen, scripted on the stepped clock: the beat and the
// woodpecker, the march and its views, the calls and the child's turn, the drums,
// the defences and their windows, the robots and the end of the round.
#include <gtest/gtest.h>

#include <vector>

#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/ImageButton.h"
#include "engine/drawables/Stage.h"
#include "engine/drawables/TalkingSprite.h"
#include "engine/sound/SoundChannelManager.h"
#include "game/framework/CompoundAnimation.h"
#include "game/framework/GlowSprite.h"
#include "game/rhythm/RobotTally.h"
#include "game/rhythm/TRRobot.h"
#include "game/rhythm/model/RhythmTables.h"
#include "tests/rhythm/RhythmRoundWorld.h"

namespace {

// Plays rounds of the rhythm screen on a stepped clock and checks what they leave in the beat, the
// robots, the defences, BO and the tally. Each test builds its own RoundWorld and asserts Ready
// before it touches the screen through w.s. Some then let the march run and wait with RunUntil,
// whose step limit turns a state that never comes into a failure. Others put the robot at a chosen
// sequence and frame and call FireDefence or RobotSequenceDone directly, which skips the march and
// the drumming. Times are read from the application's timer queue, in seconds.
TEST(TRRoundTest, TheBeatSoundsEveryPointSixSecondsAndTheWoodpeckerPecks) {
    RoundWorld w;
    ASSERT_TRUE(w.Ready());
    std::vector<double> beats;
    // Starts from the beat already on record, so that only beats struck while the loop steps are
    // counted.
    double last = w.s->beat.lastBeat;
    bool pecked = false;
    // The limit of 400 steps ends the loop even if no beat comes; the count below then fails.
    for (int i = 0; i < 400 && beats.size() < 4; ++i) {
        w.driver().Step();
        if (w.s->beat.lastBeat != last) {
            last = w.s->beat.lastBeat;
            beats.push_back(last);
            EXPECT_TRUE(w.app()->soundChannels->IsSoundPlaying(kTRBeatSoundId));
        }
        pecked = pecked || w.s->woodpecker->GetFrame() != 0;
    }
    ASSERT_EQ(beats.size(), 4u);
    // Four beats give three gaps to compare. The tolerance of 0.03 is there because a beat is
    // noticed on a clock step and not at its exact time.
    for (size_t i = 1; i < beats.size(); ++i) EXPECT_NEAR(beats[i] - beats[i - 1], 0.6, 0.03);
    EXPECT_TRUE(pecked);
    EXPECT_NEAR(w.s->beat.beatPeriod, 0.6, 0.05);
}

// Nobody drums here, so the robots pass every defence and the round ends by itself, once for each
// robot kind.
TEST(TRRoundTest, TheMarchScrollsToItsViewsAtItsCues) {
    for (const u32 kind : {0u, 1u}) {
        SCOPED_TRACE(kind);
        RoundWorld w;
        ASSERT_TRUE(w.Ready(kind));
        std::vector<u16> views;
        u16 view = w.s->currentView;
        // The robots march on whatever the child does; the whole march is watched.
        ASSERT_TRUE(w.RunUntil(
            [&] {
                // Records a view only when it changes and updates the remembered one in the same
                // expression. The view the round opens with is therefore not in the list.
                if (w.s->currentView != view) views.push_back(view = w.s->currentView);
                return !w.s->roundRunning;
            },
            20000));
        EXPECT_EQ(views, (std::vector<u16>{2, 0, 2}));
        EXPECT_EQ(w.s->tally->shown, 0u);
    }
}

TEST(TRRoundTest, AZoneCueCallsThePatternOnBeatsAndHalfBeatsThenTheDrumsGlow) {
    for (const DrumPattern& pattern : {kTwoOnTheBeat, kBeatThenHalf}) {
        RoundWorld w;
        ASSERT_TRUE(w.Ready(0, 1, 1, pattern));
        std::vector<u32> drumsPlayed;
        std::vector<double> when;
        u32 frames[kDrumCount] = {};
        ASSERT_TRUE(w.RunUntil([&] {
            for (u32 d = 0; d < kDrumCount; ++d) {
                const u32 f = w.s->drums[d]->GetFrame();
                // A drum counts as played on the step it enters frame 1. Without the remembered
                // frame, a drum that stays on frame 1 for several steps would be counted several
                // times.
                if (f == 1 && frames[d] != 1) {
                    drumsPlayed.push_back(d);
                    when.push_back(w.app()->timerQueue->GetTime());
                }
                frames[d] = f;
            }
            // The drums are enabled only after the call, so waiting for that collects the whole
            // pattern.
            return w.s->beat.drumsEnabled != 0;
        }));
        EXPECT_EQ(w.s->beat.answeredDefence, u32(kBridge));
        EXPECT_TRUE(w.s->drumGlow->IsShown());
        // Must be an assertion that stops the test, because the next line reads the first two
        // times.
        ASSERT_EQ(drumsPlayed, (std::vector<u32>{pattern.drums[0], pattern.drums[1]}));
        const double gap = when[1] - when[0];
        // A kind of 2 is the half beat: 0.6 / 2 = 0.3 seconds after the note before it. Otherwise
        // the second note falls a whole beat later.
        EXPECT_NEAR(gap, pattern.beatKinds[1] == 2 ? 0.3 : 0.6, 0.05);
    }
}

TEST(TRRoundTest, KeysAndClicksHitTheDrumsOnlyWhileTheyAreEnabled) {
    RoundWorld w;
    ASSERT_TRUE(w.Ready());
    // A click on a disabled drum is taken and does nothing.
    const Rect drum = *w.s->drums[1]->GetBounds();
    Point centre{i16((drum.left + drum.right) / 2), i16((drum.top + drum.bottom) / 2)};
    // True means that the screen has taken the click; the drum's frame staying 0 shows that it was
    // not played.
    EXPECT_TRUE(w.s->MouseDown(&centre, 0, 0, 1));
    EXPECT_EQ(w.s->drums[1]->GetFrame(), 0u);
    ASSERT_TRUE(w.RunUntil([&] { return w.s->beat.drumsEnabled != 0; }));
    // Number keys count the drums from one, so key 3 is recorded below as drum 2.
    w.driver().TypeKey(platform::kVk0 + 3);
    w.driver().Step();
    EXPECT_EQ(w.s->beat.hits, 1u);
    EXPECT_EQ(w.s->beat.playedDrums[0], 2u);
    EXPECT_TRUE(w.s->MouseDown(&centre, 0, 0, 1));
    EXPECT_EQ(w.s->beat.hits, 2u);
    EXPECT_EQ(w.s->beat.playedDrums[1], 1u);
    // The answer was wrong: BO comes to react, and the drums stay on.
    EXPECT_EQ(w.s->bo[kBridge]->GetWantedSequence(), 4);
    EXPECT_EQ(w.s->beat.drumsEnabled, 1);
}

// The robots at a frame of a defence's leg when a perfect answer comes.
struct Shot {
    u32 kind;
    u32 defence;
    // Counted within the robot's sequence for the leg at this defence.
    u32 frame;
    bool hit;
    // At 12 frames a second, so 13 frames are about 1.08 seconds; 0 fires at once.
    u32 framesUntilFire;
};

TEST(TRRoundTest, APerfectAnswerFiresTheDefenceWhenTheRobotsAreInItsWindow) {
    // The windows differ by defence and by robot kind. Each of the four defences appears, and the
    // water trap and the net have both a hit and a miss.
    const Shot shots[] = {
        {0, kBridge, 180, true, 13}, {0, kWaterTrap, 319, false, 15}, {1, kWaterTrap, 261, true, 0},
        {1, kNet, 380, false, 6},    {0, kSlingshot, 540, true, 38},  {0, kNet, 420, true, 39},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(testing::Message() << "kind " << shot.kind << " defence " << shot.defence);
        RoundWorld w;
        ASSERT_TRUE(w.Ready(shot.kind));
        TRScreen* s = w.s;
        s->robot->PlaySequence(DefenceLegSequence(shot.defence));
        // Set after the sequence, since the frame number belongs to the leg that has just been
        // chosen.
        s->robot->SetFrame(shot.frame);
        s->robot->Stop();
        // FireDefence is called without a pattern having been played, so the state of the child's
        // turn is set by hand. With the drums and the glow on, a hit can be seen to turn them off.
        s->beat.answeredDefence = shot.defence;
        s->beat.drumsEnabled = 1;
        s->drumGlow->Show(true);
        // Cleared first, so that a record found afterwards can only come from this shot.
        w.player()->Remove(FourCC("TRBT"));
        const double start = w.app()->timerQueue->GetTime();
        s->FireDefence(shot.defence);
        // A miss brings BO to react at once; a hit leaves him away.
        EXPECT_EQ(s->bo[shot.defence]->GetWantedSequence(), shot.hit ? 0 : 4);
        SequenceSprite* defence = s->defences[shot.defence];
        // The defence has two firing sequences: 0 for a hit and 1 for a miss. It fires in both
        // cases.
        const u16 fired = shot.hit ? 0 : 1;
        ASSERT_TRUE(w.RunUntil([&] { return defence->GetPlayingSequence() == fired; }, 1000));
        // For the slingshot's 38 frames this is 38 / 12, about 3.17 seconds after the call.
        EXPECT_NEAR(w.app()->timerQueue->GetTime() - start, shot.framesUntilFire / 12.0, 0.03);
        if (shot.hit) {
            EXPECT_EQ(s->robot->GetWantedSequence(), kRobotStoppedFirst + shot.defence);
            EXPECT_TRUE(w.player()->Has(FourCC("TRBT")));
            EXPECT_EQ(s->beat.drumsEnabled, 0);
            EXPECT_FALSE(s->drumGlow->IsShown());
        } else {
            EXPECT_FALSE(w.player()->Has(FourCC("TRBT")));
        }
        // Hit or miss, the fired water trap is on layer 250, while the stage is built with it on
        // 150.
        if (shot.defence == kWaterTrap) {
            EXPECT_EQ(defence->GetLayer(), 250);
        }
    }
}

TEST(TRRoundTest, TheSlingshotsHitShowsTheSparksAsTheLegEnds) {
    RoundWorld w;
    ASSERT_TRUE(w.Ready());
    TRScreen* s = w.s;
    s->robot->PlaySequence(kRobotAtSlingshot);
    // Later in the leg than the slingshot's frame 540 in the table above, and still a hit, as the
    // wanted sequence shows.
    s->robot->SetFrame(570);
    s->beat.answeredDefence = kSlingshot;
    s->FireDefence(kSlingshot);
    // This is the sequence asked for; that it is really playing is checked once the sparks are up.
    ASSERT_EQ(s->robot->GetWantedSequence(), kRobotStoppedFirst + u32(kSlingshot));
    ASSERT_TRUE(w.RunUntil([&] { return s->sparks->IsShown(); }, 300));
    EXPECT_EQ(s->robot->GetPlayingSequence(), kRobotStoppedFirst + u32(kSlingshot));
    EXPECT_TRUE(w.lookups.AskedForSound(3070));
    EXPECT_TRUE(s->sparks->IsPlaying());
    // Stopped: BO comes to praise, the sparks go, and the one robot ends the round.
    ASSERT_TRUE(w.RunUntil([&] { return s->robotsToCome == 0; }, 1000));
    EXPECT_FALSE(s->sparks->IsShown());
    EXPECT_EQ(s->tally->stopped, 1u);
    EXPECT_NE(s->bo[kSlingshot]->GetWantedSequence(), 0);
}

TEST(TRRoundTest, ADefenceThatIsNotReadyIgnoresAPerfectAnswer) {
    RoundWorld w;
    ASSERT_TRUE(w.Ready());
    TRScreen* s = w.s;
    s->robot->PlaySequence(kRobotAtBridge);
    s->robot->SetFrame(180);
    // A defence at rest plays sequence 2. In sequence 4 it is not ready, although the robot stands
    // at the bridge's hit frame from the table above.
    s->defences[kBridge]->PlaySequence(4);
    s->FireDefence(kBridge);
    // Longer than the 13 frames, about 1.08 seconds, that the bridge needs to fire on a hit from
    // this frame.
    w.RunFor(1.5);
    EXPECT_EQ(s->robot->GetWantedSequence() == kRobotStoppedFirst, false);
    // BO is not even sent to react as he is after a miss: the answer has no effect at all.
    EXPECT_EQ(s->bo[kBridge]->GetWantedSequence(), 0);
}

TEST(TRRoundTest, TimeUpWithHitsMissingCallsBoAndTurnsTheDrumsOff) {
    RoundWorld w;
    ASSERT_TRUE(w.Ready());
    ASSERT_TRUE(w.RunUntil([&] { return w.s->beat.drumsEnabled != 0; }));
    // The time is up a third of a second after the leg at the bridge ends.
    ASSERT_TRUE(w.RunUntil([&] { return w.s->robot->GetPlayingSequence() != kRobotAtBridge; }));
    const double legEnded = w.app()->timerQueue->GetTime();
    // The leg is over but the child may still answer, until the delay measured below has passed.
    EXPECT_EQ(w.s->beat.drumsEnabled, 1);
    ASSERT_TRUE(w.RunUntil([&] { return w.s->beat.drumsEnabled == 0; }));
    EXPECT_NEAR(w.app()->timerQueue->GetTime() - legEnded, 0.33, 0.03);
    EXPECT_FALSE(w.s->drumGlow->IsShown());
    EXPECT_EQ(w.s->bo[kBridge]->GetWantedSequence(), 4);
}

TEST(TRRoundTest, StopsAndEscapesReachTheTallyAndTheLastRobotEndsTheRound) {
    RoundWorld w;
    // Three robots come and two of them have to be stopped.
    ASSERT_TRUE(w.Ready(0, 3, 2));
    TRScreen* s = w.s;
    // One event serves all three endings, because the handler tells a stop from an escape by the
    // sequence the robot is playing.
    Event done = MakeEvent(s, s->robot, kTRRobotDone);
    // Stopped by the bridge, by the slingshot, then one gets away.
    for (const u16 ended : {u16(kRobotStoppedFirst), u16(u32(kRobotStoppedFirst) + kSlingshot), u16(kRobotEscaping)}) {
        s->robot->PlaySequence(ended);
        s->RobotSequenceDone(&done);
    }
    // Off the field, so that the escape does not end a second time.
    s->robot->PlaySequence(kRobotWaiting);
    EXPECT_EQ(s->tally->stopped, 2u);
    EXPECT_EQ(s->tally->shown, 2u);
    EXPECT_EQ(s->robotsToStop, 0u);
    EXPECT_EQ(s->robotsToCome, 0u);
    // Zero means that the timer is not running: with no robot left, both the march and the beat
    // have stopped.
    EXPECT_EQ(s->marchTimer, 0);
    EXPECT_EQ(s->beatTimer, 0);
    EXPECT_EQ(s->bo[kSlingshot]->GetWantedSequence(), 1);
    // The round goes on until its result has been said; then the controls come back.
    EXPECT_EQ(s->roundRunning, 1);
    ASSERT_TRUE(w.RunUntil([&] { return !s->roundRunning; }, 4000));
    EXPECT_TRUE(s->startButtons[s->Level()]->IsEnabled());
    EXPECT_TRUE(s->startGlow->IsShown());
    // The music is silent during a round, so 64 shows that it has been faded back in.
    EXPECT_EQ(w.app()->soundChannels->GetSoundVolume(kTRMusicId), 64);
}

TEST(TRRoundTest, RobotsToStopNeverGoBelowZero) {
    RoundWorld w;
    // Three robots come but only one has to be stopped, so the second stop below is one more than
    // needed.
    ASSERT_TRUE(w.Ready(0, 3, 1));
    TRScreen* s = w.s;
    Event done = MakeEvent(s, s->robot, kTRRobotDone);
    for (int i = 0; i < 2; ++i) {
        s->robot->PlaySequence(kRobotStoppedFirst);
        s->RobotSequenceDone(&done);
    }
    // The first stop takes the count from 1 to 0 and the second must leave it there.
    EXPECT_EQ(s->robotsToStop, 0u);
    // Each robot that ends is taken off, needed or not: 3 - 2 = 1, which keeps the round running.
    EXPECT_EQ(s->robotsToCome, 1u);
    EXPECT_EQ(s->roundRunning, 1);
}

TEST(TRRoundTest, TheRobotsMarchOneAfterAnotherEachAtMostThreeSecondsAfterTheLast) {
    RoundWorld w;
    ASSERT_TRUE(w.Ready(1, 2, 2));
    TRScreen* s = w.s;
    // Nobody answers, so the first robot passes all the defences and gets away.
    ASSERT_TRUE(w.RunUntil([&] { return s->robot->GetPlayingSequence() == kRobotEscaping; }, 20000));
    ASSERT_TRUE(w.RunUntil([&] { return s->robot->GetPlayingSequence() == kRobotWaiting; }, 2000));
    const double gone = w.app()->timerQueue->GetTime();
    EXPECT_EQ(s->robotsToCome, 1u);
    ASSERT_TRUE(w.RunUntil([&] { return s->robot->GetPlayingSequence() == kRobotLeg1; }, 2000));
    // Only the longest wait is checked; the extra 0.05 allows for the clock's steps.
    EXPECT_LE(w.app()->timerQueue->GetTime() - gone, 3.05);
    EXPECT_EQ(s->robot->GetLayer(), 100);
}

TEST(TRRoundTest, ARoundOfTheOtherKindBuildsTheOtherRobotsOneOfTheSameKindKeepsThem) {
    RoundWorld w;
    ASSERT_TRUE(w.Ready(0));
    TRScreen* s = w.s;
    // Kept to compare addresses: the same pointer after CreateRobots means that nothing was
    // rebuilt. It is not used again once the kind has changed.
    TRRobot* battle = s->robot;
    EXPECT_EQ(battle->cueCount, kRobotCueCount);
    s->CreateRobots();
    EXPECT_EQ(s->robot, battle);
    s->round.robotKind = kDestroyer;
    s->CreateRobots();
    EXPECT_EQ(s->builtKind, u32(kDestroyer));
    EXPECT_EQ(s->robot->cueCount, kRobotCueCount);
    // The cue count is the same for both kinds, so the first cue's frame is compared with the
    // second row of the table.
    EXPECT_EQ(s->robot->cueFrames[0], kRobotCues[1][0].frame);
    EXPECT_EQ(s->robotAnimation->GetPartCount(), 5u);
}

TEST(TRRoundTest, OnASlowMachineTheRobotsStandStillDuringAScroll) {
    // The two rates lie on either side of the limit: at 27 the robots stand still while the view
    // scrolls, at 28 they march on.
    for (const u32 rate : {27u, 28u}) {
        SCOPED_TRACE(rate);
        RoundWorld w(rate);
        ASSERT_TRUE(w.Ready());
        TRScreen* s = w.s;
        ASSERT_TRUE(w.RunUntil([&] { return s->robot->GetFrame() >= 20; }));
        s->ScrollToView(2);
        const u32 frame = s->robot->GetFrame();
        w.RunFor(0.5);
        EXPECT_EQ(s->robot->GetFrame() == frame, rate == 27);
        // Waits for the scroll to end and for the robot to be released, since both must hold
        // before it can move again.
        ASSERT_TRUE(w.RunUntil([&] { return s->scrollTimer == 0 && !s->robotFrozen; }));
        const u32 after = s->robot->GetFrame();
        w.RunFor(0.5);
        EXPECT_GT(s->robot->GetFrame(), after);
        // Still the first leg, so the robot went on from where it stood and did not move to
        // another sequence.
        EXPECT_EQ(s->robot->GetPlayingSequence(), kRobotLeg1);
    }
}

TEST(TRRoundTest, APatternPlayedOnTheBeatsStopsTheRobotsAtTheBridge) {
    RoundWorld w;
    ASSERT_TRUE(w.Ready());
    TRScreen* s = w.s;
    // Unlike the tests that call FireDefence, this one goes the whole way from the drum hits
    // through their timing to the defence.
    ASSERT_TRUE(w.PlayOnTheBeats(kTwoOnTheBeat));
    EXPECT_EQ(s->beat.playedKinds[0], u32(kOnBeat));
    EXPECT_EQ(s->beat.playedKinds[1], u32(kOnBeat));
    // The bridge is defence 0, so its stopped sequence is the first one with nothing added.
    EXPECT_EQ(s->robot->GetWantedSequence(), kRobotStoppedFirst);
    EXPECT_EQ(s->beat.drumsEnabled, 0);
    EXPECT_TRUE(w.player()->Has(FourCC("TRBT")));
    ASSERT_TRUE(w.RunUntil([&] { return s->defences[kBridge]->GetPlayingSequence() == 0; }, 300));
    // The robot stopped, BO comes to praise, and the round of one robot is over.
    ASSERT_TRUE(w.RunUntil([&] { return s->robotsToCome == 0; }, 1000));
    EXPECT_EQ(s->tally->stopped, 1u);
    EXPECT_EQ(s->robotsToStop, 0u);
    EXPECT_NE(s->bo[kBridge]->GetWantedSequence(), 0);
}

}  // namespace
