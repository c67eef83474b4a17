// The generator: the tools group's bytes and pictures, the rules it refuses data by
// (named by resource, or by file and line), and the voice lines it makes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Crc32.h"
#include "tests/drawables/GoldenPicture.h"
#include "tools/data/DataCommand.h"
#include "tools/data/lib/DataBuild.h"
#include "tools/data/lib/DataError.h"
#include "tools/data/lib/VoiceMaker.h"
#include "tools/lib/AfcFileDecoder.h"
#include "tools/lib/PackFolder.h"
#include "tools/lib/PackedFileWriter.h"
#include "tools/lib/PcmSound.h"
#include "tools/lib/SequenceTableWriter.h"
#include "tools/lib/TextTables.h"

namespace {

namespace fs = std::filesystem;

// The CRC-32 of the tools group's Demo.dat; every build writes these same bytes.
constexpr u32 kToolsChecksum = 0x9ec4fb1f;
// Those of the framework's fixture set.
constexpr u32 kFixtureMainChecksum = 0x8ec89fcb;
constexpr u32 kFixtureLanguageChecksum = 0x75088798;

// Each object owns a new directory of its own and removes it with all its contents when it goes
// out of scope, so tests can write freely without seeing each other's files.
class ScratchDir {
  public:
    ScratchDir() {
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/vintrel-data-test-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~ScratchDir() { fs::remove_all(path_); }
    const std::string& Path() const { return path_; }
    // The parent folders are made first because ofstream does not create them. Binary mode keeps
    // line ends as given, which the CR LF checks need, and writing the same name again replaces
    // the old text.
    void Write(const std::string& relative, const std::string& text) const {
        fs::create_directories(fs::path(path_ + "/" + relative).parent_path());
        std::ofstream(path_ + "/" + relative, std::ios::binary) << text;
    }

  private:
    std::string path_;
};

// A failed read marks the test as failed without stopping it, since ASSERT cannot be used in a
// function that returns a value; the caller goes on with whatever bytes came.
std::vector<u8> ReadFile(const std::string& path) {
    std::vector<u8> bytes;
    std::string error;
    EXPECT_TRUE(ReadWholeFile(path, bytes, error)) << error;
    return bytes;
}

TEST(DataGeneratorTest, ToolsGroupMatchesItsPicturesAndChecksum) {
    ScratchDir out;
    std::ostringstream log, err;
    ASSERT_EQ(
        RunDataCommand({"--out", out.Path(), "--groups", "tools", "--preview", out.Path() + "/preview"}, log, err), 0)
        << err.str();
    EXPECT_NE(log.str().find("vintrel-data: tools "), std::string::npos) << "stage times are printed";
    const std::vector<u8> main = ReadFile(out.Path() + "/Demo.dat");
    const u32 crc = CalcCRC32(main.data(), u32(main.size()));
    // The failure prints the checksum in hex, the form the constants above are written in, so
    // after a wanted change to the data the new value can be copied from the message.
    EXPECT_EQ(crc, kToolsChecksum) << std::hex << "checksum 0x" << crc;
    // The loop goes by the pictures the command wrote; each is held against the golden picture of
    // the same file name.
    for (const auto& entry : fs::directory_iterator(out.Path() + "/preview")) {
        RgbPicture picture;
        std::string error;
        ASSERT_TRUE(ReadRgbPng(entry.path().string(), picture, error)) << error;
        MatchGoldenPicture(
            picture, std::string(VINTREL_SOURCE_DIR) + "/tests/data/golden/tools/" + entry.path().filename().string());
    }
}

TEST(DataGeneratorTest, TheFixtureGroupWritesTheFrameworksSetAloneWithTheSameBytesInEveryBuild) {
    ScratchDir out;
    std::ostringstream log, err;
    ASSERT_EQ(RunDataCommand({"--out", out.Path(), "--groups", "fixture"}, log, err), 0) << err.str();
    EXPECT_NE(log.str().find("vintrel-data: fixture "), std::string::npos);
    for (const auto& [file, expected] :
         {std::pair{"Demo.dat", kFixtureMainChecksum}, std::pair{"DemoLang.dat", kFixtureLanguageChecksum}}) {
        const std::vector<u8> bytes = ReadFile(out.Path() + "/" + file);
        const u32 crc = CalcCRC32(bytes.data(), u32(bytes.size()));
        EXPECT_EQ(crc, expected) << file << std::hex << " checksum 0x" << crc;
    }
}

// Each argument list must return 2 and print the usage: no arguments, an option without its value,
// an unknown voice mode, an unknown group, the fixture group joined with another, an unknown
// option and a stray word.
TEST(DataGeneratorTest, UsageErrors) {
    std::ostringstream log, err;
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{},
                                               {"--out"},
                                               {"--out", "/tmp/x", "--voices", "loud"},
                                               {"--out", "/tmp/x", "--groups", "nothing"},
                                               {"--out", "/tmp/x", "--groups", "fixture,tools"},
                                               {"--out", "/tmp/x", "--colour", "1"},
                                               {"--out", "/tmp/x", "extra"}}) {
        // Cleared before each run, or the usage text of an earlier case would satisfy the search
        // for this one.
        err.str("");
        EXPECT_EQ(RunDataCommand(args, log, err), 2);
        EXPECT_NE(err.str().find("usage: vintrel-data"), std::string::npos);
    }
}

