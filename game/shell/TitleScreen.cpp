#include "game/shell/TitleScreen.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/KeyMap.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"
#include "game/framework/SharedAssets.h"
#include "game/shell/StandInText.h"
#include "game/shell/TitlePlayerList.h"

namespace {

// The commands of the title's own keys.
constexpr u16 kPlayCommand = 13;
constexpr u16 kNewPlayerCommand = 78;
constexpr u16 kQuitTitleCommand = 81;
constexpr u32 kListFont = 16;
constexpr u32 kListItem = 108;
constexpr u16 kListLayer = 100;
constexpr u32 kCaptionSlot = 99;
constexpr Rect kListArea{78, 228, 361, 348};
constexpr u32 kRowHeight = 22;
constexpr u8 kRowColour = 96;
constexpr u8 kSelectedRowColour = 97;

}  // namespace

TitleScreen::TitleScreen() = default;

TitleScreen::~TitleScreen() {
    Leave();
    if (App* app = TheApp()) app->RemoveFont(kListFont);
}

u16 TitleScreen::GetScreenId() { return kScreenTitle; }

bool TitleScreen::HelpForItemAt(Point*) { return false; }

void TitleScreen::Enter() {
    Screen::Enter();
    App* app = TheApp();
    // The title always runs without a player; the file saves itself when it changed.
    if (app && app->playerFile) {
        delete app->playerFile;
        app->playerFile = nullptr;
    }
    if (app) app->LoadFont(kListFont);
    keyMap = new KeyMap(FourCC("KEYS"), "TS_Keys.txt");
    SetBlackBackground(*this);
    AddStandInLine(*this, "Title screen", 0);
    AddStandInLine(*this, "Return: play", 1);
    BuildMenu();
    SetAppCursor(NormalCursor);
    stage->ResumeUpdates();
}

void TitleScreen::Leave() {
    playerList = nullptr;
    playerListSprite = nullptr;
    Screen::Leave();
    delete keyMap;
    keyMap = nullptr;
}

void TitleScreen::BuildMenu() {
    App* app = TheApp();
    Font* font = app ? app->GetFont(kListFont) : nullptr;
    playerList =
        new TitlePlayerList(&kListArea, kListItem, this, 1, kRowHeight, font, kRowColour, kSelectedRowColour, 0);
    playerList->SetStage(stage);
    playerList->SetPaletteSlot(kCaptionSlot);
    if (ownDispatcher) {
        ownDispatcher->AddHandler(playerList);
        ownDispatcher->SetFocus(playerList);
    }
    FillPlayerList();
    playerListSprite = stage->AddSprite(playerList, 1, kListLayer);
}

bool TitleScreen::KeyDown(u16 key, u32 modifiers) {
    if (SharedKeys && SharedKeys->Lookup(key, modifiers) == kQuitCommand) {
        // Yes ends the program; No goes back to the title.
        ShowQuitDialog();
        return true;
    }
    if (Screen::KeyDown(key, modifiers)) return true;
    if (!inputEnabled || !keyMap) return false;
    switch (keyMap->Lookup(key, modifiers)) {
        case kPlayCommand:
            if (playerList && playerList->GetCount() > 0) {
                PlaySelected();
            } else {
                OpenNewPlayerDialog();
            }
            return true;
        case kNewPlayerCommand:
            OpenNewPlayerDialog();
            return true;
        case kQuitTitleCommand:
            ShowQuitDialog();
            return true;
        default:
            return false;
    }
}
