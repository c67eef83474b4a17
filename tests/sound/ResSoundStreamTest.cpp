// The ring of stream buffers, seen through plain AIFF sounds whose stored samples are easy to predict: whole loads,
// streaming, the split tail, loops and marks.
#include <numeric>

#include "engine/sound/AIFFSoundFkt.h"
#include "tests/sound/SoundResourceFixture.h"
#include "tools/lib/AiffWriter.h"
#include "tools/lib/SoundSignals.h"

namespace {

constexpr u32 kVoiceBuffer = 0x21000;  // 135168 bytes, as voice lines and music use
constexpr u32 kChannelHalf = 45056;

// Mono 16-bit samples that name their own frame, so any misplaced byte shows.
PcmSound Counting(u32 frames) {
    PcmSound s;
    s.samples.resize(frames);
    for (u32 i = 0; i < frames; ++i) s.samples[i] = i16(i * 7 + 3);
    return s;
}

class ResSoundStream : public SoundResourceTest {
  protected:
    // Stores the sound as "name" and opens it.
    std::unique_ptr<AIFFSoundFkt> Make(const PcmSound& pcm, const SoundFileExtras& extras, u32 bufferBytes,
                                       bool loop = false, const char* name = "Test.aif") {
        Store("SOUN", name, EncodeAiff(pcm, extras));
        Serve();
        auto sound = std::make_unique<AIFFSoundFkt>(1, FourCC("SOUN"), name, bufferBytes);
        if (loop) {
            sound->looping = 1;
            sound->loopCount = -1;
        }
        sound->Open();
        return sound;
    }

    // The expected bytes of a sound that plays intro 0..start and then start..end for ever.
    static std::vector<u8> Looped(const PcmSound& pcm, u32 start, u32 end, size_t bytes) {
        std::vector<u8> all = PcmBytes(pcm.samples, 0, end);
        std::vector<u8> body = PcmBytes(pcm.samples, start, end - start);
        while (all.size() < bytes) all.insert(all.end(), body.begin(), body.end());
        all.resize(bytes);
        return all;
    }
};

SoundFileExtras Loop(u32 start, u32 end) {
    SoundFileExtras e;
    e.hasLoop = true;
    e.loopStart = start;
    e.loopEnd = end;
    return e;
}

}  // namespace

TEST_F(ResSoundStream, ASoundThatFitsIsLoadedWholeAndTheFileClosed) {
    PcmSound pcm = Counting(50000);  // 100000 bytes
    auto sound = Make(pcm, {}, kVoiceBuffer);
    ASSERT_TRUE(sound->IsOpened());
    EXPECT_TRUE(sound->Fits());
    EXPECT_FALSE(sound->HasStream());
    EXPECT_EQ(sound->GetStreamBytes(), 3 * kVoiceBuffer);
    EXPECT_EQ(sound->Buffer(0).capacity, 100000u);
    EXPECT_EQ(sound->Buffer(0).valid, 100000u);
    EXPECT_EQ(sound->Buffer(1).capacity, 0u);

    ReadResult all = ReadSound(*sound, kChannelHalf);
    EXPECT_EQ(all.bytes, PcmBytes(pcm.samples));
    EXPECT_FALSE(all.lastReadFull);
    EXPECT_EQ(all.marks, (std::vector<ReadMark>{{i16(0xFFFF), 0}, {i16(0xFFFE), 50000}}));

    // Rewinding only moves the offset: the file stays closed.
    ASSERT_TRUE(sound->Rewind(1000));
    EXPECT_FALSE(sound->IsExhausted());
    EXPECT_EQ(ReadSound(*sound, 4096).bytes, PcmBytes(pcm.samples, 1000));
    EXPECT_FALSE(sound->HasStream());
}

TEST_F(ResSoundStream, ALongSoundStreamsThroughThreeBuffers) {
    PcmSound pcm = Counting(500000);  // 1000000 bytes
    auto sound = Make(pcm, {}, kVoiceBuffer);
    ASSERT_FALSE(sound->Fits());
    EXPECT_TRUE(sound->HasStream());
    for (u8 i = 0; i < 3; ++i) {
        EXPECT_EQ(sound->Buffer(i).start, i * kVoiceBuffer);
        EXPECT_EQ(sound->Buffer(i).valid, kVoiceBuffer);
    }
    // Using up buffer 0 reloads it with what follows buffer 2.
    ReadSound(*sound, kChannelHalf, 3 * kChannelHalf);
    EXPECT_EQ(sound->CurrentBuffer(), 1);
    EXPECT_EQ(sound->Buffer(0).start, 3 * kVoiceBuffer);

    ASSERT_TRUE(sound->Rewind(0));
    ReadResult all = ReadSound(*sound, kChannelHalf);
    EXPECT_EQ(all.bytes, PcmBytes(pcm.samples));
    EXPECT_TRUE(sound->IsExhausted());
}

