#pragma once
// The whole program on the silent test set, driven headless, with a player who has
// just been given the records a test names, and the rhythm screen entered for them.
// Every lookup the run makes is recorded: a miss the needs lists do not mark optional
// is a failure, and the voice keys and play-list ids asked for can be checked.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ByteOrder.h"
#include "engine/core/TimerQueue.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"
#include "game/rhythm/TRScreen.h"
#include "tests/data/DataSetFixture.h"
#include "tests/data/LookupMisses.h"
#include "tests/support/ProgramDriver.h"

class RecordedLookups : public LookupMisses {
  public:
    void VoiceKeyLookup(const char* table, const char* key, bool found) override {
        voiceKeys.push_back(key);
        LookupMisses::VoiceKeyLookup(table, key, found);
    }
    void SoundIdLookup(const char* list, u16 id, bool found) override {
        soundIds.push_back(id);
        LookupMisses::SoundIdLookup(list, id, found);
    }
    bool AskedForSound(u16 id) const {
        for (u16 asked : soundIds) {
            if (asked == id) return true;
        }
        return false;
    }
    std::vector<std::string> voiceKeys;
    std::vector<u16> soundIds;
};

struct RhythmPlayer {
    bool beenThere = true;
    bool firstTime = false;
    i32 level = 0;                // -1: no level record
    std::vector<u32> roundsDone;  // empty: no progress record
};

inline RhythmPlayer PlayerWith(bool beenThere, i32 level = 0, std::vector<u32> roundsDone = {}) {
    RhythmPlayer p;
    p.beenThere = beenThere;
    p.level = level;
    p.roundsDone = std::move(roundsDone);
    return p;
}

class RhythmScreenWorld {
  public:
    explicit RhythmScreenWorld(u32 renderFrameRate = 30, bool is565 = true) : driver_(Options(renderFrameRate, is565)) {
        SetLookupObserver(&lookups);
        started_ = driver_.StartAndSettle() == 0;
    }
    ~RhythmScreenWorld() {
        driver_.Shutdown();
        SetLookupObserver(nullptr);
        const std::set<std::string> optional = ListedLookups(AllNeedsLists(), true);
        for (const std::string& miss : lookups.lines) {
            if (!optional.count(miss)) ADD_FAILURE() << "the rhythm screen missed " << miss;
        }
    }
    RhythmScreenWorld(const RhythmScreenWorld&) = delete;
    RhythmScreenWorld& operator=(const RhythmScreenWorld&) = delete;

    bool Started() const { return started_; }
    ProgramDriver& driver() { return driver_; }
    App* app() { return driver_.app(); }
    PlayerDataFile* player() { return driver_.app()->playerFile; }
    TRScreen* screen() { return dynamic_cast<TRScreen*>(driver_.CurrentScreen()); }
    bool Loaded() {
        TRScreen* s = screen();
        return s && s->tally != nullptr;
    }

    // The player "Ana" with those records.
    void MakePlayer(const RhythmPlayer& p) {
        driver_.MakePlayerCurrent("Ana");
        if (p.beenThere) player()->Put(FourCC("TRBT"), nullptr, 0);
        if (p.firstTime) player()->Put(FourCC("TRFT"), nullptr, 0);
        if (p.level >= 0) {
            u8 bytes[4];
            StoreLE32(bytes, u32(p.level));
            player()->Put(FourCC("DFTR"), bytes, 4);
        }
        if (!p.roundsDone.empty()) {
            u8 bytes[16] = {};
            for (size_t i = 0; i < p.roundsDone.size() && i < 4; ++i) StoreLE32(bytes + 4 * i, p.roundsDone[i]);
            player()->Put(FourCC("TRUI"), bytes, 16);
        }
    }
    // Enters the screen and runs until it has loaded; whether it did.
    bool Enter(const RhythmPlayer& p = {}) {
        MakePlayer(p);
        driver_.ReplaceScreenWith(kScreenRhythm);
        return driver_.RunUntil([&] { return Loaded(); }, 2000);
    }
    // A running round from a settled screen: the start key.
    bool StartRound() {
        driver_.TypeKey(platform::kVkReturn);
        return driver_.RunUntil([&] { return screen() && screen()->roundRunning; }, 200);
    }
    void RunFor(double seconds) { driver_.RunFor(seconds); }

    RecordedLookups lookups;

  private:
    static ProgramDriverOptions Options(u32 renderFrameRate, bool is565) {
        ProgramDriverOptions options;
        options.dataFolder = TestSetFolder();
        options.renderFrameRate = renderFrameRate;
        options.is565 = is565;
        return options;
    }

    ProgramDriver driver_;
    bool started_ = false;
};
