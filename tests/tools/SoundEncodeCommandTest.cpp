// The afc and aiff commands from their arguments to the written file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "engine/sound/SoundFileFormat.h"
#include "tools/lib/AfcFileDecoder.h"
#include "tools/lib/LipsAnalyzer.h"
#include "tools/lib/PcmSound.h"
#include "tools/lib/SoundEncodeCommand.h"
#include "tools/lib/SoundSignals.h"

namespace {

namespace fs = std::filesystem;

// Each test writes its input files into a folder of its own, calls RunSoundEncode in-process with
// the arguments a user would type, and reads the result back from disk. ReadInfo parses the
// written file for its rate, markers and mouth positions, while ReadFile gives the raw bytes where
// the samples themselves matter. TearDown deletes the folder, so nothing passes from one test to
// the next.
class SoundEncodeCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("vintrel-encode-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const char* name) const { return (dir_ / name).string(); }
    void WriteFile(const char* name, const std::vector<u8>& bytes) const {
        std::ofstream out(Path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::vector<u8> ReadFile(const char* name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return std::vector<u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A file that does not parse fails the test here but does not end it, so the caller's own
    // checks then run on whatever info holds.
    SoundFileInfo ReadInfo(const char* name, SoundFileKind kind) const {
        std::vector<u8> file = ReadFile(name);
        MemorySoundInput input(file.data(), u32(file.size()));
        SoundFileInfo info;
        EXPECT_EQ(ReadSoundFile(input, kind, &info), 0) << name;
        return info;
    }

    fs::path dir_;
};

}  // namespace

TEST_F(SoundEncodeCommand, AfcCarriesMarkersLoopAndMouthPositions) {
    // Two seconds at 22050 Hz, one channel: 44100 frames, enough for the loop end at 30000.
    PcmSound speech = MakeSpeechSignal(2 * 22050, 22050, 1);
    WriteFile("in.wav", WriteWav(speech));
    ASSERT_EQ(RunSoundEncode(SoundOutputKind::kAfc,
                             {Path("in.wav"), Path("out.afc"), "--marker", "Intro=100", "--marker", "VOL:80=0",
                              "--loop", "2000", "30000", "--lips", "auto"},
                             std::cerr),
              0);
    SoundFileInfo info = ReadInfo("out.afc", SoundFileKind::kAifc);
    EXPECT_EQ(info.frames, speech.Frames());
    // Two markers come from --marker and two more from the start and end of the loop.
    ASSERT_EQ(info.markers.size(), 4u);
    EXPECT_STREQ(info.markers[0].name, "Intro");
    EXPECT_EQ(info.markers[0].position, 100u);
    EXPECT_GE(info.markers[1].id, 3);  // a volume mark never takes the ids of the start and end
    // 24 bytes for two seconds of sound, or 12 a second.
    EXPECT_EQ(info.talkTable.size(), 24u);
    // The WAV hands the samples on unchanged, so analysing the original signal must give the same
    // table as the command got.
    EXPECT_EQ(info.talkTable, AnalyzeLips(speech));

    PcmSound decoded;
    ASSERT_EQ(DecodeAfcFile(ReadFile("out.afc"), &decoded), 0);
    // AFC loses detail, so the decoded samples are held to a noise limit and not compared one by
    // one.
    EXPECT_GE(SignalToNoiseDb(speech, decoded), 25.0);
}

// The options stand on both sides of the file names here, so their place on the command line must
// not matter. Half the rate halves the frames, 44100 to 22050, and both channels stay. The mouth
// file has an odd length and must come back with exactly its three bytes.
TEST_F(SoundEncodeCommand, RateOptionResamplesAndLipsFileIsStoredAsItIs) {
    WriteFile("in.wav", WriteWav(MakeToneSignal(44100, 44100, 2)));
    WriteFile("mouth.bin", {0x00, 0xF0, 0x0F});
    ASSERT_EQ(
        RunSoundEncode(SoundOutputKind::kAfc,
                       {"--rate", "22050", Path("in.wav"), Path("out.afc"), "--lips", Path("mouth.bin")}, std::cerr),
        0);
    SoundFileInfo info = ReadInfo("out.afc", SoundFileKind::kAifc);
    EXPECT_EQ(info.sampleRate, 22050u);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.frames, 22050u);
    EXPECT_EQ(info.talkTable, (std::vector<u8>{0x00, 0xF0, 0x0F}));
}

TEST_F(SoundEncodeCommand, AiffKeepsTheSamplesBigEndian) {
    PcmSound tone = MakeToneSignal(500, 11025, 1);
    WriteFile("in.wav", WriteWav(tone));
    // A loop end of 500 equals the frame count and is accepted: the end may lie right behind the
    // last frame.
    ASSERT_EQ(RunSoundEncode(SoundOutputKind::kAiff,
                             {Path("in.wav"), Path("out.aif"), "--marker", "Hit=10", "--loop", "0", "500"}, std::cerr),
              0);
    SoundFileInfo info = ReadInfo("out.aif", SoundFileKind::kAiff);
    EXPECT_EQ(info.sampleRate, 11025u);
    EXPECT_EQ(info.markers.size(), 3u);
    EXPECT_NE(info.loopEndId, 0);
    std::vector<u8> file = ReadFile("out.aif");
    // With one channel of 16-bit samples, sample 1 takes bytes 2 and 3 of the sound data, high
    // byte first. The cast to i16 brings back the sign that is lost when the two bytes are joined
    // as an int.
    EXPECT_EQ(i16(file[info.dataOffset + 2] << 8 | file[info.dataOffset + 3]), tone.samples[1]);
}

TEST_F(SoundEncodeCommand, RefusesBadArgumentsAndInputs) {
    PcmSound tone = MakeToneSignal(1000, 22050, 1);
    WriteFile("in.wav", WriteWav(tone));
    PcmSound odd = tone;
    odd.sampleRate = 16000;
    WriteFile("odd.wav", WriteWav(odd));
    std::vector<u8> eight = WriteWav(tone);
    // Byte 34 is the low byte of that field in a plain WAV header, so the file now claims 8 bits.
    eight[34] = 8;  // bits per sample
    WriteFile("eight.wav", eight);
    WriteFile("junk.wav", {'R', 'I', 'F', 'F', 0, 0});
    std::string in = Path("in.wav"), out = Path("out.afc");
    // A wrong command line is refused (2); a file that cannot be read or used fails (1).
    struct Case {
        SoundOutputKind kind;
        std::vector<std::string> args;
        int exit;
    } cases[] = {
        {SoundOutputKind::kAfc, {in}, 2},
        {SoundOutputKind::kAfc, {in, out, "extra"}, 2},
        {SoundOutputKind::kAfc, {in, out, "--rate", "16000"}, 2},
        {SoundOutputKind::kAfc, {in, out, "--marker", "NoFrame"}, 2},
        {SoundOutputKind::kAfc, {in, out, "--marker", "Late=1001"}, 1},
        {SoundOutputKind::kAfc, {in, out, "--loop", "500", "500"}, 2},
        {SoundOutputKind::kAfc, {in, out, "--loop", "10"}, 2},
        {SoundOutputKind::kAfc, {in, out, "--loop", "10", "1001"}, 1},
        {SoundOutputKind::kAfc, {in, out, "--lips", Path("missing.bin")}, 1},
        {SoundOutputKind::kAfc, {Path("odd.wav"), out}, 1},
        {SoundOutputKind::kAfc, {Path("eight.wav"), out}, 1},
        {SoundOutputKind::kAfc, {Path("junk.wav"), out}, 1},
        {SoundOutputKind::kAfc, {Path("missing.wav"), out}, 1},
        {SoundOutputKind::kAiff, {in, out, "--lips", "auto"}, 2},
        {SoundOutputKind::kAiff, {in, out, "--rate", "22050"}, 2},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args) joined += a + " ";
        std::ostringstream err;
        EXPECT_EQ(RunSoundEncode(c.kind, c.args, err), c.exit) << joined;
        EXPECT_NE(err.str(), "") << joined;
    }
    // This has to come before the last call, which does write out; up to here no failed run may
    // have left a file.
    EXPECT_FALSE(fs::exists(out));
    // The odd rate is accepted once a stored rate is asked for.
    EXPECT_EQ(RunSoundEncode(SoundOutputKind::kAfc, {Path("odd.wav"), out, "--rate", "11025"}, std::cerr), 0);
}
