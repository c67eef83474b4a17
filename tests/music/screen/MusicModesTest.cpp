// The sub-screens: the switch between them on slow and fast machines, what each shows,
// the level change with its glide, the commands and the idle line.
#include <gtest/gtest.h>

#include <functional>

#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/SequenceSprite.h"
#include "engine/drawables/TalkingSprite.h"
#include "engine/sound/SoundChannelManager.h"
#include "game/framework/GlowSprite.h"
#include "game/music/model/MusicKeyboard.h"
#include "game/music/model/MusicRecording.h"
#include "game/music/model/MusicStaff.h"
#include "tests/music/screen/MusicBandRoom.h"

namespace {

TEST(MusicModesTest, OnASlowMachineTheSwitchHappensAtOnce) {
    MusicRun run(SlowMachine());
    MUScreen* music = EnterBandRoom(run);
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(Send(music, kMusicFreePlayCommand));
    EXPECT_EQ(music->mode, u32(kMusicFreePlay));
    // Without a fade there is no snapshot sprite, so the mode changes within the command itself
    // and the screen is free again when Send returns.
    EXPECT_EQ(music->fadeSprite, nullptr);
    EXPECT_FALSE(music->Busy());
    EXPECT_FALSE(run.log.Asked("#3023"));
}

TEST(MusicModesTest, OnAFastMachineTheOldSubScreenFadesOutAndEvent121EndsTheSwitch) {
    // The default options stand for a fast machine, where the switch is drawn as a fade.
    MusicRun run;
    MUScreen* music = EnterBandRoom(run);
    ASSERT_NE(music, nullptr);
    const double start = Now(run);
    EXPECT_TRUE(Send(music, kMusicFreePlayCommand));
    EXPECT_TRUE(run.log.Asked("#3023"));
    ASSERT_NE(music->fadeSprite, nullptr);
    EXPECT_TRUE(music->Busy());
    // During the fade mode still names the old sub-screen and nextMode the coming one. Code that
    // reads mode while the screen is busy sees the old value.
    EXPECT_EQ(music->mode, u32(kMusicIndex));
    EXPECT_EQ(music->nextMode, u32(kMusicFreePlay));
    // The new sub-screen is under the snapshot already.
    EXPECT_TRUE(music->staff->IsShown());
    EXPECT_FALSE(music->modePictures[kMusicIndex]->IsShown());
    ASSERT_TRUE(run.driver.RunUntil([&] { return !run.ArrivalsOf(kMusicFadeDone).empty(); }, 2000));
    // Eight frames of the 12-a-second stage.
    EXPECT_NEAR(run.ArrivalsOf(kMusicFadeDone)[0] - start, 8.0 / 12.0, 0.1);
    EXPECT_EQ(music->mode, u32(kMusicFreePlay));
    EXPECT_EQ(music->fadeSprite, nullptr);
    EXPECT_FALSE(music->Busy());
}

TEST(MusicModesTest, EachSubScreenShowsItsOwnItems) {
    struct Case {
        const char* name;
        u32 slot;
        bool solved;
        u32 then;  // a command after the thumbnail's, 0 for none
        u32 mode;
        // Pointers to members let the table name sprites before a screen exists; each case applies
        // them to the screen it creates.
        std::vector<Sprite * MUScreen::*> shown;
        std::vector<Sprite * MUScreen::*> hidden;
    };
    const Case cases[] = {
        {"Scale",
         0,
         false,
         0,
         kMusicScale,
         {&MUScreen::hintButtonSprite},
         {&MUScreen::printButtonSprite, &MUScreen::freePlayButtonSprite, &MUScreen::titleCaptionSprite}},
        {"Solved",
         0,
         true,
         0,
         kMusicSolved,
         {&MUScreen::printButtonSprite, &MUScreen::replayButtonSprite, &MUScreen::singButtonSprite,
          &MUScreen::titleCaptionSprite},
         {&MUScreen::hintButtonSprite, &MUScreen::freePlayButtonSprite}},
        {"Solved, slot 31",
         31,
         true,
         0,
         kMusicSolved,
         {&MUScreen::replayButtonSprite, &MUScreen::singButtonSprite},
         {&MUScreen::printButtonSprite}},
        {"Sing",
         0,
         true,
         kMusicSingCommand,
         kMusicSing,
         {&MUScreen::singCaptionSprite},
         {&MUScreen::titleCaptionSprite, &MUScreen::replayButtonSprite}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MusicRun run(SlowMachine());
        std::vector<u32> solved;
        // Solves the level's slots up to and including this one. The integer division rounds down
        // to the level's first slot: 31 / 8 * 8 is 24, so 24 to 31 are solved, while slot 0 gives
        // just itself.
        for (u32 s = c.slot / 8 * 8; s <= c.slot; ++s) solved.push_back(s);
        // The last entry is the slot under test, so dropping it leaves that slot unsolved and the
        // ones before it solved.
        if (!c.solved) solved.pop_back();
        // Each level has eight slots, so slot 31 is entered on level 3.
        MUScreen* music = EnterBandRoom(run, c.slot / 8, solved);
        ASSERT_NE(music, nullptr);
        EXPECT_TRUE(Send(music, kMusicFirstThumbCommand + c.slot));
        if (c.then) {
            EXPECT_TRUE(Send(music, c.then));
        }
        EXPECT_EQ(music->mode, c.mode);
        EXPECT_EQ(music->currentSlot, c.slot);
        // A slot number is a place on the page and not the song itself; the table turns the one
        // into the other.
        EXPECT_EQ(music->songEntry, kSongSlotOrder[c.slot]);
        for (auto field : c.shown) EXPECT_TRUE((music->*field)->IsShown());
        for (auto field : c.hidden) EXPECT_FALSE((music->*field)->IsShown());
        // Exactly one picture may show, so each of the other modes is checked to be hidden.
        for (u32 m = 0; m < kMusicModeCount; ++m) EXPECT_EQ(PictureShown(music, m), m == c.mode) << m;
        for (Sprite* thumb : music->thumbSprites) EXPECT_FALSE(thumb->IsShown());
    }
}

TEST(MusicModesTest, TheSolvedAndSingPagesCarryTheSongsTitle) {
    MusicRun run(SlowMachine());
    MUScreen* music = EnterBandRoom(run, 0, {0});
    ASSERT_NE(music, nullptr);
    Send(music, kMusicFirstThumbCommand);
    const std::string title = music->titleCaption->Text().CStr();
    // Without this check two empty captions would count as equal below.
    EXPECT_FALSE(title.empty());
    EXPECT_EQ(title, std::string(music->singCaption->Text().CStr()));
    // A click on the title sings it, once the screen is quiet.
    ClickAt(run, Centre(*music->titleCaptionSprite->GetBounds()));
    EXPECT_EQ(music->voiceState, 35u);
    // The title is sung by the song's own key, taken from songEntry and not from the slot.
    EXPECT_TRUE(run.log.Asked(SongTitleKey(music->songEntry)));
}

TEST(MusicModesTest, EnteringAPlayingSubScreenCallsTheTipAndTheBand) {
    MusicRun run(SlowMachine());
    MUScreen* music = EnterBandRoom(run);
    ASSERT_NE(music, nullptr);
    // The tip and the players are first put on other sequences, so that the 2 expected below must
    // come from the switch.
    music->tipSprite->PlaySequence(0);
    for (SequenceSprite* player : music->bandSprites) player->RequestSequence(1);
    Send(music, kMusicFreePlayCommand);
    EXPECT_EQ(music->tipSprite->GetWantedSequence(), 2);
    EXPECT_EQ(music->tipShadowSprite->GetWantedSequence(), 2);
    // The switch also starts the tip's timer, which is 0 after loading.
    EXPECT_NE(music->tipTimerId, 0);
    for (SequenceSprite* player : music->bandSprites) EXPECT_EQ(player->GetWantedSequence(), 2);
    Send(music, kMusicBackCommand);
    // Going back to the Index sends the tip to its resting sequence again.
    EXPECT_EQ(music->tipSprite->GetWantedSequence(), 0);
}

TEST(MusicModesTest, LeavingScaleOrSingStopsTheVoiceUnlessALeaveOrPraiseLineRuns) {
    struct Case {
        u32 state;
        bool stops;
    };
    // State 9 stands for an ordinary line, which leaving cuts off; 34 and 30 belong to the lines
    // that must be heard to their end.
    for (const Case& c : {Case{9, true}, Case{34, false}, Case{30, false}}) {
        SCOPED_TRACE(c.state);
        MusicRun run(SlowMachine());
        MUScreen* music = EnterBandRoom(run);
        ASSERT_NE(music, nullptr);
        Send(music, kMusicFirstThumbCommand);
        ASSERT_EQ(music->mode, u32(kMusicScale));
        // A real line is started first, so that there is a caption to lose. The state is
        // overwritten afterwards because PlayVoice was given another one.
        music->PlayVoice("MUIdle1", 248, 2, kCaptionAlways);
        music->voiceState = c.state;
        Send(music, kMusicBackCommand);
        EXPECT_EQ(music->mode, u32(kMusicIndex));
        EXPECT_EQ(music->voiceState, c.stops ? 0u : c.state);
        // The caption must go together with the voice, and stay for as long as the line is allowed
        // to run.
        EXPECT_EQ(music->voiceCaption == nullptr, c.stops);
    }
}

TEST(MusicModesTest, ASwitchEndsTheTransportTheChordAndTheSkivsTalk) {
    MusicRun run(SlowMachine());
    MUScreen* music = EnterBandRoom(run);
    ASSERT_NE(music, nullptr);
    Send(music, kMusicFreePlayCommand);
    Send(music, kMusicRecordCommand);
    ASSERT_TRUE(music->recording->recordingOn);
    // The chord is held and never released by the test, so the switch itself has to let go of it.
    music->keyboard->ChordDown(2);
    // Set going by hand, so the test does not depend on a spoken line to make the skiv talk.
    music->skivTalkSprite->Show(true);
    music->skivTalkSprite->StartTalking(nullptr);
    Send(music, kMusicBackCommand);
    EXPECT_FALSE(music->recording->recordingOn);
    // -1 means that no chord is held.
    EXPECT_EQ(music->keyboard->heldChord, -1);
    EXPECT_FALSE(music->skivTalkSprite->talking);
    EXPECT_FALSE(music->skivTalkSprite->IsShown());
}

TEST(MusicModesTest, ALevelClickGlidesTheOldPageOutAndTheNewOneIn) {
    MusicRun run;
    MUScreen* music = EnterBandRoom(run, 0);
    ASSERT_NE(music, nullptr);
    // Copied by value, because the glide moves the sprite and its bounds with it.
    const Rect homeOfZero = *music->thumbSprites[0]->GetBounds();
    Rect homeOfTwo = *music->thumbSprites[16]->GetBounds();  // parked below
    // Slot 16 is the first of level 2, since 2 * 8 = 16. While level 0 is in view it waits 200
    // pixels below its place, so its home lies 200 higher.
    homeOfTwo.top = i16(homeOfTwo.top - 200);
    const double start = Now(run);
    ClickAt(run, PointOn(music, music->levelSprites[2], 192, 195));
    EXPECT_TRUE(run.log.Asked("#4002"));
    EXPECT_TRUE(run.log.Asked("#3024"));
    // The chosen level changes with the click, before the thumbnails have moved; layoutLevel is
    // checked once they have arrived.
    EXPECT_EQ(music->difficulty, 2u);
    EXPECT_TRUE(music->Busy());
    ASSERT_TRUE(run.driver.RunUntil([&] { return !run.ArrivalsOf(kMusicGlideIn).empty(); }, 5000));
    const double out = run.ArrivalsOf(kMusicGlideOut)[0] - start;
    const double in = run.ArrivalsOf(kMusicGlideIn)[0] - start;
    // The old page takes 11 frames at 12 a second, about 0.92 s, and the new one 7 more, about
    // 0.58 s, so the whole change lasts 1.5 s.
    EXPECT_NEAR(out, 11.0 / 12.0, 0.05);
    EXPECT_NEAR(in - out, 7.0 / 12.0, 0.05);
    EXPECT_FALSE(music->Busy());
    EXPECT_EQ(music->layoutLevel, 2u);
    // Level 0 waits above the picture, level 2 is home.
    EXPECT_EQ(music->thumbSprites[0]->GetBounds()->top, homeOfZero.top - 200);
    EXPECT_EQ(music->thumbSprites[16]->GetBounds()->left, homeOfTwo.left);
    EXPECT_EQ(music->thumbSprites[16]->GetBounds()->top, homeOfTwo.top);
}

TEST(MusicModesTest, TheCurrentLevelsSpriteAndOtherLevelsThumbnailsDoNothing) {
    MusicRun run;
    MUScreen* music = EnterBandRoom(run, 1);
    ASSERT_NE(music, nullptr);
    // The level is already current, so the click must neither ask for the level's sound nor start
    // a glide.
    ClickAt(run, PointOn(music, music->levelSprites[1], 192, 195));
    EXPECT_FALSE(run.log.Asked("#4001"));
    EXPECT_FALSE(music->Busy());
    // During a glide a thumbnail of either page is refused, though handled.
    ClickAt(run, PointOn(music, music->levelSprites[0], 192, 195));
    ASSERT_TRUE(music->Busy());
    // Slot 8 is on the page gliding out and slot 0 on the one coming in; either would open a
    // sub-screen if the glide did not block it.
    EXPECT_TRUE(Send(music, kMusicFirstThumbCommand + 8));
    EXPECT_TRUE(Send(music, kMusicFirstThumbCommand));
    EXPECT_EQ(music->mode, u32(kMusicIndex));
}

TEST(MusicModesTest, CommandsActOnlyWhenTheScreenIsFreeAndAnswerHandled) {
    struct Case {
        const char* name;
        u32 command;
        u32 fromMode;  // reached through slot 0 (unsolved) or its Solved page
        u32 expected;
    };
    // Only slot 0 is solved, so slot 1 leads to Scale and slot 0 to Solved. Slot 9 belongs to
    // level 1, which is still locked, and the mode stays at the Index even on a free screen.
    const Case cases[] = {
        {"free play", kMusicFreePlayCommand, kMusicIndex, kMusicFreePlay},
        {"an unsolved thumbnail", kMusicFirstThumbCommand + 1, kMusicIndex, kMusicScale},
        {"a solved thumbnail", kMusicFirstThumbCommand, kMusicIndex, kMusicSolved},
        {"a locked level's thumbnail", kMusicFirstThumbCommand + 9, kMusicIndex, kMusicIndex},
        {"replay", kMusicReplayCommand, kMusicSolved, kMusicScale},
        {"sing", kMusicSingCommand, kMusicSolved, kMusicSing},
        {"back", kMusicBackCommand, kMusicSolved, kMusicIndex},
    };
    for (const Case& c : cases) {
        // Every command is tried on a free screen, during a glide and with input off. It acts only
        // in the first case but answers handled in all three, so a refused command goes no
        // further.
        for (const char* condition : {"free", "busy", "input off"}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << condition);
            MusicRun run(SlowMachine());
            MUScreen* music = EnterBandRoom(run, 0, {0});
            ASSERT_NE(music, nullptr);
            if (c.fromMode == kMusicSolved) Send(music, kMusicFirstThumbCommand);
            ASSERT_EQ(music->mode, c.fromMode);
            // Switched on by hand, so that it can be seen to go off when the Index is left.
            music->indexHintsOn = 1;
            const std::string freeCondition = condition;
            // A non-zero glide timer id is enough to make the screen busy; no timer is actually
            // started.
            if (freeCondition == "busy") music->glideTimerId = 1;
            if (freeCondition == "input off") music->inputEnabled = 0;
            EXPECT_TRUE(Send(music, c.command));
            const bool acts = freeCondition == "free";
            EXPECT_EQ(music->mode, acts ? c.expected : c.fromMode);
            // The hints end and the switch sound is asked for only when the command really leaves
            // the Index, so refused commands and the locked level are left out.
            if (acts && c.fromMode == kMusicIndex && c.expected != kMusicIndex) {
                EXPECT_EQ(music->indexHintsOn, 0);
                EXPECT_TRUE(run.log.Asked(c.command == kMusicFreePlayCommand ? "#3022" : "#3025"));
            }
            // The made-up id is cleared before the run ends, so that the screen does not keep an
            // id it never received from a timer.
            music->glideTimerId = 0;
        }
    }
}

TEST(MusicModesTest, EveryTypeOfTheTableIsHandledExceptTheNoteEvents) {
    MusicRun run(SlowMachine());
    MUScreen* music = EnterBandRoom(run);
    ASSERT_NE(music, nullptr);
    music->inputEnabled = 0;  // nothing acts; the answers stay
    for (u32 type : {100u, 101u, 102u, 103u, 104u, 106u, 107u, 109u, 110u, 111u, 112u, 113u, 114u, 115u,
                     116u, 119u, 120u, 141u, 142u, 173u, 177u, 178u, 179u, 182u, 183u, 184u, 185u, 186u}) {
        if (type == 119u || type == 120u) continue;  // a glide's own steps
        EXPECT_TRUE(Send(music, type)) << type;
    }
    // These types must be answered with false, which tells the caller that the screen did not take
    // them.
    for (u32 type : {117u, 118u, 105u, 108u, 174u, 180u, 187u}) EXPECT_FALSE(Send(music, type)) << type;
}

TEST(MusicModesTest, TheIdleLineComesOnlyOnAQuietIndexOrSolvedPage) {
    struct Case {
        const char* name;
        // Brings the screen into the state of the case; sending commands here is enough, because a
        // slow machine switches at once.
        std::function<void(MUScreen*)> set;
        bool speaks;
    };
    const Case cases[] = {
        {"Index", [](MUScreen*) {}, true},
        {"Solved", [](MUScreen* m) { Send(m, kMusicFirstThumbCommand); }, true},
        {"Free play", [](MUScreen* m) { Send(m, kMusicFreePlayCommand); }, false},
        {"a line running", [](MUScreen* m) { m->voiceState = 9; }, false},
        {"busy", [](MUScreen* m) { m->glideTimerId = 1; }, false},
        {"input off", [](MUScreen* m) { m->inputEnabled = 0; }, false},
        {"recording",
         [](MUScreen* m) {
             Send(m, kMusicFreePlayCommand);
             m->recording->StartRecording();
             // The mode is forced back to the Index while the recording runs, so the recording is
             // the only thing left that can keep the idle line away.
             m->mode = kMusicIndex;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MusicRun run(SlowMachine());
        MUScreen* music = EnterBandRoom(run, 0, {0});
        ASSERT_NE(music, nullptr);
        c.set(music);
        // Read after the case is set up, because the setup itself may change the voice state.
        const u32 before = music->voiceState;
        EXPECT_TRUE(Send(music, kMusicIdle));
        EXPECT_EQ(music->voiceState, c.speaks ? 32u : before);
        EXPECT_EQ(!run.log.Starting("MUIdle").empty(), c.speaks);
        // The timer is set again even when no line was said; otherwise one idle event on a busy
        // screen would end the idle lines for good.
        EXPECT_NE(music->idleTimerId, 0);
        music->glideTimerId = 0;
    }
}

TEST(MusicModesTest, TheIdleEventComesBackWithinTwoToThreeMinutes) {
    // Coarse steps of 250 ms keep the several minutes of simulated time short.
    MusicRun run(SlowMachine(250));
    MUScreen* music = EnterBandRoom(run);
    ASSERT_NE(music, nullptr);
    // With input off no idle line is spoken, yet the timer is still renewed, so the gaps are those
    // of the timer alone.
    music->inputEnabled = 0;
    // Only the timer's own events count: the load posted the first, and each handling
    // posts the next. An event sent by hand would leave the load's one pending beside
    // it, due at any time from two minutes after the load on.
    ASSERT_TRUE(run.driver.RunUntil([&] { return run.ArrivalsOf(kMusicIdle).size() >= 3; }, 4000));
    const std::vector<double> idle = run.ArrivalsOf(kMusicIdle);
    // Arrivals fall on the quarter-second passes.
    for (size_t i = 1; i < idle.size(); ++i) {
        // An arrival can be up to one pass of 0.25 s late, so the gap may differ from the drawn
        // time by that much; 0.3 s covers it on both sides.
        EXPECT_GE(idle[i] - idle[i - 1], 120.0 - 0.3) << i;
        EXPECT_LE(idle[i] - idle[i - 1], 180.0 + 0.3) << i;
    }
}

}  // namespace
