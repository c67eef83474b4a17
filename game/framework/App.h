#pragma once
// The program's one application object. Over the engine's Application it owns the
// data libraries, the sorting table, the Options file and the current player's file,
// the screen commands and the stack of suspended screens, the cursor state and the
// drawing speeds measured at start-up.
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Geometry.h"
#include "engine/core/Types.h"

class AfcSound;
class PackedResFile;
class PlayerDataFile;
class PrefsFile;
class ResourceLibrary;
class Screen;
class Sprite;

enum AppScreenCommand : u32 {
    kCommandNone = 0,
    kCommandReplace = 1,
    kCommandPush = 2,
    kCommandPop = 3,
};

constexpr u32 kVoiceStreamBytes = 0x21000;
constexpr u32 kMaxStackedScreens = 3;
constexpr u32 kSaveTimerEvent = 10003;
constexpr u16 kCursorSpriteThreshold = 16000;  // above it the program's cursor sprite is in use
constexpr u16 kMaxCursorCount = 32000;
constexpr u16 kHelpKey = 5;
constexpr u16 kQuitCommand = 81;

class App : public Application {
  public:
    App();
    // The shut-down: the screens, the item kinds, the shared assets, the player file
    // (saved when changed), Options (not saved), fonts, the sorting table and the data
    // files, then the engine's services.
    ~App() override;

    // The start-up; 0, or the code of the failure after its message. The argument is
    // not read.
    i16 Init(AppConfig* config) override;
    // One pass of the main loop: at most one pending screen command, then the engine's
    // pass. Modal loops call it too.
    void RunOnce() override;
    void Idle() { RunOnce(); }
    bool HandleEvent(Event* event) override;
    void Suspend() override;
    void Resume() override;
    void WindowKeyDown(u16 key, u32 modifiers) override;
    void MouseDown(Point* where, u16 button, u32 modifiers) override;
    void MouseMoved(Point* where) override;
    using Application::MouseDown;

    // Screen commands, carried out by the next pass. The App takes the screen of a
    // replace; a pushed screen stays its pusher's.
    void ReplaceScreen(Screen* screen, u32 noFade);
    void PushScreen(Screen* screen);
    void PopScreen(i32 result);

    // The cursor: the sprite drawn as the pointer on the current screen's stage, and
    // the count that says whether it or the system's cursor is in use.
    void SetCursor(Sprite* sprite);
    void HideSystemCursor();
    void ShowSystemCursor();

    // Background music, one looping piece at a time. PlayMusic puts the piece on a
    // channel, silent, from the start marker when it has one of that name (any case);
    // nothing changes while music of that id plays. CrossFadeMusic fades it in and the
    // previous piece out over one second; StopMusic fades the piece out and forgets it.
    AfcSound* PlayMusic(u16 id, u32 type, const char* name, const char* startMarker);
    void CrossFadeMusic();
    void StopMusic();

    // Font n: entry n of "FontNames.str" names its FONT resource; nothing when absent.
    void LoadFont(u32 number);
    // A level record of Options ('BRIT' or 'VOLU') limited to 0..10, or the default.
    u32 ReadOptionLevel(u32 key, u32 fallback);
    // The data file in the folder as a library of the resource manager, or null with
    // the error (-9999 for a missing file).
    PackedResFile* OpenPackedFile(const char* folder, const char* fileName, i16* error);
    i16 OpenDataFiles();
    void MeasureFrameRates();

    // Hold screen commands while a modal dialog runs: a replace or pop would delete
    // the screen whose modal loop is still running.
    u16 modalDepth = 0;

    u32 screenCommand = kCommandNone;
    u32 noFade = 0;
    i32 popResult = 0;
    u32 voiceStreamBytes = 0;
    Screen* currentScreen = nullptr;
    u32 stackDepth = 0;
    Screen* stackedScreens[kMaxStackedScreens] = {};
    Screen* nextScreen = nullptr;
    std::string dataFolder;
    PackedResFile* mainLibrary = nullptr;
    PackedResFile* languageLibrary = nullptr;
    PackedResFile* updateLibrary = nullptr;
    void* sortingTable = nullptr;
    PlayerDataFile* playerFile = nullptr;  // owned; null while no player plays
    u16 musicId = 0;
    AfcSound* musicSound = nullptr;
    u16 previousMusicId = 0;
    u16 cursorCount = kCursorSpriteThreshold + 1;
    Sprite* cursorSprite = nullptr;
    Point lastPointer{0, 0};
    PrefsFile* options = nullptr;  // owned
    u32 renderFrameRate = 0;
    u32 blendFrameRate = 0;

  protected:
    // The sound channels; a seam for tests.
    virtual i16 InitSoundChannels();

  private:
    // A music sound's event: one whose fade ended at volume 0 leaves its channel.
    void MusicNotice(Event* event);
    i16 StartProgram();
    i16 StartEngine();
    void LoadSortingTable();
    void ClearScreenToBlack();
    void OpenOptions();
    void CloseRecordFiles();
    void SavePlayerFile();
    void ApplyOptions();
    void RunScreenCommand();
    void Replace();
    void Push();
    void Pop();
    void TellPointer(Screen* screen);
    // The current screen and the bottom stacked one leave; the App deletes its own.
    void LeaveScreens();
    void CloseScreens();
    void CloseDataFiles();
    // A pending replace's screen that the newer request does not name.
    void DropPendingReplace(Screen* keep);
};

// The App behind gApplication.
App* TheApp();

// The cursor services of the current screen.
void SetAppCursor(Sprite* sprite);
Sprite* GetAppCursor();
void ShowAppCursor();

// The result of the last App::Init, for the program's exit code.
i16 LastStartResult();
