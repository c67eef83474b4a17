// What the AIFF reader adds to the streamed sound: sample conversion and its markers.
#include "engine/sound/AIFFSoundFkt.h"
#include "tests/sound/SoundResourceFixture.h"
#include "tools/lib/AiffWriter.h"

namespace {

class AIFFSound : public SoundResourceTest {
  protected:
    std::unique_ptr<AIFFSoundFkt> Open(const std::vector<u8>& file, u32 bufferBytes = 100000) {
        Store("SOUN", "MU_CMaj.aif", file);
        Serve();
        auto sound = std::make_unique<AIFFSoundFkt>(3, FourCC("SOUN"), "MU_CMaj.aif", bufferBytes);
        sound->Open();
        return sound;
    }
};

}  // namespace

TEST_F(AIFFSound, DeliversUnsignedBytesAndLittleEndianWords) {
    PcmSound pcm;
    pcm.channels = 2;
    pcm.samples = {0x0000, 0x1234, i16(0x8000), 0x7F00, -256, 0x0100};
    auto eight = Open(EncodeAiff(pcm, {}, 8));
    ASSERT_TRUE(eight->IsOpened());
    EXPECT_EQ(eight->bitsPerSample, 8);
    EXPECT_EQ(eight->channels, 2);
    EXPECT_EQ(eight->bytesPerFrame, 2);
    EXPECT_EQ(eight->lengthFrames, 3u);
    EXPECT_EQ(ReadSound(*eight, 100).bytes, (std::vector<u8>{0x80, 0x92, 0x00, 0xFF, 0x7F, 0x81}));

    auto sixteen = Open(EncodeAiff(pcm, {}, 16));
    EXPECT_EQ(sixteen->bytesPerFrame, 4);
    EXPECT_EQ(ReadSound(*sixteen, 100).bytes, PcmBytes(pcm.samples));
}

TEST_F(AIFFSound, AnEarlyVolumeMarkSetsTheVolumeAndPlaybackKeepsIt) {
    PcmSound pcm;
    pcm.samples.assign(22050, 1000);
    SoundFileExtras extras;
    extras.markers = {{"VOL:50", 0}, {"Hit", 5000}, {"VOL:20", 11025}};
    auto sound = Open(EncodeAiff(pcm, extras));
    EXPECT_EQ(sound->volume, 50);
    EXPECT_EQ(sound->currentVolume, 50);

    // The first read reports the mark at frame 0; applied the way playback applies a volume mark, it leaves the volume
    // where it is.
    std::vector<u8> out(4096);
    u32 n = 4096;
    SoundMark marks[5];
    i16 count = 5;
    sound->Read(out.data(), &n, &count, marks);
    ASSERT_EQ(count, 2);  // the start mark and the volume mark
    i16 value = 0;
    ASSERT_TRUE(sound->GetVolumeMark(u16(marks[1].id), &value));
    EXPECT_LE(marks[1].id, 0);
    EXPECT_EQ(value, 50);
    sound->SetVolumeKeepingRatio(value);
    EXPECT_EQ(sound->currentVolume, 50);

    // The later volume mark is one to play, not applied at open.
    EXPECT_EQ(sound->GetMarkCount(), 3);
    u32 frame = 0;
    EXPECT_TRUE(sound->FindMarkByName("vol:20", &frame));
    EXPECT_EQ(frame, 11025u);
    EXPECT_TRUE(sound->IsVolumeMark(u16(sound->Markers()[2].id)));
    EXPECT_FALSE(sound->IsVolumeMark(u16(sound->Markers()[1].id)));
}

TEST_F(AIFFSound, AVolumeMarkAfterTheFirstTenthIsNotAppliedAtOpen) {
    PcmSound pcm;
    pcm.sampleRate = 11025;
    pcm.samples.assign(11025, 0);
    SoundFileExtras extras;
    extras.markers = {{"VOL:30", 1103}};  // just past 0.1 s
    auto sound = Open(EncodeAiff(pcm, extras));
    EXPECT_EQ(sound->volume, 100);
    extras.markers = {{"VOL:30", 1102}};
    EXPECT_EQ(Open(EncodeAiff(pcm, extras))->volume, 30);
}
