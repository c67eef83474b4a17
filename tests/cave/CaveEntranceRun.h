#pragma once
// The cave entrance opened as the hub opens it, on the test set: a player "Ana" whose
// file the run prepares (been-there and first-time flags, progress, door), then the
// screen of id 34. Every name and sound id the run asks for is logged.
#include <functional>
#include <optional>
#include <vector>

#include "game/cave/CVScreen.h"
#include "game/cave/CaveProgress.h"
#include "tests/cave/CaveMazeRun.h"

class GemDoorScreen;

struct CaveEntranceOptions {
    bool beenThere = true;   // 'CVBT', without 'CVFT': no scene, no introduction
    bool firstTime = false;  // 'CVFT'
    std::optional<CaveProgress> progress = std::nullopt;
    std::optional<u32> door = std::nullopt;
    std::vector<u8> rawProgress = {};  // stored as it stands when not empty
    bool fast = true;
};

class CaveEntranceRun {
  public:
    explicit CaveEntranceRun(CaveEntranceOptions options = {});

    // The entrance, wherever it is on the stack; null before the program made it.
    CVScreen* Entrance() const;
    bool OnEntrance() const;
    bool OnMaze() const;
    GemDoorScreen* CloseUp() const;
    // Passes until the entrance has loaded and waits for the child.
    bool UntilReady(int maxPasses = 5000);
    void Key(u32 virtualKey);
    void ClickAt(int x, int y);
    void Run(double seconds) { driver.RunFor(seconds); }
    // Into the maze of the chosen level by Return, and out of it again, won or not;
    // onMaze runs while the maze is current.
    bool PlayLevel(bool won, const std::function<void()>& onMaze = {});
    // The stored record, read back.
    CaveProgress Stored() const;

    CaveLookupLog log;
    ProgramDriver driver;
};

// A record with these gem counts and seeds 1000 + index.
CaveProgress ProgressWith(u32 green, u32 yellow, u32 orange, u32 red);
Point CentreOf(const Rect& r);
