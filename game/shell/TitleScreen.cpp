/*
 * Runs the title from entering to leaving. Enter loads palettes, sounds and fonts, builds the
 * pictures, animations and menu, then either begins the introduction or shows the menu at once.
 * Clicks and finished animations come back as events to HandleEvent, which offers them to the base
 * screen, the introduction and the dialogs before its own cases. Keys arrive in KeyDown, which
 * sends the play key through the same handler. While inputEnabled is off, playing, quitting,
 * options and player changes are held back. Leave drops the pointers and releases what Enter
 * loaded, apart from the fonts, which the destructor removes.
 */
#include "game/shell/TitleScreen.h"

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/KeyMap.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/ImageButton.h"
#include "engine/drawables/Stage.h"
#include "engine/sound/SoundPlayList.h"
#include "game/framework/App.h"
#include "game/framework/AppStrings.h"
#include "game/framework/PlayerDataFile.h"
#include "game/framework/SharedAssets.h"
#include "game/shell/NewPlayerDialog.h"
#include "game/shell/SceneSupport.h"
#include "game/shell/TitlePlayerList.h"

namespace {

// The commands of the title's own keys.
constexpr u16 kPlayCommand = 13;
constexpr u16 kNewPlayerCommand = 78;
constexpr u16 kQuitTitleCommand = 81;
constexpr u32 kListFont = 16;
// Has to hold every font that the list, the captions and the buttons ask for by number.
constexpr u32 kFonts[] = {10, 11, 12, kListFont, 58};
constexpr u32 kListItem = 108;
constexpr u16 kListLayer = 100;
constexpr u32 kCaptionSlot = 99;
// 120 high, which is room for five whole rows of 22. The knob area in TitlePlayerList.cpp lies
// inside its right edge.
constexpr Rect kListArea{78, 228, 361, 348};
constexpr u32 kRowHeight = 22;
constexpr u8 kRowColour = 96;
constexpr u8 kSelectedRowColour = 97;

constexpr ScenePalette kPalettes[] = {{1, "TS_Title.act"}, {2, "TS_Stars.act"}, {3, "TS_Main.act"},
                                      {4, "TS_Ship.act"},  {5, "TS_Flair.act"}, {6, "TS_Playgame_button.act"}};
const char* const kFadeColours = "PU_Palette.pal";
constexpr u16 kMusicId = 24102;
constexpr u32 kRecentSounds = 4;
constexpr double kFadeInSeconds = 0.5;
constexpr u32 kCrTitleString = 123;
constexpr u32 kCrTextString = 176;

}  // namespace

TitleScreen::TitleScreen() = default;

TitleScreen::~TitleScreen() {
    // Leave may already have run. It can run again because it leaves its pointers null, and
    // deleting a null keyMap does nothing.
    Leave();
    if (App* app = TheApp()) {
        for (u32 font : kFonts) app->RemoveFont(font);
    }
}

u16 TitleScreen::GetScreenId() { return kScreenTitle; }

bool TitleScreen::HelpForItemAt(Point*) { return false; }

// The order matters: the buttons take soundList and the fonts as they are built, and the pictures
// name palette slots filled by the first line. Updates resume and the stage is drawn only once
// everything is in place, just before the fade.
void TitleScreen::Enter() {
    LoadScenePalettes(kPalettes);
    const std::vector<PaletteEntry> fadeColours = PaletteManager::ReadColours(kFadeColours, nullptr);
    Screen::Enter();
    App* app = TheApp();
    keyMap = new KeyMap(FourCC("KEYS"), "TS_Keys.txt");
    soundList = new SoundPlayList(soundManager, "TS_Sounds.txt", kRecentSounds);
    if (app) app->PlayMusic(kMusicId, FourCC("SOUN"), "TS_Music.afc", nullptr);
    // The title always runs without a player; the file saves itself when it changed.
    if (app && app->playerFile) {
        delete app->playerFile;
        // PlaySelected and FinishNewPlayer delete this pointer before storing a new file, so it
        // must not be left pointing at the deleted one.
        app->playerFile = nullptr;
    }
    if (app) {
        for (u32 font : kFonts) app->LoadFont(font);
    }
    AddPictures();
    AddAnimations();
    if (firstEntry) AddIntroAnimations();
    BuildMenu();
    if (firstEntry) {
        // FlairEnded brings the cursor back when the introduction is over.
        HideCursorAndStopHelp();
    } else {
        ShowMenu();
        if (app) app->CrossFadeMusic();
    }
    stage->ResumeUpdates();
    DrawStageAtOnce(stage);
    // The colours are passed as a pointer into the local vector, or null if none were read. On the
    // first visit the fade takes no time, as the introduction does the opening.
    FadeIn(fadeColours.empty() ? nullptr : fadeColours.data(), firstEntry ? 0.0 : kFadeInSeconds);
    if (firstEntry) {
        BeginIntroduction();
    } else {
        SetAppCursor(NormalCursor);
    }
}

