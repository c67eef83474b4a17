// The title's players: the list made from the players folder with the last player
// selected, a new player's first records, and what starting play stores.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/EditText.h"
#include "engine/drawables/ScrollBar.h"
#include "engine/resources/FileErrors.h"
#include "game/framework/AlphaDialog.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"
#include "game/framework/PrefsFile.h"
#include "game/shell/NewPlayerDialog.h"
#include "game/shell/TitlePlayerList.h"
#include "game/shell/TitleScreen.h"
#include "platform/PathMap.h"
#include "tests/data/DataSetFixture.h"
#include "tests/framework/RecordFixtures.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/ProgramDriver.h"

namespace fs = std::filesystem;

namespace {

// Follows players from their files on disk to the title's list and on into play. The fixture
// settles the program on the title and finds the players folder; tests put files there and call
// FillPlayerList, because adding a file does not change the list by itself. Making and removing
// players goes through the title's own methods or its dialogs, and the results are read back from
// the disk, the Options file and the app's open playerFile. Starting play is not instant, so
// RunUntilHub waits for the screen to change.
ProgramDriverOptions OnTheTestSet() {
    ProgramDriverOptions options;
    options.dataFolder = TestSetFolder();
    return options;
}

class TitlePlayersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(driver.StartAndSettle(), 0);
        title = dynamic_cast<TitleScreen*>(driver.CurrentScreen());
        ASSERT_NE(title, nullptr);
        ASSERT_NE(title->playerList, nullptr);
        const std::string path = driver.PlayerFilePath("Ana");
        ASSERT_FALSE(path.empty());
        // The folder is taken from the path of a made-up player; no file for Ana is created here.
        folder = fs::path(platform::MapPath(path.c_str())).parent_path();
        // AddFile does not report a stream that fails to open, so the folder has to exist
        // beforehand.
        fs::create_directories(folder);
    }

    // The name includes its extension, which lets a test add files that are not players. The file
    // is empty.
    void AddFile(const std::string& name) { std::ofstream(folder / name, std::ios::binary) << ""; }

    // The record as the program stores it: the name, then zeros to its full length.
    void StoreLastPlayer(const char* name) {
        // Starting from zeros and copying the name over them gives the stored form: \"H\" becomes
        // one letter followed by zeros up to the full size.
        std::vector<char> bytes(kLastPlayerSize, 0);
        std::strncpy(bytes.data(), name, kLastPlayerSize);
        StoreLastPlayerBytes(bytes);
    }

    void StoreLastPlayerBytes(const std::vector<char>& bytes) {
        // The old record goes first, so an empty vector stands for a record that is absent, not
        // for one of length zero.
        driver.app()->options->Remove(kLastPlayerKey);
        if (!bytes.empty()) driver.app()->options->Put(kLastPlayerKey, bytes.data(), u32(bytes.size()));
    }

    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (u32 i = 0; i < title->playerList->GetCount(); ++i) {
            void* data = nullptr;
            u32 size = 0;
            title->playerList->GetEntry(i, &data, &size);
            // An entry is read as text up to its zero byte; the size handed back is not used.
            rows.emplace_back(static_cast<const char*>(data));
        }
        return rows;
    }

    int SelectedRow() {
        u32 row = 0;
        // -1 stands for no selection, since 0 is a real row.
        return title->playerList->FindSelected(&row) ? int(row) : -1;
    }

    // Comes back with the dialog opened but not yet answered, or with none if there is nobody to
    // remove; AnswerYes does the rest.
    void PressRemove() {
        Event press = MakeEvent(title, nullptr, kTitleRemovePlayerItem);
        EXPECT_TRUE(title->HandleEvent(&press));
    }

    // Yes in the waiting Remove Player dialog; `answered` runs before its panel closes.
    // False when the dialog never ran or its panel stayed.
    bool AnswerYes(const std::function<void()>& answered) {
        if (!title->currentDialog) return false;
        // The button's bounds are copied out before the dialog runs; the click then goes to the
        // middle of it.
        const Rect yes = *title->currentDialog->GetItem(4)->GetBounds();
        if (!RunTitleDialog(driver, *title,
                            [&] { driver.Click((yes.left + yes.right) / 2, (yes.top + yes.bottom) / 2); }))
            return false;
        EXPECT_EQ(title->dialogResult, 40u);
        // The dialog has its result but its panel is still up, the one moment at which a test can
        // see that nothing has been deleted yet.
        answered();
        return driver.RunUntil([&] { return !title->panels[kRemovePlayerDialog]->IsShown(); }, 200);
    }

    // The ship flies out and the logo dissolves before the hub comes.
    bool RunUntilHub() {
        return driver.RunUntil([this] { return driver.ScreenId() == kScreenHub; }, 1000);
    }

    ProgramDriver driver{OnTheTestSet()};
    TitleScreen* title = nullptr;
    fs::path folder;
};

