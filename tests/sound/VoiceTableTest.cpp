// Voice tables: keys found by binary search in the text order, captions found by a
// walk, and a table the packer sorted from an unsorted text.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/TextCompare.h"
#include "engine/resources/CodePage.h"
#include "engine/sound/VoiceTable.h"
#include "tests/sound/SoundResourceFixture.h"
#include "tools/lib/PackCommand.h"
#include "tools/lib/TextTables.h"

namespace {

class VoiceTableTest : public SoundResourceTest {
  protected:
    // Records in the order given: key, file, caption.
    std::unique_ptr<VoiceTable> Make(const std::vector<std::string>& strings) {
        Store("VOC#", "Voice.str", BuildStringList(strings));
        Serve();
        return std::make_unique<VoiceTable>("Voice.str");
    }
};

TEST_F(VoiceTableTest, KeysAreFoundOnlyWhereTheyAre) {
    auto one = Make({"HUBwelcome", "HUwelc0", "Welcome back!"});
    EXPECT_EQ(one->RecordCount(), 1u);
    EXPECT_STREQ(one->GetText("HUBwelcome"), "Welcome back!");
    EXPECT_STREQ(one->GetFileName("hubWELCOME"), "HUwelc0") << "keys compare without letter case";
    for (const char* absent : {"A", "HUBwelcom", "HUBwelcomes", "Z", ""}) EXPECT_EQ(one->GetText(absent), nullptr);

    // Five records (with a trailing incomplete one, ignored), sorted in the text order.
    auto table = Make({"\xC6ther", "AEth", "Air.", "ASRtrn0", "ASRtrn0", "Ready?", "Boat", "BOboat", "A boat.", "Cave",
                       "CVcave", "Dark.", "Drum", "DRdrum", "Boom.", "Zoo"});
    EXPECT_EQ(table->RecordCount(), 5u);
    struct Case {
        const char* key;
        const char* file;  // null: not found
    } cases[] = {
        {"ASRtrn0", "ASRtrn0"}, {"boat", "BOboat"}, {"AEther", "AEth"},
        {"Cave", "CVcave"},     {"DRUM", "DRdrum"}, {"AAA", nullptr},  // before every record
        {"Zoo", nullptr},  // after every record (the incomplete one does not count)
        {"Bz", nullptr},   // between two
        {"Cav", nullptr},  // a prefix of one
    };
    for (const Case& c : cases) {
        if (c.file) {
            EXPECT_STREQ(table->GetFileName(c.key), c.file) << c.key;
        } else {
            EXPECT_EQ(table->GetFileName(c.key), nullptr) << c.key;
            EXPECT_EQ(table->GetText(c.key), nullptr) << c.key;
        }
    }
    EXPECT_EQ(table->GetText(nullptr), nullptr);
}

TEST_F(VoiceTableTest, FindKeyByTextTakesTheFirstMatchingCaption) {
    auto table = Make({"Bravo", "f1", "Well done!", "Charlie", "f2", "Try again.", "Delta", "f3", "Well done!", "Echo",
                       "f4", "\xC9t\xE9"});
    EXPECT_STREQ(table->FindKeyByText("Well done!", 1), "Bravo");
    EXPECT_STREQ(table->FindKeyByText("TRY AGAIN.", 0), "Charlie");
    EXPECT_EQ(table->FindKeyByText("TRY AGAIN.", 1), nullptr);
    EXPECT_STREQ(table->FindKeyByText("\xC9T\xC9", 0), "Echo") << "accented letters fold their case";
    EXPECT_EQ(table->FindKeyByText("Ete", 0), nullptr) << "accents still count";
    EXPECT_EQ(table->FindKeyByText("Well", 0), nullptr);
}

TEST_F(VoiceTableTest, MissingTableFindsNothing) {
    Serve();
    VoiceTable table("Voice.str");
    EXPECT_EQ(table.RecordCount(), 0u);
    EXPECT_EQ(table.GetText("HUBwelcome"), nullptr);
    EXPECT_EQ(table.FindKeyByText("Hello", 0), nullptr);
}

TEST_F(VoiceTableTest, AfcFileNames) {
    EXPECT_STREQ(VoiceTable::MakeAfcFileName("ASRtrn0").CStr(), "ASRtrn0.afc");
    EXPECT_STREQ(VoiceTable::MakeAfcFileName("").CStr(), ".afc");
}

TEST_F(VoiceTableTest, ATableThePackerBuiltFromUnsortedTextFindsEveryKey) {
    // Byte order, letter case, accents and ligatures all disagree with the text order here.
    const std::vector<std::string> keys = {"zebra", "Apple",  "apricot", "\xC3\x84rger", "Banana", "\xC3\x86sop",
                                           "Adder", "cherry", "B2",      "b10",          "_under", "Zz"};
    std::ostringstream text;
    for (size_t i = 0; i < keys.size(); ++i) text << keys[i] << "\tFILE" << i << "\tCaption " << i << "\n";
    const std::string in = (folder_ / "voices.txt").string(), out = StoredPath("VOC#", "Voice.str");
    std::filesystem::create_directories(std::filesystem::path(out).parent_path());
    std::ofstream(in, std::ios::binary) << text.str();

    for (const char* version : {"0", "6"}) {
        std::ostringstream log;
        ASSERT_EQ(RunPackCommand({"voices", out, in, "--version", version}, log, log), 0) << log.str();
        Serve();
        SelectCharClassTable(u16(std::atoi(version)));  // as the program does for that data set
        VoiceTable table("Voice.str");
        EXPECT_EQ(table.RecordCount(), keys.size());
        for (size_t i = 0; i < keys.size(); ++i) {
            std::string key;
            ASSERT_TRUE(Utf8ToCp1252(keys[i], key));
            const char* file = table.GetFileName(key.c_str());
            EXPECT_STREQ(file, ("FILE" + std::to_string(i)).c_str()) << version << ": " << keys[i];
        }
        SelectCharClassTable(0);
    }
}

}  // namespace
