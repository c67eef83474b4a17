// The software mixer behind the sound devices, through the headless output: formats
// and resampling, gain and pan in hundredths of a decibel, buffers played once or in
// a loop, the cursor, and the primary buffer gating the output.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/MixerBuffer.h"
#include "platform/headless/HeadlessAudio.h"

namespace {

using platform::AudioBuffer;
using platform::AudioFormat;
using platform::AudioResult;

// Drives the mixer by hand: a test fills buffers through Lock and Unlock, starts them, calls Mix
// with a number of output frames and checks the captured samples, cursors and status. The fixture
// starts the primary buffer at once, because nothing advances while it is stopped. Output is
// interleaved 16-bit stereo at 22050 Hz, so input at that rate passes frame for frame. The capture
// numbers the buffers from 0 in the order a test creates them, the primary not included.
class MixerTest : public ::testing::Test {
  protected:
    MixerTest() : device(audio.CreateDevice()), primary(device->CreatePrimaryBuffer()) { primary->Play(); }

    // A buffer holding the bytes, filled through Lock and Unlock.
    std::unique_ptr<AudioBuffer> Buffer(const AudioFormat& format, const std::vector<std::uint8_t>& bytes) {
        auto buffer = device->CreateBuffer(format, std::uint32_t(bytes.size()));
        EXPECT_NE(buffer, nullptr);
        void* data = nullptr;
        std::uint32_t locked = 0;
        EXPECT_EQ(buffer->Lock(0, std::uint32_t(bytes.size()), &data, &locked), AudioResult::kOk);
        // Copies as many bytes as Lock granted, the same count that Unlock is given back.
        std::memcpy(data, bytes.data(), locked);
        buffer->Unlock(data, locked);
        return buffer;
    }
    static std::vector<std::uint8_t> Words(const std::vector<std::int16_t>& samples) {
        std::vector<std::uint8_t> bytes;
        for (std::int16_t s : samples) {
            bytes.push_back(std::uint8_t(s & 0xFF));
            // The low byte goes first, as 16-bit buffers expect. The cast to unsigned comes before
            // the shift so that a negative sample gives its plain high byte: -200 is 0xFF38 and
            // becomes 0x38, 0xFF.
            bytes.push_back(std::uint8_t(std::uint16_t(s) >> 8));
        }
        return bytes;
    }