TEST_F(ResSoundStream, TheTailIsSplitIntoTwoEqualLoads) {
    PcmSound pcm = Counting((3 * kVoiceBuffer + 200000) / 2);
    auto sound = Make(pcm, {}, kVoiceBuffer);
    ReadSound(*sound, kChannelHalf,
              3 * kChannelHalf);  // buffer 0 used up and reloaded
    EXPECT_EQ(sound->Buffer(0).start, 3 * kVoiceBuffer);
    EXPECT_EQ(sound->Buffer(0).valid, 100000u);
    ReadSound(*sound, kChannelHalf, 3 * kChannelHalf);  // and buffer 1
    EXPECT_EQ(sound->Buffer(1).start, 3 * kVoiceBuffer + 100000);
    EXPECT_EQ(sound->Buffer(1).valid, 100000u);
    ASSERT_TRUE(sound->Rewind(0));
    EXPECT_EQ(ReadSound(*sound, 5000).bytes, PcmBytes(pcm.samples));
}

TEST_F(ResSoundStream, ReadsOfAnySizeAgainstBuffersOfAnySize) {
    PcmSound pcm = Counting(3001);
    for (u32 buffer : {16u, 100u, 1000u, 2000u}) {
        for (u32 chunk : {2u, 36u, 1000u, 8000u}) {
            auto sound = Make(pcm, {}, buffer);
            ReadResult all = ReadSound(*sound, chunk);
            EXPECT_EQ(all.bytes, PcmBytes(pcm.samples)) << buffer << " " << chunk;
            EXPECT_EQ(all.marks.back(), (ReadMark{i16(0xFFFE), 3001})) << buffer << " " << chunk;
        }
    }
}

TEST_F(ResSoundStream, AReadEndingExactlyAtTheEndIsShortAndTheNextGetsNothing) {
    PcmSound pcm = Counting(1000);
    auto sound = Make(pcm, {}, kVoiceBuffer);
    std::vector<u8> out(2000);
    u32 n = 2000;
    i16 marks = 0;
    EXPECT_FALSE(sound->Read(out.data(), &n, &marks, nullptr));
    EXPECT_EQ(n, 2000u);
    EXPECT_TRUE(sound->IsExhausted());
    n = 2000;
    EXPECT_FALSE(sound->Read(out.data(), &n, &marks, nullptr));
    EXPECT_EQ(n, 0u);
}

TEST_F(ResSoundStream, ALoopInsideOneBufferRepeatsWithoutTheFile) {
    PcmSound pcm = Counting(3000);
    auto sound = Make(pcm, Loop(1000, 2000), kVoiceBuffer, true);
    ASSERT_TRUE(sound->Fits());
    ReadResult r = ReadSound(*sound, 7000, 30000);
    EXPECT_EQ(r.bytes, Looped(pcm, 1000, 2000, 30000));
    EXPECT_TRUE(r.lastReadFull);
    EXPECT_FALSE(sound->IsExhausted());
    // The loop's markers come again with each pass; the data after the loop end never plays.
    EXPECT_EQ(std::count(r.marks.begin(), r.marks.end(), ReadMark{i16(0xFFFE), 3000}), 0);
}

TEST_F(ResSoundStream, ALoopAcrossBuffersStreamsFromTheLoopStartAgain) {
    PcmSound pcm = Counting(20000);
    for (auto [start, end] : {std::pair{300u, 19000u}, {0u, 20000u}, {5000u, 5600u}}) {
        auto sound = Make(pcm, Loop(start, end), 2000, true);
        ASSERT_FALSE(sound->Fits());
        size_t bytes = 3 * end * 2 + 776;
        EXPECT_EQ(ReadSound(*sound, 3000, u32(bytes)).bytes, Looped(pcm, start, end, bytes)) << start << ".." << end;
    }
}

