// Sequence tables from text: the stored big-endian form, the number forms, what is
// refused and why, and the aseq subcommand end to end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/lib/SequenceTableWriter.h"

namespace {

// Spells out an expected table as words, high byte first, so 0x0102 becomes 01 02. The first test
// pins the stored form with these bytes; the command test then takes the result of Table as its
// yardstick for the file the program writes.
std::vector<u8> Words(std::initializer_list<u16> words) {
    std::vector<u8> out;
    for (u16 w : words) {
        out.push_back(u8(w >> 8));
        out.push_back(u8(w));
    }
    return out;
}

// A parse error fails the test with the parser's message but does not stop it, so the caller's
// comparison still runs.
std::vector<u8> Table(const std::string& text) {
    std::vector<SequenceRecordSpec> records;
    std::string error;
    EXPECT_TRUE(ParseSequenceRecords(text, records, error)) << error;
    return BuildSequenceTable(records);
}

TEST(SequenceTableWriterTest, RecordsAreStoredBigEndianEachWithItsEndWord) {
    const std::string text =
        "// sequence 1 plays 32..48 once, then 2; to 0 through 10\n"
        "{1, 32, 48, 0, 1, 2, 48, 0, 48, 10}\n"
        "{2, 20, 23, 0, 2, 0xFFFF, 20},  // a loop with no next\n"
        "{ 11,\n  23, 20, -1, -2, 65535, 0,\n  0xfffe, 21, 2 }\n";
    // A record is seven fixed words, then its transitions of three words each, then 0xFFFF. Among
    // the fixed words 0xFFFF is plain data, as in record 2. -1 and 65535 both store as 0xFFFF, and
    // the last word of all ends the table.
    EXPECT_EQ(Table(text),
              Words({1,      32, 48,     0,  1,  2,  48,     0,      48,     10, 0xFFFF, 2,  20, 23,     0,     2,
                     0xFFFF, 20, 0xFFFF, 11, 23, 20, 0xFFFF, 0xFFFE, 0xFFFF, 0,  0xFFFE, 21, 2,  0xFFFF, 0xFFFF}));
    EXPECT_EQ(Table("// nothing\n"), Words({0xFFFF})) << "an empty table is its end word";
}

TEST(SequenceTableWriterTest, RecordsThatWouldBreakTheTableAreRefused) {
    struct Case {
        const char* text;
        const char* said;
    };
    const Case cases[] = {
        {"{1, 2, 3, 4, 5, 6}", "record 1 (line 1): needs"},
        {"{1, 2, 3, 4, 5, 6, 7, 8, 9}", "record 1 (line 1): needs"},
        {"{1,2,3,4,5,6,7}\n\n{0xFFFF, 2, 3, 4, 5, 6, 7}", "record 2 (line 3): 0xFFFF and 0xFFFE are no ids"},
        {"{65534, 2, 3, 4, 5, 6, 7}", "no ids"},
        {"{1, 2, 3, 4, 5, 6, 7, 0xFFFF, 2, 3}", "a transition target of 0xFFFF"},
        {"{1, 2, 3, 4, 5, 6, 65536}", "expected"},
        {"{1, 2, 3, 4, 5, 6, -32769}", "expected"},
        {"{1, 2, 3, 4, 5, 6, 7", "expected"},
        {"1, 2, 3, 4, 5, 6, 7", "expected"},
        {"{1, 2, 3, 4, 5, 6, 7x}", "expected"},
        {"{1 2, 3, 4, 5, 6, 7}", "expected"},
    };
    for (const Case& c : cases) {
        std::vector<SequenceRecordSpec> records;
        std::string error;
        EXPECT_FALSE(ParseSequenceRecords(c.text, records, error)) << c.text;
        EXPECT_NE(error.find(c.said), std::string::npos) << c.text << " said: " << error;
    }
}

class AseqCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep runs at the same time out of each other's
        // folders.
        dir_ = std::filesystem::temp_directory_path() / ("vintrel-aseq-" + std::to_string(::getpid()) + "-" +
                                                         testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // Runs the real program through the shell, which splits args at spaces. Both output streams go
    // to said.txt, replaced on each call, so it holds the words of the latest run only. -1 stands
    // for a program that did not exit normally.
    int Encode(const std::string& args) const {
        const std::string command = std::string(VINTREL_ENCODE_PATH) + " " + args + " >" + Path("said.txt") + " 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // program is started.
    void Write(const std::string& name, const std::string& text) const { std::ofstream(Path(name)) << text; }

    std::filesystem::path dir_;
};

TEST_F(AseqCommandTest, WritesTheTableOrSaysWhyNot) {
    const std::string records = "{1, 32, 48, 0, 1, 2, 48, 0, 48, 10}\n{0, 0, 3, 0, 2, 0xFFFF, 0}\n";
    Write("hero.txt", records);
    ASSERT_EQ(Encode("aseq " + Path("hero.txt") + " " + Path("Hero.seq")), 0) << Read("said.txt");
    const std::vector<u8> expected = Table(records);
    EXPECT_EQ(Read("Hero.seq"), std::string(expected.begin(), expected.end()));
    EXPECT_NE(Read("said.txt").find("2 records"), std::string::npos) << Read("said.txt");

    Write("bad.txt", "{1, 2, 3}\n");
    EXPECT_EQ(Encode("aseq " + Path("bad.txt") + " " + Path("Bad.seq")), 1);
    EXPECT_NE(Read("said.txt").find("record 1 (line 1)"), std::string::npos) << Read("said.txt");
    // A refused text must leave no output file behind.
    EXPECT_FALSE(std::filesystem::exists(Path("Bad.seq")));
    EXPECT_EQ(Encode("aseq " + Path("missing.txt") + " " + Path("Bad.seq")), 1);
    EXPECT_EQ(Encode("aseq " + Path("hero.txt")), 2);
}

}  // namespace
