// The rhythm screen run whole on the silent test set: entering and loading, the
// stage it builds, its sounds and music, leaving, the start of a round and the way
// back to the hub.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/ImageButton.h"
#include "engine/drawables/Stage.h"
#include "engine/drawables/TalkingSprite.h"
#include "engine/sound/AIFFSoundFkt.h"
#include "engine/sound/AfcSound.h"
#include "engine/sound/SoundChannelManager.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/GlowSprite.h"
#include "game/rhythm/RobotTally.h"
#include "game/rhythm/TREstablishScreen.h"
#include "game/rhythm/TRRobot.h"
#include "game/shell/ActivitySelectScreen.h"
#include "game/shell/CertificateScreen.h"
#include "tests/rhythm/RhythmScreenWorld.h"

namespace {

// Runs the rhythm screen as the application does, from entering and loading to a started round or
// the way out. Each test starts its own RhythmScreenWorld first. Tests about loading make the
// player and replace the screen themselves, so that they can look at the steps between; the others
// call Enter and work on the loaded screen. They then read the screen's members, the player's
// stored record, the sounds that are playing and the keys that were looked up.
std::vector<u8> Progress(PlayerDataFile* player) {
    // Filled with a value that is not zero, so that bytes the read leaves alone cannot pass for a
    // zero record.
    std::vector<u8> bytes(16, 0xEE);
    // A read that fails gives an empty vector, which cannot equal the sixteen zeros a test
    // expects.
    if (player->Get(FourCC("TRUI"), bytes.data(), 16) != 0) bytes.clear();
    return bytes;
}

// Tells whether a line has been looked up at some time since the world was made, not whether it is
// being spoken now.
bool Said(const RhythmScreenWorld& world, const char* key) {
    const auto& keys = world.lookups.voiceKeys;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

TEST(TRScreenTest, ANewPlayerGetsAZeroRecordAtOnceThenTheSceneThenTheIntroduction) {
    // New to the activity, or back with the first-time flag of a new start of play.
    for (const bool beenThere : {false, true}) {
        SCOPED_TRACE(beenThere);
        RhythmScreenWorld world;
        ASSERT_TRUE(world.Started());
        RhythmPlayer player = PlayerWith(beenThere);
        // The two runs are a new player without the flag, and one who has been there and has the
        // flag set again. Both must be led through the scene and the introduction.
        player.firstTime = beenThere;
        world.MakePlayer(player);
        world.driver().ReplaceScreenWith(kScreenRhythm);
        // Entered: the record is written before anything else happens.
        EXPECT_EQ(Progress(world.player()), std::vector<u8>(16, 0));
        TRScreen* screen = world.screen();
        ASSERT_NE(screen, nullptr);
        // The scene exists already but is not the current screen until the next step, when the
        // input is still off.
        EXPECT_NE(screen->establishScreen, nullptr);
        EXPECT_EQ(screen->inputEnabled, 0);
        world.driver().Step();
        EXPECT_NE(dynamic_cast<TREstablishScreen*>(world.driver().CurrentScreen()), nullptr);
        ASSERT_TRUE(world.driver().RunUntil([&] { return world.Loaded(); }, 3000));
        // Loading is over: the screen has let go of its scene and turned the input on.
        EXPECT_EQ(world.screen()->establishScreen, nullptr);
        EXPECT_EQ(world.screen()->voiceState, 17u);
        EXPECT_EQ(world.screen()->inputEnabled, 1);
        EXPECT_TRUE(world.screen()->fewRoundsPlayed);
        EXPECT_EQ(world.screen()->remindersActive, 1);
        EXPECT_TRUE(Said(world, "TRIntro2z"));
    }
}

TEST(TRScreenTest, BeenThereWithoutFirstTimeLoadsAtOnceWithoutIntroduction) {
    RhythmScreenWorld world;
    ASSERT_TRUE(world.Started());
    // Level 0 is stored, with one round done in it, so there is a record that entering could
    // overwrite.
    world.MakePlayer(PlayerWith(true, 0, {1, 0, 0, 0}));
    world.driver().ReplaceScreenWith(kScreenRhythm);
    // Checked without a single step: with no scene to show, the screen loads while it is being
    // entered.
    ASSERT_TRUE(world.Loaded());
    EXPECT_EQ(world.screen()->establishScreen, nullptr);
    EXPECT_EQ(world.screen()->voiceState, 0u);
    EXPECT_FALSE(Said(world, "TRIntro2z"));
    // A stored record is left as it is.
    EXPECT_EQ(Progress(world.player())[0], 1);
}

TEST(TRScreenTest, EachLoadOpensAtTheStoredLevelsFirstRoundNotYetWon) {
    struct Case {
        // Counted from zero; the last level is 3.
        i32 storedLevel;
        // One count for each level; an empty list stands for a player who has won nothing.
        std::vector<u32> roundsDone;
        u32 level;
        u32 round;
        bool nextEnabled;
    };
    // The stored level picks the count, and that count is the round to open: level 1 with two
    // rounds done opens at index 2. Five rounds done open at index 4, since the index stops at the
    // last round.
    const Case cases[] = {
        {0, {}, 0, 0, false},
        {1, {0, 2, 0, 0}, 1, 2, false},
        {2, {0, 0, 5, 0}, 2, 4, false},
        // A damaged level counts as the last one.
        {7, {0, 0, 0, 3}, 3, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedLevel);
        RhythmScreenWorld world;
        ASSERT_TRUE(world.Started());
        ASSERT_TRUE(world.Enter(PlayerWith(true, c.storedLevel, c.roundsDone)));
        TRScreen* screen = world.screen();
        EXPECT_EQ(screen->Level(), c.level);
        EXPECT_EQ(screen->roundIndex, c.round);
        EXPECT_EQ(screen->selectedMarker->GetFrame(), c.level);
        EXPECT_EQ(screen->nextButton->IsEnabled(), c.nextEnabled);
        // There is a round to go back to except at the first one.
        EXPECT_EQ(screen->previousButton->IsEnabled(), c.round != 0);
        // The caption counts from one, so round index 2 shows as 3.
        EXPECT_STREQ(screen->startButtons[c.level]->captionText.CStr(), std::to_string(c.round + 1).c_str());
        for (u32 l = 0; l < kRhythmLevelCount; ++l) EXPECT_EQ(screen->startButtonSprites[l]->IsShown(), l == c.level);
        // The tally and the round must both come from the table's entry for this level and round.
        const RoundRecord& expected = screen->levels[c.level][c.round];
        EXPECT_EQ(screen->round.robotCount, expected.robotCount);
        EXPECT_EQ(screen->tally->total, expected.robotCount);
        EXPECT_EQ(screen->tally->toStop, expected.robotsToStop);
    }
}

TEST(TRScreenTest, TheStageHoldsEveryMemberAtItsLayerAndPaletteSlot) {
    RhythmScreenWorld world;
    ASSERT_TRUE(world.Started());
    ASSERT_TRUE(world.Enter());
    TRScreen* s = world.screen();
    struct Member {
        const char* role;
        Sprite* sprite;
        i16 layer;
        u32 slot;  // 0: not checked
        bool shown;
    };
    // The layers keep the scene in order: BO at 50, the robots at 100, the bridge and the water
    // trap at 150, the net at 350 and the slingshot at 450. The sparks at 449 come right beside
    // the slingshot, and the panels and drums have numbers above 20000.
    const Member members[] = {
        {"water trap", s->defences[1], 150, 5, true},
        {"bridge", s->defences[0], 150, 0, true},
        {"net", s->defences[2], 350, 13, true},
        {"slingshot", s->defences[3], 450, 8, true},
        {"drum 0", s->drums[0], 20200, 10, true},
        {"drum 1", s->drums[1], 20202, 10, true},
        {"drum 2", s->drums[2], 20201, 10, true},
        {"drum glow", s->drumGlow, 20199, 0, false},
        {"BO 1", s->bo[0], 50, 9, true},
        {"BO 4", s->bo[3], 50, 9, true},
        {"close-up", s->closeUp, 20100, 0, false},
        {"close-up mouth", s->closeUpMouth, 20101, 0, false},
        {"close-up talker", s->closeUpTalker, 20101, 0, false},
        {"close-up still", s->closeUpStill, 20101, 0, false},
        {"woodpecker", s->woodpecker, 250, 14, true},
        {"level panel", s->levelPanel, 20299, 2, true},
        {"selector 0", s->selectors[0], 20301, 6, true},
        {"selector 3", s->selectors[3], 20304, 6, true},
        {"selected marker", s->selectedMarker, 20310, 16, true},
        {"start button", s->startButtonSprites[0], 20305, 0, true},
        {"start glow", s->startGlow, 20390, 6, true},
        {"tally", s->tally, 20309, 0, true},
        {"intro glows", s->introGlows, 31995, 97, false},
        {"robots", s->robot, 100, 0, true},
        {"sparks", s->sparks, 449, 15, false},
    };
    for (const Member& m : members) {
        SCOPED_TRACE(m.role);
        // Stops the test at a missing sprite, because the next lines read from it.
        ASSERT_NE(m.sprite, nullptr);
        EXPECT_EQ(m.sprite->GetLayer(), m.layer);
        if (m.slot != 0) {
            EXPECT_EQ(m.sprite->paletteSlot, m.slot);
        }
        EXPECT_EQ(m.sprite->IsShown(), m.shown);
    }
    // Sequence 2 is the resting state of every defence; for BO, below, 0 means that he is away.
    for (u32 d = 0; d < kDefenceCount; ++d) EXPECT_EQ(s->defences[d]->GetPlayingSequence(), 2);
    for (u32 d = 0; d < kDefenceCount; ++d) EXPECT_EQ(s->bo[d]->GetPlayingSequence(), 0);
    EXPECT_EQ(s->selectors[2]->GetFrame(), 2u);
    EXPECT_EQ(s->closeUpStill->GetFrame(), 13u);
    EXPECT_EQ(s->tally->bounds, (Rect{280, 437, 500, 480}));
    // Only that the button has a place at all is checked, not where it is.
    EXPECT_EQ(*s->previousButton->GetBounds() == Rect{}, false);
    EXPECT_NE(s->backButton, nullptr);
    EXPECT_NE(s->helpButton, nullptr);
    EXPECT_EQ(s->certificateButton, nullptr);
    // The drum area holds the three drums, moved left from their art.
    for (AnimSprite* drum : s->drums) {
        Rect inside;
        EXPECT_TRUE(IntersectRect(drum->GetBounds(), &s->drumArea, &inside));
        // The intersection equals the drum's own bounds only if the whole drum lies inside the
        // area; a drum that sticks out would give a smaller rectangle.
        EXPECT_EQ(inside, *drum->GetBounds());
    }
}

TEST(TRScreenTest, TheScreensSoundsAndTheMusicFadingInWhileTheSilenceLoops) {
    RhythmScreenWorld world;
    ASSERT_TRUE(world.Started());
    ASSERT_TRUE(world.Enter());
    TRScreen* s = world.screen();
    for (u16 i = 0; i < kDrumCount; ++i) {
        ASSERT_NE(s->drumSounds[i], nullptr);
        // The drum sounds take the ids 0, 1 and 2, the same as the drums' indexes.
        EXPECT_EQ(s->drumSounds[i]->soundId, i);
        EXPECT_EQ(s->drumSounds[i]->priority, 128);
    }
    EXPECT_EQ(s->beatSound->soundId, kTRBeatSoundId);
    SoundChannelManager* sounds = world.app()->soundChannels;
    // The silence plays from the moment the screen is loaded, before the music has had time to
    // fade in.
    EXPECT_TRUE(sounds->IsSoundPlaying(kTRSilenceId));
    // The fade's steps come with the sound fill, about a tenth of a second apart.
    world.RunFor(1.5);
    // By now 1.5 seconds have passed, about fifteen steps of the fade, and the music has reached
    // its full volume of 64.
    EXPECT_TRUE(sounds->IsSoundPlaying(kTRMusicId));
    EXPECT_EQ(sounds->GetSoundVolume(kTRMusicId), 64);
    EXPECT_TRUE(sounds->IsSoundPlaying(kTRSilenceId));
}

TEST(TRScreenTest, AfterTheApplicationsMusicOfTheSameIdTheScreensOwnMusicPlays) {
    RhythmScreenWorld world;
    ASSERT_TRUE(world.Started());
    // As the establishing scene leaves it: the same file under the same id.
    world.app()->PlayMusic(kTRMusicId, FourCC("SOUN"), "YV_Music.afc", nullptr);
    world.app()->CrossFadeMusic();
    world.RunFor(1.2);
    // Makes sure that the application's music is really playing, or the screen would have nothing
    // to take over from.
    ASSERT_TRUE(world.app()->soundChannels->IsSoundPlaying(kTRMusicId));
    ASSERT_TRUE(world.Enter());
    world.RunFor(1.5);
    SoundChannelManager* sounds = world.app()->soundChannels;
    // The application has given up its own music, so the sound playing under this id is not the
    // application's any more.
    EXPECT_EQ(world.app()->musicId, 0);
    EXPECT_EQ(world.app()->musicSound, nullptr);
    EXPECT_TRUE(sounds->IsSoundPlaying(kTRMusicId));
    EXPECT_EQ(sounds->GetSoundVolume(kTRMusicId), 64);
    // The id alone proves little, since both pieces of music share it; this asks for the screen's
    // own sound object.
    EXPECT_TRUE(sounds->HasSound(world.screen()->music));
}

TEST(TRScreenTest, LeavingWhileTheSceneIsHeldDeletesOnlyTheScene) {
    RhythmScreenWorld world;
    ASSERT_TRUE(world.Started());
    // A player who has not been there gets the establishing scene, which this test needs.
    world.MakePlayer(PlayerWith(false));
    world.driver().ReplaceScreenWith(kScreenRhythm);
    ASSERT_NE(world.screen(), nullptr);
    ASSERT_NE(world.screen()->establishScreen, nullptr);
    // Replaced before the scene was ever shown: the push never happens.
    world.app()->ReplaceScreen(new ActivitySelectScreen(kScreenRhythm, 0), 1);
    world.driver().Step();
    // If the screen had still pushed its scene, the scene and not the hub would be current here.
    EXPECT_NE(dynamic_cast<ActivitySelectScreen*>(world.driver().CurrentScreen()), nullptr);
    // Runs on for a while, so that anything still waiting from the deleted screen would come up
    // within the test.
    world.RunFor(0.3);
}

TEST(TRScreenTest, BackFadesAndOpensTheHubWithTheRhythmsId) {
    RhythmScreenWorld world;
    ASSERT_TRUE(world.Started());
    ASSERT_TRUE(world.Enter());
    Event back = MakeEvent(world.screen(), nullptr, kScreenBackPressed);
    world.screen()->HandleEvent(&back);
    // The input goes off at once, while the hub opens only after the fade.
    EXPECT_EQ(world.screen()->inputEnabled, 0);
    ASSERT_TRUE(world.driver().RunUntil([&] { return world.driver().ScreenId() == kScreenHub; }, 200));
    auto* hub = dynamic_cast<ActivitySelectScreen*>(world.driver().CurrentScreen());
    ASSERT_NE(hub, nullptr);
    // The hub is told which activity the player comes from.
    EXPECT_EQ(hub->fromScreenId, kScreenRhythm);
    EXPECT_FALSE(world.app()->soundChannels->IsSoundPlaying(kTRSilenceId));
}

TEST(TRScreenTest, TheCertificateCommandStopsTheGlowsAndOpensTheCertificateForTheRhythm) {
    RhythmScreenWorld world;
    ASSERT_TRUE(world.Started());
    ASSERT_TRUE(world.Enter());
    TRScreen* s = world.screen();
    // Started by hand, because the introduction's glows are hidden after loading and there would
    // be nothing to stop.
    s->introGlows->StartGlow(2);
    ASSERT_TRUE(s->startGlow->IsShown());
    Event certificate = MakeEvent(s, nullptr, kScreenCertificatePressed);
    EXPECT_TRUE(s->HandleEvent(&certificate));
    EXPECT_EQ(s->inputEnabled, 0);
    EXPECT_FALSE(s->startGlow->IsShown());
    EXPECT_FALSE(s->introGlows->IsShown());
    // A second command while the first is carried out changes nothing.
    EXPECT_TRUE(s->HandleEvent(&certificate));
    // The certificate opens some steps later, which leaves time for the second command above to
    // arrive in between.
    ASSERT_TRUE(world.driver().RunUntil(
        [&] { return dynamic_cast<CertificateScreen*>(world.driver().CurrentScreen()) != nullptr; }, 200));
    EXPECT_EQ(dynamic_cast<CertificateScreen*>(world.driver().CurrentScreen())->activityId, u32(kScreenRhythm));
}

TEST(TRScreenTest, StartPlaysItsSoundAndStartsTheRoundOnlyWhenIdleWithInputOn) {
    // Key 3 comes from no key of this platform's keyboard; it is handed to the screen.
    for (const u16 key : {u16(platform::kVkReturn), u16(3)}) {
        SCOPED_TRACE(key);
        RhythmScreenWorld world;
        ASSERT_TRUE(world.Started());
        ASSERT_TRUE(world.Enter());
        // Lets the music fade in fully, so that the zero volume at the end comes from the round
        // and not from a fade that had hardly begun.
        world.RunFor(1.5);
        TRScreen* s = world.screen();
        auto press = [&] {
            // Return goes the whole way through the driver's keyboard, the other key straight to
            // the screen's handler.
            if (key == platform::kVkReturn) {
                world.driver().TypeKey(key);
            } else {
                // The handler takes the key on each of the three presses, also when it starts
                // nothing.
                EXPECT_TRUE(s->KeyDown(key, 0));
            }
            world.driver().Step(3);
        };
        // The same press is tried with the input off, with it on, and during the round; only the
        // second may start anything.
        s->inputEnabled = 0;
        press();
        EXPECT_EQ(s->roundRunning, 0);
        s->inputEnabled = 1;
        press();
        ASSERT_EQ(s->roundRunning, 1);
        EXPECT_TRUE(world.lookups.AskedForSound(3071));
        EXPECT_FALSE(s->startButtons[s->Level()]->IsEnabled());
        EXPECT_FALSE(s->startGlow->IsShown());
        EXPECT_EQ(s->robotsToCome, s->round.robotCount);
        EXPECT_EQ(s->robot->GetPlayingSequence(), 1);
        // In a round a second start changes nothing.
        const u32 toCome = s->robotsToCome;
        press();
        // A second start would set the count of robots again, and the round would begin anew.
        EXPECT_EQ(s->robotsToCome, toCome);
        world.RunFor(1.5);
        // The music fades out for the round, so that 1.5 seconds later its volume is 0.
        EXPECT_EQ(world.app()->soundChannels->GetSoundVolume(kTRMusicId), 0);
    }
}

TEST(TRScreenTest, AClickOnTheStartButtonStartsTheRound) {
    RhythmScreenWorld world;
    ASSERT_TRUE(world.Started());
    ASSERT_TRUE(world.Enter());
    TRScreen* s = world.screen();
    const Rect r = *s->startButtonSprites[0]->GetBounds();
    // A point on the face's pixels, found by its own hit test.
    for (i16 y = r.top; y < r.bottom && !s->roundRunning; y += 2) {
        for (i16 x = r.left; x < r.right; x += 2) {
            const Point p{x, y};
            // Bounds are a rectangle but the face need not fill it, so points that the button does
            // not count as its own are passed over.
            if (!s->startButtons[0]->HitTest(&p)) continue;
            world.driver().Click(x, y);
            // Gives the click time to take effect before the outer loop looks at whether the round
            // is running.
            world.driver().Step(5);
            // Leaves only the current row. The outer loop stops because the round has started; if
            // it has not, the search goes on two rows further down.
            break;
        }
    }
    EXPECT_EQ(s->roundRunning, 1);
}

}  // namespace
