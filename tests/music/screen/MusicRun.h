#pragma once
// The program on the test set with a player in a temporary folder, brought to the music
// screen; every lookup that misses must be one the needs lists call optional. The
// screen made for id 21 notes the timed events it receives, and the application lets a
// test act inside a modal dialog's loop.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "game/framework/App.h"
#include "game/music/MUScreen.h"
#include "tests/data/LookupMisses.h"
#include "tests/support/ProgramDriver.h"

class Dialog;
class Sprite;

class WatchedMusicScreen : public MUScreen {
  public:
    struct Arrival {
        u32 type;
        double time;
    };
    bool HandleEvent(Event* event) override;
    std::vector<Arrival> arrivals;
};

class WatchApp : public App {
  public:
    void RunOnce() override;
    std::function<void()> onModalPass;
};

// Every resource name and voice key asked for, in order.
class NameLog : public LookupObserver {
  public:
    explicit NameLog(LookupObserver* next) : next_(next) {}
    void ResourceLookup(u32 type, const char* name, i16 result) override;
    void VoiceKeyLookup(const char* table, const char* key, bool found) override;
    void SoundIdLookup(const char* list, u16 id, bool found) override;
    bool Asked(const std::string& name) const;
    // The voice keys asked for that start with the prefix, each once, in order.
    std::vector<std::string> Starting(const std::string& prefix) const;
    std::vector<std::string> names;

  private:
    LookupObserver* next_;
};

// What the shared generator gives next below n, the seed left as it was.
u32 NextBelow(u32 n);
// A seed whose first draw below 2 is the wanted one.
u32 SeedDrawing(u32 wanted);

ProgramDriverOptions MusicSetOptions(const std::string& folder = {}, bool is565 = true);

class MusicRun {
  public:
    explicit MusicRun(ProgramDriverOptions options = MusicSetOptions());
    ~MusicRun();
    MusicRun(const MusicRun&) = delete;
    MusicRun& operator=(const MusicRun&) = delete;

    // Records of the player's file before the screen comes.
    void Put(const char* key, const std::vector<u8>& bytes);
    void Flag(const char* key);
    void Remove(const char* key);
    bool Has(const char* key);
    std::vector<u8> Record(const char* key);
    // A player who has been here: no establishing scene.
    void BeenHere();
    // 'MUUI' with the listed slots solved.
    void Solve(const std::vector<u32>& slots);

    // Asks for the screen of id 21; the next pass enters it.
    void Request();
    // Request, then passes until the band room has loaded.
    bool Enter();
    // The music screen, current or under its scene; null without one.
    WatchedMusicScreen* Music() const;
    bool Loaded() const;
    // The types of the timed events the screen received, with their times.
    std::vector<double> ArrivalsOf(u32 type) const;
    // The stage's members at the layer, in the stage's order.
    std::vector<Sprite*> AtLayer(u16 layer) const;
    int FontCount(u32 number) const;
    // The message of the modal dialog open now, from its item 4.
    std::string DialogMessage() const;
    // Passes until the line ends (the screen's voice state back to 0).
    bool WaitForVoiceStateZero();

    // Off for a set a test has taken resources out of.
    bool checkMisses = true;
    WatchApp* app = nullptr;
    NameLog log{&misses};
    LookupMisses misses;
    ProgramDriver driver;
};
