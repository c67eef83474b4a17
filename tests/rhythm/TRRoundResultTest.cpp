// BO's lines at the defences and the end of a rhythm round: the praise and failure
// lines he draws, his leaving, the progress written for a win and the round selected
// after it, the close-up's result line, and the view kept for BO while he praises.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/display/BlitterRleBlended.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/ImageButton.h"
#include "engine/drawables/TalkingSprite.h"
#include "engine/sound/VoiceTable.h"
#include "game/framework/GlowSprite.h"
#include "game/framework/SharedAssets.h"
#include "game/framework/TextBox.h"
#include "game/rhythm/RobotTally.h"
#include "game/rhythm/TRRobot.h"
#include "game/rhythm/model/RhythmTables.h"
#include "tests/rhythm/RhythmRoundWorld.h"

namespace {

using Keys = std::set<std::string>;

// Builds the voice keys for a stem and a list of numbers, padded with zeros to `digits`: TRPos
// with 1 and two digits is TRPos01, while TRBad1 with 0 and one digit is TRBad10, the 1 being part
// of the stem.
Keys Numbered(const std::string& stem, std::vector<int> numbers, int digits = 1) {
    Keys keys;
    for (int n : numbers) {
        std::string number = std::to_string(n);
        if (int(number.size()) < digits) number.insert(0, digits - number.size(), '0');
        keys.insert(stem + number);
    }
    return keys;
}

// Both ends are included; a first above the last gives an empty list.
std::vector<int> Range(int first, int last) {
    std::vector<int> numbers;
    for (int n = first; n <= last; ++n) numbers.push_back(n);
    return numbers;
}

// Reads the four levels' counts as little-endian words. An empty list means that the entry could
// not be read, which differs from four zeros, so a match with {0, 0, 0, 0} also proves that the
// entry is there.
std::vector<u32> Progress(PlayerDataFile* player) {
    u8 bytes[16] = {};
    if (player->Get(FourCC("TRUI"), bytes, 16) != 0) return {};
    return {LoadLE32(bytes), LoadLE32(bytes + 4), LoadLE32(bytes + 8), LoadLE32(bytes + 12)};
}

void CaptionsOn(App* app) {
    const u8 on = 1;
    // A failed ASSERT here leaves only this helper; the test that called it goes on.
    ASSERT_EQ(app->options->Put(FourCC("SUBT"), &on, 1), 0);
}

// The line's caption box: BO's colour, placed at the rectangle given.
void ExpectCaptionAt(TRScreen* s, const std::string& key, const Rect& anchor) {
    ASSERT_NE(s->voiceCaption, nullptr);
    EXPECT_EQ(s->voiceCaption->frameColour, 90u);
    // The box is laid out anew from the same text, font and anchor, so the place can be compared
    // without writing down coordinates.
    TextBox expected(VoiceLines->GetText(key.c_str()), kVoiceCaptionFont, anchor, 0);
    EXPECT_EQ(*s->voiceCaption->GetBounds(), *expected.GetBounds());
}

// The robot ends the sequences, one after another, as if it had played them; then it
// waits off the field, so that none of them ends a second time.
void EndSequences(TRScreen* s, const std::vector<u16>& sequences) {
    // One event serves for all, since it names the robot and not the sequence. The handler has to
    // learn from the robot which sequence ended, which is why PlaySequence comes before each call.
    Event done = MakeEvent(s, s->robot, kTRRobotDone);
    for (const u16 ended : sequences) {
        s->robot->PlaySequence(ended);
        s->RobotSequenceDone(&done);
    }
    s->robot->PlaySequence(kRobotWaiting);
}

bool SaidAny(const RoundWorld& w, const Keys& keys) {
    for (const std::string& key : w.lookups.voiceKeys) {
        if (keys.count(key)) return true;
    }
    return false;
}

bool AllBoAway(TRScreen* s) {
    for (TalkingSprite* figure : s->bo) {
        if (figure->GetPlayingSequence() != 0) return false;
    }
    return true;
}

TEST(TRRoundResultTest, BoPraisesAfterAStopWithAPositiveLineOverHisFigure) {
    RoundWorld w;
    ASSERT_TRUE(w.Settled());
    CaptionsOn(w.app());
    TRScreen* s = w.s;
    for (u32 d = 0; d < kDefenceCount; ++d) {
        SCOPED_TRACE(d);
        Keys said;
        // The line is drawn from a set, so the arrival is repeated: 200 draws over 19 lines leave
        // hardly a chance that one is missed, and comparing whole sets also catches a line that
        // does not belong.
        for (int i = 0; i < 200; ++i) {
            // The screen goes by the sequence the figure plays when the event arrives: 1 brings
            // praise, 4 a failure line. It is set anew for each draw, because a speaking figure is
            // moved on to another sequence.
            s->bo[d]->PlaySequence(1);
            Event arrived = MakeEvent(s, s->bo[d], kTRFeedback, i32(d));
            s->HandleEvent(&arrived);
            said.insert(w.lookups.voiceKeys.back());
        }
        EXPECT_EQ(said, Numbered("TRPos", Range(1, 19), 2));
        EXPECT_EQ(s->voiceState, 8u);
        EXPECT_EQ(s->bo[d]->talking, 1);
        EXPECT_EQ(s->bo[d]->frameTable, kBoPraiseTalk[d].frames);
        ExpectCaptionAt(s, w.lookups.voiceKeys.back(), *s->bo[d]->GetBounds());
    }
}

TEST(TRRoundResultTest, BoAnswersAFailureByWhatTheChildPlayed) {
    // Four hits are wanted, on drums 0, 1, 2 and 0 and all of kind 1, so the two right hits of its
    // case are an incomplete answer.
    const DrumPattern fourOnTheBeat{4, {0, 1, 2, 0}, {1, 1, 1, 1}};
    struct Case {
        const char* what;
        u32 kind;
        u32 defence;
        DrumPattern pattern;
        u32 hits;
        std::vector<u32> drums;
        std::vector<u32> kinds;
        Keys lines;
        u32 state;
    };
    // How the answer is judged: no hits give state 9; too few hits or a wrong drum give TRBad10 to
    // TRBad14; right drums with a wrong kind give TRBad01 to TRBad05; a fully right answer, which
    // failed only by coming late, gives TRBad06 or TRBad07. The destroyer at the net has a line of
    // its own even for a right answer, and with nothing played against the destroyer TRNone6 is
    // left out.
    const Case cases[] = {
        {"nothing played", kBattleRobots, kBridge, kTwoOnTheBeat, 0, {}, {}, Numbered("TRNone", {1, 2, 3, 5, 6, 7}), 9},
        {"nothing played against the destroyer",
         kDestroyer,
         kWaterTrap,
         kTwoOnTheBeat,
         0,
         {},
         {},
         Numbered("TRNone", {1, 2, 3, 5, 7}),
         9},
        {"two right hits of four",
         kBattleRobots,
         kNet,
         fourOnTheBeat,
         2,
         {0, 1},
         {1, 1},
         Numbered("TRBad1", Range(0, 4)),
         10},
        {"a wrong drum", kBattleRobots, kBridge, kTwoOnTheBeat, 2, {0, 2}, {1, 1}, Numbered("TRBad1", Range(0, 4)), 10},
        {"a hit of the wrong kind",
         kBattleRobots,
         kSlingshot,
         kTwoOnTheBeat,
         2,
         {0, 1},
         {1, 2},
         Numbered("TRBad0", Range(1, 5)),
         10},
        {"right but too late", kBattleRobots, kNet, kTwoOnTheBeat, 2, {0, 1}, {1, 1}, Numbered("TRBad0", {6, 7}), 10},
        {"right but too late for the destroyer",
         kDestroyer,
         kBridge,
         kTwoOnTheBeat,
         2,
         {0, 1},
         {1, 1},
         Numbered("TRBad0", {6, 7}),
         10},
        {"the destroyer at the net", kDestroyer, kNet, kTwoOnTheBeat, 2, {0, 1}, {1, 1}, Keys{"TRWXNet"}, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoundWorld w;
        ASSERT_TRUE(w.Ready(c.kind, 1, 1, c.pattern));
        TRScreen* s = w.s;
        // The answer is written after the turn has started, so nothing that StartTurn sets can
        // overwrite it.
        s->beat.StartTurn();
        s->beat.answeredDefence = c.defence;
        s->beat.hits = c.hits;
        for (size_t i = 0; i < c.drums.size(); ++i) {
            s->beat.playedDrums[i] = c.drums[i];
            s->beat.playedKinds[i] = c.kinds[i];
        }
        Keys said;
        for (int i = 0; i < 200; ++i) {
            s->bo[c.defence]->PlaySequence(4);
            Event arrived = MakeEvent(s, s->bo[c.defence], kTRFeedback, i32(c.defence));
            s->HandleEvent(&arrived);
            said.insert(w.lookups.voiceKeys.back());
        }
        EXPECT_EQ(said, c.lines);
        EXPECT_EQ(s->voiceState, c.state);
        EXPECT_EQ(s->bo[c.defence]->talking, 1);
        EXPECT_EQ(s->bo[c.defence]->frameTable, kBoFailureTalk[c.defence].frames);
    }
}

TEST(TRRoundResultTest, BoSaysNothingAtTheEndOfHisOtherSequences) {
    RoundWorld w;
    ASSERT_TRUE(w.Settled());
    TRScreen* s = w.s;
    // The sequences from 0 to 6 without 1 and 4, the two that end in a line.
    for (const u16 ended : {0, 2, 3, 5, 6}) {
        SCOPED_TRACE(ended);
        s->bo[kBridge]->PlaySequence(ended);
        Event arrived = MakeEvent(s, s->bo[kBridge], kTRFeedback, i32(kBridge));
        s->HandleEvent(&arrived);
        EXPECT_EQ(s->voiceState, 0u);
        EXPECT_EQ(s->bo[kBridge]->talking, 0);
    }
}

TEST(TRRoundResultTest, BoLeavesWhenHisLineEndsAlsoWhenAnotherLineCutItShort) {
    RoundWorld w;
    ASSERT_TRUE(w.Settled());
    TRScreen* s = w.s;
    TalkingSprite* praising = s->bo[kBridge];
    TalkingSprite* reacting = s->bo[kWaterTrap];
    praising->RequestSequence(1);
    ASSERT_TRUE(w.RunUntil([&] { return praising->talking != 0; }));
    EXPECT_EQ(s->voiceState, 8u);
    // The second figure's line replaces the first at once, without its end.
    reacting->RequestSequence(4);
    ASSERT_TRUE(w.RunUntil([&] { return reacting->talking != 0; }));
    EXPECT_EQ(s->voiceState, 9u);
    // Though cut short, the first figure is not sent away yet: it keeps to sequence 2. Both leave
    // when the line that remains has ended, by sequence 3 after praise and by 6 after a failure.
    EXPECT_EQ(praising->GetWantedSequence(), 2);
    ASSERT_TRUE(w.RunUntil([&] { return s->voiceState == 0; }, 6000));
    EXPECT_EQ(praising->GetWantedSequence(), 3);
    EXPECT_EQ(reacting->GetWantedSequence(), 6);
    EXPECT_EQ(praising->talking, 0);
    EXPECT_EQ(reacting->talking, 0);
    ASSERT_TRUE(w.RunUntil([&] { return AllBoAway(s); }, 300));
}

TEST(TRRoundResultTest, TheCloseUpSaysTheResultOnceBoHasGoneThenTheControlsComeBack) {
    struct Case {
        const char* what;
        std::vector<u16> sequences;
        bool won;
    };
    const u16 stop = kRobotStoppedFirst;
    // Stops are numbered by defence from kRobotStoppedFirst on, so the defence is added to the
    // first.
    const u16 slingshotStop = u16(u32(kRobotStoppedFirst) + kSlingshot);
    const u16 escape = kRobotEscaping;
    // Two of three robots have to be stopped: two stops and an escape win, two escapes and a stop
    // lose. The order shows that the last robot's own fate does not settle the round.
    const Case cases[] = {
        {"stop, stop, escape", {stop, slingshotStop, escape}, true},
        {"escape, escape, stop", {escape, escape, stop}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoundWorld w;
        ASSERT_TRUE(w.Ready(0, 3, 2));
        CaptionsOn(w.app());
        TRScreen* s = w.s;
        EndSequences(s, c.sequences);
        const double ended = w.Now();
        // With the last robot decided the round still counts as running, which keeps the start
        // button off until BO's lines and the close-up are over.
        EXPECT_EQ(s->roundRunning, 1);
        EXPECT_FALSE(s->startButtons[0]->IsEnabled());
        ASSERT_TRUE(w.RunUntil([&] { return s->closeUp->IsShown(); }, 6000));
        EXPECT_GE(w.Now() - ended, 0.5);
        EXPECT_TRUE(AllBoAway(s));
        // BO praised at the defences that stopped a robot before the close-up came.
        EXPECT_TRUE(SaidAny(w, Numbered("TRPos", Range(1, 19), 2)));
        ASSERT_TRUE(w.RunUntil([&] { return s->closeUpTalker->talking != 0; }, 300));
        EXPECT_EQ(s->voiceState, c.won ? 13u : 14u);
        const std::string line = w.lookups.voiceKeys.back();
        EXPECT_TRUE(Numbered(c.won ? "TRDone" : "TRFail", Range(1, 6)).count(line)) << line;
        ExpectCaptionAt(s, line, *s->closeUp->GetBounds());
        // The casts give the braced list a single element type, without which it could not be
        // looped over.
        for (Sprite* part : {static_cast<Sprite*>(s->closeUpMouth), static_cast<Sprite*>(s->closeUpTalker),
                             static_cast<Sprite*>(s->closeUpStill)}) {
            EXPECT_TRUE(part->IsShown());
        }
        ASSERT_TRUE(w.RunUntil([&] { return s->voiceState == 0; }, 6000));
        // Measured from the end of the line: the round runs on for 1 s more before the controls
        // return.
        const double said = w.Now();
        EXPECT_EQ(s->roundRunning, 1);
        ASSERT_TRUE(w.RunUntil([&] { return !s->roundRunning; }, 300));
        EXPECT_NEAR(w.Now() - said, 1.0, 0.03);
        EXPECT_TRUE(s->startButtons[0]->IsEnabled());
        EXPECT_TRUE(s->startGlow->IsShown());
        EXPECT_EQ(s->closeUp->GetWantedSequence(), 3);
        for (Sprite* part : {static_cast<Sprite*>(s->closeUpMouth), static_cast<Sprite*>(s->closeUpTalker),
                             static_cast<Sprite*>(s->closeUpStill)}) {
            EXPECT_FALSE(part->IsShown());
        }
        ASSERT_TRUE(w.RunUntil([&] { return !s->closeUp->IsShown(); }, 300));
    }
}

TEST(TRRoundResultTest, AWinWritesTheProgressAndSelectsTheNextRoundOrLevel) {
    struct Case {
        const char* what;
        i32 level;
        std::vector<u32> roundsDone;
        u32 previousSteps;  // rounds stepped back before the start
        bool won;
        std::vector<u32> progress;
        u32 level_after;
        u32 round_after;
    };
    // An earlier round won again leaves the count alone: with 3 won the screen opens on index 3,
    // two steps back give 1, and the win keeps 3 stored and selects 2. Winning the fifth round
    // opens the next level at index 0, except on the last level, which stays on index 4.
    const Case cases[] = {
        {"the first round won", 0, {0, 0, 0, 0}, 0, true, {1, 0, 0, 0}, 0, 1},
        {"the first round lost", 0, {0, 0, 0, 0}, 0, false, {0, 0, 0, 0}, 0, 0},
        {"an earlier round won again", 0, {3, 0, 0, 0}, 2, true, {3, 0, 0, 0}, 0, 2},
        {"round 5 of level 1", 0, {4, 0, 0, 0}, 0, true, {5, 0, 0, 0}, 1, 0},
        {"round 5 of level 4", 3, {5, 5, 5, 4}, 0, true, {5, 5, 5, 5}, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoundWorld w;
        ASSERT_TRUE(w.Settled(PlayerWith(true, c.level, c.roundsDone)));
        TRScreen* s = w.s;
        for (u32 i = 0; i < c.previousSteps; ++i) {
            Event previous = MakeEvent(s, nullptr, kTRPreviousRound);
            s->HandleEvent(&previous);
        }
        // Kept because a win can change Level() before the checks.
        const u32 startLevel = s->Level();
        // One robot and one to stop, so a single sequence end decides the round.
        ShapeRound(s, 0, 1, 1, kTwoOnTheBeat);
        ASSERT_TRUE(w.StartRound());
        EndSequences(s, {c.won ? u16(kRobotStoppedFirst) : u16(kRobotEscaping)});
        // The win is stored as soon as the last robot is decided, before the result line. The same
        // check after the round shows that finishing it does not count the win twice.
        EXPECT_EQ(Progress(w.player()), c.progress);
        EXPECT_EQ(s->progress.roundsDone[startLevel], c.progress[startLevel]);
        EXPECT_EQ(s->Level(), c.level_after);
        EXPECT_EQ(s->roundIndex, c.round_after);
        u8 stored[4] = {};
        ASSERT_EQ(w.player()->Get(FourCC("DFTR"), stored, 4), 0);
        EXPECT_EQ(LoadLE32(stored), c.level_after);
        for (u32 l = 0; l < kRhythmLevelCount; ++l) {
            EXPECT_EQ(s->startButtonSprites[l]->IsShown(), l == c.level_after) << l;
        }
        EXPECT_EQ(s->startBlitters[c.level_after]->level, 32);
        EXPECT_STREQ(s->startButtons[c.level_after]->captionText.CStr(), std::to_string(c.round_after + 1).c_str());
        // The next level is already selected and its tally filled while the result line is still
        // to come, but its start button stays disabled until the round is over.
        if (c.level_after != startLevel) {
            const RoundRecord& first = s->levels[c.level_after][0];
            EXPECT_EQ(s->selectedMarker->GetFrame(), c.level_after);
            EXPECT_EQ(s->tally->total, first.robotCount);
            EXPECT_EQ(s->tally->toStop, first.robotsToStop);
            EXPECT_FALSE(s->startButtons[c.level_after]->IsEnabled());
        }
        ASSERT_TRUE(w.RunUntil([&] { return !s->roundRunning; }, 6000));
        EXPECT_TRUE(s->startButtons[c.level_after]->IsEnabled());
        EXPECT_EQ(Progress(w.player()), c.progress);
    }
}

TEST(TRRoundResultTest, AScrollBackToTheFirstViewWaitsWhileBoPraises) {
    for (const bool lineEnds : {true, false}) {
        SCOPED_TRACE(lineEnds ? "his line ends" : "he goes without a line's end");
        RoundWorld w;
        ASSERT_TRUE(w.Ready(0, 2, 2));
        TRScreen* s = w.s;
        // The view moved away, BO praising, and a new robot starting its first leg.
        s->ScrollToView(2);
        ASSERT_TRUE(w.RunUntil([&] { return s->scrollTimer == 0; }));
        ASSERT_EQ(s->currentView, 2);
        s->bo[kBridge]->RequestSequence(1);
        ASSERT_TRUE(w.RunUntil([&] { return s->bo[kBridge]->talking != 0; }));
        s->robot->PlaySequence(kRobotLeg1);
        s->ScrollToView(0);
        // The request is kept: 0 is the view being waited for, and the -1 further down means that
        // none is waiting.
        EXPECT_EQ(s->pendingView, 0);
        // Long enough for two of the half-second looks, so the wait is seen to hold.
        w.RunFor(1.2);
        EXPECT_EQ(s->currentView, 2);
        EXPECT_EQ(s->pendingView, 0);
        if (lineEnds) {
            ASSERT_TRUE(w.RunUntil([&] { return s->voiceState == 0; }, 6000));
            // No further time is allowed here: the end of the line brings the view back itself and
            // does not leave it to the next look.
            EXPECT_EQ(s->currentView, 0);
            EXPECT_EQ(s->pendingView, -1);
        } else {
            // Gone without his line's end: the next half-second look finds the way clear.
            s->bo[kBridge]->PlaySequence(0);
            const double gone = w.Now();
            ASSERT_TRUE(w.RunUntil([&] { return s->currentView == 0; }, 100));
            EXPECT_LE(w.Now() - gone, 0.5);
        }
    }
}

TEST(TRRoundResultTest, ARoundPlayedThroughWritesItsWinToThePlayersFile) {
    RoundWorld w;
    ASSERT_TRUE(w.Ready());
    TRScreen* s = w.s;
    ASSERT_TRUE(w.PlayOnTheBeats(kTwoOnTheBeat));
    ASSERT_EQ(s->robot->GetWantedSequence(), kRobotStoppedFirst);
    ASSERT_TRUE(w.RunUntil([&] { return !s->roundRunning; }, 12000));
    EXPECT_TRUE(SaidAny(w, Numbered("TRPos", Range(1, 19), 2)));
    EXPECT_TRUE(SaidAny(w, Numbered("TRDone", Range(1, 6))));
    EXPECT_EQ(s->roundIndex, 1u);
    ASSERT_EQ(w.player()->Save(), 0);
    // A second object reads back what Save wrote, so the check does not rest on what the first one
    // holds in memory.
    PlayerDataFile saved("Ana");
    EXPECT_EQ(Progress(&saved), (std::vector<u32>{1, 0, 0, 0}));
}

}  // namespace
