// The program's start-up and shut-down, run as its main function runs it.
#include <cstring>
#include <fstream>

#include "engine/core/TextCompare.h"
#include "engine/display/BlitterRegistry.h"
#include "engine/display/Display.h"
#include "engine/drawables/ItemCreator.h"
#include "engine/sound/SFxSndChannel.h"
#include "engine/sound/SoundChannelManager.h"
#include "game/framework/PlayerDataFile.h"
#include "game/framework/ProgramStrings.h"
#include "game/shell/LogoScreen.h"
#include "game/shell/TitleScreen.h"
#include "platform/Codes.h"
#include "tests/framework/ProgramFixtures.h"

namespace {

// Builds one record as the options and player files hold it: four key characters, the value's
// length with its high byte first, then the value. The key must have at least four characters, as
// exactly four are copied.
std::vector<u8> Record(const char* key, std::vector<u8> value) {
    std::vector<u8> bytes(key, key + 4);
    const u32 length = u32(value.size());
    // The cast keeps the lowest byte after each shift, so a length of 300 is written as 0, 0, 1,
    // 44.
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(u8(length >> shift));
    bytes.insert(bytes.end(), value.begin(), value.end());
    return bytes;
}

// Reads the text through the program's own string lookup, so the message tests compare string ids
// and don't repeat the wording.
std::string ProgramText(u16 id) {
    char text[256];
    LoadStringA(id, text, sizeof text);
    return text;
}

double FadeLevel(App& app) {
    double level = 0;
    app.display->GetFadeLevel(&level);
    return level;
}

// Channel 0 stands for the others here. An option level of 7 is seen as 70.
i16 MasterVolume(App& app) { return app.soundChannels->Channel(0)->masterVolume; }

// Values are stored low byte first, unlike the record's length: 5 becomes 5, 0, 0, 0.
std::vector<u8> Level(u32 value) { return {u8(value), u8(value >> 8), u8(value >> 16), u8(value >> 24)}; }

// Replaces the Options file with just these two records. It must run after the driver has a user
// folder but before the program starts, since the levels are checked right after start-up. The
// temporary stream closes at the end of its statement, so the bytes are on disk by then.
void WriteLevels(const std::string& userFolder, u32 brightness, u32 volume) {
    std::vector<u8> bytes = Record("BRIT", Level(brightness));
    const std::vector<u8> second = Record("VOLU", Level(volume));
    bytes.insert(bytes.end(), second.begin(), second.end());
    std::ofstream(userFolder + "/Options", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

using ProgramStartTest = ProgramTest;

TEST_F(ProgramStartTest, AFreshStartWritesTheDefaultOptionsAndSetsUpTheProgram) {
    StartProgram();
    // The comparison covers the whole file, so the order SUBT, BRIT, VOLU matters as much as the
    // values. SUBT holds a single byte, the two levels hold four each.
    std::vector<u8> expected = Record("SUBT", {0});
    for (const auto& r : {Record("BRIT", {5, 0, 0, 0}), Record("VOLU", {10, 0, 0, 0})})
        expected.insert(expected.end(), r.begin(), r.end());
    EXPECT_EQ(driver->ReadUserFile("Options"), expected);
    // The default brightness of 5 is the middle of the range and leaves the picture unchanged at
    // 1.0; the default volume of 10 is the full 100.
    EXPECT_DOUBLE_EQ(FadeLevel(app()), 1.0);
    EXPECT_EQ(MasterVolume(app()), 100);
    for (u32 font : {5u, 6u, 39u}) EXPECT_NE(app().GetFont(font), nullptr) << font;
    for (const char* kind : {"Caption", "ImageButton", "DrawableFrameRect", "ImageHilite", "TextHilite", "EditText",
                             "EditNumber", "ItemList", "DrawableImage"}) {
        EXPECT_NE(FindItemCreator(kind), nullptr) << kind;
    }
    EXPECT_NE(GetBlitter(10000), nullptr);
    EXPECT_EQ(driver->system().GetWindowText(app().display->GetWindow()), "Vintrel");
    // Below 0 the system's cursor is hidden, as the program is expected to leave it.
    EXPECT_LT(CursorCounter(driver->system()), 0);
    EXPECT_EQ(app().voiceStreamBytes, 135168u);
    EXPECT_EQ(app().updateLibrary, nullptr);  // the fixture set has no update file
}

TEST_F(ProgramStartTest, TheLogoIsCurrentAfterTheFirstPassAndTheTitleAfterAKey) {
    // StartProgram would settle the first screens and so run past the moment checked here, when
    // start-up is over but no screen is current until the first pass.
    driver = std::make_unique<ProgramDriver>();
    ASSERT_EQ(driver->Start(), 0);
    EXPECT_EQ(driver->CurrentScreen(), nullptr);
    driver->Step();
    EXPECT_NE(dynamic_cast<LogoScreen*>(driver->CurrentScreen()), nullptr);
    // Without the logo's art its animation never ends.
    driver->RunFor(2.0);
    EXPECT_NE(dynamic_cast<LogoScreen*>(driver->CurrentScreen()), nullptr);
    driver->TypeKey(platform::kVkSpace);
    driver->Step(2);
    EXPECT_NE(dynamic_cast<TitleScreen*>(driver->CurrentScreen()), nullptr);
    EXPECT_EQ(driver->ScreenId(), 0);
}

// The fade is 0.5 plus a tenth for each brightness level, and the volume is ten times its level.
// Brightness 0 gives 0.5 and 10 gives 1.5; 200 is limited to 10 and gives 1.5 too. The volume
// 4000000000 does not fit a signed 32-bit number, so a signed comparison would take it for
// negative and miss the upper limit.
TEST_F(ProgramStartTest, BrightnessAndVolumeComeFromOptionsLimitedToTheirRange) {
    struct Case {
        u32 brightness, volume;
        double fade;
        i16 master;
    };
    for (const Case& c : {Case{0, 7, 0.5, 70}, Case{10, 0, 1.5, 0}, Case{200, 4000000000u, 1.5, 100}}) {
        SCOPED_TRACE(c.brightness);
        // The driver is made but not yet started, because its user folder must exist before the
        // levels can be written into it.
        driver = std::make_unique<ProgramDriver>();
        WriteLevels(driver->UserFolder(), c.brightness, c.volume);
        ASSERT_EQ(driver->StartAndSettle(), 0);
        EXPECT_DOUBLE_EQ(FadeLevel(app()), c.fade);
        EXPECT_EQ(MasterVolume(app()), c.master);
        // The 5 is the default for a missing record. The record is there, so the stored level
        // comes back, limited to 10.
        EXPECT_EQ(app().ReadOptionLevel(FourCC("BRIT"), 5), std::min(c.brightness, 10u));
        // An assignment alone would build the next driver while this one still runs. The reset
        // shuts the program down first.
        driver.reset();
    }
}

// Comparing with both built-in tables shows that the table in use came from the data and is not a
// fallback.
TEST_F(ProgramStartTest, TheSortingTableOfTheDataIsUsed) {
    StartProgram();
    EXPECT_NE(app().sortingTable, nullptr);
    EXPECT_NE(gCharClassTable, BuiltInCharClassTable1());
    EXPECT_NE(gCharClassTable, BuiltInCharClassTable2());
}

TEST_F(ProgramStartTest, WithoutASortingTableTheLanguageVersionChoosesABuiltInOne) {
    for (const auto& [version, table] :
         {std::pair{u16(6), BuiltInCharClassTable2()}, {u16(1), BuiltInCharClassTable1()}}) {
        SCOPED_TRACE(version);
        // The table is removed and the version set before the folder is written, so the program
        // finds a complete set that simply has no sorting table.
        FixtureVariant data([version](FixtureSet& set) {
            set.Remove("SORT", "SortingTable.dat");
            set.languageVersion = version;
        });
        ProgramDriverOptions options;
        options.dataFolder = data.Folder();
        StartProgram(options);
        EXPECT_EQ(app().sortingTable, nullptr);
        EXPECT_EQ(gCharClassTable, table);
        // The driver must go while the data folder still exists, as `data` is destroyed at the end
        // of this pass, and before the next pass builds its own driver.
        driver.reset();
    }
}

// A table of 511 bytes is refused without failing the start. Version 6 then selects the second
// built-in table, just as if the data had no table.
TEST_F(ProgramStartTest, ATooShortSortingTableCountsAsNone) {
    FixtureVariant data([](FixtureSet& set) {
        set.Add(FixtureFile::kLanguage, "SORT", "SortingTable.dat", std::vector<u8>(511, 1));
        set.languageVersion = 6;
    });
    ProgramDriverOptions options;
    options.dataFolder = data.Folder();
    StartProgram(options);
    EXPECT_EQ(app().sortingTable, nullptr);
    EXPECT_EQ(gCharClassTable, BuiltInCharClassTable2());
}

// StartProgram itself asserts a result of 0, so the start-up is known to succeed. Only the missing
// font is null; the others still load.
TEST_F(ProgramStartTest, AFontMissingFromTheFontNamesFailsNothing) {
    FixtureVariant data([](FixtureSet& set) { set.RemoveFont(39); });
    ProgramDriverOptions options;
    options.dataFolder = data.Folder();
    StartProgram(options);
    EXPECT_EQ(app().GetFont(39), nullptr);
    EXPECT_NE(app().GetFont(5), nullptr);
}

// The channel manager's start that fails, as a sound card refusing its buffers would.
class NoChannelsApp : public App {
  protected:
    // Start does not pass this code on: the program reports -1 for it, as the test with this App
    // checks.
    i16 InitSoundChannels() override { return -10101; }
};

// One way for the start-up to fail. `arrange` spoils the simulated system of a driver that has not
// started yet; the rest is what Start must return and what the user must see.
struct Failure {
    const char* name;
    std::function<void(ProgramDriver&)> arrange;
    i16 result;
    int message;  // the program string shown, -1 for none
    bool exclamation = false;
};

TEST_F(ProgramStartTest, EachStartUpFailureShowsItsMessageAndEndsTheProgram) {
    const Failure failures[] = {
        {"desktop of too few colours",
         [](ProgramDriver& d) {
             d.system().DisplayConfig().desktop = {1024, 768, 4};
         },
         -11001, kStringTooFewColours, true},
        {"old display components", [](ProgramDriver& d) { d.system().RemoveSystemFile("DDRAW.DLL"); }, -11002,
         kStringDirectXMissing},
        {"no sound device", [](ProgramDriver& d) { d.system().Audio().SetDeviceFails(true); }, -10114, kStringNoSound},
        {"no display device", [](ProgramDriver& d) { d.system().DisplayConfig().failDeviceCreation = true; }, -11003,
         kStringGraphicsFailure},
        {"a copy already running",
         [](ProgramDriver& d) {
             // A window of this class is taken as the sign of another running copy. The program
             // then gives way without a message, hence the -1 in the message column.
             d.system().RegisterClass(platform::WindowClass{"ORVHACKDISPLAY", nullptr, 0, 0});
             d.system().CreateWindow("ORVHACKDISPLAY", "", 0, 0, 0, 1, 1);
         },
         -11009, -1},
        {"no 640 x 480 mode",
         [](ProgramDriver& d) {
             d.system().DisplayConfig().modes = {{800, 600, 16}};
         },
         -11005, kStringNoDisplayMode},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        // A driver for each case keeps one case's broken system and message boxes out of the next.
        ProgramDriver failing;
        f.arrange(failing);
        EXPECT_EQ(failing.Start(), f.result);
        EXPECT_EQ(LastStartResult(), f.result);
        EXPECT_EQ(failing.app(), nullptr);
        const auto& boxes = failing.system().MessageBoxes();
        // With no box expected there is nothing to index below, so this case ends here.
        if (f.message < 0) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        // Exactly one box: a failure reported at two levels would show up here. The assertion also
        // guards the indexing that follows.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, ProgramText(u16(f.message)));
        if (f.exclamation) {
            EXPECT_EQ(boxes[0].caption, "Vintrel Error");
            EXPECT_EQ(boxes[0].flags, platform::kMbIconExclamation | platform::kMbOk);
        } else {
            EXPECT_EQ(boxes[0].flags, platform::kMbSystemModal | platform::kMbIconHand);
        }
    }
}

TEST_F(ProgramStartTest, MissingDataFilesAndFailingChannelsEndTheStartUp) {
    // The set is written complete and the file deleted from disk afterwards, so the language file
    // is absent while the rest of the folder is as usual.
    FixtureVariant noLanguage([](FixtureSet&) {});
    std::filesystem::remove(noLanguage.Folder() + "/DemoLang.dat");
    ProgramDriverOptions options;
    options.dataFolder = noLanguage.Folder();
    ProgramDriver withoutLanguage(options);
    EXPECT_EQ(withoutLanguage.Start(), -9999);
    ASSERT_EQ(withoutLanguage.system().MessageBoxes().size(), 1u);
    EXPECT_EQ(withoutLanguage.system().MessageBoxes()[0].text, ProgramText(kStringFilesMissing));

    ProgramDriverOptions seam;
    // The driver starts whatever App this returns, which lets a single start-up step fail while
    // the others run normally.
    seam.makeApp = [] { return new NoChannelsApp; };
    ProgramDriver withoutChannels(seam);
    EXPECT_EQ(withoutChannels.Start(), -1);
    ASSERT_EQ(withoutChannels.system().MessageBoxes().size(), 1u);
    EXPECT_EQ(withoutChannels.system().MessageBoxes()[0].text, ProgramText(kStringNoSound));
    // The system cursor was shown again before the message, and the shut-down showed it.
    EXPECT_GE(CursorCounter(withoutChannels.system()), 0);
}

TEST_F(ProgramStartTest, AnUpdateFileIsOpenedWhenThereIsOne) {
    FixtureVariant data([](FixtureSet&) {});
    // The standard set has no update file. A copy of the main data file is a readable library, so
    // it can serve as one.
    std::filesystem::copy_file(data.Folder() + "/Demo.dat", data.Folder() + "/Update.dat");
    ProgramDriverOptions options;
    options.dataFolder = data.Folder();
    StartProgram(options);
    EXPECT_NE(app().updateLibrary, nullptr);
}

TEST_F(ProgramStartTest, TheDataFolderIsBesideTheExecutableUnlessOneIsSet) {
    char text[512];
    // Default settings name no data folder, which makes the program work out its own.
    SetAppSettings(AppSettings{});
    LoadStringA(kStringDataFolder, text, sizeof text);
    const std::string besideExecutable =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/Data";
    EXPECT_EQ(text, besideExecutable);
    // Not the current folder.
    const auto here = std::filesystem::current_path();
    // With another current folder the answer must stay the same, which rules out a relative path.
    // The old folder is restored before the check so that later tests are not affected.
    std::filesystem::current_path("/");
    LoadStringA(kStringDataFolder, text, sizeof text);
    std::filesystem::current_path(here);
    EXPECT_EQ(text, besideExecutable);
    AppSettings chosen;
    chosen.dataFolder = "/somewhere/Data files";
    SetAppSettings(chosen);
    LoadStringA(kStringDataFolder, text, sizeof text);
    EXPECT_STREQ(text, "/somewhere/Data files");
    // An unknown id returns length 0 and also empties the buffer, which still held the folder from
    // the call before.
    EXPECT_EQ(LoadStringA(3, text, sizeof text), 0u);
    EXPECT_STREQ(text, "");
}

// The limits lie between the two pairs: 17 and 8 count as slow on both questions, 18 and 9 as fast
// on both. The rates are changed in the running App, so the answers must be worked out at each
// call.
TEST_F(ProgramStartTest, FrameRatesDecideWhetherTheMachineIsFast) {
    StartProgram();
    struct Case {
        u32 render, blend;
        bool fastRender, fastAlpha;
    };
    for (const Case& c : {Case{17, 8, false, false}, Case{18, 9, true, true}}) {
        app().renderFrameRate = c.render;
        app().blendFrameRate = c.blend;
        EXPECT_EQ(IsFastRenderMachine(), c.fastRender);
        EXPECT_EQ(IsFastAlphaMachine(), c.fastAlpha);
    }
}

TEST_F(ProgramStartTest, AStillClockMeasuresTheTopRates) {
    ProgramDriverOptions options;
    // Fixed rates would skip the measurement. With no automatic advance the clock stands still, so
    // no time passes while frames are counted and the rates must end at 1000.
    options.fixedFrameRates = false;
    options.autoAdvanceMs = 0;
    // The measurement is made at start-up; the logo's fade-in would wait for ever on
    // a still clock.
    driver = std::make_unique<ProgramDriver>(std::move(options));
    ASSERT_EQ(driver->Start(), 0);
    EXPECT_EQ(app().renderFrameRate, 1000u);
    EXPECT_EQ(app().blendFrameRate, 1000u);
}

TEST_F(ProgramStartTest, TheSaveTimerSavesAChangedPlayerFileEveryMinute) {
    StartProgram();
    driver->RunFor(61);
    EXPECT_FALSE(std::filesystem::exists(driver->UserFolder() + "/Players"));  // nobody plays: nothing saved
    driver->MakePlayerCurrent("Ana");
    const u8 level[4] = {3, 0, 0, 0};
    // Put changes the records in memory only; the file appears when the timer next saves.
    app().playerFile->Put(FourCC("DFMU"), level, 4);
    const std::string path = driver->PlayerFilePath("Ana");
    // The player arrives about 61 seconds in. Another 50 seconds lead to about 111, before the
    // second minute is up, and 15 more to about 126, just after it.
    driver->RunFor(50);
    EXPECT_FALSE(std::filesystem::exists(path));
    driver->RunFor(15);
    EXPECT_EQ(driver->ReadUserFile("Players/Ana.dat"), Record("DFMU", {3, 0, 0, 0}));
}

}  // namespace

namespace {

// The setting is two numbers with a comma between them and nothing after. 1000 and 0 are accepted,
// 2000 is not. One bad half discards the good one too: "30,x" leaves both rates at 0.
TEST(FrameRateSettingTest, TheEnvironmentFixesBothRatesOnlyWhenBothRead) {
    struct Case {
        const char* text;
        bool fixed;
        unsigned render, blend;
    };
    for (const Case& c :
         {Case{"17,8", true, 17, 8}, Case{"1000,0", true, 1000, 0}, Case{"", false, 0, 0}, Case{"30", false, 0, 0},
          Case{"30,x", false, 0, 0}, Case{"2000,5", false, 0, 0}, Case{"18,9,1", false, 0, 0}}) {
        SCOPED_TRACE(c.text);
        // The last argument overwrites the value left by the case before.
        setenv("VINTREL_FRAME_RATES", c.text, 1);
        const AppSettings settings = AppSettings::FromEnvironment();
        EXPECT_EQ(settings.fixedFrameRates, c.fixed);
        EXPECT_EQ(settings.renderFrameRate, c.render);
        EXPECT_EQ(settings.blendFrameRate, c.blend);
    }
    // The environment belongs to the whole process, so a value left here would reach tests that
    // run later.
    unsetenv("VINTREL_FRAME_RATES");
}

}  // namespace
