/*
 * Checks how a player's name becomes a file in the players folder and how that player's records
 * survive from one object to the next. The fixture points the user folder at the test's own root
 * and supplies the folder name and file pattern through a string list that tests can edit. Many
 * tests put records inside a block and look at the disk after it, because destroying the object
 * saves it. Others check refused names, deletion, and the conversion between code page names and
 * UTF-8 file names.
 */
#include <string>
#include <vector>

#include "RecordFixtures.h"
#include "engine/core/Application.h"
#include "engine/core/StringList.h"
#include "game/framework/AppSettings.h"
#include "game/framework/PlayerDataFile.h"

namespace {

// The application's string list with the players folder and the file name pattern.
class PathStrings : public StringList {
  public:
    PathStrings() : StringList("Strings.str") {}
    i16 Lookup(u16 index, const char** out) override {
        *out = nullptr;
        // Shrinking strings makes a lookup fail: with two entries left, index 2 gives this error,
        // which MakePath passes on.
        if (index >= strings.size()) return kErrStringIndex;
        *out = strings[index].c_str();
        return 0;
    }
    std::vector<std::string> strings = {"Vintrel", "Players\\", "^0.dat"};
};

const u32 kMusic = FourCC("DFMU");
const char* const kFirstTimeFlags[] = {"ASFT", "MUFT", "ABFT", "TNFT", "CVFT", "RAFT", "TRFT"};

class PlayerDataFileTest : public RecordTest {
  protected:
    PlayerDataFileTest() : strings_(new PathStrings) {
        // The application owns the list from here; the fixture keeps its pointer only to change
        // the strings later.
        app_.strings = strings_;
        AppSettings settings;
        settings.userFolder = root_;
        SetAppSettings(settings);
    }

    std::vector<std::string> RecordKeys(const std::string& relative) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : RecordsOf(*Loaded(relative))) keys.push_back(key);
        return keys;
    }

    Application app_;
    PathStrings* strings_;  // owned by the application
};

TEST_F(PlayerDataFileTest, ADifficultySavedOnDeletionComesBackOnTheName) {
    {
        PlayerDataFile player("Bob");
        EXPECT_EQ(player.GetPath().CStr(), At("Players\\Bob.dat"));
        u32 level = 0;
        EXPECT_EQ(player.Get(kMusic, &level, 4), kErrRecordMissing) << "a new player starts empty";
        level = 3;
        ASSERT_EQ(player.Put(kMusic, &level, 4), 0);
    }
    // Save was not called, so the file can only come from the destructor at the end of the block
    // above.
    EXPECT_EQ(Names("Players"), (std::vector<std::string>{"Bob.dat"}));
    PlayerDataFile again("Bob");
    u32 level = 0;
    ASSERT_EQ(again.Get(kMusic, &level, 4), 0);
    EXPECT_EQ(level, 3u);
}

TEST_F(PlayerDataFileTest, FlagsPutAgainStayInPlaceUnlessRemovedMeanwhile) {
    {
        PlayerDataFile player("Ann");
        u8 captions = 0;
        ASSERT_EQ(player.Put(KeyCode("SUBT"), &captions, 1), 0);
        for (const char* key : {"DFMU", "DFRA", "DFTR", "DFTN", "DFCV", "DFWK"}) {
            u32 zero = 0;
            ASSERT_EQ(player.Put(KeyCode(key), &zero, 4), 0);
        }
        ASSERT_EQ(player.Save(), 0);
        // These flags come after the explicit save, so it is the destructor that writes them.
        for (const char* flag : kFirstTimeFlags) ASSERT_EQ(player.Put(KeyCode(flag), nullptr, 0), 0);
    }
    {
        PlayerDataFile player("Ann");
        ASSERT_EQ(player.Remove(KeyCode("MUFT")), 0);
        EXPECT_FALSE(player.Has(KeyCode("MUFT")));
        // Six flags are still present and keep their places, while the removed MUFT counts as new
        // and goes to the end, after TRFT.
        for (const char* flag : kFirstTimeFlags) ASSERT_EQ(player.Put(KeyCode(flag), nullptr, 0), 0);
    }
    EXPECT_EQ(RecordKeys("Players/Ann.dat"),
              (std::vector<std::string>{"SUBT", "DFMU", "DFRA", "DFTR", "DFTN", "DFCV", "DFWK", "ASFT", "ABFT", "TNFT",
                                        "CVFT", "RAFT", "TRFT", "MUFT"}));
}

TEST_F(PlayerDataFileTest, ExistsAndDelete) {
    EXPECT_FALSE(PlayerDataFile::Exists("Nobody"));
    EXPECT_EQ(PlayerDataFile::Delete("Nobody"), kErrFileNotFound);
    { PlayerDataFile("Cat").Put(kMusic, "\1\0\0\0", 4); }
    EXPECT_TRUE(PlayerDataFile::Exists("Cat"));
    EXPECT_TRUE(PlayerDataFile::Exists("CAT")) << "names differing in ASCII case are one player";
    {
        FaultyFileSystem files;
        // Only the deletion of Cat.dat fails, and only until this block ends, so the same call can
        // succeed afterwards.
        files.Fail(Step::kDelete, kErrFileAccess, "Cat.dat");
        EXPECT_EQ(PlayerDataFile::Delete("Cat"), kErrFileAccess);
        EXPECT_TRUE(PlayerDataFile::Exists("Cat"));
    }
    EXPECT_EQ(PlayerDataFile::Delete("Cat"), 0);
    EXPECT_FALSE(PlayerDataFile::Exists("Cat"));
}

