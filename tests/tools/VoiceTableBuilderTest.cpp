// vintrel-pack voices: the voice table from a tab-separated text, sorted in the text
// order of the data set's class table, and what it refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/ByteOrder.h"
#include "engine/core/TextCompare.h"
#include "tools/lib/PackCommand.h"
#include "tools/lib/VoiceTableBuilder.h"

namespace {

// Run writes a tab-separated text, passes it to the voices command in-process and keeps what the
// command says in out_ and err_. Written then takes the resulting binary list apart again, and
// Keys reduces it to the sort order. Read the list only after a run that returned 0: Run does not
// delete Voice.str, so after a failure it may still be that of an earlier run.
class VoicesCommandTest : public ::testing::Test {
  protected:
    VoicesCommandTest() {
        char pattern[] = "/tmp/vintrel-voices-XXXXXX";
        root_ = mkdtemp(pattern);
    }
    ~VoicesCommandTest() override { std::filesystem::remove_all(root_); }

    std::string At(const std::string& name) const { return root_ + "/" + name; }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(At(name), std::ios::binary) << bytes;
    }
    int Run(const std::string& text, std::vector<std::string> options = {}) {
        Write("in.txt", text);
        std::vector<std::string> args = {"voices", At("Voice.str"), At("in.txt")};
        args.insert(args.end(), options.begin(), options.end());
        // Emptied for each run, so a message found in err_ belongs to the latest text.
        out_.str("");
        err_.str("");
        return RunPackCommand(args, out_, err_);
    }
    // The strings of the list written, in order.
    std::vector<std::string> Written() const {
        std::ifstream in(At("Voice.str"), std::ios::binary);
        std::vector<u8> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> strings;
        // A missing file reads as no bytes and gives an empty list.
        if (b.size() < 4) return strings;
        const u32 count = LoadLE32(b.data());
        // Entry i takes bytes 4 + 4 * i up to 8 + 4 * i, behind the count, so the second condition
        // stops at a table that is cut short.
        for (u32 i = 0; i < count && 8 + 4 * i <= b.size(); ++i) {
            const u32 offset = LoadLE32(&b[4 + 4 * i]);
            // The offset counts from the start of the file, and the string runs up to its zero
            // byte.
            strings.emplace_back(reinterpret_cast<const char*>(&b[offset]));
        }
        return strings;
    }
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys, strings = Written();
        // Each voice is three strings, key first, so the keys are strings 0, 3, 6 and so on.
        for (size_t i = 0; i < strings.size(); i += 3) keys.push_back(strings[i]);
        return keys;
    }

    std::string root_;
    std::ostringstream out_, err_;
};

TEST_F(VoicesCommandTest, WritesTriplesSortedByKey) {
    ASSERT_EQ(Run("Drum\tDRdrum\tBoom!\r\n"
                  "\r\n"
                  "apple\tAPfile\tTwo\\nlines \xC3\xA9t\xC3\xA9\n"
                  "B\tBfile\t\n"),
              0)
        << err_.str();
    // Either line ending is taken and the blank line is skipped. The written \n becomes a real
    // line break, the two-byte UTF-8 letters become one byte each, and an empty third field stays
    // as an empty string. Case does not count in the order: by plain bytes "B" would come before
    // "apple".
    EXPECT_EQ(Written(), (std::vector<std::string>{"apple", "APfile", "Two\nlines \xE9t\xE9", "B", "Bfile", "", "Drum",
                                                   "DRdrum", "Boom!"}));
    EXPECT_EQ(gCharClassTable, BuiltInCharClassTable1()) << "the tool leaves the current table as it was";
}

TEST_F(VoicesCommandTest, TheOrderIsThatOfTheDataSetsClassTable) {
    const std::string text = "_x\tf\tc\nZebra\tf\tc\n\xC3\x84rger\tf\tc\nAble\tf\tc\nB\tf\tc\n";
    struct Case {
        const char* what;
        std::vector<std::string> options;
        std::vector<std::string> keys;
    } cases[] = {
        {"the first built-in table", {}, {"Able", "\xC4rger", "B", "Zebra", "_x"}},
        {"language version 6", {"--version", "6"}, {"_x", "Able", "B", "Zebra", "\xC4rger"}},
        {"another version", {"--version", "5"}, {"Able", "\xC4rger", "B", "Zebra", "_x"}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Run(text, c.options), 0) << c.what << ": " << err_.str();
        EXPECT_EQ(Keys(), c.keys) << c.what;
    }

    // A shipped sorting table wins over the version: here one that orders bytes backwards.
    std::string sort;
    for (int byte = 0; byte < 256; ++byte) {
        // The high byte decides the order: 'A' (65) gets 190 and 0xC4 gets 59, so the umlaut comes
        // first and "Able" last. Each word is stored low byte first, 512 bytes in all.
        const u16 word = u16((255 - byte) << 8);
        sort += char(word & 0xFF);
        sort += char(word >> 8);
    }
    Write("SortingTable.dat", sort);
    ASSERT_EQ(Run(text, {"--version", "6", "--sort", At("SortingTable.dat")}), 0) << err_.str();
    EXPECT_EQ(Keys(), (std::vector<std::string>{"\xC4rger", "_x", "Zebra", "B", "Able"}));
    EXPECT_EQ(gCharClassTable, BuiltInCharClassTable1());
}

TEST_F(VoicesCommandTest, RefusesWhatCouldNotBeLookedUp) {
    // 510 bytes are one word short of the 256 that a table needs.
    Write("Short.dat", std::string(510, '\0'));
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> options;
        const char* message;
        int exit = 1;  // 2: the command line is refused
    } cases[] = {
        {"keys equal apart from case", "abc\tf\tc\nmid\tf\tc\nABC\tf\tc\n", {}, "\"abc\" and \"ABC\" compare equal"},
        {"keys equal through a ligature",
         "Stra\xC3\x9F"
         "e\tf\tc\nStrasse\tf\tc\n",
         {},
         "compare equal"},
        {"two fields", "a\tf\tc\nb\tf\n", {}, "line 2:"},
        {"four fields", "a\tf\tc\td\n", {}, "line 1:"},
        {"an empty key", "\tf\tc\n", {}, "empty key"},
        {"a bad escape", "a\tf\tc\\q\n", {}, "backslash"},
        {"a short sorting table", "a\tf\tc\n", {"--sort", At("Short.dat")}, "512 bytes"},
        {"a missing sorting table", "a\tf\tc\n", {"--sort", At("None.dat")}, "None.dat"},
        {"a version that is no number", "a\tf\tc\n", {"--version", "six"}, "--version six: takes a number", 2},
        {"an option without its value", "a\tf\tc\n", {"--sort"}, "--sort: needs a value", 2},
        {"an unknown option", "a\tf\tc\n", {"--reverse", "1"}, "--reverse: unknown option", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.text, c.options), c.exit) << c.what;
        EXPECT_NE(err_.str().find(c.message), std::string::npos) << c.what << ": " << err_.str();
    }
    // The ligature's table decides: under version 6 the two are different keys.
    EXPECT_EQ(Run("Stra\xC3\x9F"
                  "e\tf\tc\nStrasse\tf\tc\n",
                  {"--version", "6"}),
              0)
        << err_.str();
}

}  // namespace
