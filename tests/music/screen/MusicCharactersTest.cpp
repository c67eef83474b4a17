// The band room's characters: the Skiv's lines and leaving, the idle timers, the
// count-in, the Pellor's choices, the free-play jam, and the Skiv's talk ending with
// its sound.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Random.h"
#include "engine/core/TimerQueue.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/SequenceSprite.h"
#include "engine/drawables/TalkingSprite.h"
#include "engine/sound/SoundChannelManager.h"
#include "game/framework/App.h"
#include "game/music/model/MusicKeyboard.h"
#include "tests/music/screen/MusicBandRoom.h"

namespace {

// The screen's own idle timers go, so that only the timer a test arms arrives.
void QuietTimers(MusicRun& run, MUScreen* music) {
    for (u32 type : {kMusicSkivIdle, kMusicTipIdle, kMusicBandTimer}) {
        run.driver.app()->timerQueue->CancelEventsOfType(type, music);
    }
    // The stored ids are cleared along with the queued events, so that a nonzero id afterwards
    // means a timer armed by the test.
    music->skivTimerId = music->tipTimerId = 0;
    for (u16& id : music->bandTimerIds) id = 0;
}

TEST(MusicCharactersTest, AFidgetingSkivRestsFirstThenSaysTheLine) {
    MusicRun run(SlowMachine());
    MUScreen* music = EnterBandRoom(run);
    ASSERT_NE(music, nullptr);
    // Sequence 2 keeps the Skiv away from its rest, so the line cannot start yet: the request only
    // asks for sequence 1 and holds the key in pendingSkivLine.
    music->skivSprite->PlaySequence(2);
    {
        std::string key = "MUIntro10";
        music->SkivSayLine(key.c_str());
        key = "overwritten";  // the screen keeps its own copy
    }
    EXPECT_EQ(music->skivSprite->GetWantedSequence(), 1);
    EXPECT_STREQ(music->pendingSkivLine.CStr(), "MUIntro10");
    EXPECT_FALSE(music->skivTalkSprite->IsShown());
    // Putting the Skiv in sequence 1 directly stands for reaching its rest. The step event then
    // takes the pending line, empties it and moves on to 18, the talking sequence.
    music->skivSprite->PlaySequence(1);
    EXPECT_TRUE(Send(music, kMusicSkivStep));
    EXPECT_EQ(music->pendingSkivLine.Length(), 0u);
    EXPECT_EQ(music->skivSprite->GetWantedSequence(), 18);
    EXPECT_TRUE(music->skivTalkSprite->IsShown());
    EXPECT_TRUE(music->skivExtraSprite->IsShown());
    EXPECT_TRUE(music->skivTalkSprite->talking);
    EXPECT_TRUE(run.log.Asked("MUIntro10"));
}

TEST(MusicCharactersTest, OnceTheSkivHasLeftLaterRequestsAreIgnored) {
    MusicRun run(SlowMachine());
    MUScreen* music = EnterBandRoom(run);
    ASSERT_NE(music, nullptr);
    // A voice state is set by hand so that the zero checked below can only come from the request
    // for sequence 17.
    music->voiceState = 1;
    music->SetSkivSequence(17);
    EXPECT_EQ(music->voiceState, 0u);
    EXPECT_EQ(music->skivTimerId, 0);
    // The request alone does not hide the Skiv. The step event does so once 17 is the sequence
    // playing.
    music->skivSprite->PlaySequence(17);
    Send(music, kMusicSkivStep);
    EXPECT_FALSE(music->skivSprite->IsShown());
    // These include the rest, the talking and the jam sequences. Each is refused in the same way,
    // leaving the wanted sequence at 0 and the sprite hidden.
    for (i16 s : {1, 2, 18, 6}) {
        music->SetSkivSequence(s);
        EXPECT_EQ(music->skivSprite->GetWantedSequence(), 0) << s;
        EXPECT_FALSE(music->skivSprite->IsShown());
    }
    music->SkivSayLine("MUIntro10");
    EXPECT_FALSE(music->skivTalkSprite->IsShown());
}

TEST(MusicCharactersTest, TheIdleTimersRunWithinTheirRanges) {
    struct Case {
        const char* name;
        std::function<void(MUScreen*)> arm;
        u32 type;
        double low, high;
    };
    // Each case arms one timer in its own way and gives the range, in seconds, in which its event
    // must arrive. A band player's range depends on the number it is armed with: 10 to 16 for 0,
    // but 5 to 8 for 4.
    const Case cases[] = {
        {"Skiv",
         [](MUScreen* m) {
             m->skivSprite->PlaySequence(0);
             Send(m, kMusicSkivStep);
             m->skivSprite->PlaySequence(1);  // no second arrival re-arms it
         },
         kMusicSkivIdle, 5, 8},
        {"tip", [](MUScreen* m) { m->SetTipSequence(2); }, kMusicTipIdle, 5, 8},
        {"a player armed for 0", [](MUScreen* m) { m->ArmBandTimer(1, 0); }, kMusicBandTimer, 10, 16},
        {"a player armed for 4", [](MUScreen* m) { m->ArmBandTimer(2, 4); }, kMusicBandTimer, 5, 8},
    };
    for (const Case& c : cases) {
        for (u32 seed : {1u, 7u, 12345u}) {
            SCOPED_TRACE(testing::Message() << c.name << ", seed " << seed);
            // Every case and seed gets a new run, so no timer or random draw carries over from the
            // one before.
            MusicRun run(SlowMachine(20));
            MUScreen* music = EnterBandRoom(run);
            ASSERT_NE(music, nullptr);
            QuietTimers(run, music);
            // The seed is set after entry and just before arming, since entering the room makes
            // draws of its own that would otherwise move the delay.
            gRandomSeed = seed;
            const double start = Now(run);
            c.arm(music);
            // Events of this type may already have arrived during entry, so the count is taken
            // first and the arrival at index before is the first new one. With two earlier
            // arrivals, that is index 2.
            const size_t before = run.ArrivalsOf(c.type).size();
            ASSERT_TRUE(run.driver.RunUntil([&] { return run.ArrivalsOf(c.type).size() > before; }, 2000));
            const double after = run.ArrivalsOf(c.type)[before] - start;
            // The slack of 0.05 s allows for the clock moving in steps of 20 ms, which lets an
            // event arrive a little after its due time.
            EXPECT_GE(after, c.low - 0.05);
            EXPECT_LE(after, c.high + 0.05);
        }
    }
}

TEST(MusicCharactersTest, TheTimersReArmOnlyInTheirSequences) {
    MusicRun run(SlowMachine());
    MUScreen* music = EnterBandRoom(run);
    ASSERT_NE(music, nullptr);
    QuietTimers(run, music);
    struct TipCase {
        u16 playing;
        bool again;
    };
    // The tip re-arms in sequences 1 to 4 and not in 0 or 5, so both neighbours of the range are
    // covered.
    for (TipCase c : {TipCase{1, true}, {2, true}, {3, true}, {4, true}, {0, false}, {5, false}}) {
        music->tipSprite->PlaySequence(c.playing);
        Send(music, kMusicTipIdle);
        EXPECT_EQ(music->tipTimerId != 0, c.again) << "tip in " << c.playing;
        // The timer is cancelled and its id cleared after each case, or an id left from one case
        // would pass for a re-arm in the next.
        run.driver.app()->timerQueue->CancelEvent(music->tipTimerId);
        music->tipTimerId = 0;
    }
    struct BandCase {
        u16 wanted;
        bool again;
    };
    for (BandCase c : {BandCase{0, true}, {1, true}, {2, true}, {3, true}, {7, true}, {8, false}, {9, false}}) {
        // Each case plays 9 first and then asks for another sequence. As what was played is the
        // same throughout, the differing results show that the wanted sequence decides.
        music->bandSprites[1]->PlaySequence(9);
        music->bandSprites[1]->RequestSequence(c.wanted);
        // The event's data is the player's index, so only bandTimerIds[1] is looked at.
        Send(music, kMusicBandTimer, 1);
        EXPECT_EQ(music->bandTimerIds[1] != 0, c.again) << "player wanting " << c.wanted;
        run.driver.app()->timerQueue->CancelEvent(music->bandTimerIds[1]);
        music->bandTimerIds[1] = 0;
    }
    // The Skiv's timer stops once it is hidden.
    music->skivSprite->Hide(true);
    Send(music, kMusicSkivIdle);
    EXPECT_EQ(music->skivTimerId, 0);
}

TEST(MusicCharactersTest, TheCountInEndsOnlyWhenAllThreePlayersHaveStopped) {
    MusicRun run(SlowMachine());
    MUScreen* music = EnterBandRoom(run);
    ASSERT_NE(music, nullptr);
    for (SequenceSprite* player : music->bandSprites) player->PlaySequence(8);
    music->bandSprites[0]->Stop();
    music->bandSprites[1]->Stop();
    // Two players have stopped but the third is still counting, so this step must leave the wanted
    // sequence at 8.
    Send(music, kMusicBandStep, 0);
    EXPECT_EQ(music->bandSprites[0]->GetWantedSequence(), 8);
    music->bandSprites[2]->Stop();
    // The last player's step finds all three stopped and moves every one of them to 9 together,
    // not just the player the event names.
    Send(music, kMusicBandStep, 2);
    for (SequenceSprite* player : music->bandSprites) EXPECT_EQ(player->GetWantedSequence(), 9);
}

TEST(MusicCharactersTest, ThePellorPicksItsNextSequenceByTheSeedAndNeverStops) {
    MusicRun run(SlowMachine());
    MUScreen* music = EnterBandRoom(run);
    ASSERT_NE(music, nullptr);
    struct Case {
        u16 playing;
        u32 among;
        u32 again;
        u16 first;
    };
    // Each row gives the sequence playing, how many outcomes are drawn from, the draw that repeats
    // the current sequence, and the offset added to the other draws. From 0, draws 0, 1 and 2 lead
    // to 1, 2 and 3, and draw 3 plays 0 again. From 3, draws 0 and 1 lead to 1 and 2, and draw 2
    // repeats 3.
    const Case cases[] = {{0, 4, 3, 1}, {1, 3, 2, 2}, {2, 3, 2, 0}, {3, 3, 2, 1}};
    for (const Case& c : cases) {
        for (u32 seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(testing::Message() << "playing " << c.playing << ", seed " << seed);
            music->pellorASprite->PlaySequence(c.playing);
            gRandomSeed = seed;
            // The seed is not set again before the step, so the test relies on NextBelow giving
            // the same value as the draw the screen is about to make.
            const u32 r = NextBelow(c.among);
            EXPECT_TRUE(Send(music, kMusicPellorStep));
            const u16 expected = r == c.again ? c.playing : u16(r + c.first);
            EXPECT_EQ(music->pellorASprite->GetWantedSequence(), expected);
            EXPECT_NE(expected, c.playing == 0 ? 4 : 5);
        }
    }
}

TEST(MusicCharactersTest, AFreePlayChordStartsTheJamAndChordUpSettlesIt) {
    MusicRun run(SlowMachine());
    MUScreen* music = EnterBandRoom(run);
    ASSERT_NE(music, nullptr);
    Send(music, kMusicFreePlayCommand);
    music->keyboard->ChordDown(3);
    for (SequenceSprite* player : music->bandSprites) EXPECT_EQ(player->GetWantedSequence(), 8);
    EXPECT_EQ(music->tipSprite->GetWantedSequence(), 5);
    EXPECT_EQ(music->skivSprite->GetWantedSequence(), 6);
    // The characters are moved on from what the chord asked for, so the checks after ChordUp see
    // it settle a jam already under way rather than one just starting.
    for (SequenceSprite* player : music->bandSprites) player->RequestSequence(9);
    music->skivSprite->RequestSequence(7);
    music->tipSprite->RequestSequence(6);
    music->keyboard->ChordUp(true);
    for (SequenceSprite* player : music->bandSprites) EXPECT_EQ(player->GetWantedSequence(), 4);
    EXPECT_EQ(music->skivSprite->GetWantedSequence(), 1);
    EXPECT_EQ(music->tipSprite->GetWantedSequence(), 2);
}

TEST(MusicCharactersTest, TheSkivStopsTalkingWhenItsSoundLeavesItsChannel) {
    for (bool byNewLine : {true, false}) {
        SCOPED_TRACE(byNewLine ? "a new voice line" : "the channel released");
        MusicRun run(SlowMachine());
        MUScreen* music = EnterBandRoom(run);
        ASSERT_NE(music, nullptr);
        music->skivSprite->PlaySequence(1);
        music->SkivSayLine("MUIntro10");
        ASSERT_TRUE(music->skivTalkSprite->talking);
        // A skip returns from the whole test, so the second way of ending the sound is not tried
        // either.
        if (music->skivVoice == nullptr) GTEST_SKIP() << "the test set has no voice for the line";
        if (byNewLine) {
            // The new line takes over the voice, and the screen lets go of skivVoice at once. The
            // talking flag is checked only after the stage has run for a while.
            music->PlayVoice("MUIdle1", 248, 2, kCaptionAlways);
            EXPECT_EQ(music->skivVoice, nullptr);
        } else {
            music->soundManager->ReleaseSound(kVoiceSoundId);
        }
        run.driver.RunFor(0.3);  // a few of the stage's frames
        EXPECT_FALSE(music->skivTalkSprite->talking);
    }
}

TEST(MusicCharactersTest, AMissingVoiceStillSpeaksWithoutAVoiceState) {
    MusicRun run(SlowMachine());
    // The key asked for below is meant to have no resource, so the run's check for misses is
    // turned off before entering.
    run.checkMisses = false;
    MUScreen* music = EnterBandRoom(run);
    ASSERT_NE(music, nullptr);
    music->skivSprite->PlaySequence(1);
    music->SkivSayLine("MUNoSuchLine");
    // The Skiv still goes to its talking sequence; only the sound and the voice state are absent.
    EXPECT_EQ(music->skivSprite->GetWantedSequence(), 18);
    EXPECT_EQ(music->skivVoice, nullptr);
    EXPECT_EQ(music->voiceState, 0u);
}

}  // namespace
