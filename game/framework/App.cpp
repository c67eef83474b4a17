/*
 * Brings the program up, shuts it down and filters window input and events on the way to the
 * engine. Init runs StartProgram, where each stage relies on the ones before: the engine supplies
 * the managers, the data files supply strings and fonts, and display, sound and options must be
 * ready before the first screen is requested. A failed stage returns its code at once, and the
 * destructor copes with whatever was set up. While running, input first passes the current
 * screen's input and help state.
 */
#include "game/framework/App.h"

#include <memory>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/StringList.h"
#include "engine/core/SystemUtil.h"
#include "engine/core/TextCompare.h"
#include "engine/core/TimerQueue.h"
#include "engine/display/BlitterRegistry.h"
#include "engine/display/BlitterRleRemap.h"
#include "engine/display/DirtyBitmap.h"
#include "engine/display/Display.h"
#include "engine/display/Palette.h"
#include "engine/drawables/SmoothFont.h"
#include "engine/resources/File.h"
#include "engine/resources/PackedResFile.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/SoundChannelManager.h"
#include "engine/sound/SoundOutput.h"
#include "game/framework/BlackPalette.h"
#include "game/framework/ProgramItemKinds.h"
#include "game/framework/ProgramStrings.h"
#include "game/framework/Screen.h"
#include "game/framework/ScreenMakers.h"
#include "game/framework/SharedAssets.h"
#include "platform/Codes.h"
#include "platform/Platform.h"

namespace {

constexpr u16 kWidth = 640;
constexpr u16 kHeight = 480;
// Numbers of entries in the font name list; start-up loads these and the destructor removes them.
constexpr u32 kFonts[] = {5, 6, 39};
constexpr u32 kRemapBlitter = 10000;
constexpr double kSavePeriod = 60.0;
constexpr u32 kMessageLength = 256;
constexpr u32 kTitleLength = 50;
constexpr u32 kWarmUpBlocks = 300;
constexpr u32 kWarmUpBytes = 1024;
constexpr u32 kSortTableType = FourCC("SORT");

// Kept outside the App object so that the exit code can still be read once the object is gone.
i16 gLastStartResult = 0;

std::string ProgramText(u16 id, u32 length) {
    // The buffer starts zeroed, so if nothing is written to it the result is an empty string.
    std::vector<char> buffer(length);
    LoadStringA(id, buffer.data(), length);
    return buffer.data();
}

void ShowFatal(u16 id) { FatalError(ProgramText(id, kMessageLength).c_str()); }

// What the user is told when the engine cannot start.
void ReportEngineFailure(i16 result) {
    if (result == kErrDisplayTooFewColors) {
        platform::Current().MessageBox(platform::kNoWindow, ProgramText(kStringTooFewColours, kMessageLength),
                                       ProgramText(kStringErrorTitle, kTitleLength),
                                       platform::kMbIconExclamation | platform::kMbOk);
    } else if (result == kErrDisplayComponentVersion) {
        ShowFatal(kStringDirectXMissing);
    } else if (result == kErrNoSoundDevice) {
        ShowFatal(kStringNoSound);
    } else if (result >= kErrDisplayNoScreenImage && result <= -11000) {
        ShowFatal(kStringGraphicsFailure);
    }
    // Anything else (a second copy brought the first to the front) ends quietly.
}

// The heap warmed up before the engine makes its long-lived blocks.
void WarmUpHeap() {
    // Takes 300 blocks of 1024 bytes, 307,200 in all, and frees them together when the vector goes
    // out of scope.
    std::vector<std::unique_ptr<u8[]>> blocks;
    for (u32 i = 0; i < kWarmUpBlocks; ++i) blocks.push_back(std::make_unique<u8[]>(kWarmUpBytes));
}

// The manager must let go of the library before it is deleted. The pointer is passed by reference
// and nulled, so a second call does nothing; a null manager is allowed for a start that failed
// early.
void DeleteLibrary(ResourceManager* resources, PackedResFile*& library) {
    if (!library) return;
    if (resources) resources->RemoveLibrary(library);
    delete library;
    library = nullptr;
}

}  // namespace

// The cast is unchecked, so gApplication must be null or point to an App.
App* TheApp() { return static_cast<App*>(gApplication); }

i16 LastStartResult() { return gLastStartResult; }

App::App() = default;

