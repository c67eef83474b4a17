// One run of the title as a first-time user makes it: the introduction with nobody on
// disk, a new player "Ana" and the flight out to the hub, back to the title as the
// hub's exit brings it, the Options dialog, the menu's picture, and play again with
// Ana's records kept as they were saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ByteOrder.h"
#include "engine/core/Event.h"
#include "engine/display/Display.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AppDisplay.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/ImageButton.h"
#include "engine/drawables/SequenceSprite.h"
#include "engine/sound/SFxSndChannel.h"
#include "engine/sound/SoundChannelManager.h"
#include "game/framework/AlphaDialog.h"
#include "game/framework/App.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/GlowSprite.h"
#include "game/framework/PlayerDataFile.h"
#include "game/framework/SharedAssets.h"
#include "game/shell/ActivitySelectScreen.h"
#include "game/shell/TitlePlayerList.h"
#include "game/shell/TitleScreen.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/ModalPassApp.h"

namespace {

using Blob = std::vector<u8>;
using Record = std::pair<std::string, Blob>;

// The records of a player file as its bytes hold them: key, length, value.
std::vector<Record> RecordsInFile(const Blob& file) {
    std::vector<Record> records;
    for (size_t at = 0; at + 8 <= file.size();) {
        const u32 length = LoadBE32(file.data() + at + 4);
        if (length > file.size() - at - 8) {
            ADD_FAILURE() << "record at " << at << " runs past the file's end";
            break;
        }
        std::string key(reinterpret_cast<const char*>(file.data() + at), 4);
        records.emplace_back(key, Blob(file.begin() + long(at + 8), file.begin() + long(at + 8 + length)));
        at += 8 + length;
    }
    return records;
}

std::vector<Record> RecordsInStore(const PrefsFile& store) {
    std::vector<Record> records;
    for (u32 i = 0; i < store.RecordCount(); ++i) {
        const PrefsRecord* r = store.RecordAt(i);
        const u32 key = r->GetKey();
        const auto* data = static_cast<const u8*>(r->GetData());
        records.emplace_back(std::string{char(key >> 24), char(key >> 16), char(key >> 8), char(key)},
                             data ? Blob(data, data + r->GetSize()) : Blob());
    }
    return records;
}

std::vector<std::string> Keys(const std::vector<Record>& records) {
    std::vector<std::string> keys;
    for (const Record& r : records) keys.push_back(r.first);
    return keys;
}

bool Holds(const Blob& file, const Blob& bytes) {
    return std::search(file.begin(), file.end(), bytes.begin(), bytes.end()) != file.end();
}

Point Centre(const Rect& r) { return {i16((r.left + r.right) / 2), i16((r.top + r.bottom) / 2)}; }

const std::vector<std::string> kNewPlayerRecords = {"SUBT", "DFMU", "DFRA", "DFTR", "DFTN", "DFCV", "DFWK"};
const std::vector<std::string> kFlags = {"ASFT", "MUFT", "ABFT", "TNFT", "CVFT", "RAFT", "TRFT"};

class TitleScriptedRun {
  public:
    explicit TitleScriptedRun(bool is565) : is565_(is565), driver(Options(is565)) {}
    void Run();

  private:
    static ProgramDriverOptions Options(bool is565) {
        ProgramDriverOptions options = TestSetOptions(is565);
        options.makeApp = [] { return new ModalPassApp; };
        return options;
    }

    TitleScreen* Title() const { return dynamic_cast<TitleScreen*>(driver.CurrentScreen()); }
    bool Asked(const std::string& name, size_t from) const {
        return std::find(log.names.begin() + long(from), log.names.end(), name) != log.names.end();
    }
    double Clock() const { return driver.Place().seconds; }
    i16 MasterVolume() const { return driver.app()->soundChannels->Channel(0)->masterVolume; }

    // The ship out, the menu hidden, the logo's dissolve: the sequences the ship played
    // and the dissolve's step and length in frames, until the hub is current.
    struct Flight {
        std::set<u16> sequences;
        i32 glowStep = 0;
        int glowFrames = 0;
    };
    Flight FlyOut(TitleScreen* title) {
        Flight flight;
        u8 level = title->logo->GetLevel();
        bool dissolving = false;
        const bool reached = driver.RunUntil(
            [&] {
                if (driver.ScreenId() == kScreenHub) return true;
                const u16 playing = title->exitAnimation ? title->exitAnimation->GetPlayingSequence() : 0xFFFF;
                if (playing != 0xFFFF) flight.sequences.insert(playing);
                GlowSprite* logo = title->logo;
                if (!logo || !logo->IsShown()) return false;
                // Each level the falling logo is drawn at is one frame of the dissolve.
                if (logo->glow.falling && (!dissolving || logo->GetLevel() != level)) ++flight.glowFrames;
                if (logo->glow.falling) {
                    dissolving = true;
                    flight.glowStep = logo->glow.step;
                }
                level = logo->GetLevel();
                return false;
            },
            2000);
        EXPECT_TRUE(reached);
        return flight;
    }

