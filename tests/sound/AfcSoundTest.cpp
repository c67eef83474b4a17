// Compressed sounds from the resource files: streamed decoding against the whole-file decoder, seeking, loops, markers
// by name and mouth positions.
#include "engine/sound/AfcSound.h"
#include "tests/sound/SoundResourceFixture.h"
#include "tools/lib/AfcEncoder.h"
#include "tools/lib/AfcFileDecoder.h"
#include "tools/lib/SoundSignals.h"

namespace {

// Encodes generated sounds, stores them as resources and plays them back through the streaming
// decoder. The fixture's Make does this whole path and can also hand back the whole-file decoder's
// samples, which serve as the reference because the coding loses detail against the source. Tests
// then pull bytes with ReadSound and compare them, along with the marks met on the way. Ring sizes
// are chosen so that both kinds of sound occur: those decoded whole and those streamed through
// three buffers.
constexpr u32 kVoiceBuffer = 0x21000;

class AfcSoundTest : public SoundResourceTest {
  protected:
    // Encodes, stores and opens the sound; `decoded` gets what the whole-file decoder makes of it.
    std::unique_ptr<AfcSound> Make(const PcmSound& pcm, const AfcEncodeOptions& options, u32 bufferBytes,
                                   PcmSound* decoded = nullptr, const char* type = "VOIC") {
        std::vector<u8> file = EncodeAfc(pcm, options);
        if (decoded) {
            EXPECT_EQ(DecodeAfcFile(file, decoded), 0);
        }
        // The file has to be stored before Serve, and both have to come before Open, which looks
        // the resource up by type and name.
        Store(type, "XXLine.afc", file);
        Serve();
        // Going through std::string compares the characters; == on two char pointers would compare
        // addresses. A type other than VOIC is opened as SOUN.
        auto sound = std::make_unique<AfcSound>(25000, FourCC(type == std::string("VOIC") ? "VOIC" : "SOUN"),
                                                "XXLine.afc", bufferBytes);
        sound->Open();
        return sound;
    }
};

}  // namespace

TEST_F(AfcSoundTest, StreamsTheSameSamplesAsTheWholeFileDecoder) {
    struct Case {
        const char* what;
        PcmSound pcm;
        u32 bufferBytes;
        bool fits;
    } cases[] = {
        {"speech larger than the ring", MakeSpeechSignal(10 * 22050), kVoiceBuffer, false},
        {"stereo music larger than the ring", MakeToneSignal(5 * 22050, 22050, 2), kVoiceBuffer, false},
        {"an effect that fits", MakeToneSignal(20000), 44100, true},
        {"a ring smaller than one block", MakeSpeechSignal(9000), 1024, false},
        {"a ring of a few frames", MakeToneSignal(3000, 11025, 2), 8, false},
    };
    for (const Case& c : cases) {
        PcmSound decoded;
        auto sound = Make(c.pcm, {}, c.bufferBytes, &decoded);
        ASSERT_TRUE(sound->IsOpened()) << c.what;
        // Ten seconds of mono speech take 441000 bytes, more than the ring's 3 * 135168 = 405504,
        // so they stream. The effect's 40000 bytes fit even in a single buffer of 44100.
        EXPECT_EQ(sound->Fits(), c.fits) << c.what;
        EXPECT_EQ(sound->HasStream(), !c.fits) << c.what;
        EXPECT_EQ(sound->channels, c.pcm.channels);
        EXPECT_EQ(sound->sampleRate, c.pcm.sampleRate);
        EXPECT_EQ(sound->lengthFrames, c.pcm.Frames());
        ReadResult all = ReadSound(*sound, 45056);
        EXPECT_EQ(all.bytes, PcmBytes(decoded.samples)) << c.what;
        EXPECT_TRUE(sound->IsExhausted());
    }
}

TEST_F(AfcSoundTest, RewindStartsAtTheBlockOfTheFrame) {
    PcmSound decoded;
    // A ring of three 16-byte buffers: 24 frames, all of block 2 when read from 3000.
    auto sound = Make(MakeSpeechSignal(5 * 22050), {}, 16, &decoded);
    // Reads 20000 bytes, that is 10000 mono frames, so the rewind below has to go back over blocks
    // already passed.
    ReadSound(*sound, 2000, 20000);
    // The counter runs on over the sound's life, so only the difference across Rewind tells what
    // the seek cost.
    u32 before = sound->BlocksDecoded();
    // Block 2 covers frames 2048 to 3071, and the refilled ring needs 3000 to 3023, so no second
    // block is touched.
    ASSERT_TRUE(sound->Rewind(3000));
    // Frame 3000 lies in block 2, 952 frames in: that block alone is decoded to refill the ring.
    EXPECT_EQ(sound->BlocksDecoded() - before, 1u);
    EXPECT_EQ(ReadSound(*sound, 3000).bytes, PcmBytes(decoded.samples, 3000));

    // A sound that fits seeks inside its decoded samples.
    auto fits = Make(MakeToneSignal(10000), {}, 44100, &decoded);
    ASSERT_TRUE(fits->Rewind(3000));
    EXPECT_EQ(ReadSound(*fits, 3000).bytes, PcmBytes(decoded.samples, 3000));
}

