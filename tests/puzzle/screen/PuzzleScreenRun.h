#pragma once
// The puzzle screen run whole on the test set: a player with the records a test gives,
// the screen opened as the hub opens it, and every lookup that misses held against
// what the needs lists allow.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/LookupObserver.h"
#include "game/framework/PlayerDataFile.h"
#include "game/puzzle/TNScreen.h"
#include "tests/data/LookupMisses.h"
#include "tests/support/ModalPassApp.h"
#include "tests/support/ProgramDriver.h"

// Every play-list id and voice key asked for, in order, and the misses.
class PuzzleLookups : public LookupMisses {
  public:
    void VoiceKeyLookup(const char* table, const char* key, bool found) override;
    void SoundIdLookup(const char* list, u16 id, bool found) override;
    bool Asked(const std::string& what) const;
    std::vector<std::string> asked;  // "#1240", "TNIntro2"
};

class Dialog;

struct PuzzleSetup {
    bool beenHere = true;          // 'TGBT'
    bool firstTime = false;        // 'TNFT'
    bool heardPuzzleIntro = true;  // 'TGBP'
    int level = 1;                 // 'DFTN'; below 0 none
    std::vector<u32> solved;       // 'TGUI'; with noProgress none
    bool noProgress = false;
    bool fastBlending = true;
    bool is565 = true;
    bool open = true;        // false: the test opens the screen itself
    std::string dataFolder;  // empty: the test set
};

class PuzzleScreenRun {
  public:
    // Opens the screen and runs until it has loaded, unless told not to.
    explicit PuzzleScreenRun(const PuzzleSetup& setup = {});
    // The screen as the hub opens it, entered by one pass.
    void Open();
    // A click on the establishing scene while it shows, which ends it.
    void SkipScene();
    ~PuzzleScreenRun();
    PuzzleScreenRun(const PuzzleScreenRun&) = delete;
    PuzzleScreenRun& operator=(const PuzzleScreenRun&) = delete;

    // The puzzle screen, also while the scene is pushed over it.
    TNScreen* Screen() const;
    bool Loaded() const;
    PlayerDataFile* Player() const;
    u32 StoredLevel() const;
    std::vector<u8> StoredProgress() const;
    // The command an item of the screen sends, as its button sends it.
    void Command(u32 type);
    // A click at the middle of what a sprite shows.
    void ClickOn(Sprite* sprite);
    // The screen of the item of puzzle index i.
    Sprite* ThumbnailOf(u32 index) const;
    // Runs until the view has changed and any dissolve is over.
    void SettleView();
    // Compares the screen (or part) with tests/puzzle/screen/golden/<name>565.png or 555.png.
    void CheckGolden(const char* name, const Rect* area = nullptr) const;
    // The dialog on top of the screen's stage; null when none shows.
    Dialog* DialogOnTop() const;
    // From now on every message dialog is read into `messages` and closed by Return.
    void AnswerMessages();

    PuzzleLookups lookups;
    ModalPassApp* app = nullptr;
    std::vector<std::string> messages;
    ProgramDriver driver;
    const void* skipped = nullptr;  // the scene a click was sent to
    bool is565;
    bool checkMisses;

  private:
    const Dialog* answered_ = nullptr;
};

// Where the page's place stands while the level is current.
Point HomeOf(u32 place);
