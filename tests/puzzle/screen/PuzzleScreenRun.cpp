/*
 * Runs the whole program around the puzzle screen for a test. The constructor starts the driver,
 * makes a player current, writes the records the setup asks for, and then opens the screen and
 * clicks the establishing scene away until the puzzle screen has loaded. The records must be in
 * place before the screen opens. Tests then send commands or clicks and read the screen's fields,
 * the player's records and the list of lookups, while the destructor holds the misses against the
 * needs lists.
 */
#include "tests/puzzle/screen/PuzzleScreenRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "engine/drawables/Caption.h"
#include "engine/drawables/Dialog.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Sprite.h"
#include "engine/drawables/Stage.h"
#include "game/framework/App.h"
#include "game/puzzle/TNEstablishScreen.h"
#include "game/puzzle/model/PuzzleProgress.h"
#include "game/puzzle/model/PuzzleTables.h"
#include "tests/data/DataSetFixture.h"

namespace {

// The app is passed as the address of a pointer because it does not exist yet: makeApp creates it
// later and stores it there for the run to use. The blend rate of 30 makes view changes dissolve,
// while 5 makes them happen at once.
ProgramDriverOptions Options(const PuzzleSetup& setup, ModalPassApp** app) {
    ProgramDriverOptions options;
    options.dataFolder = setup.dataFolder.empty() ? TestSetFolder() : setup.dataFolder;
    options.makeApp = [app] { return *app = new ModalPassApp; };
    options.is565 = setup.is565;
    options.blendFrameRate = setup.fastBlending ? 30 : 5;
    return options;
}

// The flag is the presence of an empty record. Off writes nothing, so it cannot clear a flag that
// is already there.
void PutFlag(PlayerDataFile* file, u32 key, bool on) {
    if (on) file->Put(key, nullptr, 0);
}

}  // namespace

void PuzzleLookups::VoiceKeyLookup(const char* table, const char* key, bool found) {
    LookupMisses::VoiceKeyLookup(table, key, found);
    // A null key is kept as an empty string, since std::string cannot be built from null.
    asked.emplace_back(key ? key : "");
}

void PuzzleLookups::SoundIdLookup(const char* list, u16 id, bool found) {
    LookupMisses::SoundIdLookup(list, id, found);
    // The sign keeps ids apart from voice keys in the one list: 1240 is stored as "#1240".
    asked.push_back("#" + std::to_string(id));
}

bool PuzzleLookups::Asked(const std::string& what) const {
    return std::find(asked.begin(), asked.end(), what) != asked.end();
}

// The member app is declared before driver, so it is already null when its address is handed over
// and is not reset afterwards.
PuzzleScreenRun::PuzzleScreenRun(const PuzzleSetup& setup)
    : driver(Options(setup, &app)), is565(setup.is565), checkMisses(setup.dataFolder.empty()) {
    // Set before the start so that lookups made while the program starts are recorded too.
    SetLookupObserver(&lookups);
    EXPECT_EQ(driver.StartAndSettle(), 0);
    driver.MakePlayerCurrent("Ana");
    PlayerDataFile* file = Player();
    PutFlag(file, FourCC("TGBT"), setup.beenHere);
    PutFlag(file, FourCC("TNFT"), setup.firstTime);
    PutFlag(file, FourCC("TGBP"), setup.heardPuzzleIntro);
    if (setup.level >= 0) {
        const u32 level = u32(setup.level);
        file->Put(FourCC("DFTN"), &level, sizeof level);
    }
    if (!setup.noProgress) {
        u8 bytes[PuzzleProgress::kSize] = {};
        // One byte for each puzzle, by puzzle index and not by place on the page. An index must be
        // below kSize.
        for (u32 i : setup.solved) bytes[i] = 1;
        file->Put(PuzzleProgress::kKey, bytes, sizeof bytes);
    }
    if (!setup.open) return;
    Open();
    EXPECT_TRUE(driver.RunUntil(
        [this] {
            // Tried again at each check, because the scene may become current only some passes
            // after the screen opens.
            SkipScene();
            return Loaded();
        },
        100));
}

void PuzzleScreenRun::SkipScene() {
    TNScreen* screen = Screen();
    if (!screen || !screen->establishScene || driver.CurrentScreen() != static_cast<::Screen*>(screen->establishScene))
        return;
    // The address is only compared and never followed, so it does no harm once the scene is gone.
    if (skipped == screen->establishScene) return;
    // One click only: a second would land on the puzzle screen once the scene is gone.
    skipped = screen->establishScene;
    driver.Click(320, 240);
}

void PuzzleScreenRun::Open() { driver.ReplaceScreenWith(kScreenPuzzle); }