TEST_F(AfcSoundTest, MarkersAndLoopsComeBackByName) {
    AfcEncodeOptions options;
    options.extras.markers = {{"Intro", 0}, {"Chorus", 30000}, {"VOL:40", 100}};
    options.extras.hasLoop = true;
    options.extras.loopStart = 22050;
    options.extras.loopEnd = 44100;
    // The 100000 bytes of samples fit the large ring but not 3 * 4096 = 12288, so the same
    // expectations check both ways of playing.
    for (u32 ring : {kVoiceBuffer, 4096u}) {
        PcmSound decoded;
        auto sound = Make(MakeToneSignal(50000), options, ring, &decoded, "SOUN");
        EXPECT_EQ(sound->Fits(), ring == kVoiceBuffer);
        // The three named markers plus one mark for each end of the loop.
        EXPECT_EQ(sound->GetMarkCount(), 5);
        EXPECT_EQ(sound->volume,
                  40);  // the first volume mark lies within the first tenth of a second
        u32 frame = 0;
        // Names are matched without regard to case: the marker was stored as "Chorus".
        EXPECT_TRUE(sound->FindMarkByName("chorus", &frame));
        EXPECT_EQ(frame, 30000u);
        EXPECT_FALSE(sound->FindMarkByName("Bridge", &frame));
        u16 start = 0, end = 0;
        // The loop ends come back as mark ids, not frames; GetMarkPosition turns each id into its
        // frame.
        sound->GetLoopMarks(&start, &end);
        ASSERT_TRUE(sound->GetMarkPosition(start, &frame));
        EXPECT_EQ(frame, 22050u);
        ASSERT_TRUE(sound->GetMarkPosition(end, &frame));
        EXPECT_EQ(frame, 44100u);

        // Music starts at a named marker and loops for ever.
        sound->looping = 1;
        sound->loopCount = -1;
        ASSERT_TRUE(sound->FindMarkByName("Chorus", &frame));
        sound->Rewind(frame);
        // 176400 bytes are 88200 frames: 14100 from the chorus to the loop end, then three full
        // passes of 22050 and part of a fourth.
        ReadResult r = ReadSound(*sound, 45056, 4 * 44100);
        std::vector<u8> expected = PcmBytes(decoded.samples, 30000, 44100 - 30000);
        // Whole loop passes are appended until there is enough, and the surplus is cut off
        // afterwards.
        while (expected.size() < r.bytes.size()) {
            std::vector<u8> body = PcmBytes(decoded.samples, 22050, 44100 - 22050);
            expected.insert(expected.end(), body.begin(), body.end());
        }
        expected.resize(r.bytes.size());
        EXPECT_EQ(r.bytes, expected);
        // Mark positions count delivered frames, not frames of the file. Chorus, id 2, starts the
        // read at 0 and returns after 14100 frames to the loop end plus 7950 from the loop start,
        // at 22050.
        ReadMark chorusAgain{2, (44100 - 30000) + (30000 - 22050)};
        EXPECT_NE(std::find(r.marks.begin(), r.marks.end(), chorusAgain), r.marks.end());
    }
}

TEST_F(AfcSoundTest, MouthPositionsTwelveASecond) {
    AfcEncodeOptions options;
    options.hasTalkTable = true;
    // Each byte packs two values: the high four bits count up with i modulo 16 and the low four
    // count down from 15. Entry 23 becomes 0x78, so high is 7 and low is 8.
    for (int i = 0; i < 24; ++i) options.talkTable.push_back(u8(i * 16 + (15 - i % 16)));
    auto sound = Make(MakeSpeechSignal(2 * 22050), options, kVoiceBuffer);
    ASSERT_TRUE(sound->HasTalkTable());
    headless_.SetTime(10000);
    // The start time is in seconds while the clock is set in milliseconds, so 10.0 matches the
    // 10000 above.
    sound->startTime = 10.0;
    u8 high = 0, low = 0;
    struct Case {
        u32 ms;
        u8 high, low;
    } cases[] = {{10000, 0, 15}, {11000, 12 & 15, 15 - 12}, {11999, 23 & 15, 15 - 7}, {12500, 0, 0}};
    for (const Case& c : cases) {
        headless_.SetTime(c.ms);
        // The entry is the elapsed time times twelve, rounded down: 1999 ms gives 23.98, so entry
        // 23. At 2500 ms entry 30 lies past the 24 stored, which still succeeds but yields zeros.
        EXPECT_TRUE(sound->GetTalkValue(&high, &low)) << c.ms;
        EXPECT_EQ(high, c.high) << c.ms;
        EXPECT_EQ(low, c.low) << c.ms;
    }
    auto silent = Make(MakeSpeechSignal(2205), {}, kVoiceBuffer);
    // Without a table the call reports false, unlike a time past the table's end.
    EXPECT_FALSE(silent->GetTalkValue(&high, &low));
}

TEST_F(AfcSoundTest, ABlocksFramesPastTheLengthAreNeverDelivered) {
    PcmSound decoded;
    // 1500 frames need two blocks of 1024, so decoding yields 548 frames more than the sound has.
    auto sound = Make(MakeToneSignal(1500), {}, 44100, &decoded);
    ReadResult all = ReadSound(*sound, 8192);
    EXPECT_EQ(all.bytes.size(), 3000u);
    EXPECT_EQ(all.bytes, PcmBytes(decoded.samples));
    // The end mark 0xFFFE sits at the sound's own length, not at the end of the last block.
    EXPECT_EQ(all.marks.back(), (ReadMark{i16(0xFFFE), 1500}));
}

TEST_F(AfcSoundTest, AFileThatIsNotAnAifcFormStaysUnopened) {
    Store("VOIC", "XXBad.afc", {'F', 'O', 'R', 'M', 0, 0, 0, 4, 'A', 'I', 'F', 'F'});
    Serve();
    AfcSound sound(1, FourCC("VOIC"), "XXBad.afc", kVoiceBuffer);
    sound.Open();
    EXPECT_FALSE(sound.IsOpened());
    // Reading a sound that failed to open gives no bytes and leaves it exhausted, so a loop
    // waiting for the end still finishes.
    EXPECT_TRUE(ReadSound(sound, 100).bytes.empty());
    EXPECT_TRUE(sound.IsExhausted());
}