TEST_F(ResSoundStream, ABadLoopPlaysAsNoLoop) {
    PcmSound pcm = Counting(1000);
    // The loop end id names no marker: the loop falls back to the end of the sound.
    std::vector<u8> file = EncodeAiff(pcm, Loop(100, 200));
    for (size_t i = 12; i + 4 < file.size(); ++i) {
        if (std::equal(file.begin() + long(i), file.begin() + long(i) + 4, "INST")) file[i + 8 + 13] = 5;
    }
    Store("SOUN", "BadEnd.aif", file);
    Serve();
    AIFFSoundFkt badEnd(1, FourCC("SOUN"), "BadEnd.aif", 4000);
    badEnd.Open();
    u16 start = 0, end = 0;
    badEnd.GetLoopMarks(&start, &end);
    EXPECT_EQ(end, 0xFFFE);
    EXPECT_NE(start, 0xFFFF);
    badEnd.looping = 1;
    badEnd.loopCount = -1;
    EXPECT_EQ(ReadSound(badEnd, 1000, 6000).bytes, Looped(pcm, 100, 1000, 6000));

    // A loop ending before it starts does not loop at all.
    auto reversed = Make(pcm, Loop(100, 200), 4000, true, "Reversed.aif");
    reversed->loopEndMark = reversed->startMark;
    EXPECT_EQ(ReadSound(*reversed, 1000).bytes, PcmBytes(pcm.samples));
}

TEST_F(ResSoundStream, MarksCountFromTheFirstFrameOfTheRead) {
    // 1000-byte buffers hold 500 frames; the read takes 300 frames from the first one and finds the marker 100 frames
    // into the second.
    PcmSound pcm = Counting(5000);
    SoundFileExtras e;
    e.markers = {{"Hit", 1100}};
    auto sound = Make(pcm, e, 1000);
    ReadSound(*sound, 1000,
              2 * 700);  // 700 frames in: 300 left in the second buffer
    std::vector<u8> out(2000);
    u32 n = 2000;
    SoundMark marks[5];
    i16 count = 5;
    ASSERT_TRUE(sound->Read(out.data(), &n, &count, marks));
    ASSERT_EQ(count, 1);
    EXPECT_EQ(marks[0].id, 1);
    EXPECT_EQ(marks[0].position, 400u);
}

TEST_F(ResSoundStream, RewindPastTheEndIsClamped) {
    PcmSound pcm = Counting(5000);
    auto streamed = Make(pcm, {}, 1000);
    ASSERT_TRUE(streamed->Rewind(999999));
    EXPECT_TRUE(streamed->IsExhausted());
    EXPECT_TRUE(ReadSound(*streamed, 100).bytes.empty());
    ASSERT_TRUE(streamed->Rewind(4990));
    EXPECT_EQ(ReadSound(*streamed, 100).bytes, PcmBytes(pcm.samples, 4990));
}

TEST_F(ResSoundStream, FreedBuffersAreLoadedAgainOnOpen) {
    PcmSound pcm = Counting(2000);
    auto sound = Make(pcm, {}, kVoiceBuffer);
    ReadSound(*sound, 1000, 1000);
    sound->FreeBuffers();
    EXPECT_EQ(sound->Buffer(0).data, nullptr);
    sound->Open();
    EXPECT_EQ(ReadSound(*sound, 1000).bytes, PcmBytes(pcm.samples));
}

TEST_F(ResSoundStream, ALoadThatComesUpShortEndsTheSoundThere) {
    PcmSound pcm = Counting(20000);
    auto sound = Make(pcm, {}, 4000);
    ASSERT_TRUE(sound->HasStream());
    // The file loses its second half while the sound plays from it.
    std::filesystem::resize_file(StoredPath("SOUN", "Test.aif"),
                                 std::filesystem::file_size(StoredPath("SOUN", "Test.aif")) / 2);
    ReadResult all = ReadSound(*sound, 3000);
    EXPECT_TRUE(sound->IsExhausted());
    ASSERT_LT(all.bytes.size(), 40000u);
    ASSERT_GT(all.bytes.size(), 12000u);
    EXPECT_EQ(all.bytes, PcmBytes(pcm.samples, 0, all.bytes.size() / 2));
}

TEST_F(ResSoundStream, MissingAndRejectedResourcesPlayAsSilenceThatEndsAtOnce) {
    Store("SOUN", "NotAiff.aif", {'F', 'O', 'R', 'M', 0, 0, 0, 4, 'A', 'I', 'F', 'C'});
    Serve();
    for (const char* name : {"Missing.aif", "NotAiff.aif"}) {
        AIFFSoundFkt sound(1, FourCC("SOUN"), name, 4000);
        sound.Open();
        EXPECT_FALSE(sound.IsOpened()) << name;
        std::vector<u8> out(100);
        u32 n = 100;
        i16 marks = 5;
        SoundMark table[5];
        EXPECT_FALSE(sound.Read(out.data(), &n, &marks, table));
        EXPECT_EQ(n, 0u);
        EXPECT_EQ(marks, 0);
        EXPECT_TRUE(sound.IsExhausted());
    }
}