App::~App() {
    CloseScreens();
    UnregisterProgramItemKinds();
    ReleaseSharedAssets();
    CloseRecordFiles();
    ShowMouseCursor();
    for (u32 font : kFonts) {
        // A font may be absent because start-up stopped early or its name entry was empty.
        if (GetFont(font)) RemoveFont(font);
    }
    // The table is a block from the resource manager, so it is given back while the data libraries
    // are still open.
    if (sortingTable) ReleaseResource(sortingTable);
    sortingTable = nullptr;
    CloseDataFiles();
    dataFolder.clear();
    if (display) display->FlushUpdates();
    UnregisterBlitter(kRemapBlitter);
}

i16 App::Init(AppConfig*) {
    gLastStartResult = StartProgram();
    return gLastStartResult;
}

i16 App::StartProgram() {
    WarmUpHeap();
    // StartEngine has already told the user, so this failure returns without another message.
    if (const i16 result = StartEngine()) return result;
    dataFolder = ProgramText(kStringDataFolder, 4096);
    if (const i16 result = OpenDataFiles()) {
        ShowFatal(kStringFilesMissing);
        return result;
    }
    LoadSortingTable();
    LoadStrings("Strings.str");
    OpenOptions();
    RegisterProgramItemKinds();
    for (u32 font : kFonts) LoadFont(font);
    const DisplayMode mode{kWidth, kHeight, 16, 1};
    if (const i16 result = display->SetMode(&mode)) {
        ShowFatal(kStringNoDisplayMode);
        return result;
    }
    ClearScreenToBlack();
    RegisterBlitter(kRemapBlitter, new BlitterRleRemap, 1);
    // The pointer is shown again before the message so that the user can answer it. Whatever code
    // the channels return, the start result is -1.
    if (InitSoundChannels() != 0) {
        ShowMouseCursor();
        ShowFatal(kStringNoSound);
        return -1;
    }
    voiceStreamBytes = kVoiceStreamBytes;
    // Needs the Options file open, the display running and the sound channels ready, since it
    // reads the first and sets the other two.
    ApplyOptions();
    MeasureFrameRates();
    LoadSharedAssets();
    HideMouseCursor();
    // This only files a request; the first pass of the main loop brings the title screen up.
    ReplaceScreen(MakeScreen(kScreenTitle), 1);
    const Event save = MakeEvent(nullptr, nullptr, kSaveTimerEvent);
    // The event is addressed to this object, and HandleEvent answers it by saving the player's
    // file.
    timerQueue->PostPeriodicEvent(kSavePeriod, &save, this);
    running = 1;
    return 0;
}

i16 App::StartEngine() {
    DisplayConfig displayConfig{3, kInstanceRefuseAndRaise};
    u8 sound = 1;
    AppConfig config{&displayConfig, &sound};
    const i16 result = Application::Init(&config);
    if (result) ReportEngineFailure(result);
    return result;
}

i16 App::InitSoundChannels() {
    if (!soundChannels) return -1;
    const SoundChannelConfig channels{kDefaultSoundChannels, kDefaultChannelBytes, nullptr};
    return soundChannels->Init(&channels);
}

void App::LoadSortingTable() {
    void* block = nullptr;
    if (resources->GetResource(kSortTableType, "SortingTable.dat", &block) == 0) {
        u32 size = 0;
        GetResourceInfo(block, nullptr, nullptr, 0, &size);
        if (LoadCharClassTable(static_cast<const u8*>(block), size)) {
            // A block that loads stays held in sortingTable until the destructor releases it, and
            // the version fallback below is skipped.
            sortingTable = block;
            return;
        }
        // Too short to be a table: as if the data had none.
        ReleaseResource(block);
    }
    u16 version = 0;
    // Without a usable table, the language library's version picks a built-in one. If that cannot
    // be read either, the character classes stay as they were.
    if (languageLibrary && languageLibrary->GetVersion(version) == 0) SelectCharClassTable(version);
}

void App::ClearScreenToBlack() {
    SetBlackPalette(display);
    display->SetTitle("Vintrel");
    if (DirtyBitmap* screen = display->GetScreen()) {
        screen->Fill16(0);
        const Rect whole{0, 0, i16(kWidth), i16(kHeight)};
        // The filled area is marked as changed so that the flush below carries the black to the
        // display.
        screen->InvalidateRect(&whole);
    }
    display->FlushUpdates();
}

