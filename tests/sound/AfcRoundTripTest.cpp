// Encoder output decoded again, block by block.
#include <gtest/gtest.h>

#include "tools/lib/AfcEncoder.h"
#include "tools/lib/AfcFileDecoder.h"
#include "tools/lib/SoundSignals.h"

// Encodes synthetic sounds in memory with default options, decodes the result and compares it with
// the source. Ordinary signals are held to a signal-to-noise floor, since the coding is lossy,
// while the jumps of a square wave must match sample for sample. The decoder returns 0 on success,
// and the tests stop there on failure.
TEST(AfcRoundTrip, SpeechAndTonesKeepTwentyFiveDecibels) {
    struct Case {
        const char* what;
        PcmSound sound;
    } cases[] = {
        {"tone mono", MakeToneSignal(3 * 22050)},
        {"tone stereo", MakeToneSignal(2 * 44100, 44100, 2)},
        {"speech mono", MakeSpeechSignal(3 * 22050)},
        {"speech stereo 11025", MakeSpeechSignal(2 * 11025, 11025, 2)},
    };
    for (const Case& c : cases) {
        PcmSound decoded;
        ASSERT_EQ(DecodeAfcFile(EncodeAfc(c.sound, {}), &decoded), 0) << c.what;
        EXPECT_EQ(decoded.channels, c.sound.channels);
        EXPECT_EQ(decoded.sampleRate, c.sound.sampleRate);
        ASSERT_EQ(decoded.samples.size(), c.sound.samples.size()) << c.what;
        EXPECT_GE(SignalToNoiseDb(c.sound, decoded), 25.0) << c.what;
    }
}

TEST(AfcRoundTrip, JumpsAndFullScaleEdgesComeBackExactly) {
    // Silence, then a full-scale square wave: the jumps escape to raw samples.
    PcmSound s;
    // The sign changes at multiples of 40: 500 / 40 = 12 is even and gives -32768, 540 / 40 = 13
    // is odd and gives 32767.
    for (int i = 0; i < 3000; ++i) s.samples.push_back(i < 500 ? 0 : ((i / 40) % 2 ? 32767 : -32768));
    PcmSound decoded;
    ASSERT_EQ(DecodeAfcFile(EncodeAfc(s, {}), &decoded), 0);
    ASSERT_EQ(decoded.samples.size(), s.samples.size());
    for (int i : {0, 499, 500, 540, 2999}) EXPECT_EQ(decoded.samples[i], s.samples[i]) << i;
    EXPECT_GE(SignalToNoiseDb(s, decoded), 25.0);
}

TEST(AfcRoundTrip, EmptyAndSubBlockSounds) {
    // These counts lie around the 1024-frame block: nothing, one frame, one short of a block, and
    // one frame into a second.
    for (u32 frames : {0u, 1u, 1023u, 1025u}) {
        PcmSound s = MakeToneSignal(frames);
        PcmSound decoded;
        ASSERT_EQ(DecodeAfcFile(EncodeAfc(s, {}), &decoded), 0) << frames;
        EXPECT_EQ(decoded.Frames(), frames);
    }
}