// A source folder with font 5 for the caption check and whatever a case adds.
class RefusalTest : public ::testing::Test {
  protected:
    RefusalTest() {
        fs::create_directories(source.Path() + "/fonts");
        fs::copy_file(std::string(VINTREL_SOURCE_DIR) + "/data/fonts/Sans14.fnt", source.Path() + "/fonts/Sans14.fnt");
        source.Write("strings/FontNames.txt", "0\n1\n2\n3\n4\n5\tSans14.fnt\n");
        options.sourceDir = source.Path();
    }
    // The message of the refusal, or "" when none came.
    std::string Refusal(const std::function<void(DataBuild&)>& make) {
        // Every call makes its own DataBuild, so nothing added by one case can clash with the
        // next. The constructor, the case and Finish all run inside the try, so a rule may refuse
        // at any of these stages; exceptions other than DataError pass through and fail the test.
        std::ostringstream log;
        try {
            DataBuild data(options, log);
            make(data);
            data.Finish("");
        } catch (const DataError& e) {
            return e.what();
        }
        return "";
    }
    ScratchDir source;
    DataOptions options;
};

TEST_F(RefusalTest, ResourceRulesNameTheResource) {
    // One byte over the limit. The second case drops a byte with substr(1) and must pass with 31,
    // so the pair pins both sides of the rule.
    const std::string longName(32, 'a');
    struct Case {
        const char* what;
        std::function<void(DataBuild&)> make;
        const char* message;
    } cases[] = {
        {"a name over 31 bytes", [&](DataBuild& d) { d.AddRaw("TEXT", longName, {}); }, "over 31 bytes"},
        {"31 bytes are fine", [&](DataBuild& d) { d.AddRaw("TEXT", longName.substr(1), {}); }, ""},
        {"names equal under TextEqual",
         [](DataBuild& d) {
             // The two names differ only in case and have the same type; the message must quote
             // the one added first.
             d.AddRaw("PALX", "Text.act", {});
             d.AddRaw("PALX", "TEXT.ACT", {});
         },
         "equals \"Text.act\""},
        {"a shade colour",
         [](DataBuild&) {
             // The canvas is never handed to the build, so this refusal comes from the drawing
             // itself. The same holds for the oval below.
             Canvas(4, 4).Fill({0, 0, 2, 2}, 2);
         },
         "colour 2"},
        {"the palette mark",
         [](DataBuild&) {
             Canvas(4, 4).Oval({0, 0, 2, 2}, 254);
         },
         "colour 254"},
        {"a palette entry kept for the mark",
         [](DataBuild&) {
             // Number 254 is refused from both sides: as a colour to draw with in the case above,
             // and here as a palette entry to be given a colour.
             DataPalette("P.act").Set(254, {1, 2, 3});
         },
         "entry 254"},
        {"a label in a smooth font",
         [](DataBuild& d) {
             Canvas(40, 20).Label(d.LabelFont("Sans14.fnt"), "Ok", {0, 0, 40, 20}, 10);
         },
         "smooth font"},
        {"a frame repeating itself",
         [](DataBuild& d) {
             // The last value of a frame names the frame it repeats, so 0 in frame 0 points at
             // itself.
             d.AddAnimation("A.amc", {{Canvas(2, 2), 0, 0, 0}}, DataPalette("P.act"));
         },
         "frame 0 repeats itself or a later frame"},
        {"a frame repeating a later one",
         [](DataBuild& d) {
             // Frame 0 with -1 draws no refusal, so the message has to name frame 1, whose 2
             // points ahead to a later frame.
             d.AddAnimation("A.amc", {{Canvas(2, 2), 0, 0, -1}, {Canvas(2, 2), 0, 0, 2}, {Canvas(2, 2), 0, 0}},
                            DataPalette("P.act"));
         },
         "frame 1 repeats"},
    };
    for (const Case& c : cases) {
        const std::string message = Refusal(c.make);
        // Searching for an empty text succeeds in any message, so the cases that must be accepted
        // compare the whole message instead.
        if (*c.message) {
            EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
        } else {
            EXPECT_EQ(message, "") << c.what;
        }
    }
}

