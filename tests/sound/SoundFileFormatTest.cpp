// The container reader on encoder output and on files damaged one field at a time.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "engine/core/ByteOrder.h"
#include "engine/sound/SoundFileFormat.h"
#include "tools/lib/AfcEncoder.h"
#include "tools/lib/AiffWriter.h"
#include "tools/lib/SoundSignals.h"

namespace {

// Offset of a chunk's data, or 0 when the file has none.
size_t FindChunk(const std::vector<u8>& file, const std::string& id) {
    // Starts behind the 12 bytes of FORM, size and form type. Each chunk has a header of 8 bytes,
    // the id and a big-endian size.
    for (size_t pos = 12; pos + 8 <= file.size();) {
        u32 size = LoadBE32(&file[pos + 4]);
        if (std::memcmp(&file[pos], id.data(), 4) == 0) return pos + 8;
        // A chunk of odd size is followed by a pad byte that its size leaves out: 5 bytes of data
        // take 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }
    // No chunk's data can start at 0, since the first possible place is 12 + 8 = 20.
    return 0;
}

i16 Read(const std::vector<u8>& file, SoundFileKind kind, SoundFileInfo* info) {
    MemorySoundInput input(file.data(), u32(file.size()));
    return ReadSoundFile(input, kind, info);
}

std::vector<u8> ToneAfc(u32 frames, u16 channels = 1) {
    AfcEncodeOptions options;
    // Some tests ask for fewer frames than these positions. The reader does not hold a marker past
    // the last frame against the file.
    options.extras.markers = {{"Intro", 0}, {"VOL:50", 10}, {"Chorus", 2500}};
    options.extras.hasLoop = true;
    options.extras.loopStart = 1000;
    options.extras.loopEnd = 2000;
    options.hasTalkTable = true;
    options.talkTable = {0x12, 0x34, 0x56};
    return EncodeAfc(MakeToneSignal(frames, 22050, channels), options);
}

}  // namespace

TEST(SoundFileFormat, ReadsEverythingTheEncoderWrites) {
    std::vector<u8> file = ToneAfc(3000, 2);
    SoundFileInfo info;
    ASSERT_EQ(Read(file, SoundFileKind::kAifc, &info), 0);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.frames, 3000u);
    EXPECT_EQ(info.bitsPerSample, 16);
    EXPECT_EQ(info.sampleRate, 22050u);
    // 3000 frames * 2 channels * 2 bytes, the length after decoding and not the size of the coded
    // data.
    EXPECT_EQ(info.LengthBytes(), 12000u);
    EXPECT_EQ(info.blocks.size(), 3u);
    EXPECT_EQ(info.blocks[0].offset, 0u);
    EXPECT_EQ(info.blocks[1].offset, info.blocks[0].Bytes());
    // The three named markers and two more, which the encoder adds for the start and end of the
    // loop.
    ASSERT_EQ(info.markers.size(), 5u);
    EXPECT_STREQ(info.markers[0].name, "Intro");
    EXPECT_STREQ(info.markers[1].name, "VOL:50");
    EXPECT_EQ(info.markers[2].position, 2500u);
    // The loop refers to its markers by id, not by their place in the table.
    EXPECT_EQ(info.loopStartId, u16(info.markers[3].id));
    EXPECT_EQ(info.markers[3].position, 1000u);
    EXPECT_EQ(info.loopEndId, u16(info.markers[4].id));
    EXPECT_TRUE(info.hasTalkTable);
    EXPECT_EQ(info.talkTable, (std::vector<u8>{0x12, 0x34, 0x56}));
    // A chunk's size stands 4 bytes before its data, so the right side is the end of the chunk:
    // the coded data must reach exactly that far.
    EXPECT_EQ(info.dataOffset + info.dataBytes, FindChunk(file, "SSND") + LoadBE32(&file[FindChunk(file, "SSND") - 4]));
}

TEST(SoundFileFormat, RateFollowsTheLowByteOfTheExponent) {
    std::vector<u8> file = ToneAfc(100);
    size_t comm = FindChunk(file, "COMM");
    for (auto [exponent, rate] : {std::pair{0x0C, 11025u}, {0x0D, 22050u}, {0x0E, 44100u}, {0x0F, 22050u}}) {
        // The rate is an 80-bit float at offset 8, and byte 9 is the low half of its exponent.
        // 11025, 22050 and 44100 are doublings of each other, so they share a mantissa and differ
        // just here. Another exponent, such as 0x0F, falls back to 22050.
        file[comm + 9] = u8(exponent);
        SoundFileInfo info;
        ASSERT_EQ(Read(file, SoundFileKind::kAifc, &info), 0);
        EXPECT_EQ(info.sampleRate, rate) << exponent;
    }
}

