// The introduction a new player hears on the rhythm screen, run on the ends of its
// silent lines: the order of the lines, the demonstration of a call and its answer,
// the glows and the tally while BO points at them, where the captions go, and what
// Start and Back do to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/SequenceSprite.h"
#include "engine/drawables/Stage.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/GlowSprite.h"
#include "game/framework/TextBox.h"
#include "game/rhythm/RobotTally.h"
#include "game/shell/ActivitySelectScreen.h"
#include "tests/rhythm/RhythmRoundWorld.h"

namespace {

// Plays the rhythm screen's introduction and keeps a record of each line as it begins and of what
// happens between the lines. IntroWorld does the watching: Begin opens the screen with captions
// on, and RunTo looks at the screen on each pass, adds a Line when a new voice state appears and
// notes the calls, the bridge and the drums. The tests run it to a named line and then judge the
// records, so a check on an earlier line uses what was true at that moment and not the screen as
// it stands after the run.
constexpr u32 kFirstTime = FourCC("TRFT");

// One line of the introduction as it began.
struct Line {
    u32 state = 0;
    std::string key;
    double at = 0.0;
    // Where its caption went and where it should have gone; empty without a caption.
    Rect caption{};
    Rect expected{};
    u32 glowFrame = 0;
    bool glowsShown = false;
    bool startGlowShown = false;
    bool beatRuns = false;
    // Counts as the tally held them when the line began; the tests compare them between two lines
    // and not with fixed numbers.
    u32 tallyStopped = 0;
    u32 tallyShown = 0;
};

// What else happened while the introduction ran.
struct Demonstration {
    std::vector<double> callEnds;
    std::vector<double> bridgeFires;
    bool childGotATurn = false;
    bool drumsSounded = false;
};

class IntroWorld : public RoundWorld {
  public:
    std::vector<Line> lines;
    Demonstration demo;

    bool Begin(const RhythmPlayer& player) {
        if (!Started()) return false;
        // Captions on, so that where each line's caption goes can be seen.
        const u8 on = 1;
        // Put between Started and Enter: the options must exist by now, and the setting must be in
        // place before the screen says its first line.
        app()->options->Put(FourCC("SUBT"), &on, 1);
        if (!Enter(player)) return false;
        s = screen();
        return true;
    }
    // Runs the introduction until BO has said `last` and it has ended.
    bool RunTo(const char* last, int passes = 20000) {
        // Starting from 0 means that a line already running is recorded on the first pass. Lines
        // are added to what earlier runs left, so a second run needs the list cleared first.
        u32 state = 0;
        u8 calling = 0;
        u16 bridge = s->defences[kBridge]->GetPlayingSequence();
        return RunUntil(
            [&] {
                if (s->voiceState != state) {
                    state = s->voiceState;
                    if (state != 0) lines.push_back(Record());
                }
                if (calling && !s->beat.callInProgress) demo.callEnds.push_back(Now());
                calling = s->beat.callInProgress;
                const u16 playing = s->defences[kBridge]->GetPlayingSequence();
                if (playing == 0 && bridge != 0) demo.bridgeFires.push_back(Now());
                bridge = playing;
                demo.childGotATurn |= s->beat.drumsEnabled != 0;
                for (AnimSprite* drum : s->drums) demo.drumsSounded |= drum->GetFrame() != 0;
                // No line playing is not enough, since there are pauses between lines: the last
                // recorded key must also be the wanted one, and no further line may be pending.
                return state == 0 && !lines.empty() && lines.back().key == last && s->pendingVoiceState == 0;
            },
            passes);
    }
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const Line& line : lines) keys.push_back(line.key);
        return keys;
    }
    // Gives the first line with the key, or null. The pointer goes into the vector, so it must not
    // be kept over a clear or a later RunTo.
    const Line* Find(const char* key) const {
        for (const Line& line : lines) {
            if (line.key == key) return &line;
        }
        return nullptr;
    }

  private:
    Line Record() {
        Line line;
        line.state = s->voiceState;
        // The newest key looked up is taken as the line's own, so this has to run on the pass
        // where the state changes, before another line is looked up.
        line.key = lookups.voiceKeys.empty() ? "" : lookups.voiceKeys.back();
        line.at = Now();
        line.glowFrame = s->introGlows->GetFrame();
        line.glowsShown = s->introGlows->IsShown();
        line.startGlowShown = s->startGlow->IsShown();
        line.beatRuns = s->beatTimer != 0;
        line.tallyStopped = s->tally->stopped;
        line.tallyShown = s->tally->shown;
        if (s->voiceCaption) {
            line.caption = *s->voiceCaption->GetBounds();
            const TextBox probe(s->voiceCaption->GetText(), kVoiceCaptionFont, ExpectedAnchor(line.key), 0);
            line.expected = *const_cast<TextBox&>(probe).GetBounds();
        }
        return line;
    }
    // Keys not listed, such as TRIntro7 or TRIntro14, are expected beside the glows as they stand
    // when the line begins, so the anchor has to be worked out then and not after the run.
    Rect ExpectedAnchor(const std::string& key) const {
        if (key == "TRIntro2z" || key == "TRIntro3z" || key == "TRIntro4z") return CaptionPosition(3).Anchor();
        if (key == "TRIntro5" || key == "TRIntro5a" || key == "TRIntro6x") return s->drumArea;
        if (key == "TRIntro13") return *s->startGlow->GetBounds();
        return *s->introGlows->GetBounds();
    }
};