    bool is565_;
    LookupLog log;
    ProgramDriver driver;
};

void TitleScriptedRun::Run() {
    // 1. The first entry, nobody on disk: the stars alone, input off.
    ASSERT_EQ(driver.Start(), 0);
    driver.Step();
    driver.TypeKey(platform::kVkSpace);
    ASSERT_TRUE(driver.RunUntil([&] { return Title() != nullptr; }, 50));
    TitleScreen* title = Title();
    const double entered = Clock();
    EXPECT_EQ(title->inputEnabled, 0);
    EXPECT_FALSE(title->mainPicture->IsShown());
    EXPECT_FALSE(title->introAnimation->IsShown());
    // The music waits for the menu, where it fades in.
    EXPECT_FALSE(driver.app()->soundChannels->IsSoundPlaying(24102));
    // The ship comes in a second after the stars, with its sound.
    ASSERT_TRUE(driver.RunUntil([&] { return log.Asked("#3013"); }, 200));
    EXPECT_NEAR(Clock() - entered, 1.0, 0.03);
    EXPECT_TRUE(title->introAnimation->IsShown());
    ASSERT_TRUE(driver.RunUntil([&] { return title->mainPicture->IsShown(); }, 2000));
    EXPECT_FALSE(title->removePlayerButton->IsEnabled());
    EXPECT_EQ(driver.app()->musicId, 24102);
    EXPECT_TRUE(driver.app()->soundChannels->IsSoundPlaying(24102));
    const i16 quiet = driver.app()->soundChannels->GetSoundVolume(24102);
    ASSERT_TRUE(driver.RunUntil([&] { return title->inputEnabled != 0; }, 2000));
    EXPECT_EQ(GetAppCursor(), NormalCursor);
    const size_t promptsFrom = log.names.size();
    driver.RunFor(9.9);
    EXPECT_FALSE(Asked("TSIntro1", promptsFrom));
    driver.RunFor(0.3);
    EXPECT_TRUE(Asked("TSIntro1", promptsFrom));
    EXPECT_LT(quiet, driver.app()->soundChannels->GetSoundVolume(24102));
    driver.TypeKey(platform::kVkEscape);
    driver.Step(3);
    EXPECT_TRUE(Asked("TSIntro2", promptsFrom));
    EXPECT_EQ(title->promptGlow->GetFrame(), 0u);
    driver.TypeKey(platform::kVkEscape);
    driver.Step(3);
    EXPECT_TRUE(Asked("TSIntro4", promptsFrom));
    driver.TypeKey(platform::kVkEscape);
    driver.Step(3);

    // 2. Play asks for a new player, swept in from the left with the panel's sound.
    const size_t dialogFrom = log.names.size();
    Event play = MakeEvent(title, nullptr, kTitlePlayItem);
    EXPECT_TRUE(title->HandleEvent(&play));
    ASSERT_EQ(title->dialogKind, kNewPlayerDialog);
    ASSERT_LT(title->currentSweep, 4u);
    EXPECT_TRUE(Asked("#" + std::to_string(3005 + title->currentSweep), dialogFrom));
    auto* app = static_cast<ModalPassApp*>(driver.app());
    ASSERT_TRUE(RunTitleDialog(driver, *title, [&] {
        EXPECT_TRUE(Asked("#3001", dialogFrom));
        driver.system().TypeText(".");
        driver.TypeKey(platform::kVkReturn);
        driver.system().TypeText("Ana");
        driver.TypeKey(platform::kVkReturn);
    }));
    app->onModalPass = nullptr;
    EXPECT_EQ(title->dialogResult, 40u);
    // Before play starts, the file on disk holds the new player's records alone.
    const std::vector<Record> made = RecordsInFile(driver.ReadUserFile("Players/Ana.dat"));
    EXPECT_EQ(Keys(made), kNewPlayerRecords);
    for (const Record& r : made) EXPECT_EQ(r.second, Blob(r.first == "SUBT" ? 1 : 4, 0)) << r.first;

    // 3. The flight out, the logo dissolving slowly for a new player, then the hub.
    ASSERT_TRUE(driver.RunUntil([&] { return title->startFlag == 1; }, 1000));
    const Flight first = FlyOut(title);
    EXPECT_EQ(first.sequences, (std::set<u16>{1, 2, 3}));
    EXPECT_EQ(first.glowStep, 1);
    EXPECT_EQ(first.glowFrames, 32);
    auto* hub = dynamic_cast<ActivitySelectScreen*>(driver.CurrentScreen());
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->fromScreenId, kScreenTitle);
    EXPECT_EQ(hub->skipIntro, 0);
    Blob lastPlayer = {'P', 'L', 'A', 'Y', 0, 0, 1, 0, 'A', 'n', 'a'};
    lastPlayer.resize(8 + kLastPlayerSize, 0);
    EXPECT_TRUE(Holds(driver.ReadUserFile("Options"), lastPlayer));

