#pragma once
// The sentence screen run as the program runs it, on the test set: a player with
// chosen records, the screen opened by its id, scripted mouse and keys, and a log of
// every voice line and play-list sound the run asks for (a miss fails the test).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/LookupObserver.h"
#include "game/sentence/ABEstablishScreen.h"
#include "game/sentence/ABScreen.h"
#include "tests/sentence/screen/SentenceHands.h"
#include "tests/support/ModalPassApp.h"
#include "tests/support/ProgramDriver.h"

class RunLog : public LookupObserver {
  public:
    RunLog() { SetLookupObserver(this); }
    ~RunLog() override { SetLookupObserver(nullptr); }
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

    void ResourceLookup(u32 type, const char* name, i16 result) override;
    void VoiceKeyLookup(const char* table, const char* key, bool found) override;
    void SoundIdLookup(const char* list, u16 id, bool found) override;

    // Voice keys and "#id" sounds, in order; misses as the needs lists write them.
    std::vector<std::string> asked;
    std::vector<std::string> misses;
};

struct PlayerRecords {
    bool firstTime = true;     // 'ABFT'
    bool beenHere = false;     // 'ABBT'
    bool solvedOnce = true;    // 'ABBP'
    std::vector<u8> progress;  // 'ABTR'; none when empty
    i32 level = -1;            // 'DFWK'; none when negative

    PlayerRecords& FirstTime(bool on) { return firstTime = on, *this; }
    PlayerRecords& BeenHere(bool on) { return beenHere = on, *this; }
    PlayerRecords& SolvedOnce(bool on) { return solvedOnce = on, *this; }
    PlayerRecords& Progress(std::vector<u8> bytes) { return progress = std::move(bytes), *this; }
    PlayerRecords& Level(i32 n) { return level = n, *this; }
};

// Progress with the slots' stories done (all four sentences too).
std::vector<u8> ProgressWithDone(const std::vector<u32>& slots);

class SentenceRun {
  public:
    // Blend frame rate 30 makes a fast blending machine, 5 a slow one; render frame
    // rate 30 a fast drawing machine, 10 a slow one.
    // The adjustment changes the driver's options last.
    explicit SentenceRun(u32 blendFrameRate = 30, bool is565 = true, u32 renderFrameRate = 30,
                         const std::function<void(ProgramDriverOptions&)>& adjust = {});
    // The run's application, whose hook acts inside modal dialogs.
    ModalPassApp& ModalApp() const { return *static_cast<ModalPassApp*>(driver.app()); }
    ~SentenceRun();

    // A player with the records, then the screen by its id, until it has loaded
    // (when asked to wait). An establishing scene is skipped by a click, already
    // queued when this returns, unless the run keeps it.
    void Open(const PlayerRecords& records = {}, bool wait = true);
    // The sentence screen, current or under its scene.
    ABScreen* Screen() const;
    bool OnScreen() const;
    // The scene while it is the current screen.
    ABEstablishScreen* Scene() const;
    // When the screen has pushed its scene: until the scene is entered, then a click
    // that ends it queued.
    void SkipScene();

    // The log position now, and whether something was asked since.
    size_t Mark() const { return log.asked.size(); }
    std::vector<std::string> AskedSince(size_t mark) const;
    bool AskedSince(size_t mark, const std::string& name) const;
    // A line spoken through the robot waits while its head is turned: true when a key
    // starting with the stem is asked for since the mark, by the time the robot could
    // have turned back.
    bool HearsSoon(size_t mark, const std::string& stem);
    // Seconds of the program's clock until the condition holds (fails past the limit).
    double SecondsUntil(const std::function<bool()>& condition, int maxPasses = 20000);
    // Runs until no voice line plays and the screen is not busy.
    void Settle();
    // The voice line ends now, as Esc ends it.
    void SkipLine();

    Point CentreOf(const Rect& r) const;
    void ClickAt(Point p);
    // A click on the middle of the sprite's visible part.
    void ClickOn(Sprite* sprite);
    void Drag(Point from, Point to);
    // The thumbnail of the slot clicked, and the view change waited for.
    void ChooseSlot(u32 slot);

    // The puzzle: the bank word's and the slot's centres.
    Point BankWord(const std::string& word) const;
    Point Slot(u32 index) const;
    // Indexes of the shown word slots.
    std::vector<u32> WordSlots() const;
    // Every shown word slot filled with its own word from the bank.
    void SolveSentence();
    // Until the bank is shown after a reveal.
    void WaitForBank();

    // The player's stored 'ABTR', or empty.
    std::vector<u8> StoredProgress() const;
    // The player's stored 'DFWK', or -1.
    i64 StoredLevel() const;

    // Compares the screen (or part) with tests/sentence/screen/golden/<name>565.png or
    // 555.png, as the run's display packs its pixels.
    void CheckGolden(const std::string& name, const Rect* area = nullptr) const;

    RunLog log;
    ProgramDriver driver;
    bool is565;
    SentenceHands hands;
    bool keepScene = false;
};

ProgramDriverOptions SentenceOptions(u32 blendFrameRate, bool is565 = true, u32 renderFrameRate = 30,
                                     const std::function<void(ProgramDriverOptions&)>& adjust = {});