// Clears the pointers to the list, sprites and buttons without deleting them, and does so before
// Screen::Leave, so that code testing them for null does not touch objects that are going away.
// Only keyMap is deleted here.
void TitleScreen::Leave() {
    playerList = nullptr;
    playerListSprite = nullptr;
    logo = nullptr;
    mainPicture = nullptr;
    playButton = quitButton = newPlayerButton = removePlayerButton = nullptr;
    for (DrawableSprite*& sprite : buttonSprites) sprite = nullptr;
    listHeader = leftCornerCaption = rightCornerCaption = nullptr;
    promptGlow = nullptr;
    exitAnimation = nullptr;
    introAnimation = nullptr;
    flairAnimation = nullptr;
    promptStep = 0;
    for (AnimSprite*& panel : panels) panel = nullptr;
    for (AnimSprite*& sweep : sweeps) sweep = nullptr;
    DropPreparedDialog();
    Screen::Leave();
    delete keyMap;
    keyMap = nullptr;
    ReleaseScenePalettes(kPalettes);
}

void TitleScreen::BuildPlayerList() {
    App* app = TheApp();
    Font* font = app ? app->GetFont(kListFont) : nullptr;
    playerList =
        new TitlePlayerList(&kListArea, kListItem, this, 1, kRowHeight, font, kRowColour, kSelectedRowColour, 0);
    // Set before the list is filled, since CreateScrollBar passes the list's stage on to the bar.
    playerList->SetStage(stage);
    playerList->SetPaletteSlot(kCaptionSlot);
    if (ownDispatcher) {
        ownDispatcher->AddHandler(playerList);
        // Gives the list the keyboard focus from the start.
        ownDispatcher->SetFocus(playerList);
    }
    FillPlayerList();
    playerListSprite = stage->AddSprite(playerList, 1, kListLayer);
    playerListSprite->Hide(true);
}

bool TitleScreen::HandleEvent(Event* event) {
    if (Screen::HandleEvent(event)) return true;
    if (HandleIntroEvent(*event) || HandleDialogEvent(*event)) return true;
    // Worked out afresh for each event, because players can be added or removed while the title is
    // up.
    const bool listEmpty = !playerList || playerList->GetCount() == 0;
    switch (event->type) {
        case kTitleLogoDone:
            LeaveForHub();
            return true;
        case kTitleExitDone:
            ExitSequenceEnded();
            return true;
        case kTitleEnterCommand:
            // Reported as not handled even when it acted, as the list's double click
            // expects.
            if (!inputEnabled) return false;
            if (listEmpty) {
                if (newPlayerButton) newPlayerButton->Flash();
                OpenNewPlayerDialog();
            } else {
                if (playButton) playButton->Flash();
                PlaySelected();
            }
            return false;
        // Makes the same choice as the enter command but without the flash, and reports the event
        // as handled.
        case kTitlePlayItem:
            if (!inputEnabled) return true;
            if (listEmpty) {
                OpenNewPlayerDialog();
            } else {
                PlaySelected();
            }
            return true;
        case kTitleCrItem:
            // Works even while input is off, during the opening and leaving steps.
            ShowMessageDialog(AppString(kCrTitleString).CStr(), AppString(kCrTextString).CStr());
            return true;
        case kTitleQuitItem:
            if (inputEnabled) OpenQuitDialog();
            return true;
        case kTitleNewPlayerItem:
            if (inputEnabled) OpenNewPlayerDialog();
            return true;
        case kTitleRemovePlayerItem:
            if (inputEnabled) OpenRemoveForSelected();
            return true;
        case kTitleOptionsItem:
            if (!inputEnabled) return true;
            if (ownDispatcher) {
                // A point outside the screen, so that no item lies under the mouse position handed
                // to CancelMouse.
                Point nowhere{-1, -1};
                ownDispatcher->CancelMouse(&nowhere);
            }
            StopIntroVoice();
            OpenOptionsDialog();
            return true;
        case kTitleVolumeMoved:
        case kTitleBrightnessMoved:
            SliderMoved(*event);
            return true;
        case kNameRefusedEvent:
            ShowRefusedName(*event);
            return true;
        default:
            return false;
    }
}

// Does nothing when no row is selected. The entry's data is the player's name as a zero-ended
// string.
void TitleScreen::OpenRemoveForSelected() {
    void* data = nullptr;
    u32 size = 0;
    if (playerList && playerList->GetSelectedEntry(&data, &size) && data)
        OpenRemovePlayerDialog(static_cast<const char*>(data));
}

bool TitleScreen::KeyDown(u16 key, u32 modifiers) {
    if (Screen::KeyDown(key, modifiers)) return true;
    if (!inputEnabled || !keyMap) return false;
    switch (keyMap->Lookup(key, modifiers)) {
        case kPlayCommand: {
            Event enter = MakeEvent(this, nullptr, kTitleEnterCommand);
            // The result is ignored because HandleEvent returns false for this command even when
            // it acted; the key still counts as used. The event is handled at once, so it can live
            // on the stack.
            HandleEvent(&enter);
            return true;
        }
        case kNewPlayerCommand:
            if (newPlayerButton) newPlayerButton->Flash();
            OpenNewPlayerDialog();
            return true;
        case kQuitTitleCommand:
            if (quitButton) quitButton->Flash();
            OpenQuitDialog();
            return true;
        default:
            return false;
    }
}
