/*
 * Drives a hub screen through the program's own passes until it reaches a state a test can start
 * from. The open functions build on each other: the quiet one calls the loaded one, which calls
 * the plain one, and that stores the player's keys before it hands the hub to the app. The kept
 * hub pointer is compared with the current screen before the waits read through it.
 */
#include "tests/shell/HubTestSupport.h"

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/TalkingSprite.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"

void VoiceLog::VoiceKeyLookup(const char* table, const char* key, bool found) {
    LookupLog::VoiceKeyLookup(table, key, found);
    const std::string k = key ? key : "";
    // Only repeats in a row collapse: A, A, B, A is kept as A, B, A.
    if (keys.empty() || keys.back() != k) keys.push_back(k);
}

std::vector<std::string> VoiceLog::KeysStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& k : keys) {
        if (k.compare(0, prefix.size(), prefix) == 0) found.push_back(k);
    }
    return found;
}

// log is declared before driver, so it already listens while the driver starts and outlives it.
HubRun::HubRun(ProgramDriverOptions options) : driver(options) { EXPECT_EQ(driver.StartAndSettle(), 0); }

void HubRun::Open(bool beenThere, bool firstTime, u16 from, u8 skip) {
    Open(beenThere, firstTime, new ActivitySelectScreen(from, skip));
}

void HubRun::Open(bool beenThere, bool firstTime, ActivitySelectScreen* made) {
    driver.MakePlayerCurrent("Ana");
    PlayerDataFile* player = driver.app()->playerFile;
    // Stored without data: PlayerHas looks for the key's presence alone.
    if (beenThere) player->Put(kHubBeenThereKey, nullptr, 0);
    if (firstTime) player->Put(kHubFirstTimeKey, nullptr, 0);
    hub = made;
    driver.app()->ReplaceScreen(hub, 1);
}

void HubRun::OpenLoaded(bool beenThere, bool firstTime, u16 from, u8 skip) {
    OpenLoaded(beenThere, firstTime, new ActivitySelectScreen(from, skip));
}

void HubRun::OpenLoaded(bool beenThere, bool firstTime, ActivitySelectScreen* made) {
    Open(beenThere, firstTime, made);
    driver.Step();
    // The first pass enters the hub. If a scene was pushed over it, that scene gets a pass before
    // the click.
    if (!Loaded()) {
        driver.Step();
        driver.Click(320, 240);
    }
    EXPECT_TRUE(driver.RunUntil([&] { return Loaded(); }));
}

void HubRun::OpenQuiet(ActivitySelectScreen* made) {
    OpenLoaded(true, false, made ? made : new ActivitySelectScreen(kScreenTitle, 0));
    RunUntilQuiet();
}

void SendHubEvent(ActivitySelectScreen& hub, u32 type) {
    Event event = MakeEvent(&hub, nullptr, type);
    hub.HandleEvent(&event);
}

ActivitySelectScreen* HubRun::Hub() const { return dynamic_cast<ActivitySelectScreen*>(driver.CurrentScreen()); }

bool HubRun::Loaded() const { return Hub() == hub && hub->telvo != nullptr; }

bool HubRun::PlayerHas(u32 key) const {
    PlayerDataFile* player = driver.app()->playerFile;
    return player && player->Has(key);
}

void HubRun::RunUntilQuiet() {
    EXPECT_TRUE(driver.RunUntil([&] { return hub->lineState == kHubNoLine && !hub->IsVoicePlaying(); }));
}

Point Centre(const Rect& r) { return Point{i16((r.left + r.right) / 2), i16((r.top + r.bottom) / 2)}; }

Point HubRun::ButtonCentre(u32 index) const { return Centre(*hub->buttons[index]->GetBounds()); }

Point HubRun::ExitCentre() const { return Centre(*hub->exitButton->GetBounds()); }

Point HubRun::TelvoCentre() const { return Centre(*hub->telvo->GetBounds()); }

// Tries seeds 1, 2, 3 and so on, then restores the caller's seed. wanted must be a value
// RandomBelow(n) can give, or the loop never ends.
u32 SeedForFirstDraw(u32 n, u32 wanted) {
    const u32 saved = gRandomSeed;
    u32 seed = 1;
    for (;; ++seed) {
        gRandomSeed = seed;
        if (RandomBelow(n) == wanted) break;
    }
    gRandomSeed = saved;
    return seed;
}
