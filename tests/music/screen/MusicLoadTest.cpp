// The band room after loading: what lies on each layer, which buttons show, the
// sounds, the timers, and the Index page as it looks a second later.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "engine/core/Random.h"
#include "engine/core/SystemUtil.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/SequenceSprite.h"
#include "engine/drawables/TalkingSprite.h"
#include "engine/sound/SoundChannelManager.h"
#include "engine/sound/SoundFkt.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/GlowSprite.h"
#include "game/music/model/MusicKeyboard.h"
#include "game/music/model/MusicStaff.h"
#include "tests/music/screen/MusicRun.h"

namespace {

// What one layer should hold: how many sprites lie on it, and how many of those are visible right
// after loading.
struct LayerCase {
    u16 layer;
    size_t count;
    size_t shown;
};

TEST(MusicLoadTest, EachLayerHoldsWhatTheBandRoomPutsThere) {
    MusicRun run;
    run.BeenHere();
    ASSERT_TRUE(run.Enter());
    // A count above the shown number means hidden sprites wait there: layer 140 holds five and
    // shows one of them, the Index picture.
    const LayerCase cases[] = {
        {140, 5, 1},  {141, 2, 2},  {187, 1, 0},  {189, 1, 1},  {190, 2, 2},   {191, 1, 1},  {192, 1, 1},  {193, 1, 1},
        {194, 1, 1},  {195, 1, 1},  {196, 1, 1},  {197, 3, 1},  {198, 1, 1},   {500, 2, 2},  {501, 1, 1},  {1000, 1, 0},
        {1100, 1, 1}, {1101, 1, 1}, {1102, 1, 1}, {1103, 1, 1}, {1104, 1, 1},  {1105, 1, 1}, {1201, 1, 1}, {1202, 2, 2},
        {1203, 2, 2}, {1204, 2, 2}, {1205, 1, 1}, {1206, 1, 1}, {1207, 1, 1},  {1400, 3, 3}, {1401, 1, 1}, {1500, 1, 1},
        {1601, 1, 1}, {1602, 1, 0}, {1603, 1, 0}, {1700, 1, 1}, {31995, 1, 0},
    };
    for (const LayerCase& c : cases) {
        SCOPED_TRACE(c.layer);
        const std::vector<Sprite*> members = run.AtLayer(c.layer);
        EXPECT_EQ(members.size(), c.count);
        size_t shown = 0;
        for (Sprite* s : members) shown += s->IsShown();
        EXPECT_EQ(shown, c.shown);
    }
    MUScreen* music = run.Music();
    // The index into AtLayer matters here and below, because sprites that share a layer are told
    // apart by their order on it.
    EXPECT_EQ(run.AtLayer(140)[0], music->modePictures[kMusicIndex]);
    EXPECT_TRUE(music->modePictures[kMusicIndex]->IsShown());
    EXPECT_EQ(run.AtLayer(1000)[0], music->staff);
    // The staff is hidden on the Index page, but it must already cover the same area as the
    // picture.
    EXPECT_EQ(*music->staff->GetBounds(), *music->modePictures[kMusicIndex]->GetBounds());
    EXPECT_EQ(run.AtLayer(31995)[0], music->introGlow);
    EXPECT_EQ(run.AtLayer(141)[1], music->thumbGlow);
    EXPECT_EQ(run.AtLayer(1601)[0], music->skivSprite);
    // One animation holds the pictures of all levels, so each level's sprite stands on the frame
    // with its own number.
    for (u32 i = 0; i < kMusicLevels; ++i) EXPECT_EQ(music->levelSprites[i]->GetFrame(), i);
}

TEST(MusicLoadTest, TheInstrumentsShowTheStoredInstrument) {
    // -1 stands for no stored record, where the default 10 is expected; 3 and 16 must come through
    // unchanged.
    for (int stored : {-1, 3, 16}) {
        SCOPED_TRACE(stored);
        MusicRun run;
        run.BeenHere();
        // The record is two bytes, lowest first, so 16 is stored as 16, 0.
        if (stored >= 0) run.Put("MUIN", {u8(stored), 0});
        ASSERT_TRUE(run.Enter());
        AnimSprite* instruments = run.Music()->instrumentsSprite;
        EXPECT_EQ(instruments->GetPosition().x, 509);
        EXPECT_EQ(instruments->GetPosition().y, 323);
        EXPECT_EQ(instruments->GetFrame(), u32(stored < 0 ? 10 : stored));
        // Picture and keyboard must agree, or the player would see one instrument and hear
        // another.
        EXPECT_EQ(run.Music()->keyboard->instrument, stored < 0 ? 10 : stored);
    }
}

TEST(MusicLoadTest, TheCharactersStartWhereTheirTablesSay) {
    MusicRun run;
    run.BeenHere();
    ASSERT_TRUE(run.Enter());
    MUScreen* music = run.Music();
    const u32 frames[kBandPlayers] = {16, 27, 14};
    for (u32 i = 0; i < kBandPlayers; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(music->bandSprites[i]->GetWantedSequence(), 4);
        EXPECT_EQ(music->bandSprites[i]->GetFrame(), frames[i]);
        EXPECT_EQ(music->bandSprites[i]->doneEvent.type, u32(kMusicBandStep));
        // All players send the same event type when a sequence ends, so the data has to carry the
        // player's index.
        EXPECT_EQ(music->bandSprites[i]->doneEvent.DataI32(), i32(i));
        // Resting players fidget after a while.
        EXPECT_NE(music->bandTimerIds[i], 0);
    }
    for (SequenceSprite* tip : {music->tipSprite, music->tipShadowSprite}) EXPECT_EQ(tip->GetWantedSequence(), 0);
    EXPECT_EQ(music->tipSprite->doneEvent.type, u32(kMusicTipStep));
    // The shadow runs the same sequences as the tip but sends no event, so a finished step is
    // reported once and not twice.
    EXPECT_EQ(music->tipShadowSprite->doneEvent.type, 0u);
    EXPECT_EQ(music->tipTimerId, 0);
    EXPECT_EQ(music->pellorASprite->doneEvent.type, u32(kMusicPellorStep));
    EXPECT_TRUE(music->pellorBSprite->IsPlaying());
    EXPECT_EQ(music->skivSprite->doneEvent.type, u32(kMusicSkivStep));
    // The talking and extra sprites stay hidden while the plain one is in use.
    EXPECT_FALSE(music->skivTalkSprite->IsShown());
    EXPECT_FALSE(music->skivExtraSprite->IsShown());
    EXPECT_FALSE(music->waveSprite->IsShown());
    EXPECT_FALSE(music->waveSprite->talking);
}

TEST(MusicLoadTest, OnlyTheFreePlayButtonAndTheThumbnailsShowOnTheIndexPage) {
    MusicRun run;
    run.BeenHere();
    ASSERT_TRUE(run.Enter());
    EXPECT_TRUE(run.AtLayer(kMusicFreePlayCommand)[0]->IsShown());
    // Each thumbnail lies alone on a layer whose number is also its command, so a layer lookup
    // finds the sprite for a command.
    for (u16 command = kMusicFirstThumbCommand; command < kMusicFirstThumbCommand + kThumbSlots; ++command) {
        ASSERT_EQ(run.AtLayer(command).size(), 1u);
        EXPECT_TRUE(run.AtLayer(command)[0]->IsShown());
    }
    struct Hidden {
        u16 command;
        size_t count;
    };
    for (const Hidden& h : {Hidden{177, 1}, {178, 1}, {179, 1}, {182, 1}, {183, 1}, {184, 3}, {185, 1}, {186, 1}}) {
        SCOPED_TRACE(h.command);
        const std::vector<Sprite*> buttons = run.AtLayer(h.command);
        EXPECT_EQ(buttons.size(), h.count);
        // The buttons of the other sub-screens exist from the start and are merely hidden, so a
        // switch only has to show them.
        for (Sprite* b : buttons) EXPECT_FALSE(b->IsShown());
    }
    EXPECT_NE(run.Music()->backButton, nullptr);
    EXPECT_NE(run.Music()->helpButton, nullptr);
    // No slot is solved here, and this button comes only when all of them are.
    EXPECT_EQ(run.Music()->certificateButton, nullptr);
}

TEST(MusicLoadTest, TheMusicStopsTheAmbienceFadesInAndTheSamplesLoop) {
    MusicRun run;
    run.BeenHere();
    // Music is started before the screen is asked for, so that the musicId of 0 below shows that
    // loading stopped it.
    run.driver.app()->PlayMusic(24103, FourCC("SOUN"), "AS_Music.afc", nullptr);
    run.driver.app()->CrossFadeMusic();
    run.Request();
    ASSERT_TRUE(run.Loaded());
    MUScreen* music = run.Music();
    SoundChannelManager* sounds = run.driver.app()->soundChannels;
    EXPECT_EQ(run.driver.app()->musicId, 0);
    ASSERT_NE(music->ambience, nullptr);
    EXPECT_TRUE(sounds->HasSound(music->ambience));
    EXPECT_EQ(music->ambience->priority, 128);
    // -1 makes the sound loop without end.
    EXPECT_EQ(music->ambience->loopCount, -1);
    // The sound object holds the target volume, while the channel manager reports the current one,
    // which the fade raises towards it.
    const i16 full = music->ambience->volume;
    // Part of the way into the fade the volume must lie strictly between 0 and the target; at 1.2
    // s in all it must have arrived.
    run.driver.RunFor(0.4);
    const i16 rising = sounds->GetSoundVolume(kAmbienceSoundId);
    EXPECT_GT(rising, 0);
    EXPECT_LT(rising, full);
    run.driver.RunFor(0.8);
    EXPECT_EQ(sounds->GetSoundVolume(kAmbienceSoundId), full);
    EXPECT_TRUE(sounds->IsSoundPlaying(kAmbienceSoundId));
    for (i16 c = 0; c < 6; ++c) {
        SCOPED_TRACE(c);
        SoundFkt* chord = music->keyboard->chordSounds[c];
        SoundFkt* jam = music->keyboard->jamSounds[c];
        ASSERT_NE(chord, nullptr);
        ASSERT_NE(jam, nullptr);
        // The six chord samples take the ids 100 to 105, and the jam samples below take 200 to 205
        // in the same way.
        EXPECT_EQ(chord->soundId, 100 + c);
        // Three stream buffers of the asked size, each whole frames.
        EXPECT_NEAR(chord->GetStreamBytes() / 3.0, 44100, 16);
        EXPECT_EQ(chord->volume, 50);
        EXPECT_EQ(chord->loopCount, -1);
        EXPECT_EQ(jam->soundId, 200 + c);
        EXPECT_NEAR(jam->GetStreamBytes() / 3.0, 600000, 16);
        EXPECT_EQ(jam->loopCount, -1);
        // A jam sample reports its end to the screen with this event type.
        EXPECT_EQ(jam->doneType, 114u);
        EXPECT_EQ(jam->notifyTarget, music);
    }
}

TEST(MusicLoadTest, TheCheckComesEveryHalfSecondAndTheIdleEventOnceBetweenTwoAndThreeMinutes) {
    ProgramDriverOptions options = MusicSetOptions();
    // A step of 50 ms lets the 182 s run quickly and still fits the tolerance of 0.06 s on the
    // half-second checks below.
    options.stepMs = 50;
    MusicRun run(options);
    run.BeenHere();
    // The test draws the same numbers the load will draw, in the same order, to learn the idle
    // time beforehand. One draw more or less during loading would give a different time.
    gRandomSeed = 2025;
    // The players' idle timers draw first, then the return line, then the idle time.
    for (u32 i = 0; i < kBandPlayers; ++i) RandomBelow(4);
    RandomBelow(4);
    // The draw gives 0 to 60, so the idle time lies between 120 and 180 s.
    const double idleAfter = 120.0 + RandomBelow(61);
    // Set back after the rehearsal, so that the load draws the same values.
    gRandomSeed = 2025;
    run.Request();
    ASSERT_TRUE(run.Loaded());
    const double loaded = GetSeconds();
    // Runs past the latest possible idle time of 180 s.
    run.driver.RunFor(182.0);
    const std::vector<double> checks = run.ArrivalsOf(kMusicCheck);
    // Two checks a second for 182 s make about 364; the lower limit only makes sure that the loop
    // below has enough gaps to compare.
    ASSERT_GT(checks.size(), 300u);
    for (size_t i = 1; i < checks.size(); ++i) EXPECT_NEAR(checks[i] - checks[i - 1], 0.5, 0.06);
    const std::vector<double> idle = run.ArrivalsOf(kMusicIdle);
    // A second event cannot fit in: the first comes after 120 s at the earliest, and the next at
    // least 120 s after that, beyond the 182 s.
    ASSERT_EQ(idle.size(), 1u);
    EXPECT_NEAR(idle[0] - loaded, idleAfter, 0.1);
    EXPECT_GE(idle[0] - loaded, 120.0);
    EXPECT_LE(idle[0] - loaded, 180.1);
}

// Everything a sub-screen shows, by the layers they lie on; the pictures by their own.
std::vector<Sprite*> SubScreenObjects(MusicRun& run, u32 mode, u32 slot) {
    // The list is built from the screen's fields and layers for one sub-screen. The tests compare
    // it with what ShowSubScreen really shows, so an item added to a sub-screen has to be added
    // here too.
    MUScreen* m = run.Music();
    const auto at = [&](u16 layer) { return run.AtLayer(layer); };
    std::vector<Sprite*> objects;
    const auto add = [&](const std::vector<Sprite*>& more) { objects.insert(objects.end(), more.begin(), more.end()); };
    switch (mode) {
        case kMusicIndex:
            add({m->modePictures[0], m->levelMarker, m->levelCover, m->nameCaptionSprite, m->freePlayButtonSprite});
            // These 32 layers hold the thumbnails of all four levels; those of the levels not in
            // view are shown too, but parked outside the picture.
            for (u16 layer = 142; layer <= 173; ++layer) add(at(layer));
            for (u16 layer = 192; layer <= 195; ++layer) add(at(layer));
            break;
        case kMusicScale:
            add({m->modePictures[1], m->staff, m->hintButtonSprite, m->backButtonSprites[1]});
            break;
        case kMusicSolved:
            add({m->modePictures[2], m->titleCaptionSprite, m->replayButtonSprite, m->singButtonSprite,
                 m->backButtonSprites[0]});
            // Slot 31 has no print button, so the list depends on the slot as well as on the mode.
            if (slot != 31) add({m->printButtonSprite});
            break;
        case kMusicFreePlay:
            // The staff and this back button also belong to the Scale page, so hiding one
            // sub-screen after showing another would take away shared items.
            add({m->modePictures[4], m->staff, m->backButtonSprites[1], m->playButtonSprite, m->recButtonSprite,
                 m->stopButtonSprite});
            break;
        case kMusicSing:
            add({m->modePictures[3], m->singCaptionSprite, m->backButtonSprites[2], m->waveSprite});
            break;
    }
    return objects;
}

TEST(MusicLoadTest, EachSubScreenShowsItsPictureAndWhatItLists) {
    MusicRun run;
    run.BeenHere();
    ASSERT_TRUE(run.Enter());
    MUScreen* music = run.Music();
    // Every object some sub-screen lists.
    std::set<Sprite*> all;
    for (u32 mode = 0; mode < kMusicModeCount; ++mode) {
        // Slot 0 is used so that the print button, which slot 31 leaves out, gets into the set.
        for (Sprite* s : SubScreenObjects(run, mode, 0)) all.insert(s);
    }
    // A null would mean that the screen did not create a listed sprite, and the loops below would
    // crash on it.
    ASSERT_EQ(all.count(nullptr), 0u);
    // Entering left the Index page showing. Hiding it first gives an empty start, so whatever
    // shows later comes from the case itself.
    music->ShowSubScreen(kMusicIndex, false);
    for (Sprite* s : all) EXPECT_FALSE(s->IsShown());
    struct Case {
        u32 mode;
        u32 slot;
    };
    // The last case goes back to the Index with another slot, to show that neither the earlier
    // pages nor the slot change what it lists.
    const Case cases[] = {{kMusicIndex, 0},    {kMusicScale, 0}, {kMusicSolved, 0}, {kMusicSolved, 31},
                          {kMusicFreePlay, 0}, {kMusicSing, 0},  {kMusicIndex, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", slot " << c.slot);
        music->currentSlot = c.slot;
        // Any frame but 0 would do; it makes the return to frame 0 on the Sing page visible.
        music->waveSprite->SetFrame(7);
        music->ShowSubScreen(c.mode, true);
        const std::vector<Sprite*> listed = SubScreenObjects(run, c.mode, c.slot);
        // The loop covers the whole set and not just the listed sprites, so one that shows where
        // it does not belong fails as well.
        for (Sprite* s : all) {
            const bool wanted = std::find(listed.begin(), listed.end(), s) != listed.end();
            EXPECT_EQ(s->IsShown(), wanted) << "layer " << s->GetLayer();
        }
        if (c.mode == kMusicSing) {
            EXPECT_EQ(music->waveSprite->GetFrame(), 0u);
        }
        // Hiding must undo everything that showing did, or the next case would start with
        // leftovers.
        music->ShowSubScreen(c.mode, false);
        for (Sprite* s : all) EXPECT_FALSE(s->IsShown()) << "layer " << s->GetLayer();
    }
}

void CheckIndexGolden(bool is565) {
    MusicRun run(MusicSetOptions({}, is565));
    // The flag chooses between the two 16-bit pixel formats, 565 and 555, which round colours
    // differently and so have a picture each.
    run.BeenHere();
    // Three solved slots of level 1 put both solved and unsolved thumbnails into the picture.
    run.Solve({8, 9, 10});
    // Set before entering, because loading already draws random numbers, and the picture must come
    // out the same on every run.
    gRandomSeed = 5;
    ASSERT_TRUE(run.Enter());
    // The pointer is put at a fixed place, so that its position cannot change the frame.
    run.driver.MoveMouse(600, 200);
    run.driver.RunFor(1.0);
    const std::string path = std::string(VINTREL_MUSIC_GOLDEN) + "/Index" + (is565 ? "565.png" : "555.png");
    // False means that the stored picture was written anew instead of compared, and the message
    // makes such a run noticeable.
    if (!run.driver.MatchGoldenFrame(path)) std::printf("rewrote %s\n", path.c_str());
}

TEST(MusicLoadTest, TheIndexPageASecondAfterLoadingMatchesItsPicture) {
    CheckIndexGolden(true);
    CheckIndexGolden(false);
}

}  // namespace
