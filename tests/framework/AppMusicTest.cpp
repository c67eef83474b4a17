// The App's music, on the fixture set through the program driver: a piece keeps
// playing when named again, starts at its "#1" marker or at its beginning, loops,
// cross-fades in over one second while the previous piece fades out and leaves its
// channel, stops for good, and stays silent without a channel.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Event.h"
#include "engine/sound/AfcSound.h"
#include "engine/sound/SoundChannelManager.h"
#include "game/framework/App.h"
#include "tests/support/ProgramDriver.h"

namespace {

constexpr u32 kSoun = FourCC("SOUN");
constexpr u16 kMusicA = 100, kMusicB = 101;
// The fixture's pieces: one second of silence, a tone from their "#1" marker on.
constexpr const char* kPieceA = "XX_MusicA.afc";
constexpr const char* kPieceB = "XX_MusicB.afc";

// Each test starts a program of its own. A fatal failure in SetUp keeps the test body from
// running, so the bodies use app and sounds without checking them; both are borrowed from the
// running program.
class AppMusicTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(driver.StartAndSettle(), 0);
        app = driver.app();
        sounds = app->soundChannels;
        ASSERT_NE(sounds, nullptr);
    }

    // Whether anything was heard since the capture was cleared.
    bool Heard() {
        // Silence means samples of exactly zero, and an empty capture counts as silence too.
        const std::vector<i16> out = driver.system().Audio().Output();
        return std::any_of(out.begin(), out.end(), [](i16 s) { return s != 0; });
    }

    ProgramDriver driver;
    App* app = nullptr;
    SoundChannelManager* sounds = nullptr;
};

TEST_F(AppMusicTest, NamingThePlayingPieceAgainChangesNothing) {
    AfcSound* a = app->PlayMusic(kMusicA, kSoun, kPieceA, "#1");
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(sounds->IsSoundPlaying(kMusicA));  // silent until the cross-fade
    app->CrossFadeMusic();
    // Running past the one-second fade makes the volume read below the settled one.
    driver.RunFor(1.5);
    ASSERT_TRUE(sounds->IsSoundPlaying(kMusicA));
    const i16 volume = sounds->GetSoundVolume(kMusicA);

    // The id alone decides: another file and no marker still give back the playing sound, and no
    // previous piece is noted for a fade.
    EXPECT_EQ(app->PlayMusic(kMusicA, kSoun, kPieceB, nullptr), a);
    EXPECT_EQ(app->musicId, kMusicA);
    EXPECT_EQ(app->previousMusicId, 0);
    app->CrossFadeMusic();
    // After 0.3 seconds a fade begun anew would still be below full volume, so an equal volume
    // shows that none was started.
    driver.RunFor(0.3);
    EXPECT_TRUE(sounds->HasSound(a));
    EXPECT_EQ(sounds->GetSoundVolume(kMusicA), volume);
}

TEST_F(AppMusicTest, MusicStartsAtItsMarkerOrAtItsBeginningAndLoops) {
    struct Case {
        const char* marker;
        bool heardAtOnce;
    };
    // The piece opens with one second of silence and the test listens for half a second, so a tone
    // means that playing began at the marker. The unknown marker "#9" falls back to the beginning,
    // just as no marker does.
    const Case cases[] = {{"#1", true}, {"#9", false}, {nullptr, false}};
    u16 id = kMusicA;
    for (const Case& c : cases) {
        AfcSound* music = app->PlayMusic(id, kSoun, kPieceA, c.marker);
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(music->looping, 1);
        EXPECT_EQ(music->loopCount, -1);
        // Cleared before the cross-fade, because the music is silent until then and sound from the
        // previous case must not count.
        driver.system().Audio().ClearCapture();
        app->CrossFadeMusic();
        driver.RunFor(0.5);
        EXPECT_EQ(Heard(), c.heardAtOnce) << (c.marker ? c.marker : "no marker");
        // The three-second piece is still there long after its end.
        driver.RunFor(6.0);
        // By now 6.5 seconds have passed, more than twice the length of the piece, so only looping
        // can have kept it playing.
        EXPECT_TRUE(sounds->IsSoundPlaying(id));
        // Gone before the next case listens.
        app->StopMusic();
        driver.RunFor(1.5);
        ++id;
    }
}