TEST(SoundFileFormat, RejectsHeadersThatDoNotHoldTogether) {
    using Patch = std::function<void(std::vector<u8>&)>;
    // Makes a patch that overwrites bytes counted from the start of a chunk's data. Negative
    // offsets reach its header: -4 is the size, -8 the id.
    auto at = [](const char* id, long offset, std::initializer_list<u8> bytes) {
        // Name and bytes are copied, because the array behind the initializer list is gone by the
        // time the patch runs.
        return Patch([name = std::string(id), offset, bytes = std::vector<u8>(bytes)](std::vector<u8>& f) {
            size_t base = FindChunk(f, name);
            ASSERT_NE(base, 0u);
            std::copy(bytes.begin(), bytes.end(), f.begin() + long(base) + offset);
        });
    };
    // Each case breaks one field and leaves the rest intact. {0, 0x10, 0, 0} is 0x00100000, over a
    // million, against 3000 frames or a few thousand bytes of data. The sample limits are signed,
    // so 0x7FFF above 0x8000 is 32767 above -32768. A marker chunk of 1 byte cannot even hold its
    // count.
    struct Case {
        const char* what;
        Patch patch;
    } cases[] = {
        {"not a FORM", [](std::vector<u8>& f) { f[0] = 'X'; }},
        {"plain AIFF form", [](std::vector<u8>& f) { f[11] = 'F'; }},
        {"three channels", at("COMM", 0, {0, 3})},
        {"8-bit coded data", at("COMM", 6, {0, 8})},
        {"more frames than blocks in the table", at("COMM", 2, {0, 0x10, 0, 0})},
        {"width mode 1", at("SSND", 8, {1})},
        {"minimum width 3", at("SSND", 9, {3})},
        {"maximum width 8", at("SSND", 10, {8})},
        {"minimum above maximum sample", at("SSND", 12, {0x7F, 0xFF, 0x80, 0x00})},
        {"block offset past the coded data", at("SSND", 18, {0x00, 0x10, 0, 0})},
        {"block bits past the coded data", at("SSND", 18 + 4, {0x00, 0x10, 0, 0})},
        {"step index 89", at("SSND", 18 + 12, {89})},
        {"marker chunk of 1 byte", at("MARK", -4, {0, 0, 0, 1})},
        {"no sound data", at("SSND", -8, {'X'})},
        {"no common chunk", at("COMM", -8, {'X'})},
        {"sound data past the file", at("SSND", -4, {0x7F, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        // A new file for each case, so that the damage does not add up.
        std::vector<u8> file = ToneAfc(3000);
        c.patch(file);
        SoundFileInfo info;
        EXPECT_EQ(Read(file, SoundFileKind::kAifc, &info), kSoundFileBadFormat) << c.what;
    }
    SoundFileInfo info;
    EXPECT_EQ(Read({}, SoundFileKind::kAifc, &info), kSoundFileBadFormat);
    // A good file, but read as the wrong kind.
    EXPECT_EQ(Read(ToneAfc(10), SoundFileKind::kAiff, &info), kSoundFileBadFormat);
}

TEST(SoundFileFormat, MarkerTableShorterThanItsCountIsCut) {
    // Three markers stated, room for two by size, and the second's name runs past the chunk.
    ByteWriter mark;
    // Two bytes of count and ten for the first marker leave ten of the chunk's 22. The second
    // marker uses seven before its name, which claims nine bytes where three are left.
    mark.BE16(3);
    mark.BE16(1);
    mark.BE32(10);
    mark.U8(3);
    mark.Bytes("One", 3);
    mark.BE16(2);
    mark.BE32(20);
    mark.U8(9);
    mark.Bytes("Tw", 2);
    mark.U8(0);  // pads the odd-sized chunk
    ByteWriter f;
    f.BE32(FourCC("FORM"));
    // The size in the FORM header is left at 0, and the reader accepts the file all the same.
    f.BE32(0);
    f.BE32(FourCC("AIFF"));
    f.BE32(FourCC("MARK"));
    f.BE32(u32(mark.Size()));
    f.Bytes(mark.Data().data(), mark.Size());
    std::vector<u8> rest = EncodeAiff(MakeToneSignal(100), {});
    // Leaves out the encoder's own 12-byte FORM header, as this file already has one.
    f.Bytes(rest.data() + 12, rest.size() - 12);
    SoundFileInfo info;
    ASSERT_EQ(Read(f.Data(), SoundFileKind::kAiff, &info), 0);
    // The incomplete marker is dropped whole, and the sound stays usable.
    ASSERT_EQ(info.markers.size(), 1u);
    EXPECT_EQ(info.markers[0].id, 1);
    EXPECT_STREQ(info.markers[0].name, "One");
}

TEST(SoundFileFormat, AiffSamplesMustCoverTheStatedFrames) {
    PcmSound tone = MakeToneSignal(200, 11025, 2);
    for (u16 bits : {8, 16}) {
        std::vector<u8> file = EncodeAiff(tone, {}, bits);
        SoundFileInfo info;
        ASSERT_EQ(Read(file, SoundFileKind::kAiff, &info), 0);
        EXPECT_EQ(info.bitsPerSample, bits);
        EXPECT_EQ(info.sampleRate, 11025u);
        EXPECT_EQ(info.LengthBytes(), 200u * 2 * bits / 8);
        // The samples follow two fields of 4 bytes each, the offset and the block size.
        EXPECT_EQ(info.dataOffset, FindChunk(file, "SSND") + 8);
        std::vector<u8> longer = file, odd = file;
        // The frame count fills bytes 2 to 5, high byte first, so this turns 200 into 201 without
        // a carry.
        longer[FindChunk(file, "COMM") + 5] += 1;  // one frame more than stored
        EXPECT_EQ(Read(longer, SoundFileKind::kAiff, &info), kSoundFileBadFormat);
        odd[FindChunk(file, "COMM") + 7] = 12;  // 12-bit samples
        EXPECT_EQ(Read(odd, SoundFileKind::kAiff, &info), kSoundFileBadFormat);
    }
}
