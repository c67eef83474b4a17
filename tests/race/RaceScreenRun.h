#pragma once
// The race screen in the whole program on the test set: a player whose file holds
// what a test asks for, the screen entered and loaded, the lookups it made (and the
// ones that missed), and the steps a race test takes.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/race/RAScreen.h"
#include "game/race/model/Racer.h"
#include "tests/data/LookupMisses.h"
#include "tests/support/ProgramDriver.h"

class PlayerDataFile;

// Every resource, voice key and play-list id asked for, and the misses.
class RaceLookups : public LookupMisses {
  public:
    void ResourceLookup(u32 type, const char* name, i16 result) override;
    void VoiceKeyLookup(const char* table, const char* key, bool found) override;
    void SoundIdLookup(const char* list, u16 id, bool found) override;
    // How often the name ("RAStart1", "#3030") was asked for since the last Forget.
    int Count(const std::string& name) const;
    bool Asked(const std::string& name) const { return Count(name) > 0; }
    // The distinct voice keys asked for that start with the prefix.
    std::vector<std::string> KeysStartingWith(const std::string& prefix) const;
    void Forget() { names.clear(); }
    std::vector<std::string> names;
};

// What the player's file holds before the screen is entered.
struct RacePlayer {
    bool beenHere = true;    // 'RABT'
    bool firstTime = false;  // 'RAFT'
    std::optional<u32> level = 0;
    std::vector<u8> progress;  // 'RAUI'; empty for none
    u32 randomSeed = 4242;
};

// A progress record: the counts of races won per level and one seed for every race.
std::vector<u8> ProgressBytes(const u32 (&done)[4], u32 seed);
std::vector<u8> ProgressBytes(const RAProgress& progress);

class RaceRun {
  public:
    explicit RaceRun(const RacePlayer& player = {}, ProgramDriverOptions options = {});
    ~RaceRun();
    RaceRun(const RaceRun&) = delete;
    RaceRun& operator=(const RaceRun&) = delete;

    // The player's file as the screen will find it.
    void Prepare(const RacePlayer& player);
    // Replaces the current screen with a new race screen and runs until it has loaded.
    void Enter();
    RAScreen* Race() const;
    PlayerDataFile* File() const;
    bool Loaded() const;
    bool RunUntil(const std::function<bool()>& condition, int maxPasses = 20000) {
        return driver.RunUntil(condition, maxPasses);
    }
    void SetProgress(const std::vector<u8>& bytes);
    // The record 'RAUI' in the player's file, empty without one.
    std::vector<u8> StoredProgress() const;

    // Presses Go with the Enter key, then ends the start line at once with Esc.
    void GoAndSkipStartLine();
    // Clicks the middle of a path, or the intersection of a node.
    void ClickPath(u32 path);
    void ClickNode(u32 node);
    // Rides the player's cheapest route path by path; false when the race ended first.
    bool RidePlayerRoute();
    // Every miss the needs lists do not mark optional, each a failure.
    void CheckNoMisses() const;

    RaceLookups lookups;
    ProgramDriver driver;
};

// Whether the race of that level, number and seed is fair as the screen judges it,
// with the map it is run on; needs the program's resources.
bool RaceIsFair(u32 level, u32 race, u32 seed, u32* mapNumber = nullptr);
// The first seed from `from` whose race is (or is not) fair, on the map asked for
// (0: any).
u32 FindSeed(u32 level, u32 race, bool fair, u32 map = 0, u32 from = 1);

// A point of the path's middle segment and of the node's intersection.
Point PathMiddle(const RaceMap& map, u32 path);
Point NodePoint(const RaceMap& map, u32 node);
