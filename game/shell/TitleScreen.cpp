#include "game/shell/TitleScreen.h"

#include "engine/core/KeyMap.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "game/framework/App.h"
#include "game/framework/SharedAssets.h"
#include "game/shell/ActivitySelectScreen.h"
#include "game/shell/StandInText.h"

namespace {

constexpr u16 kReturnKey = 13;

}  // namespace

TitleScreen::TitleScreen() = default;

void TitleScreen::Enter() {
    Screen::Enter();
    SetBlackBackground(*this);
    AddStandInLine(*this, "Title screen", 0);
    AddStandInLine(*this, "Return: play", 1);
    SetAppCursor(NormalCursor);
    stage->ResumeUpdates();
}

bool TitleScreen::KeyDown(u16 key, u32 modifiers) {
    if (SharedKeys && SharedKeys->Lookup(key, modifiers) == kQuitCommand) {
        // Yes ends the program; No goes back to the title.
        ShowQuitDialog();
        return true;
    }
    if (key == kReturnKey) {
        TheApp()->ReplaceScreen(new ActivitySelectScreen(kScreenTitle, 0), 0);
        return true;
    }
    return Screen::KeyDown(key, modifiers);
}