RhythmPlayer Player(bool beenThere, bool firstTime, std::vector<u32> roundsDone = {}) {
    RhythmPlayer p = PlayerWith(beenThere, 0, std::move(roundsDone));
    p.firstTime = firstTime;
    return p;
}

using Keys = std::vector<std::string>;
// In order of play, which is not the order of the numbers: TRIntro6x comes before TRIntro5a.
const Keys kWhole = {"TRIntro2z", "TRIntro3z", "TRIntro4z", "TRIntro5",  "TRIntro6x", "TRIntro5a", "TRIntro6a",
                     "TRIntro7",  "TRIntro8",  "TRIntro9",  "TRIntro10", "TRIntro11", "TRIntro12", "TRIntro13"};

TEST(TRIntroductionTest, WhichLinesAPlayerHearsDependsOnBeingThereAndRoundsPlayed) {
    struct Case {
        const char* name;
        RhythmPlayer player;
        Keys keys;
        u8 reminders;
    };
    // Having been there drops TRIntro8 to TRIntro12. Rounds played outweigh that: the third player
    // has not been there, yet 3 + 2 = 5 rounds done leave only the first and the last line, with
    // the reminders inactive.
    const Case cases[] = {
        {"new to the activity", Player(false, false), kWhole, 1},
        {"been there, a new start of play",
         Player(true, true),
         {"TRIntro2z", "TRIntro3z", "TRIntro4z", "TRIntro5", "TRIntro6x", "TRIntro5a", "TRIntro6a", "TRIntro7",
          "TRIntro13"},
         1},
        {"five rounds played", Player(false, true, {3, 2, 0, 0}), {"TRIntro2z", "TRIntro13"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IntroWorld w;
        ASSERT_TRUE(w.Begin(c.player));
        ASSERT_TRUE(w.RunTo("TRIntro13"));
        EXPECT_EQ(w.Keys(), c.keys);
        for (const Line& line : w.lines) {
            SCOPED_TRACE(line.key);
            // Checked first, since without a caption both rectangles stay empty and would compare
            // equal.
            ASSERT_FALSE(IsEmptyRect(line.caption));
            EXPECT_EQ(line.caption, line.expected);
        }
        // Heard to its end: the flag goes and the first reminder is due 20 s on.
        EXPECT_FALSE(w.player()->Has(kFirstTime));
        EXPECT_EQ(w.s->remindersActive, c.reminders);
        // The timer is set even for the player whose reminders are not active; it is Remind that
        // then says nothing and sets no new timer.
        EXPECT_NE(w.s->reminderTimer, 0);
        EXPECT_TRUE(w.lines.back().startGlowShown);
        EXPECT_FALSE(w.lines.back().glowsShown);
    }
}

TEST(TRIntroductionTest, TheDemonstrationCallsTheBridgeTwiceOnTheBeatAndAnswersItself) {
    IntroWorld w;
    ASSERT_TRUE(w.Begin(Player(false, false)));
    ASSERT_TRUE(w.RunTo("TRIntro13"));
    EXPECT_FALSE(w.Find("TRIntro3z")->beatRuns);
    EXPECT_TRUE(w.Find("TRIntro4z")->beatRuns);
    EXPECT_TRUE(w.demo.drumsSounded);
    EXPECT_FALSE(w.demo.childGotATurn);
    ASSERT_EQ(w.demo.callEnds.size(), 2u);
    // The gaps are measured from the end of a call: 0.5 s to the line after the first, and after
    // the second 0.33 s to the bridge and 3 s to the next line.
    EXPECT_NEAR(w.Find("TRIntro5")->at - w.demo.callEnds[0], 0.5, 0.03);
    // One entry for two calls: the first call is left without an answer.
    ASSERT_EQ(w.demo.bridgeFires.size(), 1u);
    EXPECT_NEAR(w.demo.bridgeFires[0] - w.demo.callEnds[1], 0.33, 0.03);
    EXPECT_NEAR(w.Find("TRIntro6x")->at - w.demo.callEnds[1], 3.0, 0.03);
    // The second call comes only after the line that follows the first.
    EXPECT_GT(w.demo.callEnds[1], w.Find("TRIntro5")->at);
    EXPECT_TRUE(w.Find("TRIntro5a")->beatRuns);
    EXPECT_FALSE(w.Find("TRIntro6a")->beatRuns);
}

TEST(TRIntroductionTest, TheGlowsAndTheTallyFollowWhatBoPointsAt) {
    IntroWorld w;
    ASSERT_TRUE(w.Begin(Player(false, false)));
    ASSERT_TRUE(w.RunTo("TRIntro13"));
    struct Case {
        const char* key;
        bool glows;
        u32 frame;
    };
    const Case cases[] = {{"TRIntro5a", false, 0}, {"TRIntro6a", true, 0}, {"TRIntro7", true, 0},
                          {"TRIntro9", true, 0},   {"TRIntro10", true, 1}, {"TRIntro12", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const Line* line = w.Find(c.key);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->glowsShown, c.glows);
        // The frame of hidden glows is of no interest, so it is compared only when they show.
        if (c.glows) {
            EXPECT_EQ(line->glowFrame, c.frame);
        }
    }
    // TRIntro7 is the base: the stopped count is one higher at TRIntro8 and the shown count one
    // lower at TRIntro9, whatever numbers the round has.
    const Line* seven = w.Find("TRIntro7");
    EXPECT_EQ(w.Find("TRIntro8")->tallyStopped, seven->tallyStopped + 1);
    EXPECT_EQ(w.Find("TRIntro9")->tallyShown, seven->tallyShown - 1);
    EXPECT_FALSE(w.Find("TRIntro12")->startGlowShown);
}

TEST(TRIntroductionTest, TheRemindersRepeatTheEndOfTheIntroductionWhileTheChildWaits) {
    IntroWorld w;
    ASSERT_TRUE(w.Begin(Player(true, true)));
    ASSERT_TRUE(w.RunTo("TRIntro13"));
    const double ended = w.Now();
    w.lines.clear();
    ASSERT_TRUE(w.RunTo("TRIntro15"));
    ASSERT_EQ(w.Keys(), (Keys{"TRIntro13", "TRIntro14", "TRIntro15"}));
    EXPECT_NEAR(w.lines[0].at - ended, 20.0, 0.05);
    EXPECT_TRUE(w.lines[1].glowsShown);
    EXPECT_EQ(w.lines[1].glowFrame, 3u);
    EXPECT_FALSE(w.lines[1].startGlowShown);
    EXPECT_EQ(w.lines[2].glowFrame, 2u);
    EXPECT_EQ(w.s->reminderPass, 0);
    EXPECT_TRUE(w.s->startGlow->IsShown());
    EXPECT_FALSE(w.s->introGlows->IsShown());
    // The next one comes 40 s after the last line, and the chain again.
    const double chainEnded = w.Now();
    // The run itself needs this: the last recorded key is already TRIntro15 and nothing is playing
    // or pending, so RunTo would be satisfied on its first pass.
    w.lines.clear();
    ASSERT_TRUE(w.RunTo("TRIntro15"));
    EXPECT_NEAR(w.lines[0].at - chainEnded, 40.0, 0.05);
}

TEST(TRIntroductionTest, AReminderWaitsForHelpModeAndLinesAndStopsForRoundsAndForInputOff) {
    struct Case {
        const char* name;
        bool help;
        u32 voiceState;
        bool active;
        bool input;
        bool said;
        bool postedAgain;
    };
    // There are two ways of saying nothing: help mode or a running line puts the reminder off and
    // the timer is set again, while inactive reminders or input switched off let it drop with no
    // new timer.
    const Case cases[] = {
        {"due", false, 0, true, true, true, false},           {"in help mode", true, 0, true, true, false, true},
        {"during a line", false, 8, true, true, false, true}, {"after a round", false, 0, false, true, false, false},
        {"input off", false, 0, true, false, false, false},
    };
    IntroWorld w;
    ASSERT_TRUE(w.Begin(Player(true, true)));
    ASSERT_TRUE(w.RunTo("TRIntro13"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRScreen* s = w.s;
        s->helpMode = c.help ? 1 : 0;
        s->voiceState = c.voiceState;
        s->remindersActive = c.active ? 1 : 0;
        s->inputEnabled = c.input ? 1 : 0;
        s->reminderPass = 0;
        // Cleared so that a value found after Remind was put there by Remind.
        s->reminderTimer = 0;
        s->Remind();
        EXPECT_EQ(s->voiceState, c.said ? 30u : c.voiceState);
        EXPECT_EQ(s->reminderPass, c.said ? 1 : 0);
        EXPECT_EQ(s->reminderTimer != 0, c.postedAgain);
        s->helpMode = 0;
        s->inputEnabled = 1;
        s->voiceState = 0;
        s->StopVoice();
    }
}

TEST(TRIntroductionTest, StartCutsAnIntroductionLineAndEndsTheReminders) {
    IntroWorld w;
    ASSERT_TRUE(w.Begin(Player(true, true)));
    ASSERT_TRUE(w.RunUntil([&] { return w.s->voiceState == 20; }));
    ASSERT_TRUE(w.StartRound());
    EXPECT_EQ(w.s->voiceState, 0u);
    EXPECT_EQ(w.s->pendingVoiceState, 0u);
    EXPECT_EQ(w.s->remindersActive, 0);
    EXPECT_EQ(w.s->voiceCaption, nullptr);
    const size_t heard = w.lookups.voiceKeys.size();
    // Longer than the 20 s to the first reminder, so one that outlived the start would show up in
    // the lookups.
    w.RunFor(25.0);
    for (size_t i = heard; i < w.lookups.voiceKeys.size(); ++i) {
        EXPECT_NE(w.lookups.voiceKeys[i].rfind("TRIntro", 0), 0u) << w.lookups.voiceKeys[i];
    }
    // The flag stays for the next visit: the introduction was not heard to its end.
    EXPECT_TRUE(w.player()->Has(kFirstTime));
}

TEST(TRIntroductionTest, BackDuringTheIntroductionLeavesAtOnceAndKeepsTheFirstTimeFlag) {
    IntroWorld w;
    ASSERT_TRUE(w.Begin(Player(true, true)));
    ASSERT_TRUE(w.RunUntil([&] { return w.s->voiceState == 18; }));
    Event back = MakeEvent(w.s, nullptr, kScreenBackPressed);
    w.s->HandleEvent(&back);
    w.driver().Step();
    EXPECT_NE(dynamic_cast<ActivitySelectScreen*>(w.driver().CurrentScreen()), nullptr);
    EXPECT_TRUE(w.player()->Has(kFirstTime));
}

TEST(TRIntroductionTest, AmbientSoundsFallEveryTenToTwentySecondsOnlyBetweenRounds) {
    RoundWorld w;
    ASSERT_TRUE(w.Settled(PlayerWith(true, 0, {1, 0, 0, 0})));
    auto ambientCount = [&] {
        size_t n = 0;
        for (u16 id : w.lookups.soundIds) n += id >= 3051 && id <= 3053;
        return n;
    };
    std::vector<double> times;
    size_t seen = ambientCount();
    const double start = w.Now();
    w.RunUntil(
        [&] {
            if (ambientCount() != seen) {
                seen = ambientCount();
                times.push_back(w.Now());
            }
            // With gaps of at most 20 s, 65 s holds at least three sounds, by 20, 40 and 60 s,
            // which gives two gaps to measure.
            return w.Now() - start > 65.0;
        },
        20000);
    ASSERT_GE(times.size(), 3u);
    for (size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], 10.0 - 0.05);
        EXPECT_LE(times[i] - times[i - 1], 20.0 + 0.05);
    }
    ShapeRound(w.s, 0, 30, 1, kTwoOnTheBeat);
    ASSERT_TRUE(w.StartRound());
    seen = ambientCount();
    // 25 s is more than the longest gap, so the silence is no accident, and the check that follows
    // shows that the round lasted through it.
    w.RunFor(25.0);
    ASSERT_TRUE(w.s->roundRunning);
    EXPECT_EQ(ambientCount(), seen);
}

}  // namespace