TEST_F(TitlePlayersTest, ListShowsEachPlayerFileAndSkipsTheRest) {
    // Of these, Cy.txt has the wrong extension and x\\y.dat holds a separator, and the folder
    // Old.dat made below is no file; all three are left out. The file named just .dat is listed,
    // as an empty name.
    for (const char* name : {"Bob.dat", "ana.dat", "Zo\xC3\xAB.dat", "Cy.txt", ".dat", "x\\y.dat"}) AddFile(name);
    fs::create_directories(folder / "Old.dat");
    title->FillPlayerList();
    // Alphabetical with case folded; the UTF-8 name on disk is the program's own text.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"", "ana", "Bob", "Zo\xEB"}));
    // A name that would lead out of the players folder is left alone on disk.
    EXPECT_TRUE(fs::exists(folder / "x\\y.dat"));
}

TEST_F(TitlePlayersTest, LastPlayerIsSelectedOnlyOnAnExactMatch) {
    for (const char* name : {"Bob.dat", "ana.dat", "Cy.dat"}) AddFile(name);
    std::vector<char> exact(kLastPlayerSize, 0), otherCase(kLastPlayerSize, 0);
    std::strcpy(exact.data(), "Cy");
    std::strcpy(otherCase.data(), "ANA");
    struct Case {
        const char* label;
        std::vector<char> bytes;
        int row;
    };
    // The sorted rows are ana, Bob, Cy, so the exact match selects row 2. Row 0 is selected when
    // the record is absent or has no terminating zero.
    const Case cases[] = {
        {"exact", exact, 2},
        {"case differs", otherCase, 0},
        {"absent", {}, 0},
        {"no zero in 256 bytes", std::vector<char>(kLastPlayerSize, 'a'), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StoreLastPlayerBytes(c.bytes);
        title->FillPlayerList();
        EXPECT_EQ(Rows().size(), 3u);
        EXPECT_EQ(SelectedRow(), c.row);
    }
}

TEST_F(TitlePlayersTest, EmptyFolderSelectsNothing) {
    AddFile("Bob.dat");
    // Filling the list once with Bob gives the second call a row and a selection to clear; with an
    // empty list from the start the test would prove less.
    title->FillPlayerList();
    fs::remove(folder / "Bob.dat");
    title->FillPlayerList();
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(SelectedRow(), -1);
}

TEST_F(TitlePlayersTest, LastOfEightPlayersIsScrolledIntoView) {
    for (char c = 'A'; c < 'A' + 8; ++c) AddFile(std::string(1, c) + ".dat");
    StoreLastPlayer("H");
    title->FillPlayerList();
    // A to H take rows 0 to 7, so H is the last one, and the scroll bar must have moved off 0 to
    // show it.
    EXPECT_EQ(SelectedRow(), 7);
    ASSERT_NE(title->playerList->scrollBar, nullptr);
    EXPECT_GT(title->playerList->scrollBar->value, 0);
}

TEST_F(TitlePlayersTest, NewPlayerStartsWithCaptionsOffAndEveryLevelAtZero) {
    title->FinishNewPlayer("Ana");
    ASSERT_TRUE(fs::exists(folder / "Ana.dat"));
    // Opened anew by name, so the values come from the saved file and not from the player the
    // program holds open.
    PlayerDataFile saved("Ana");
    // Starts at 9 so that a Get which leaves the variable alone cannot pass for a stored zero;
    // level below does the same.
    u8 captions = 9;
    EXPECT_EQ(saved.Get(FourCC("SUBT"), &captions, 1), 0);
    EXPECT_EQ(captions, 0);
    for (u32 key : {FourCC("DFMU"), FourCC("DFRA"), FourCC("DFTR"), FourCC("DFTN"), FourCC("DFCV"), FourCC("DFWK")}) {
        SCOPED_TRACE(key);
        u32 level = 9;
        EXPECT_EQ(saved.Get(key, &level, 4), 0);
        EXPECT_EQ(level, 0u);
    }
    // This flag is put when play starts, so a player who has just been made must not have it yet.
    EXPECT_FALSE(saved.Has(FourCC("ASFT")));
}

TEST_F(TitlePlayersTest, StartingPlayPutsTheFlagsAndRemembersThePlayer) {
    title->FinishNewPlayer("Ana");
    title->StartPlay(1);
    PlayerDataFile* current = driver.app()->playerFile;
    ASSERT_NE(current, nullptr);
    for (u32 key : {FourCC("ASFT"), FourCC("MUFT"), FourCC("ABFT"), FourCC("TNFT"), FourCC("CVFT"), FourCC("RAFT"),
                    FourCC("TRFT")}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(current->Has(key));
    }
    char stored[kLastPlayerSize];
    // Filled with x so that leftover bytes cannot look like the stored zeros.
    std::memset(stored, 'x', sizeof stored);
    ASSERT_EQ(driver.app()->options->Get(kLastPlayerKey, stored, kLastPlayerSize), 0);
    // The initialiser sets the rest of the array to zero, and comparing the full size checks the
    // padding along with the name.
    char expected[kLastPlayerSize] = "Ana";
    EXPECT_EQ(std::memcmp(stored, expected, kLastPlayerSize), 0);
    EXPECT_TRUE(RunUntilHub());
}

TEST_F(TitlePlayersTest, ANewPlayersFailedSaveBeepsOnceAndPlayStillStarts) {
    // A folder in the file's place: the saved file cannot take its name.
    fs::create_directories(folder / "Ana.dat" / "kept");
    // Counted beforehand, so the check asks for exactly one more beep whatever came earlier.
    const size_t beeps = driver.system().Beeps().size();
    title->FinishNewPlayer("Ana");
    EXPECT_EQ(driver.system().Beeps().size(), beeps + 1);
    // The player is open in memory even though the file could not be saved, which is what lets
    // play go on.
    ASSERT_NE(driver.app()->playerFile, nullptr);
    title->StartPlay(1);
    EXPECT_TRUE(RunUntilHub());
}

TEST_F(TitlePlayersTest, RemovePlayerAsksByNameDeletesTheFileAndThenHasNothingToRemove) {
    AddFile("Bob.dat");
    title->FillPlayerList();
    PressRemove();
    ASSERT_NE(title->currentDialog, nullptr);
    EXPECT_EQ(title->dialogKind, kRemovePlayerDialog);
    EXPECT_GE(title->currentSweep, 4u);  // from the right
    auto* question = dynamic_cast<Caption*>(title->currentDialog->GetItem(6));
    ASSERT_NE(question, nullptr);
    // The question must name the player, and the next check makes sure that no ^0 placeholder is
    // left in it.
    EXPECT_NE(std::string(question->Text().CStr()).find("Bob"), std::string::npos);
    EXPECT_EQ(std::string(question->Text().CStr()).find("^0"), std::string::npos);
    ASSERT_TRUE(AnswerYes([&] {
        // The file goes once the panel has closed.
        EXPECT_TRUE(fs::exists(folder / "Bob.dat"));
    }));
    EXPECT_FALSE(fs::exists(folder / "Bob.dat"));
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(SelectedRow(), -1);
    PressRemove();
    // The command is still reported as handled, but with an empty list it opens no dialog.
    EXPECT_EQ(title->currentDialog, nullptr);
}

TEST_F(TitlePlayersTest, AFailedRemovalKeepsThePlayerSilently) {
    AddFile("Bob.dat");
    title->FillPlayerList();
    FaultyFileSystem files;
    // Makes the deletion of Bob.dat fail with an access error while files is in scope, which is
    // until the end of the test.
    files.Fail(Step::kDelete, kErrFileAccess, "Bob.dat");
    const size_t beeps = driver.system().Beeps().size();
    PressRemove();
    ASSERT_TRUE(AnswerYes([] {}));
    EXPECT_TRUE(fs::exists(folder / "Bob.dat"));
    // After the failure the row is still there, no beep or message comes, and input is on again.
    EXPECT_EQ(Rows(), std::vector<std::string>{"Bob"});
    EXPECT_EQ(driver.system().Beeps().size(), beeps);
    EXPECT_EQ(driver.app()->modalDepth, 0);
    EXPECT_NE(title->inputEnabled, 0);
}

TEST_F(TitlePlayersTest, ReturnPlaysAsTheSelectedPlayer) {
    AddFile("Bob.dat");
    title->FillPlayerList();
    // Bob is the one row and is selected by default, so Return goes straight into play without
    // asking for a name.
    driver.TypeKey(platform::kVkReturn);
    driver.Step(3);
    ASSERT_NE(driver.app()->playerFile, nullptr);
    EXPECT_STREQ(driver.app()->playerFile->GetName().CStr(), "Bob");
    EXPECT_TRUE(RunUntilHub());
}

}  // namespace

