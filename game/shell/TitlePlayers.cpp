// The title's players: the list filled from the players folder, new players' files,
// and the start of play with the current player.
#include <cstring>

#include "engine/core/PtrList.h"
#include "engine/drawables/Stage.h"
#include "engine/resources/FolderListing.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"
#include "game/framework/PrefsFile.h"
#include "game/shell/TitlePlayerList.h"
#include "game/shell/TitleScreen.h"
#include "platform/Platform.h"

namespace {

constexpr u32 kPlayerFileType = FourCC(".dat");

// The records a new player starts with: captions off and every difficulty at 0.
constexpr u32 kNewPlayerKeys[] = {FourCC("DFMU"), FourCC("DFRA"), FourCC("DFTR"),
                                  FourCC("DFTN"), FourCC("DFCV"), FourCC("DFWK")};

// Put at every start of play, so that the hub and each activity introduce themselves
// once more.
constexpr u32 kFirstTimeFlags[] = {FourCC("ASFT"), FourCC("MUFT"), FourCC("ABFT"), FourCC("TNFT"),
                                   FourCC("CVFT"), FourCC("RAFT"), FourCC("TRFT")};

// The name as found in the folder: the file's own name-taking would split it at a
// '\\', which on this system is a character of the name.
std::string ListedName(File& file, const String& folder) {
    const std::string path = file.Path();
    return path.size() > folder.Length() ? path.substr(folder.Length()) : std::string();
}

}  // namespace

void TitleScreen::FillPlayerList() {
    if (!playerList) return;
    while (playerList->GetCount() > 0) playerList->RemoveEntryAt(0, false);
    String folder;
    PtrList<File> files(false);
    u32 count = 0;
    if (PlayerDataFile::GetPlayerFolder(folder) == 0) ListFilesOfType(folder.CStr(), files, kPlayerFileType, count);
    while (!files.IsEmpty()) {
        File* file = files.First()->item;
        // A name that cannot be a player's (one that would lead out of the players
        // folder, say) gives no row, and its file is left alone.
        String name;
        if (PlayerDataFile::NameFromFileName(ListedName(*file, folder).c_str(), name))
            playerList->AddName(name.CStr(), false);
        files.RemoveNode(files.First());
        delete file;
    }
    u32 row = 0;
    if (FindLastPlayer(row)) {
        playerList->SetSelected(row, true, false);
        playerList->ScrollToSelection(false);
    } else if (playerList->GetCount() > 0) {
        playerList->SetSelected(0, true, false);
    }
    if (stage) stage->InvalidateRect(&playerList->bounds);
}

bool TitleScreen::FindLastPlayer(u32& row) {
    App* app = TheApp();
    char stored[kLastPlayerSize] = {};
    if (!app || !app->options || app->options->Get(kLastPlayerKey, stored, kLastPlayerSize) != 0) return false;
    // A damaged file may hold no zero.
    stored[kLastPlayerSize - 1] = 0;
    for (u32 i = 0; i < playerList->GetCount(); ++i) {
        void* data = nullptr;
        u32 size = 0;
        playerList->GetEntry(i, &data, &size);
        if (data && std::strcmp(static_cast<const char*>(data), stored) == 0) {
            row = i;
            return true;
        }
    }
    return false;
}

PlayerDataFile* TitleScreen::CreatePlayer(const char* name) {
    auto* file = new PlayerDataFile(name);
    const u8 captions = 0;
    file->Put(FourCC("SUBT"), &captions, 1);
    const u8 level[4] = {};
    for (u32 key : kNewPlayerKeys) file->Put(key, level, sizeof level);
    return file;
}

bool TitleScreen::PlaySelected() {
    void* data = nullptr;
    u32 size = 0;
    App* app = TheApp();
    if (!app || !playerList || !playerList->GetSelectedEntry(&data, &size) || !data) return false;
    auto* file = new PlayerDataFile(static_cast<const char*>(data));
    delete app->playerFile;
    app->playerFile = file;
    StartPlay(0);
    return true;
}

void TitleScreen::FinishNewPlayer(const char* name) {
    App* app = TheApp();
    if (!app) return;
    PlayerDataFile* file = CreatePlayer(name);
    delete app->playerFile;
    app->playerFile = file;
    if (file->Save(true) != 0) platform::Current().MessageBeep(0);
    DisableInput();
}

void TitleScreen::StartPlay(u8 newPlayer) {
    App* app = TheApp();
    if (!app) return;
    if (app->playerFile) {
        for (u32 key : kFirstTimeFlags) app->playerFile->Put(key, nullptr, 0);
    }
    StopIntroVoice();
    DisableInput();
    HideCursorAndStopHelp();
    startFlag = newPlayer;
    StartExit();
    RememberLastPlayer();
}

void TitleScreen::RememberLastPlayer() {
    App* app = TheApp();
    if (!app->options || !app->playerFile) return;
    char name[kLastPlayerSize] = {};
    std::strncpy(name, app->playerFile->GetName().CStr(), kLastPlayerSize - 1);
    app->options->Remove(kLastPlayerKey);
    app->options->Put(kLastPlayerKey, name, kLastPlayerSize);
    app->options->Save(true);
}