TEST_F(RefusalTest, SourceRulesNameTheFileAndLine) {
    // The base is stored with ".afc" behind it: 27 + 4 bytes make the 31 a resource name may have,
    // and 28 go one over.
    const std::string longBase(28, 'b');
    const std::string longCaption = [] {
        std::string s;
        // 300 words of 5 characters make 1500 characters, enough to wrap past 20 lines.
        for (int i = 0; i < 300; ++i) s += "word ";
        return s;
    }();
    struct Case {
        const char* what;
        std::string file, text;
        const char* place;  // file:line the message names; "" when the text is fine
    } cases[] = {
        {"strings in order", "strings/S.txt", "0\ta\n1\n2\tc\n", ""},
        {"an index out of order", "strings/S.txt", "0\ta\n2\tc\n", "S.txt:2"},
        {"an index repeated", "strings/S.txt", "0\ta\n1\tb\n1\tc\n", "S.txt:3"},
        {"a line without its index", "strings/S.txt", "0\ta\nb\n", "S.txt:2"},
        {"a string off code page 1252", "strings/S.txt", "0\t\xE6\x97\xA5\n", "S.txt:1"},
        {"keys equal under CompareText", "voice/g.tsv", "Hello\tH1\ttelvo\tHi.\n# note\nHELLO\tH2\ttelvo\tHi!\n",
         "g.tsv:3"},
        {"a voice file base over 27 bytes", "voice/g.tsv", "K\t" + longBase + "\ttelvo\tHi.\n", "g.tsv:1"},
        {"a caption off code page 1252", "voice/g.tsv", "K\tK\ttelvo\t\xE6\x97\xA5\n", "g.tsv:1"},
        {"a caption over 20 lines", "voice/g.tsv", "K\tK\ttelvo\t" + longCaption + "\n", "g.tsv:1"},
        {"an unknown speaker", "voice/g.tsv", "K\tK\tnobody\tHi.\n", "g.tsv:1"},
        {"a short line", "voice/g.tsv", "K\tK\ttelvo\n", "g.tsv:1"},
    };
    for (const Case& c : cases) {
        // Each case overwrites the S.txt or g.tsv of the one before it, so only its own text is
        // read.
        source.Write(c.file, c.text);
        const bool voice = c.file.starts_with("voice/");
        // The folder picks the reader: files under voice/ go through AddVoices, the others through
        // AddStrings. Both take the name without folder or extension.
        const std::string message = Refusal([&](DataBuild& d) { voice ? d.AddVoices("g") : d.AddStrings("S"); });
        if (*c.place) {
            EXPECT_NE(message.find(c.place), std::string::npos) << c.what << ": " << message;
        } else {
            EXPECT_EQ(message, "") << c.what;
        }
    }
}

// Spoken lines are made side by side: the set keeps the file's order, and a line the
// speech program fails on is the one the refusal names.
TEST_F(RefusalTest, SpokenLinesKeepTheFilesOrderAndAFailedLineIsNamed) {
    ScratchDir tool;
    PcmSound tone;
    tone.sampleRate = 22050;
    tone.samples.assign(2205, 1000);
    const std::vector<u8> wav = WriteWav(tone);
    tool.Write("tone.wav", std::string(wav.begin(), wav.end()));
    // Answers --version; fails on a text holding "fail"; else gives the tone.
    tool.Write(
        "espeak",
        "#!/bin/sh\nwhile [ $# -gt 0 ]; do case \"$1\" in --version) exit 0;; -w) w=$2; shift;; -f) f=$2; shift;;"
        " esac; shift; done\ngrep -q fail \"$f\" && exit 3\ncp " +
            tool.Path() + "/tone.wav \"$w\"\n");
    // A file written through ofstream is not executable, and the script must be before the build
    // can run it.
    fs::permissions(tool.Path() + "/espeak", fs::perms::owner_all);
    options.voices = VoiceMode::kSpoken;
    options.espeak = tool.Path() + "/espeak";
    std::string lines;
    // The file names count down while the keys count up: K0 has V11 and K11 has V0. A set sorted
    // by key, by name or by which line was finished first would therefore rarely match the file's
    // order.
    for (int i = 0; i < 12; ++i) lines += "K" + std::to_string(i) + "\tV" + std::to_string(11 - i) + "\ttelvo\tHi.\n";
    source.Write("voice/g.tsv", lines);
    std::ostringstream log;
    DataBuild data(options, log);
    data.AddVoices("g");
    std::vector<PackedListing> entries;
    std::string error;
    u16 version = 0;
    // Voice lines are read back from the language file, while the texts of the next test are found
    // in the main file.
    ASSERT_TRUE(ListPackedFile(data.LanguageFile(), version, entries, error)) << error;
    std::vector<std::string> names;
    for (const PackedListing& e : entries) names.push_back(e.name);
    std::vector<std::string> expected;
    for (int i = 11; i >= 0; --i) expected.push_back("V" + std::to_string(i) + ".afc");
    EXPECT_EQ(names, expected);

    source.Write("voice/g.tsv", lines + "K12\tV12\ttelvo\tOne to fail.\nK13\tV13\ttelvo\tHi.\n");
    const std::string message = Refusal([](DataBuild& d) { d.AddVoices("g"); });
    EXPECT_NE(message.find("g.tsv:13"), std::string::npos) << message;
}

