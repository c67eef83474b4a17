// Voice lines over the fixture set: when a caption box shows, the reading time of a
// line without sound, the frame's palette by caption colour, the end of a line in two
// events, a line replaced by the next, and a help line whose channel was taken.
#include "engine/sound/AfcSound.h"
#include "game/framework/HelpButton.h"
#include "game/framework/PrefsFile.h"
#include "game/framework/TextBox.h"
#include "tests/framework/ScreenFixtures.h"

namespace {

constexpr u8 kGreen = 243;

class VoiceLineTest : public ScreenTest {
  protected:
    void SetCaptionsOption(u8 on) { ASSERT_EQ(app->options->Put(FourCC("SUBT"), &on, 1), 0); }
    // The sound told the screen that it reached its end.
    bool SoundFinished() const {
        for (const NotedEvent& e : screen->Seen(kScreenVoiceFinished))
            if (e.param == -2) return true;
        return false;
    }
};

TEST_F(VoiceLineTest, TheCaptionBoxShowsByModeOptionAndSound) {
    struct Case {
        u8 mode;
        u8 captions;  // the 'SUBT' option
        const char* key;
        bool box;
    };
    // "XXTalk" has a sound, "XXQuiet10" none.
    const Case cases[] = {
        {kCaptionByOption, 0, "XXTalk", false},       {kCaptionByOption, 1, "XXTalk", true},
        {kCaptionByOption, 0, "XXQuiet10", true},     {kCaptionWithoutSound, 1, "XXTalk", false},
        {kCaptionWithoutSound, 0, "XXQuiet10", true}, {kCaptionAlways, 0, "XXTalk", true},
        {kCaptionAlways, 0, "XXQuiet10", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << int(c.mode) << " SUBT " << int(c.captions) << " " << c.key);
        SetCaptionsOption(c.captions);
        AfcSound* sound = screen->PlayVoice(c.key, kGreen, 0, c.mode);
        EXPECT_EQ(sound != nullptr, std::string(c.key) == "XXTalk");
        EXPECT_EQ(screen->voiceCaption != nullptr, c.box);
        if (screen->voiceCaption) {
            EXPECT_EQ(screen->voiceCaption->layer, 31998);
            EXPECT_EQ(screen->voiceCaption->fontNumber, 5u);
            EXPECT_EQ(screen->voiceCaption->paletteSlot, 99u);
        }
        EXPECT_TRUE(screen->IsVoicePlaying());
        screen->StopVoice();
    }
}

TEST_F(VoiceLineTest, ALineWithoutSoundEndsAfterItsReadingTime) {
    struct Case {
        const char* key;
        u8 colour;
        double seconds;
    };
    // 10 characters read in the shortest time, 30 in 30 x 0.08 s; a key missing from
    // the table has no text; colour 0 shows no box but ends all the same.
    const Case cases[] = {
        {"XXQuiet10", kGreen, 1.0}, {"XXQuiet30", kGreen, 2.4}, {"XXNoSuchKey", kGreen, 1.0}, {"XXQuiet30", 0, 2.4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        screen->seen.clear();
        const double start = GetSeconds();
        EXPECT_EQ(screen->PlayVoice(c.key, c.colour, 3, kCaptionByOption), nullptr);
        EXPECT_EQ(screen->voiceCaption != nullptr, c.colour != 0);
        ASSERT_TRUE(driver.RunUntil([&] { return !screen->Seen(kScreenVoiceEnded).empty(); }, 2000));
        const NotedEvent ended = screen->Seen(kScreenVoiceEnded)[0];
        EXPECT_NEAR(ended.seconds - start, c.seconds, 0.05);
        EXPECT_EQ(ended.param, -2);
        EXPECT_EQ(ended.data, nullptr);
        EXPECT_EQ(screen->voiceCaption, nullptr);
        EXPECT_FALSE(screen->IsVoicePlaying());
    }
}

TEST_F(VoiceLineTest, TheCaptionColourPicksTheFramesPalette) {
    const std::pair<u8, u32> cases[] = {{242, 90}, {243, 92}, {245, 88}, {248, 91}, {1, 89}, {250, 89}};
    for (const auto& [colour, slot] : cases) {
        screen->PlayVoice("XXQuiet10", colour, 0, kCaptionAlways);
        ASSERT_NE(screen->voiceCaption, nullptr);
        EXPECT_EQ(screen->voiceCaption->frameColour, slot) << int(colour);
    }
}

TEST_F(VoiceLineTest, TheSoundsEndGivesItsNoticeAndTheLinesEndAFifthOfASecondLaterTwice) {
    AfcSound* sound = screen->PlayVoice("XXTalk", kGreen, 0, kCaptionAlways);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(screen->voiceSound, sound);
    EXPECT_EQ(sound->soundId, kVoiceSoundId);
    EXPECT_EQ(sound->priority, 129);
    ASSERT_TRUE(SoundPlaying(kVoiceSoundId));
    ASSERT_TRUE(driver.RunUntil([&] { return SoundFinished(); }, 5000));
    const double soundEnd = GetSeconds();
    EXPECT_TRUE(screen->Seen(kScreenVoiceEnded).empty());
    EXPECT_TRUE(screen->IsVoicePlaying());
    EXPECT_NE(screen->voiceCaption, nullptr);
    ASSERT_TRUE(driver.RunUntil([&] { return !screen->Seen(kScreenVoiceEnded).empty(); }, 1000));
    const NotedEvent ended = screen->Seen(kScreenVoiceEnded)[0];
    EXPECT_NEAR(ended.seconds - soundEnd, 0.4, 0.05);
    EXPECT_EQ(ended.param, -2);
    EXPECT_EQ(ended.data, sound);
    EXPECT_EQ(screen->voiceSound, nullptr);
    EXPECT_EQ(screen->voiceCaption, nullptr);
    EXPECT_FALSE(screen->IsVoicePlaying());
}

TEST_F(VoiceLineTest, ANewLineTakesTheOldOnesSoundAndBoxAtOnce) {
    screen->PlayVoice("XXTalk", kGreen, 0, kCaptionAlways);
    driver.RunFor(0.5);
    TextBox* oldBox = screen->voiceCaption;
    ASSERT_NE(oldBox, nullptr);
    screen->PlayVoice("XXQuiet10", kGreen, 3, kCaptionAlways);
    EXPECT_FALSE(SoundPlaying(kVoiceSoundId));
    EXPECT_EQ(screen->voiceSound, nullptr);
    ASSERT_NE(screen->voiceCaption, nullptr);
    EXPECT_EQ(std::string(screen->voiceCaption->GetText()), "Quiet line");
    driver.RunFor(3.0);
    // Only the new line's end arrives.
    const auto ended = screen->Seen(kScreenVoiceEnded);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].data, nullptr);
}

