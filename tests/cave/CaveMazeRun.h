#pragma once
// The maze screen opened directly on the test set: a holder screen stands in for the
// entrance, builds one maze screen, pushes it per level with the entrance's fields and
// notes levelWon whenever it pops. Every name and sound id the run asks for is logged.
#include <string>
#include <vector>

#include "engine/core/LookupObserver.h"
#include "game/cave/CaveMazeScreen.h"
#include "tests/support/ProgramDriver.h"

// Asked names in order: resources and voice keys by name, play-list ids as "#id".
class CaveLookupLog : public LookupObserver {
  public:
    CaveLookupLog() { SetLookupObserver(this); }
    ~CaveLookupLog() override { SetLookupObserver(nullptr); }
    CaveLookupLog(const CaveLookupLog&) = delete;
    CaveLookupLog& operator=(const CaveLookupLog&) = delete;

    void ResourceLookup(u32 type, const char* name, i16 result) override;
    void VoiceKeyLookup(const char* table, const char* key, bool found) override;
    void SoundIdLookup(const char* list, u16 id, bool found) override;
    // Which of the candidates were asked, in order, since the mark; a key asked again
    // right after itself counts once.
    std::vector<std::string> AskedAmong(const std::vector<std::string>& candidates, size_t from = 0) const;
    bool Asked(const std::string& name, size_t from = 0) const;
    size_t Mark() const { return names.size(); }

    std::vector<std::string> names;
    std::vector<std::string> misses;
};

// Input as the child gives it, with the passes that let the program answer: a key,
// and a click after the pointer has moved there.
void TypeAndSettle(ProgramDriver& driver, u32 virtualKey);
void ClickAndSettle(ProgramDriver& driver, int x, int y);

constexpr u16 kMazeHolderId = 940;

class MazeHolder : public Screen {
  public:
    ~MazeHolder() override;
    void Enter() override;
    void Leave() override;
    void ChildReturned(i32 result) override;
    // Pushes the maze for the fields below; the next pass enters it.
    void PushLevel();

    u32 door = 0;
    u32 level = 0;
    u32 seeds[kCaveFloors] = {1, 2, 3};
    CaveMazeScreen* maze = nullptr;  // owned
    std::vector<u8> results;         // levelWon at every pop
};

struct CaveMazeRunOptions {
    bool heardIntro = true;  // the player file has 'CVBC'
    bool is565 = true;
    u32 door = 0;
    u32 level = 0;
};

class CaveMazeRun {
  public:
    explicit CaveMazeRun(CaveMazeRunOptions options = {});
    ~CaveMazeRun();

    bool OnMaze() const;
    // Passes until the maze is entered and the frames before input have gone by.
    void Settle();
    void Key(u32 virtualKey);
    // Moves the pointer there and clicks.
    void ClickAt(int x, int y);
    // Seconds of the program's clock.
    void Run(double seconds) { driver.RunFor(seconds); }
    // Passes until the holder has seen a pop since the last call.
    bool RunUntilPopped(int maxPasses = 20000);
    size_t popsSeen = 0;

    CaveLookupLog log;
    ProgramDriver driver;
    MazeHolder* holder = nullptr;  // the App's
    CaveMazeScreen* maze = nullptr;
};
