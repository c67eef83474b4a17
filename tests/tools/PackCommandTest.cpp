/*
 * Runs the pack command inside the test process on a temporary folder and checks its exit code,
 * its messages and the bytes it writes. A test writes its input files, calls Run and reads the
 * result back, often comparing it with what the library builders give for the same data. Where the
 * command line cannot reach a rule directly, the tests call the writer, lister or parser
 * themselves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/ByteOrder.h"
#include "tools/lib/PackCommand.h"
#include "tools/lib/PackedFileWriter.h"
#include "tools/lib/TextTables.h"

namespace {

class PackCommandTest : public ::testing::Test {
  protected:
    PackCommandTest() {
        char pattern[] = "/tmp/vintrel-pack-XXXXXX";
        root_ = mkdtemp(pattern);
    }
    ~PackCommandTest() override { std::filesystem::remove_all(root_); }

    std::string At(const std::string& relative) const { return root_ + "/" + relative; }
    // Creates the parent folders as needed. Binary mode keeps "\r\n" as written, and the temporary
    // stream closes at the end of the statement, so the file is complete before the command opens
    // it.
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(At(relative)).parent_path());
        std::ofstream(At(relative), std::ios::binary) << text;
    }
    // A file that cannot be opened reads as an empty vector.
    std::vector<u8> Read(const std::string& relative) const {
        std::ifstream in(At(relative), std::ios::binary);
        return std::vector<u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    int Run(const std::vector<std::string>& args) {
        out_.str("");
        err_.str("");
        return RunPackCommand(args, out_, err_);
    }

    std::string root_;
    std::ostringstream out_, err_;
};

TEST_F(PackCommandTest, PacksAFolderAndListsIt) {
    Write("src/str#/Strings.str", "abc");
    Write("src/BMPC/\xC3\x89t\xC3\xA9.bmc", "12345");  // UTF-8 on disk
    Write("src/README", "top-level files are left out");
    ASSERT_EQ(Run({At("out.dat"), At("src"), "--version", "6"}), 0) << err_.str();
    std::vector<u8> file = Read("out.dat");
    // The first four bytes hold the offset of the directory, which begins with the 16-bit version.
    // The entry data lies between the two.
    u32 dir = LoadLE32(file.data());
    EXPECT_EQ(LoadLE16(&file[dir]), 6);
    // Entries are stored byte for byte from offset 4, types in byte order.
    EXPECT_EQ(std::string(file.begin() + 4, file.begin() + 12), "12345abc");

    ASSERT_EQ(Run({"--list", At("out.dat")}), 0) << err_.str();
    EXPECT_EQ(out_.str(), "BMPC\t\xC3\x89t\xC3\xA9.bmc\t5\nSTR#\tStrings.str\t3\n")
        << "types folded, names shown as UTF-8";

    // The command prints names as UTF-8, but the library returns them as stored, one byte per
    // accented letter: C9 and E9 here.
    u16 version = 0;
    std::vector<PackedListing> entries;
    std::string error;
    ASSERT_TRUE(ListPackedFile(file, version, entries, error)) << error;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "\xC9t\xE9.bmc") << "stored in code page 1252";
}

TEST_F(PackCommandTest, RefusesWhatCouldNotBeFound) {
    struct Case {
        const char* file;
        const char* message;
    };
    for (Case c : {Case{"LONGTYPE/a.txt", "not four bytes"}, Case{"STR#/bad\xFF.txt", "code-page-1252"},
                   Case{"STR#/sub/a.txt", "not a plain file"}}) {
        // Starting from an empty source folder leaves the one bad file as the only possible reason
        // for the refusal.
        std::filesystem::remove_all(At("src"));
        Write(std::string("src/") + c.file, "x");
        EXPECT_EQ(Run({At("out.dat"), At("src")}), 1) << c.file;
        EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
    }
    std::filesystem::remove_all(At("src"));
    // Two separate files on a case-sensitive file system, but a lookup that ignores case could not
    // tell them apart.
    Write("src/STR#/Name.txt", "1");
    Write("src/STR#/name.TXT", "2");
    EXPECT_EQ(Run({At("out.dat"), At("src")}), 1) << "names equal under TextEqual";
    EXPECT_EQ(Run({At("out.dat"), At("missing")}), 1);
    // 70000 does not fit the 16-bit version field, so it counts as a usage error (2) rather than a
    // failure to pack (1).
    EXPECT_EQ(Run({At("out.dat"), At("src"), "--version", "70000"}), 2);
    EXPECT_EQ(Run({}), 2);
    EXPECT_EQ(Run({"--list"}), 2);
    EXPECT_EQ(Run({"--list", At("missing.dat")}), 1);

    PackedFileWriter writer;
    std::string error;
    // Names must have 1 to 255 bytes. The type is folded for the duplicate test too, so "str#"
    // with "ETE" collides with the accented name added under "STR#".
    EXPECT_FALSE(writer.Add("STR#", "", {}, error));
    EXPECT_FALSE(writer.Add("STR#", std::string(256, 'n'), {}, error));
    EXPECT_TRUE(writer.Add("STR#", std::string(255, 'n'), {}, error)) << error;
    EXPECT_TRUE(writer.Add("STR#", "\xC9t\xE9", {}, error));
    EXPECT_FALSE(writer.Add("str#", "ETE", {}, error)) << "equal ignoring case and accents";
}

TEST_F(PackCommandTest, BuildsStringListsWithEscapes) {
    // Both "\r\n" and "\n" end a line, and the last line needs neither. Backslash escapes are
    // resolved, and the two UTF-8 bytes of the accented letter become the single byte E9.
    Write("in.txt", "plain\r\nline\\nbreak\n\\\\ and \\x41\xC3\xA9\nlast");
    ASSERT_EQ(Run({"strings", At("out.str"), At("in.txt")}), 0) << err_.str();
    std::vector<std::string> strings = {"plain", "line\nbreak", "\\ and A\xE9", "last"};
    EXPECT_EQ(Read("out.str"), BuildStringList(strings));
    std::vector<u8> block = Read("out.str");
    EXPECT_EQ(LoadLE32(block.data()), 4u);
    // 20 is 4 + 4 * 4: the count, then one 32-bit entry for each of the four strings.
    EXPECT_EQ(LoadLE32(&block[4]), 20u);

    // In turn: an escape for a zero byte, an unknown escape, a hex escape with one digit, and a
    // second line whose character has no code-page byte.
    for (const char* bad : {"a\\x00b", "a\\q", "a\\x4", "\xE2\x82\xAC ok\n\xE4\xB8\x80"}) {
        Write("bad.txt", bad);
        EXPECT_EQ(Run({"strings", At("out.str"), At("bad.txt")}), 1) << bad;
    }
    std::vector<std::string> parsed;
    std::string error;
    ASSERT_TRUE(ParseStringLines("\xE2\x82\xAC", parsed, error));
    EXPECT_EQ(parsed[0], "\x80") << "the euro sign has a code-page byte";
}

TEST_F(PackCommandTest, BuildsRectangleTables) {
    // The table text may hold comments and nested braces. The pair {5,-5} comes out as
    // {5,-5,15,5}, a square of side 10, and each rectangle takes 8 bytes, hence 24 for three.
    Write("in.txt", "{0,0,10,10}, // first\n{{5,-5}}, {-1,-2,3,4}");
    ASSERT_EQ(Run({"rects", At("out.rct"), At("in.txt")}), 0) << err_.str();
    std::vector<u8> block = Read("out.rct");
    ASSERT_EQ(block.size(), 24u);
    EXPECT_EQ(block, BuildRectTable({{0, 0, 10, 10}, {5, -5, 15, 5}, {-1, -2, 3, 4}}));
    // A bare number where a rectangle should begin is refused, and the message counts rectangles
    // from one.
    Write("bad.txt", "{0,0,10,10}, 7");
    EXPECT_EQ(Run({"rects", At("out.rct"), At("bad.txt")}), 1);
    EXPECT_NE(err_.str().find("rectangle 2"), std::string::npos) << err_.str();
}

}  // namespace
