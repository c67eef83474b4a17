// A streamed AIFF sound from the resource files on a channel of the headless output:
// the fill reloads the sound's stream buffers as it refills, the output is the file's
// samples byte for byte, and its markers arrive as events and volume changes.
#include "SoundTestSupport.h"
#include "engine/sound/AIFFSoundFkt.h"
#include "tests/sound/SoundResourceFixture.h"
#include "tools/lib/AiffWriter.h"

namespace {

class StreamedPlayback : public SoundChannelsTest {
  protected:
    StreamedPlayback() : SoundChannelsTest(2) {}

    SoundClock clock{headless_, [this] { return app_->timerQueue; }};
};

TEST_F(StreamedPlayback, FileSamplesPlayByteForByteWithTheirMarks) {
    PcmSound pcm;
    pcm.samples.resize(22050 * 3 + 123);
    for (std::size_t i = 0; i < pcm.samples.size(); ++i) pcm.samples[i] = i16((i * 37) % 20000 - 10000);
    SoundFileExtras extras;
    extras.markers = {{"VOL:50", 0}, {"Hit", 30000}, {"VOL:20", 44100}};
    Store("SOUN", "MU_Scale.aif", EncodeAiff(pcm, extras));
    Serve();

    EventLog log;
    auto* sound = new AIFFSoundFkt(9, FourCC("SOUN"), "MU_Scale.aif", 30000);  // streamed: three small buffers
    sound->SetNotifyTarget(&log);
    ASSERT_TRUE(manager->PlaySound(sound, 1));
    EXPECT_EQ(manager->GetSoundVolume(9), 50);

    double quieter = -1;
    while (manager->IsSoundPlaying(9) && clock.elapsedMs < 5000) {
        clock.Advance(10);
        if (quieter < 0 && manager->GetSoundVolume(9) == 20) quieter = GetSeconds();
    }
    clock.Advance(200);
    EXPECT_NEAR(quieter, 2.0, 0.02);

    const platform::HeadlessAudio& audio = headless_.Audio();
    const std::vector<u8> played = audio.Buffer(audio.BufferCount() - 1).played;
    const std::vector<u8> expected = PcmBytes(pcm.samples);
    ASSERT_GE(played.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), played.begin()));

    const auto done = log.OfType(kSoundDoneEvent);
    ASSERT_EQ(done.size(), 3u);
    EXPECT_EQ(done[0].param, -1);
    EXPECT_GT(done[1].param, 0);  // "Hit"
    EXPECT_NEAR(done[1].time, 30000.0 / 22050, 0.02);
    EXPECT_EQ(done[2].param, -2);
    EXPECT_NEAR(done[2].time, double(pcm.samples.size()) / 22050, 0.1);
}

}  // namespace