TEST_F(PlayerDataFileTest, NamesThatWouldLeaveThePlayersFolderAreRefused) {
    struct Case {
        std::string name;
        std::string pattern;
    };
    // The bare pattern ^0 matters for the dot names and the empty one: with an ending, ".." would
    // become "...dat", an ordinary file name.
    const Case cases[] = {
        {"..\\..\\x", "^0.dat"},
        {"a/b", "^0.dat"},
        {"a\\b", "^0.dat"},
        {"\x01", "^0.dat"},
        {"tab\there", "^0.dat"},
        {".", "^0"},
        {"..", "^0"},
        {"", "^0"},
        {std::string(252, 'x'), "^0.dat"},     // 256 bytes with the ending
        {std::string(126, '\xEB'), "^0.dat"},  // 130 characters, but 256 bytes in UTF-8
    };
    for (const Case& c : cases) {
        strings_->strings[2] = c.pattern;
        // The starting text shows that a refused name clears the path instead of leaving the old
        // one in it.
        String path("unchanged");
        EXPECT_EQ(PlayerDataFile::MakePath(c.name.c_str(), path), kErrFileBadName) << c.name;
        EXPECT_EQ(path.Length(), 0u) << c.name;
        EXPECT_FALSE(PlayerDataFile::Exists(c.name.c_str())) << c.name;
        EXPECT_EQ(PlayerDataFile::Delete(c.name.c_str()), kErrFileBadName) << c.name;
        {
            PlayerDataFile player(c.name.c_str());
            // Putting a record works in memory even under a refused name; the error appears on
            // saving. The block then ends with the change unsaved, so the check after it covers
            // the destructor too.
            ASSERT_EQ(player.Put(kMusic, "\1\0\0\0", 4), 0);
            EXPECT_EQ(player.Save(), kErrFileBadName) << c.name;
            EXPECT_EQ(player.Save(false), kErrFileBadName) << c.name;
        }
        EXPECT_TRUE(Names().empty()) << c.name << ": nothing may be created";
    }

    strings_->strings[2] = "^0.dat";
    String path;
    // 251 letters and the four of ".dat" make 255 bytes, one fewer than the refused case of 252
    // letters.
    EXPECT_EQ(PlayerDataFile::MakePath(std::string(251, 'x').c_str(), path), 0) << "255 bytes fit";
    strings_->strings.resize(2);
    EXPECT_EQ(PlayerDataFile::MakePath("Bob", path), kErrStringIndex) << "without the pattern";
}

TEST_F(PlayerDataFileTest, FileNamesAreUtf8AndListedNamesComeBackInTheProgramsCodePage) {
    { PlayerDataFile("Zo\xEB").Put(kMusic, "\2\0\0\0", 4); }
    EXPECT_EQ(Names("Players"), (std::vector<std::string>{"Zo\xC3\xAB.dat"}));

    struct Case {
        const char* fileName;
        bool player;
        const char* name;
    };
    // The refused names lack the ending, are not valid UTF-8 (FF), hold a character the code page
    // lacks (E6 97 A5) or hold a control character. A bare ".dat" is accepted and gives an empty
    // name.
    for (Case c : {Case{"Zo\xC3\xAB.dat", true, "Zo\xEB"}, Case{"Bob.dat", true, "Bob"}, Case{".dat", true, ""},
                   Case{"dat", false, ""}, Case{"", false, ""}, Case{"\xFF.dat", false, ""},
                   Case{"\xE6\x97\xA5.dat", false, ""}, Case{"a\x01.dat", false, ""}, Case{"...dat", true, ".."}}) {
        String name("none");
        EXPECT_EQ(PlayerDataFile::NameFromFileName(c.fileName, name), c.player) << c.fileName;
        EXPECT_STREQ(name.CStr(), c.player ? c.name : "none") << c.fileName;
    }

    String folder;
    ASSERT_EQ(PlayerDataFile::GetPlayerFolder(folder), 0);
    EXPECT_EQ(folder.CStr(), At("Players\\"));
}

TEST_F(PlayerDataFileTest, APlayerLoadedInAnotherCaseSavesIntoTheSameFile) {
    // The length 4 is stored high byte first, but the value 1 is stored low byte first.
    WriteFile("Players/Bob.dat", Blob{'D', 'F', 'M', 'U', 0, 0, 0, 4, 1, 0, 0, 0});
    {
        PlayerDataFile player("bob");
        u32 level = 0;
        ASSERT_EQ(player.Get(kMusic, &level, 4), 0);
        EXPECT_EQ(level, 1u);
        level = 4;
        ASSERT_EQ(player.Put(kMusic, &level, 4), 0);
    }
    // Saving reuses the spelling found on disk; a second file named bob.dat would split the player
    // in two on a file system that distinguishes case.
    EXPECT_EQ(Names("Players"), (std::vector<std::string>{"Bob.dat"}));
    EXPECT_EQ(ReadFile("Players/Bob.dat"), (Blob{'D', 'F', 'M', 'U', 0, 0, 0, 4, 4, 0, 0, 0}));
}

}  // namespace