TEST_F(RefusalTest, TextsArePackedInTheFormsTheirReadersTake) {
    // The doubled braces hold an offset to the rectangle before: {1, 2, 3, 4} moved by (10, 0)
    // gives {11, 2, 13, 4}, as checked below. The text after the slashes is skipped.
    source.Write("text/RECT/R.rct", "{1, 2, 3, 4}, {{10, 0}} // two\n");
    source.Write("text/ASEQ/S.seq", "{1, 0, 3, 2, 0, 0xFFFF, 0xFFFF}\n");
    // The first line ends in LF and the second in CR LF, so one text covers both the line end that
    // must be extended and the one that must stay.
    source.Write("text/KEYS/K.txt", "81, 81, 1, 1, 0\n5, 112, 0, 0, 0\r\n");
    std::ostringstream log;
    DataBuild data(options, log);
    data.AddText("RECT", "R.rct");
    data.AddText("ASEQ", "S.seq");
    data.AddText("KEYS", "K.txt");
    std::vector<PackedListing> entries;
    std::string error;
    u16 version = 0;
    const std::vector<u8> file = data.MainFile();
    ASSERT_TRUE(ListPackedFile(file, version, entries, error)) << error;
    // Stops the test here when the count is wrong, because the checks below index the entries,
    // which stand in the order they were added.
    ASSERT_EQ(entries.size(), 3u);
    // An entry's offset counts from the start of the packed file, so its bytes can be cut straight
    // out of it.
    auto bytesOf = [&](const PackedListing& e) {
        return std::vector<u8>(file.begin() + e.offset, file.begin() + e.offset + e.size);
    };
    EXPECT_EQ(bytesOf(entries[0]), BuildRectTable({{1, 2, 3, 4}, {11, 2, 13, 4}}));
    std::vector<SequenceRecordSpec> records;
    ASSERT_TRUE(ParseSequenceRecords("{1, 0, 3, 2, 0, 0xFFFF, 0xFFFF}", records, error)) << error;
    EXPECT_EQ(bytesOf(entries[1]), BuildSequenceTable(records));
    const std::vector<u8> keys = bytesOf(entries[2]);
    EXPECT_EQ(std::string(keys.begin(), keys.end()), "81, 81, 1, 1, 0\r\n5, 112, 0, 0, 0\r\n")
        << "lines end in CR LF, as the text readers expect, and are not doubled";

    // Three numbers do not make a rectangle, and the message must name the file. The second check
    // asks for a source file that was never written.
    source.Write("text/RECT/Bad.rct", "{1, 2, 3}\n");
    EXPECT_NE(Refusal([](DataBuild& d) { d.AddText("RECT", "Bad.rct"); }).find("Bad.rct"), std::string::npos);
    EXPECT_NE(Refusal([](DataBuild& d) { d.AddText("ITM#", "Missing.txt"); }), "");
}