TEST_F(AppMusicTest, TheCrossFadeTakesOneSecondAndReleasesTheOldPiece) {
    AfcSound* a = app->PlayMusic(kMusicA, kSoun, kPieceA, "#1");
    app->CrossFadeMusic();
    driver.RunFor(1.5);
    const i16 full = sounds->GetSoundVolume(kMusicA);
    ASSERT_GT(full, 0);

    AfcSound* b = app->PlayMusic(kMusicB, kSoun, kPieceB, "#1");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(app->previousMusicId, kMusicA);
    EXPECT_EQ(app->musicSound, b);
    // Read before the cross-fade starts to change it: this is the volume the fade has to end on,
    // checked again at the end.
    const i16 own = sounds->GetSoundVolume(kMusicB);
    app->CrossFadeMusic();
    std::vector<i16> in, out;
    // Nine steps of 0.1 seconds end at 0.9, just inside the one-second fade. That is why the last
    // samples must still lie below the full volume and above zero.
    for (int i = 0; i < 9; ++i) {
        driver.RunFor(0.1);
        in.push_back(sounds->GetSoundVolume(kMusicB));
        out.push_back(sounds->GetSoundVolume(kMusicA));
    }
    EXPECT_TRUE(std::is_sorted(in.begin(), in.end())) << "the new piece fades in";
    // Sorted when read backwards means that the volume never rises from one sample to the next;
    // equal neighbours pass.
    EXPECT_TRUE(std::is_sorted(out.rbegin(), out.rend())) << "the old piece fades out";
    EXPECT_GT(in.front(), 0);
    EXPECT_LT(in.front(), own / 2);
    EXPECT_LT(in.back(), own);
    EXPECT_GT(out.back(), 0);
    EXPECT_TRUE(sounds->HasSound(a)) << "still fading";

    // This brings the total to 1.4 seconds, past the end of the fade.
    driver.RunFor(0.5);
    EXPECT_FALSE(sounds->HasSound(a)) << "released on its fade's end";
    EXPECT_FALSE(sounds->IsSoundPlaying(kMusicA));
    EXPECT_TRUE(sounds->HasSound(b));
    EXPECT_TRUE(sounds->IsSoundPlaying(kMusicB));
    EXPECT_EQ(sounds->GetSoundVolume(kMusicB), own);
}

TEST_F(AppMusicTest, NamingAPieceTwiceBeforeTheCrossFadeStillFadesItIn) {
    app->PlayMusic(kMusicA, kSoun, kPieceA, "#1");
    AfcSound* again = app->PlayMusic(kMusicA, kSoun, kPieceA, "#1");
    // The piece was not yet playing, so the second call did not leave things as they were: the
    // current and the previous id are now both 100. Fading out the previous piece must not take
    // the new one with it.
    EXPECT_EQ(app->previousMusicId, kMusicA);
    app->CrossFadeMusic();
    driver.RunFor(2.0);
    EXPECT_TRUE(sounds->HasSound(again));
    EXPECT_TRUE(sounds->IsSoundPlaying(kMusicA));
    EXPECT_GT(sounds->GetSoundVolume(kMusicA), 0);
}

TEST_F(AppMusicTest, StoppedMusicIsNotStartedAgainByTheNextCrossFade) {
    AfcSound* a = app->PlayMusic(kMusicA, kSoun, kPieceA, "#1");
    app->CrossFadeMusic();
    driver.RunFor(1.5);
    app->StopMusic();
    // The id and the pointer are cleared at once, while the sound itself keeps its channel until
    // it has faded out.
    EXPECT_EQ(app->musicId, 0);
    EXPECT_EQ(app->musicSound, nullptr);
    driver.RunFor(1.5);
    EXPECT_FALSE(sounds->HasSound(a));
    app->CrossFadeMusic();
    driver.RunFor(0.5);
    EXPECT_FALSE(sounds->IsSoundPlaying(kMusicA));
    app->StopMusic();  // nothing left to stop
}

TEST_F(AppMusicTest, MusicWithoutAChannelLeavesTheScreenSilent) {
    // Voice lines on every channel: playing sounds of priority 129 are never taken.
    for (u16 id = 300; id < 300 + sounds->ChannelCount(); ++id) {
        auto* line = new AfcSound(id, FourCC("VOIC"), "XX_TalkLine.afc", kVoiceStreamBytes);
        line->priority = 129;
        // Each line must really get a channel; with one left free the music would play and the
        // test would show nothing.
        ASSERT_TRUE(sounds->PlaySound(line, 1));
    }
    EXPECT_EQ(app->PlayMusic(kMusicA, kSoun, kPieceA, "#1"), nullptr);
    EXPECT_EQ(app->musicSound, nullptr);
    // The id is kept although there is no sound, so the cross-fade below has to cope with a music
    // id that has nothing behind it.
    EXPECT_EQ(app->musicId, kMusicA);
    app->CrossFadeMusic();
    driver.RunFor(0.5);
    EXPECT_FALSE(sounds->IsSoundPlaying(kMusicA));
    EXPECT_TRUE(driver.Running());
}

TEST_F(AppMusicTest, EveryMusicNoticeIsHandledAndOnlyASilentFadeEndReleases) {
    AfcSound* a = app->PlayMusic(kMusicA, kSoun, kPieceA, "#1");
    app->CrossFadeMusic();
    driver.RunFor(1.5);
    // The sound is at full volume here, so none of these notices may release it, whatever the
    // parameter.
    for (i32 param : {-1, -2, -3, 1}) {
        Event e = MakeEvent(app, a, 10001, param);
        e.SetDataPointer(a);
        EXPECT_TRUE(app->HandleEvent(&e)) << param;
        EXPECT_TRUE(sounds->HasSound(a)) << param;  // playing at full volume
    }
    // This notice names no sound, neither as its source nor as its data, and must still be
    // reported as handled.
    Event unknown = MakeEvent(app, nullptr, 10001, -3);
    EXPECT_TRUE(app->HandleEvent(&unknown));
}

}  // namespace