void App::ApplyOptions() {
    const u32 brightness = ReadOptionLevel(FourCC("BRIT"), 5);
    // Levels 0 to 10 become 0.5 to 1.5, and the default 5 gives exactly 1.0.
    display->SetFadeLevel(double(brightness + 5) * 0.1);
    const u32 volume = ReadOptionLevel(FourCC("VOLU"), 10);
    // Levels become percentages: 7 gives 70, and the default 10 gives 100.
    soundChannels->SetMasterVolume(i16(volume * 100 / 10));
}

void App::LoadFont(u32 number) {
    StringList names("FontNames.str");
    const char* name = nullptr;
    // An empty entry names no font.
    if (names.GetStringPtr(u16(number), &name) == 0 && name && *name) AddFont(new SmoothFont(number, name));
}

PackedResFile* App::OpenPackedFile(const char* folder, const char* fileName, i16* error) {
    *error = 0;
    const std::string path = std::string(folder) + "/" + fileName;
    File file(path.c_str());
    if (!file.Exists()) {
        *error = -9999;
        return nullptr;
    }
    auto* library = new PackedResFile(path.c_str());
    // Until the manager accepts it, the library belongs to this method, which deletes it on
    // failure. After that the caller holds it, and CloseDataFiles deletes it.
    if (const i16 result = resources->AddLibrary(library)) {
        delete library;
        *error = result;
        return nullptr;
    }
    return library;
}

i16 App::OpenDataFiles() {
    i16 error = 0;
    mainLibrary = OpenPackedFile(dataFolder.c_str(), "Demo.dat", &error);
    if (error) return error;
    languageLibrary = OpenPackedFile(dataFolder.c_str(), "DemoLang.dat", &error);
    // A failure here leaves the main library open; the destructor closes it.
    if (error) return error;
    // The update file is optional.
    updateLibrary = OpenPackedFile(dataFolder.c_str(), "Update.dat", &error);
    // An error from the update file is dropped, and updateLibrary stays null, which DeleteLibrary
    // accepts.
    return 0;
}

// Closes in the reverse of the opening order.
void App::CloseDataFiles() {
    DeleteLibrary(resources, updateLibrary);
    DeleteLibrary(resources, languageLibrary);
    DeleteLibrary(resources, mainLibrary);
}

bool App::HandleEvent(Event* event) {
    if (event->type == kScreenMusicNotice) {
        MusicNotice(event);
        return true;
    }
    // The save is done here, yet the event is reported as not handled, unlike the music notice
    // above.
    if (event->type == kSaveTimerEvent) SavePlayerFile();
    return false;
}

void App::Suspend() {
    // A second Suspend does nothing, so the screen is not suspended twice. The screen stops before
    // the engine does, and Resume goes the other way round.
    if (suspended) return;
    if (currentScreen) currentScreen->Suspend();
    ShowMouseCursor();
    Application::Suspend();
}

void App::Resume() {
    if (!suspended) return;
    Application::Resume();
    HideMouseCursor();
    if (currentScreen) {
        currentScreen->Resume();
        // A screen still paused (a dialog is open) keeps its clock stopped.
        if (currentScreen->pauseCount != 0) timerQueue->Pause();
    }
}

void App::WindowKeyDown(u16 key, u32 modifiers) {
    // No key of this platform's keyboards gives the help key's code: F1 is the help key.
    if (key == kKeyF1) key = kHelpKey;
    // F1 has been mapped by now, so it does not end help mode here. Any other key ends it and
    // still goes on to the engine, as do keys that arrive while input is off.
    if (key != kHelpKey && currentScreen && currentScreen->inputEnabled && currentScreen->helpMode) {
        currentScreen->StopHelp();
        currentScreen->ExitHelpMode();
    }
    Application::WindowKeyDown(key, modifiers);
}

void App::MouseDown(Point* where, u16 button, u32 modifiers) {
    // Clicks are dropped while the screen takes no input. A click in help mode ends the help and
    // is then passed on as usual.
    if (currentScreen && !currentScreen->inputEnabled) return;
    if (currentScreen && currentScreen->helpMode) {
        currentScreen->StopHelp();
        currentScreen->ExitHelpMode();
    }
    Application::MouseDown(where, button, modifiers);
}
