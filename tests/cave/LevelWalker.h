#pragma once
// A child following the clues: walks every run of the main path by keys and at a door
// clicks each group's markers in an order its rule takes. The main path and the
// clicks hold for any seeds, so the walk wins whichever maze the seeds built.
#include <cstddef>

#include "engine/core/Geometry.h"
#include "engine/core/Types.h"

class CaveLookupLog;
class CaveMazeScreen;
class ProgramDriver;
class CaveMaze;
struct PuzzleGroup;

class LevelWalker {
  public:
    // Without a log the door's help is not checked.
    LevelWalker(ProgramDriver& driver, CaveMazeScreen* maze, CaveLookupLog* log);

    // From where the last call stopped.
    void Walk();

    bool stopAtFirstOpening = false;
    bool checkDoorHelp = false;
    int maxSteps = -1;  // -1: no limit
    int steps = 0;
    int markerClicks = 0;
    int refusals = 0;

  private:
    void Key(u32 virtualKey);
    void ClickAt(int x, int y);
    void Face(i16 dir);
    void OpenDoor();
    // A click on a marker that the rule refuses, where no other marker lies, takes
    // nothing and shows nothing.
    void TryARefusedMarker(PuzzleGroup& group);
    void CheckDoorHelp();
    bool PointOnlyIn(const PuzzleGroup& group, u32 i, Point* out);

    ProgramDriver& driver_;
    CaveMazeScreen* screen_;
    CaveMaze& m_;
    CaveLookupLog* log_;
    size_t run_index_ = 0;
    i32 step_ = 0;
};
