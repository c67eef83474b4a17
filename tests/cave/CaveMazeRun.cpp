/*
 * Runs the maze screen inside a driven program and lets a test read back what happened. The
 * CaveMazeRun constructor starts the program, registers MakeHolder and switches to the holder;
 * since a maker takes no arguments, the options go in through gOptions and the holder comes out
 * through gHolder. Entering the holder builds the maze and pushes it, and Settle waits until it is
 * entered. A pop reaches ChildReturned, whose results RunUntilPopped compares with popsSeen.
 */
#include "tests/cave/CaveMazeRun.h"

#include <algorithm>

#include "engine/drawables/Stage.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"
#include "game/framework/ScreenMakers.h"
#include "tests/data/DataSetFixture.h"

namespace {

MazeHolder* gHolder = nullptr;
CaveMazeRunOptions gOptions;

Screen* MakeHolder() {
    gHolder = new MazeHolder;
    gHolder->door = gOptions.door;
    gHolder->level = gOptions.level;
    return gHolder;
}

}  // namespace

void CaveLookupLog::ResourceLookup(u32, const char* name, i16 result) {
    names.emplace_back(name ? name : "");
    if (result != 0) misses.emplace_back(name ? name : "");
}

void CaveLookupLog::VoiceKeyLookup(const char*, const char* key, bool found) {
    names.emplace_back(key ? key : "");
    if (!found) misses.emplace_back(key ? key : "");
}

void CaveLookupLog::SoundIdLookup(const char*, u16 id, bool found) {
    names.push_back("#" + std::to_string(id));
    if (!found) misses.push_back("#" + std::to_string(id));
}

std::vector<std::string> CaveLookupLog::AskedAmong(const std::vector<std::string>& candidates, size_t from) const {
    std::vector<std::string> out;
    for (size_t i = from; i < names.size(); ++i) {
        // A line's key is asked for its sound and again for its caption.
        const bool candidate = std::find(candidates.begin(), candidates.end(), names[i]) != candidates.end();
        // Compares with the last name kept, not the last name asked, so other names in between do
        // not split a repeat: A, X, A with only A as candidate gives one A.
        if (candidate && (out.empty() || out.back() != names[i])) out.push_back(names[i]);
    }
    return out;
}

bool CaveLookupLog::Asked(const std::string& name, size_t from) const {
    // The clamp keeps a mark beyond the end from moving the iterator past end().
    return std::find(names.begin() + long(std::min(from, names.size())), names.end(), name) != names.end();
}

// The qualified call also frees the maze of a holder that was never left. After a normal Leave the
// pointer is null and the delete does nothing.
MazeHolder::~MazeHolder() { MazeHolder::Leave(); }

void MazeHolder::Enter() {
    Screen::Enter();
    stage->ResumeUpdates();
    if (!maze) maze = new CaveMazeScreen;
    PushLevel();
}

void MazeHolder::Leave() {
    delete maze;
    maze = nullptr;
    Screen::Leave();
}

void MazeHolder::PushLevel() {
    // Door 2 with level 4 gives number 31; door 0 starts at 7.
    maze->SetLevel(door * 10 + level + 7, level, seeds);
    maze->SetDifficulty(door);
    TheApp()->PushScreen(maze);
}

// The maze outlives its pop, so levelWon can still be read here.
void MazeHolder::ChildReturned(i32) { results.push_back(maze->levelWon); }

ProgramDriverOptions MazeOptions(bool is565) {
    ProgramDriverOptions options;
    options.dataFolder = TestSetFolder();
    options.is565 = is565;
    return options;
}

// The log is declared before the driver, so it is already observing when the program starts and is
// destroyed after it.
CaveMazeRun::CaveMazeRun(CaveMazeRunOptions options) : driver(MazeOptions(options.is565)) {
    EXPECT_EQ(driver.StartAndSettle(), 0);
    RegisterScreenMaker(kMazeHolderId, MakeHolder);
    driver.MakePlayerCurrent("Ana");
    if (options.heardIntro) TheApp()->playerFile->Put(FourCC("CVBC"), nullptr, 0);
    // Cleared first, so a maker that never ran leaves holder null and the constructor stops before
    // Settle.
    gHolder = nullptr;
    gOptions = options;
    driver.ReplaceScreenWith(kMazeHolderId);
    driver.Step();
    holder = gHolder;
    if (!holder) return;
    Settle();
}

CaveMazeRun::~CaveMazeRun() { RegisterScreenMaker(kMazeHolderId, nullptr); }

bool CaveMazeRun::OnMaze() const { return holder && driver.CurrentScreen() == holder->maze; }

void CaveMazeRun::Settle() {
    EXPECT_TRUE(driver.RunUntil([&] { return OnMaze() && holder->maze->IsEntered(); }));
    maze = holder ? holder->maze : nullptr;
    driver.Step(2);
}

void TypeAndSettle(ProgramDriver& driver, u32 virtualKey) {
    driver.TypeKey(virtualKey);
    driver.Step(2);
}

void ClickAndSettle(ProgramDriver& driver, int x, int y) {
    driver.MoveMouse(x, y);
    driver.Step();
    driver.Click(x, y);
    driver.Step(2);
}

void CaveMazeRun::Key(u32 virtualKey) { TypeAndSettle(driver, virtualKey); }

void CaveMazeRun::ClickAt(int x, int y) { ClickAndSettle(driver, x, y); }

bool CaveMazeRun::RunUntilPopped(int maxPasses) {
    // Counting against popsSeen also accepts a pop that came between two calls. The holder must
    // exist.
    const bool popped = driver.RunUntil([&] { return holder->results.size() > popsSeen; }, maxPasses);
    popsSeen = holder->results.size();
    return popped;
}