TEST_F(VoiceLineTest, AHelpLineWhoseChannelWentToAnEffectStopsTheTalking) {
    ClickAt(kOnHelp);
    ASSERT_TRUE(SoundPlaying(kHelpSoundId));
    ASSERT_EQ(screen->helpButton->talking, 1);
    ASSERT_TRUE(driver.RunUntil([&] { return SoundFinished(); }, 5000));
    // The channel stops once its last samples have played.
    ASSERT_TRUE(driver.RunUntil([&] { return !SoundPlaying(kHelpSoundId); }, 100));
    ASSERT_NE(screen->captionTimer, 0);
    // Before its end arrives, effects fill every channel, and the help line's stopped
    // channel goes to one of them, which deletes the line.
    SoundChannelManager* sounds = app->soundChannels;
    for (u16 id = 1; id <= sounds->ChannelCount(); ++id) {
        ASSERT_TRUE(sounds->PlaySound(new AfcSound(id, FourCC("SOUN"), "XX_MusicA.afc", kVoiceStreamBytes), 1));
    }
    ASSERT_TRUE(driver.RunUntil([&] { return !screen->Seen(kScreenVoiceEnded).empty(); }, 1000));
    EXPECT_EQ(screen->helpButton->talking, 0);
    EXPECT_FALSE(screen->IsVoicePlaying());
}

}  // namespace