PuzzleScreenRun::~PuzzleScreenRun() {
    const std::set<std::string> optional = ListedLookups(AllNeedsLists(), true);
    // A set a test took entries from misses them on purpose.
    if (checkMisses) {
        for (const std::string& miss : lookups.lines) {
            EXPECT_TRUE(optional.count(miss)) << "looked up and missing: " << miss;
        }
    }
    driver.Shutdown();
    // Taken away only after the shutdown, which may still look things up, and before the lookups
    // member it points to is destroyed.
    SetLookupObserver(nullptr);
}

TNScreen* PuzzleScreenRun::Screen() const {
    App* app = driver.app();
    if (!app) return nullptr;
    if (auto* screen = dynamic_cast<TNScreen*>(app->currentScreen)) return screen;
    // While the scene is pushed, the puzzle screen is the bottom entry of the stack. The result is
    // null when it is in neither position.
    return app->stackDepth > 0 ? dynamic_cast<TNScreen*>(app->stackedScreens[0]) : nullptr;
}

bool PuzzleScreenRun::Loaded() const {
    TNScreen* screen = Screen();
    return screen && screen->rotateCursor && driver.CurrentScreen() == screen;
}

PlayerDataFile* PuzzleScreenRun::Player() const { return driver.app()->playerFile; }

u32 PuzzleScreenRun::StoredLevel() const {
    u32 level = 0xFFFFFFFF;
    Player()->Get(FourCC("DFTN"), &level, sizeof level);
    return level;
}

std::vector<u8> PuzzleScreenRun::StoredProgress() const {
    // The filler differs from both 0 and 1, so bytes the record did not supply stand out. A failed
    // read gives an empty list.
    std::vector<u8> bytes(PuzzleProgress::kSize, 0xEE);
    if (Player()->Get(PuzzleProgress::kKey, bytes.data(), u32(bytes.size())) != 0) bytes.clear();
    return bytes;
}

void PuzzleScreenRun::Command(u32 type) {
    Event event;
    event.type = type;
    event.target = Screen();
    Screen()->HandleEvent(&event);
}

void PuzzleScreenRun::ClickOn(Sprite* sprite) {
    const Rect r = *sprite->GetVisibleBounds();
    driver.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    driver.Step();
}

// Slots run page by page, and PuzzleAtPlace says which puzzle stands in each, so the slot of a
// puzzle is found by trying them all.
Sprite* PuzzleScreenRun::ThumbnailOf(u32 index) const {
    for (u32 slot = 0; slot < kPuzzleCount; ++slot) {
        if (PuzzleAtPlace(slot / kPlacesPerPage, slot % kPlacesPerPage) == index) return Screen()->thumbItems[slot];
    }
    return nullptr;
}

void PuzzleScreenRun::SettleView() {
    // Both are needed: view lags behind pendingView during a dissolve, and the snapshot must be
    // gone too. Without a dissolve this holds at once.
    EXPECT_TRUE(driver.RunUntil([this] { return !Screen()->viewSnapshot && Screen()->view == Screen()->pendingView; }));
}

void PuzzleScreenRun::CheckGolden(const char* name, const Rect* area) const {
    const std::string path = std::string(VINTREL_PUZZLE_GOLDEN) + "/" + name + (is565 ? "565.png" : "555.png");
    if (!driver.MatchGoldenFrame(path, area)) std::printf("rewrote %s\n", path.c_str());
}

Point HomeOf(u32 place) { return ThumbnailHomes[place]; }

Dialog* PuzzleScreenRun::DialogOnTop() const {
    Stage* stage = driver.CurrentScreen() ? driver.CurrentScreen()->stage : nullptr;
    if (!stage) return nullptr;
    // Walks from the last member back to the list head, which ends the list and holds no sprite,
    // so the dialog nearest the end is found first.
    for (auto* n = stage->members.Last(); n != stage->members.Head(); n = n->prev) {
        auto* sprite = dynamic_cast<DrawableSprite*>(n->item.sprite);
        if (auto* dialog = sprite ? dynamic_cast<Dialog*>(sprite->GetContent()) : nullptr) return dialog;
    }
    return nullptr;
}

void PuzzleScreenRun::AnswerMessages() {
    // The hook runs on the passes of a modal dialog, when the test's own code is not in control.
    // It captures this run, so the run must outlive its use. The message is read from item 4 of
    // the dialog before Return is typed.
    app->onModalPass = [this] {
        Dialog* dialog = DialogOnTop();
        // The key takes a pass to close the dialog: each one is read and answered once.
        if (!dialog || dialog == answered_) return;
        answered_ = dialog;
        auto* caption = dynamic_cast<Caption*>(dialog->GetItem(4));
        messages.push_back(caption ? caption->Text().CStr() : "<no message>");
        driver.TypeKey(platform::kVkReturn);
    };
}
