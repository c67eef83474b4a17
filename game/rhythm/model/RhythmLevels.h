#pragma once
// The rounds of the rhythm activity: 4 levels of 5 rounds, each round a count of
// robots, how many of them must be stopped, their kind, and the drum pattern each of
// the four defences calls. They come from the text resource 'TRAP' "TR_Levels.txt",
// a flat list of numbers read strictly in order.
#include "engine/core/Types.h"

class TextReader;

constexpr u32 kRhythmLevelCount = 4;
constexpr u32 kRoundsPerLevel = 5;
constexpr u32 kDefenceCount = 4;
constexpr u32 kMaxPatternHits = 6;
constexpr u32 kDrumCount = 3;

constexpr u32 kLevelsFileType = FourCC("TRAP");
constexpr const char* kLevelsFileName = "TR_Levels.txt";

// How a hit lies against the back beat. No match is never stored in a pattern.
enum BeatKind : u32 { kNoMatch = 0, kOnBeat = 1, kHalfBeat = 2 };
enum RobotKind : u32 { kBattleRobots = 0, kDestroyer = 1 };
enum Defence : u32 { kBridge = 0, kWaterTrap = 1, kNet = 2, kSlingshot = 3 };

struct DrumPattern {
    u32 hitCount = 0;                 // 1 to 6
    u32 drums[kMaxPatternHits] = {};  // 0 to 2; the first hitCount count
    u32 beatKinds[kMaxPatternHits] = {};
};

struct RoundRecord {
    u32 robotCount = 0;
    u32 robotsToStop = 0;
    u32 robotKind = 0;
    DrumPattern patterns[kDefenceCount];  // in defence order
};

using LevelTable = RoundRecord[kRhythmLevelCount][kRoundsPerLevel];

// Clears the table and reads it from the reader until the text ends; then every value
// is brought into range, with a trace line for each change: a hit count of 0 becomes 1
// and one above 6 is cut to 6 (its further values are read and dropped, so the rest
// stays in step), a drum above 2 becomes 0, a beat kind other than 1 or 2 becomes 1, a
// robot kind above 1 becomes 0, a robot count of 0 becomes 1, and more robots to stop
// than robots becomes the robot count. A value that does not read stays 0.
void LoadLevels(TextReader& reader, LevelTable& levels);
// The same from 'TRAP' "TR_Levels.txt" of the application's resources.
void LoadLevels(LevelTable& levels);
