/*
 * Drives the whole program to the cave entrance for tests and plays it from there. The constructor
 * starts the program, prepares the player's records from the options and only then switches to the
 * cave screen. Tests next wait with UntilReady, send keys or clicks, or let PlayLevel go through
 * the maze and back, and read the result with Stored. The screen queries look at the running
 * program each time, so they follow its screen changes.
 */
#include "tests/cave/CaveEntranceRun.h"

#include "engine/core/ByteOrder.h"
#include "game/cave/CaveMazeScreen.h"
#include "game/cave/GemDoorScreen.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"
#include "tests/data/DataSetFixture.h"

namespace {

ProgramDriverOptions EntranceOptions(bool fast) {
    ProgramDriverOptions options;
    options.dataFolder = TestSetFolder();
    // Below 18 frames a second the scene stands still.
    options.renderFrameRate = fast ? 30 : 12;
    return options;
}

}  // namespace

CaveProgress ProgressWith(u32 green, u32 yellow, u32 orange, u32 red) {
    CaveProgress p;
    p.gems = {green, yellow, orange, red};
    // Each seed gets its own value, so a lost or swapped one shows up in a comparison.
    for (u32 i = 0; i < kCaveSeedCount; ++i) p.seeds[i] = 1000 + i;
    return p;
}

Point CentreOf(const Rect& r) { return Point{i16((r.left + r.right) / 2), i16((r.top + r.bottom) / 2)}; }

CaveEntranceRun::CaveEntranceRun(CaveEntranceOptions options) : driver(EntranceOptions(options.fast)) {
    EXPECT_EQ(driver.StartAndSettle(), 0);
    driver.MakePlayerCurrent("Ana");
    PlayerDataFile* player = TheApp()->playerFile;
    // Removed first, so that the record is there only when options.firstTime asks for it.
    player->Remove(FourCC("CVFT"));
    if (options.beenThere) player->Put(FourCC("CVBT"), nullptr, 0);
    if (options.firstTime) player->Put(FourCC("CVFT"), nullptr, 0);
    // The maze's own introduction is not what these tests follow.
    player->Put(FourCC("CVBC"), nullptr, 0);
    if (options.progress) PutCaveProgress(player, *options.progress);
    if (!options.rawProgress.empty()) {
        // These bytes bypass PutCaveProgress, so a test can store a record of any length or
        // content.
        player->Put(kCaveProgressKey, options.rawProgress.data(), u32(options.rawProgress.size()));
    }
    if (options.door) {
        u8 bytes[4];
        StoreLE32(bytes, *options.door);
        player->Put(FourCC("DFCV"), bytes, 4);
    }
    // The records must be in place by now, because the entrance starts from what the player has
    // stored.
    driver.ReplaceScreenWith(kScreenCave);
    driver.Step();
}

CVScreen* CaveEntranceRun::Entrance() const {
    App* app = driver.app();
    if (!app) return nullptr;
    if (auto* s = dynamic_cast<CVScreen*>(app->currentScreen)) return s;
    // With the maze or a close-up in front, the entrance is looked for in the first stacked place;
    // anything else there gives null.
    return app->stackDepth > 0 ? dynamic_cast<CVScreen*>(app->stackedScreens[0]) : nullptr;
}

bool CaveEntranceRun::OnEntrance() const { return Entrance() && driver.CurrentScreen() == Entrance(); }

bool CaveEntranceRun::OnMaze() const {
    return Entrance() && Entrance()->mazeScreen && driver.CurrentScreen() == Entrance()->mazeScreen;
}

GemDoorScreen* CaveEntranceRun::CloseUp() const { return dynamic_cast<GemDoorScreen*>(driver.CurrentScreen()); }

bool CaveEntranceRun::UntilReady(int maxPasses) {
    // The result is taken before the two extra steps, which run even when the wait has timed out.
    const bool ready = driver.RunUntil(
        [&] { return OnEntrance() && Entrance()->mazeScreen && Entrance()->inputEnabled && !Entrance()->slideSprite; },
        maxPasses);
    driver.Step(2);
    return ready;
}

void CaveEntranceRun::Key(u32 virtualKey) { TypeAndSettle(driver, virtualKey); }

void CaveEntranceRun::ClickAt(int x, int y) { ClickAndSettle(driver, x, y); }

// Enters with Return, runs onMaze once the maze has been entered, then sets the outcome and sends
// the maze its back command without playing it. False means that the maze was not entered or not
// left in time.
bool CaveEntranceRun::PlayLevel(bool won, const std::function<void()>& onMaze) {
    Key(platform::kVkReturn);
    if (!driver.RunUntil([&] { return OnMaze() && Entrance()->mazeScreen->IsEntered(); })) return false;
    driver.Step(5);
    CaveMazeScreen* maze = Entrance()->mazeScreen;
    if (onMaze) onMaze();
    // Set after onMaze and before the back command, so the won argument decides over anything the
    // callback did to it.
    maze->levelWon = won ? 1 : 0;
    Event back = MakeEvent(maze, maze, kCaveBackCommand);
    maze->HandleEvent(&back);
    return driver.RunUntil([&] { return !OnMaze(); });
}

CaveProgress CaveEntranceRun::Stored() const {
    CaveProgress p;
    // A missing record fails the test but does not stop it; the caller then gets whatever p holds.
    EXPECT_TRUE(GetCaveProgress(TheApp()->playerFile, &p));
    return p;
}