    // 4. Back on the title as the hub's exit brings it: the file saved with the flags
    // after the records, the menu at once after a half-second fade-in.
    driver.app()->ReplaceScreen(new TitleScreen, 1);
    const double leaving = Clock();
    const size_t returnFrom = log.names.size();
    ASSERT_TRUE(driver.RunUntil([&] { return Title() != nullptr; }, 50));
    title = Title();
    EXPECT_GE(Clock() - leaving, 0.5);
    EXPECT_LT(Clock() - leaving, 1.0);
    const std::vector<Record> saved = RecordsInFile(driver.ReadUserFile("Players/Ana.dat"));
    std::vector<std::string> expectedKeys = kNewPlayerRecords;
    expectedKeys.insert(expectedKeys.end(), kFlags.begin(), kFlags.end());
    EXPECT_EQ(Keys(saved), expectedKeys);
    EXPECT_NE(title->inputEnabled, 0);
    EXPECT_TRUE(title->mainPicture->IsShown());
    EXPECT_EQ(title->introAnimation, nullptr);
    u32 row = 99;
    ASSERT_TRUE(title->playerList->FindSelected(&row));
    EXPECT_EQ(row, 0u);
    driver.RunFor(11.0);
    EXPECT_FALSE(Asked("TSIntro1", returnFrom));
    EXPECT_FALSE(Asked("#3013", returnFrom));

    // 5. Options: the volume heard at once while the thumb moves, Escape puts it back;
    // reopened, subtitles ticked and accepted, the settings are stored.
    auto openOptions = [&] {
        Event options = MakeEvent(title, nullptr, kTitleOptionsItem);
        EXPECT_TRUE(title->HandleEvent(&options));
        ASSERT_EQ(title->dialogKind, kOptionsDialog);
    };
    openOptions();
    const Rect track = *title->currentDialog->GetItem(4)->GetBounds();
    i16 quietest = MasterVolume();
    const size_t optionsFrom = log.names.size();
    app->onModalPass = [&] { quietest = std::min(quietest, MasterVolume()); };
    ASSERT_TRUE(RunTitleDialog(driver, *title, [&] {
        driver.Click(track.left + 2, Centre(track).y);
        driver.TypeKey(platform::kVkEscape);
    }));
    app->onModalPass = nullptr;
    EXPECT_LT(quietest, 100);
    EXPECT_TRUE(Asked("#3015", optionsFrom));
    EXPECT_EQ(MasterVolume(), 100);
    ASSERT_TRUE(driver.RunUntil([&] { return !title->panels[kOptionsDialog]->IsShown(); }, 200));
    openOptions();
    const Point box = Centre(*title->currentDialog->GetItem(6)->GetBounds());
    ASSERT_TRUE(RunTitleDialog(driver, *title, [&] {
        driver.Click(box.x, box.y);
        driver.TypeKey(platform::kVkReturn);
    }));
    const Blob options = driver.ReadUserFile("Options");
    EXPECT_TRUE(Holds(options, {'S', 'U', 'B', 'T', 0, 0, 0, 1, 1}));
    EXPECT_TRUE(Holds(options, {'B', 'R', 'I', 'T', 0, 0, 0, 4, 5, 0, 0, 0}));
    EXPECT_TRUE(Holds(options, {'V', 'O', 'L', 'U', 0, 0, 0, 4, 10, 0, 0, 0}));
    ASSERT_TRUE(
        driver.RunUntil([&] { return !title->panels[kOptionsDialog]->IsShown() && title->inputEnabled != 0; }, 200));

    // 6. The menu as it stands, in both pixel layouts.
    driver.Step(2);
    CheckShellGolden(driver, "TitleMenu", is565_);

    // 7. Return: the Play button flashes and play starts as a known player.
    const Rect playBounds = *title->playButton->GetBounds();
    driver.system().ClearCopyLog();
    driver.TypeKey(platform::kVkReturn);
    driver.Step();
    ASSERT_NE(driver.app()->playerFile, nullptr);
    EXPECT_STREQ(driver.app()->playerFile->GetName().CStr(), "Ana");
    EXPECT_EQ(title->startFlag, 0);
    int playCopies = 0;
    for (const platform::PrimaryCopy& copy : driver.system().Screen().copies) {
        const bool overlaps = copy.dst.left < playBounds.right && playBounds.left < copy.dst.right &&
                              copy.dst.top < playBounds.bottom && playBounds.top < copy.dst.bottom;
        if (overlaps) ++playCopies;
    }
    // Lit, then back to its own look.
    EXPECT_GE(playCopies, 2);
    EXPECT_EQ(RecordsInStore(driver.app()->playerFile->Store()), saved);
    const Flight again = FlyOut(title);
    EXPECT_EQ(again.glowStep, 2);
    EXPECT_EQ(again.glowFrames, 16);
}

TEST(TitleScriptedRunTest, AFirstTimeUserMakesAPlayerLeavesComesBackAndPlaysAgainIn565) {
    TitleScriptedRun(true).Run();
}

TEST(TitleScriptedRunTest, TheSameRunIn555) { TitleScriptedRun(false).Run(); }

}  // namespace