namespace {

TEST_F(TitlePlayersTest, NewPlayerTakesAValidNameAndStartsPlay) {
    // Return with nobody on disk asks for a name; "." is refused by the field and
    // Return does nothing while the name is empty.
    driver.TypeKey(platform::kVkReturn);
    driver.Step();
    // If the field took the full stop, or Return closed the dialog on an empty name, the player
    // would not end up as plain Ana, so one run covers both refusals.
    ASSERT_TRUE(RunTitleDialog(driver, *title, [&] {
        driver.system().TypeText(".");
        driver.TypeKey(platform::kVkReturn);
        driver.system().TypeText("Ana");
        driver.TypeKey(platform::kVkReturn);
    }));
    EXPECT_EQ(driver.app()->modalDepth, 0);
    EXPECT_TRUE(fs::exists(folder / "Ana.dat"));
    ASSERT_NE(driver.app()->playerFile, nullptr);
    EXPECT_STREQ(driver.app()->playerFile->GetName().CStr(), "Ana");
    // The panel closes before play starts.
    ASSERT_TRUE(driver.RunUntil([&] { return title->startFlag == 1; }, 1000));
    EXPECT_TRUE(RunUntilHub());
    std::vector<u8> options = driver.ReadUserFile("Options");
    EXPECT_NE(std::search(options.begin(), options.end(), std::begin("Ana"), std::end("Ana")), options.end());
    // Back on the title, as from the hub: Ana's file is saved and closed, the menu is
    // up at once with Ana selected, and no prompt plays.
    driver.app()->ReplaceScreen(new TitleScreen, 1);
    // The driver's current screen has changed, so title must be fetched again before Rows or
    // SelectedRow use it.
    driver.Step(2);
    title = dynamic_cast<TitleScreen*>(driver.CurrentScreen());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(driver.app()->playerFile, nullptr);
    EXPECT_NE(title->inputEnabled, 0);
    EXPECT_EQ(Rows(), std::vector<std::string>{"Ana"});
    EXPECT_EQ(SelectedRow(), 0);
    PlayerDataFile saved("Ana");
    // DFWK is put when the player is made and TRFT when play starts; finding both shows that the
    // later change was saved as well.
    EXPECT_TRUE(saved.Has(FourCC("DFWK")));
    EXPECT_TRUE(saved.Has(FourCC("TRFT")));
    // Goes past the ten seconds after which the prompts would begin on a first entry.
    driver.RunFor(11.0);
    EXPECT_EQ(title->promptStep, 0u);
}

TEST_F(TitlePlayersTest, InvalidAndTakenNamesAreRefused) {
    AddFile("Ana.dat");
    // The dialog is built here by hand, so the test loads the font itself and removes it at the
    // end. The inner block makes sure the dialog is gone before its font is.
    driver.app()->LoadFont(17);
    // Without an owner the refusal shows no message; the answer is what keeps the
    // dialog open.
    {
        NewPlayerDialog dialog(nullptr);
        auto* field = dynamic_cast<EditText*>(dialog.GetItem(kNameFieldItem));
        ASSERT_NE(field, nullptr);
        for (const char* name : {"", " Bo", "Ana"}) {
            SCOPED_TRACE(name);
            // The text is set directly rather than typed, so CanEndOk alone decides about it.
            field->SetText(name, false);
            EXPECT_FALSE(dialog.CanEndOk());
        }
        field->SetText("Bo", false);
        // Bo passes where the same name with a space in front was refused, so the space was the
        // reason.
        EXPECT_TRUE(dialog.CanEndOk());
    }
    driver.app()->RemoveFont(17);
}

}  // namespace
