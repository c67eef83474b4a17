#pragma once
// The hub on the test set: a player with the hub's two keys as a test wants them, a
// hub built with a from-screen id and the skip-intro flag, and the voice lines asked
// for meanwhile.
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "game/shell/ActivitySelectScreen.h"
#include "tests/shell/ShellTestSupport.h"

// The lookups, and the voice keys alone in the order they were first asked for in a row.
class VoiceLog : public LookupLog {
  public:
    void VoiceKeyLookup(const char* table, const char* key, bool found) override;
    // The keys of one family ("ASRtrn", "ASLeave"...) in the order they were asked for.
    std::vector<std::string> KeysStartingWith(const std::string& prefix) const;
    std::vector<std::string> keys;
};

class HubRun {
  public:
    explicit HubRun(ProgramDriverOptions options = TestSetOptions());

    // "Ana" plays with 'ZOBT' and 'ASFT' as given, and a new hub of (from, skip)
    // replaces the current screen; the next pass enters it.
    void Open(bool beenThere, bool firstTime, u16 from, u8 skip);
    // The same with a hub the caller made.
    void Open(bool beenThere, bool firstTime, ActivitySelectScreen* made);
    // Open, then passes until the hub has its picture (a pushed scene is skipped with
    // a click).
    void OpenLoaded(bool beenThere, bool firstTime, u16 from, u8 skip);
    void OpenLoaded(bool beenThere, bool firstTime, ActivitySelectScreen* made);
    // A loaded hub that says nothing: the intro has run and the title brings the
    // player (or the hub given).
    void OpenQuiet(ActivitySelectScreen* made = nullptr);
    // The current screen when it is a hub.
    ActivitySelectScreen* Hub() const;
    bool Loaded() const;
    bool PlayerHas(u32 key) const;
    // Passes until no line runs and nothing is said.
    void RunUntilQuiet();
    // The middle of activity button i, of the exit button and of Telvo.
    Point ButtonCentre(u32 index) const;
    Point ExitCentre() const;
    Point TelvoCentre() const;

    VoiceLog log;
    ProgramDriver driver;
    ActivitySelectScreen* hub = nullptr;  // the App's
};

// An event of the hub's own straight to its handler.
void SendHubEvent(ActivitySelectScreen& hub, u32 type);
// The middle of a rectangle.
Point Centre(const Rect& r);
// A seed after which the first draw rand(n) is the value wanted.
u32 SeedForFirstDraw(u32 n, u32 wanted);