    // The order of these three matters: each is made from the one before it, and they are
    // destroyed in reverse, so the primary buffer and device go before the audio output.
    platform::HeadlessAudio audio;
    std::unique_ptr<platform::AudioDevice> device;
    std::unique_ptr<platform::AudioPrimaryBuffer> primary;
};

TEST_F(MixerTest, EveryInputFormatBecomesStereoAtTheOutputRate) {
    struct Case {
        const char* name;
        AudioFormat format;
        std::vector<std::uint8_t> bytes;
        std::vector<std::int16_t> expected;  // interleaved output for four frames
    };
    // 8-bit samples are unsigned around 0x80 and scale by 256: 0x81 becomes 256 and 0xFF becomes
    // 127 * 256 = 32512. Mono input goes to both sides.
    const Case cases[] = {
        {"16-bit mono", {22050, 16, 1}, Words({100, -200, 300, -400}), {100, 100, -200, -200, 300, 300, -400, -400}},
        {"16-bit stereo", {22050, 16, 2}, Words({1, 2, 3, 4, 5, 6, 7, 8}), {1, 2, 3, 4, 5, 6, 7, 8}},
        {"8-bit mono", {22050, 8, 1}, {0x80, 0x81, 0x7F, 0xFF}, {0, 0, 256, 256, -256, -256, 32512, 32512}},
        {"8-bit stereo",
         {22050, 8, 2},
         {0x00, 0x80, 0x90, 0x70, 0x80, 0x80, 0x80, 0x80},
         {-32768, 0, 4096, -4096, 0, 0, 0, 0}},
        // Half the rate: every second output frame lies halfway between two inputs.
        {"11025 Hz", {11025, 16, 1}, Words({0, 1000, 2000, 3000}), {0, 0, 500, 500, 1000, 1000, 1500, 1500}},
        // Twice the rate: every second input is passed over.
        {"44100 Hz", {44100, 16, 1}, Words({10, 20, 30, 40, 50, 60, 70, 80}), {10, 10, 30, 30, 50, 50, 70, 70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audio.ClearCapture();
        // The buffer is released at the end of each pass, so a looping sound does not add to the
        // next case.
        auto buffer = Buffer(c.format, c.bytes);
        buffer->Play(true);
        audio.Mix(4);
        EXPECT_EQ(audio.Output(), c.expected);
    }
}

TEST_F(MixerTest, GainAndPanAttenuateInHundredthsOfADecibel) {
    struct Case {
        std::int32_t volume, pan;
        double left, right;  // expected gain factors
    };
    // Pan only turns down the far side: negative values lower the right, positive ones the left.
    // It adds to the volume, so -602 for both leaves the left at 0.5 and brings the right to 0.5 *
    // 0.5 = 0.25.
    const Case cases[] = {
        {0, 0, 1.0, 1.0},     {-602, 0, 0.5, 0.5}, {-2000, 0, 0.1, 0.1},    {0, -10000, 1.0, 0.0},
        {0, 10000, 0.0, 1.0}, {0, 2000, 0.1, 1.0}, {-602, -602, 0.5, 0.25}, {-10000, 0, 0.0, 0.0},
    };
    // All samples are equal, so the moving cursor does not affect what each case measures.
    auto buffer = Buffer({22050, 16, 1}, Words(std::vector<std::int16_t>(64, 20000)));
    buffer->Play(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << " " << c.pan);
        ASSERT_EQ(buffer->SetVolume(c.volume), AudioResult::kOk);
        ASSERT_EQ(buffer->SetPan(c.pan), AudioResult::kOk);
        audio.ClearCapture();
        audio.Mix(1);
        const std::vector<std::int16_t> out = audio.Output();
        EXPECT_NEAR(out[0], 20000 * c.left, 20);
        EXPECT_NEAR(out[1], 20000 * c.right, 20);
    }
    // The limits themselves are valid, as the cases above show with 0, -10000 and 10000; one step
    // beyond is refused.
    EXPECT_EQ(buffer->SetVolume(1), AudioResult::kInvalidParam);
    EXPECT_EQ(buffer->SetVolume(-10001), AudioResult::kInvalidParam);
    EXPECT_EQ(buffer->SetPan(10001), AudioResult::kInvalidParam);
    EXPECT_EQ(buffer->SetFrequency(50), AudioResult::kInvalidParam);
}

TEST_F(MixerTest, BuffersAddUpAndClipAtTheSampleRange) {
    auto a = Buffer({22050, 16, 1}, Words({30000, -30000, 100}));
    auto b = Buffer({22050, 16, 1}, Words({30000, -30000, 200}));
    a->Play(true);
    b->Play(true);
    audio.Mix(3);
    // The sum is clipped, not wrapped: 30000 + 30000 = 60000 becomes 32767, while 100 + 200 passes
    // unchanged.
    EXPECT_EQ(audio.Output(), (std::vector<std::int16_t>{32767, 32767, -32768, -32768, 300, 300}));
}

TEST_F(MixerTest, OnceBufferStopsAtItsEndAndLoopingOneWrapsAround) {
    auto once = Buffer({22050, 16, 1}, Words({1, 2, 3, 4}));
    auto loop = Buffer({22050, 16, 1}, Words({5, 6, 7, 8}));
    once->Play(false);
    loop->Play(true);
    audio.Mix(3);
    std::uint32_t cursor = 0;
    once->GetPlayCursor(&cursor);
    // Cursors count bytes, so three 16-bit mono frames put it at 6.
    EXPECT_EQ(cursor, 6u);
    EXPECT_EQ(once->Status(), platform::kAudioStatusPlaying);
    audio.Mix(3);
    // The four frames ran out within this second Mix; the buffer stops by itself and its cursor
    // returns to the start.
    EXPECT_EQ(once->Status(), 0u);
    once->GetPlayCursor(&cursor);
    EXPECT_EQ(cursor, 0u);
    EXPECT_EQ(loop->Status(), platform::kAudioStatusPlaying | platform::kAudioStatusLooping);
    loop->GetPlayCursor(&cursor);
    EXPECT_EQ(cursor, 4u);  // six frames into four: two past the start

    // The capture keeps the source bytes each buffer really played: no padding after the once
    // buffer's end, and the wrap shows in the looping one.
    EXPECT_EQ(audio.Buffer(0).played, Words({1, 2, 3, 4}));
    EXPECT_EQ(audio.Buffer(1).played, Words({5, 6, 7, 8, 5, 6}));
    const std::vector<std::int16_t> out = audio.Output();
    // The output holds two samples a frame, so frame n starts at index 2 * n.
    EXPECT_EQ(out[6], 4 + 8);  // frame 3: both
    EXPECT_EQ(out[8], 5);      // frame 4: the once buffer is done
    EXPECT_EQ(out[10], 6);
}

TEST_F(MixerTest, WithoutCaptureBuffersStillPlayButNothingIsKept) {
    auto once = Buffer({22050, 16, 1}, Words({1, 2, 3, 4}));
    once->Play(false);
    audio.Mix(1);
    audio.SetCapture(false);
    EXPECT_TRUE(audio.Output().empty()) << "turning capture off drops what was kept";
    EXPECT_TRUE(audio.Buffer(0).played.empty());
    audio.Mix(2);
    std::uint32_t cursor = 0;
    once->GetPlayCursor(&cursor);
    EXPECT_EQ(cursor, 6u);
    EXPECT_TRUE(audio.Output().empty());
    EXPECT_TRUE(audio.Buffer(0).played.empty());
    audio.SetCapture(true);
    // Three of the four frames are already played, so this Mix takes the last one and then a frame
    // of silence, which the output keeps but the buffer's record does not.
    audio.Mix(2);
    EXPECT_EQ(once->Status(), 0u) << "the frames mixed without capture counted";
    EXPECT_EQ(audio.Buffer(0).played, Words({4}));
    EXPECT_EQ(audio.Output(), (std::vector<std::int16_t>{4, 4, 0, 0}));
}

TEST_F(MixerTest, PositionStopAndThePrimaryBufferControlTheCursor) {
    auto buffer = Buffer({22050, 16, 1}, Words({1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(buffer->SetPosition(9), AudioResult::kOk);  // rounds down to a frame
    std::uint32_t cursor = 0;
    buffer->GetPlayCursor(&cursor);
    EXPECT_EQ(cursor, 8u);
    // 16 is the size in bytes, so the last valid position is below it.
    EXPECT_EQ(buffer->SetPosition(16), AudioResult::kInvalidParam);
    audio.Mix(2);  // not playing: nothing moves
    buffer->GetPlayCursor(&cursor);
    EXPECT_EQ(cursor, 8u);

    buffer->Play(true);
    // Stopping the primary only holds the buffer: it goes on from byte 8 once the primary plays,
    // with no new Play of its own.
    primary->Stop();
    audio.Mix(2);  // the output is stopped
    buffer->GetPlayCursor(&cursor);
    EXPECT_EQ(cursor, 8u);
    primary->Play();
    audio.Mix(2);
    buffer->Stop();
    audio.Mix(2);
    buffer->GetPlayCursor(&cursor);
    // Two frames from byte 8 reach 12. An explicit Stop leaves the cursor there, whereas running
    // out sends it back to 0.
    EXPECT_EQ(cursor, 12u);
    EXPECT_EQ(audio.Buffer(0).played, Words({5, 6}));
}

TEST_F(MixerTest, LockChecksItsRangeAndALostBufferNeedsRestoring) {
    auto buffer = device->CreateBuffer({22050, 16, 1}, 100);
    void* data = nullptr;
    std::uint32_t locked = 0;
    // 50 + 51 passes the end by one byte, and the range is refused rather than wrapped or cut
    // short.
    EXPECT_EQ(buffer->Lock(50, 51, &data, &locked), AudioResult::kInvalidParam);
    EXPECT_EQ(buffer->Lock(100, 1, &data, &locked), AudioResult::kInvalidParam);
    EXPECT_EQ(buffer->Lock(50, 50, &data, &locked), AudioResult::kOk);
    EXPECT_EQ(locked, 50u);
    EXPECT_EQ(buffer->Unlock(data, locked), AudioResult::kOk);
    audio.LoseBuffers();
    // A lost buffer refuses to lock until Restore succeeds, so a caller has to handle this result
    // before writing.
    EXPECT_EQ(buffer->Lock(0, 10, &data, &locked), AudioResult::kBufferLost);
    EXPECT_EQ(buffer->Restore(), AudioResult::kOk);
    EXPECT_EQ(buffer->Lock(0, 10, &data, &locked), AudioResult::kOk);

    EXPECT_EQ(device->CreateBuffer({22050, 16, 1}, 101), nullptr);  // not whole frames
    // These sizes are whole frames (300 / 3, 600 / 6, 100 / 2), so it is the format alone that is
    // refused: 24 bits, three channels, then a rate of 200000.
    EXPECT_EQ(device->CreateBuffer({22050, 24, 1}, 300), nullptr);
    EXPECT_EQ(device->CreateBuffer({22050, 16, 3}, 600), nullptr);
    EXPECT_EQ(device->CreateBuffer({200000, 16, 1}, 100), nullptr);
}

TEST(AudioGain, FollowsTenToTheLevelOverTwoThousand) {
    EXPECT_FLOAT_EQ(platform::AudioGain(0), 1.0f);
    EXPECT_FLOAT_EQ(platform::AudioGain(-2000), 0.1f);
    EXPECT_NEAR(platform::AudioGain(-602), 0.5f, 0.001f);
    // The formula alone would give 0.00001 here; the lowest level is full silence instead.
    EXPECT_FLOAT_EQ(platform::AudioGain(-10000), 0.0f);
}

}  // namespace