// The mouth positions of a coded line: the LIPS chunk's bytes.
std::vector<u8> LipsOf(const std::vector<u8>& file) {
    // Walks the chunks of an IFF file. The first 12 bytes are the FORM id, its size and the form
    // type; each chunk then has a 4-byte id, a big-endian size and its data.
    for (size_t i = 12; i + 8 <= file.size();) {
        const std::string id(file.begin() + long(i), file.begin() + long(i) + 4);
        const u32 size = u32(file[i + 4]) << 24 | u32(file[i + 5]) << 16 | u32(file[i + 6]) << 8 | file[i + 7];
        if (id == "LIPS") return std::vector<u8>(file.begin() + long(i) + 8, file.begin() + long(i + 8 + size));
        // Chunk data is padded to an even length and the size does not count the pad byte: a size
        // of 5 moves on by 8 + 5 + 1 = 14.
        i += 8 + size + (size & 1);
    }
    return {};
}

TEST(VoiceLineTest, SilentLinesLastTheirReadingTimeWithMouthsFromTheCaption) {
    std::ostringstream warn;
    VoiceMaker maker(VoiceMode::kSilent, "espeak-ng", warn);
    struct Case {
        std::string caption;
        double seconds;
    } cases[] = {{"Hi.", 1.0}, {std::string(30, 'a'), 2.4}};
    // Thirty letters in 2.4 seconds come to 0.08 each, yet "Hi." must last a full second and not
    // 0.24: short captions do not shrink in proportion.
    for (const Case& c : cases) {
        const std::vector<u8> file = maker.Make("telvo", c.caption, "");
        PcmSound pcm;
        ASSERT_EQ(DecodeAfcFile(file, &pcm), 0);
        EXPECT_NEAR(double(pcm.Frames()) / pcm.sampleRate, c.seconds, 0.01) << c.caption;
        EXPECT_TRUE(std::all_of(pcm.samples.begin(), pcm.samples.end(), [](i16 s) { return s == 0; }));
        EXPECT_FALSE(LipsOf(file).empty()) << "a silent line still moves the mouth";
    }
    // Three positions for three characters give each character one, so index 0 belongs to the "a"
    // and index 1 to the space.
    const std::vector<u8> mouths = MouthsFromText("a b", 3);
    EXPECT_GT(mouths[0], 0) << "a vowel opens the mouth";
    EXPECT_EQ(mouths[1], 0) << "a space closes it";
}

TEST(VoiceLineTest, AutoWithoutEspeakGivesSilentLinesAndAWarning) {
    std::ostringstream warn;
    // The path cannot be run, so automatic mode has to fall back to silent lines by itself; the
    // decoded length below is that of a silent line.
    VoiceMaker maker(VoiceMode::kAuto, "/nonexistent/espeak-ng", warn);
    EXPECT_FALSE(maker.Spoken());
    EXPECT_NE(warn.str().find("warning"), std::string::npos);
    PcmSound pcm;
    ASSERT_EQ(DecodeAfcFile(maker.Make("telvo", "Hello there.", ""), &pcm), 0);
    EXPECT_NEAR(double(pcm.Frames()) / pcm.sampleRate, 1.0, 0.01);
}

TEST(VoiceLineTest, SpokenLinesDecodeToTheirSpeechWithMovingMouths) {
    std::ostringstream warn;
    VoiceMaker maker(VoiceMode::kAuto, "espeak-ng", warn);
    if (!maker.Spoken()) GTEST_SKIP() << "espeak-ng is not installed";
    // Speak and Make get the same text, so the coded line can be compared with the raw speech
    // frame for frame.
    const PcmSound speech = maker.Speak("telvo", "-v Hello, I am here.");
    const std::vector<u8> file = maker.Make("telvo", "-v Hello, I am here.", "");
    PcmSound decoded;
    ASSERT_EQ(DecodeAfcFile(file, &decoded), 0);
    EXPECT_EQ(decoded.Frames(), speech.Frames()) << "the line is as long as what was spoken";
    EXPECT_GT(speech.Frames(), 22050u / 2) << "a text starting with '-' is spoken, not read as an option";
    const std::vector<u8> lips = LipsOf(file);
    ASSERT_FALSE(lips.empty());
    // The upper four bits of a mouth byte tell how far the mouth is open: 0x30 and above count as
    // open here, while the last byte must be below 0x20.
    EXPECT_TRUE(std::any_of(lips.begin(), lips.end(), [](u8 m) { return (m >> 4) > 2; })) << "open in speech";
    EXPECT_LE(lips.back() >> 4, 1) << "closed in the silence at the end";
    EXPECT_THROW(maker.Make("nobody", "Hi.", ""), DataError);
    for (const char* speaker : {"telvo", "bolbo", "skiv", "k2vo", "nyee", "announcer", "narrator"}) {
        EXPECT_GT(maker.Speak(speaker, "Hello.").Frames(), 0u) << speaker << "'s voice exists";
    }
}

}  // namespace
