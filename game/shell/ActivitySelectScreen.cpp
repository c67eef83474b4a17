#include "game/shell/ActivitySelectScreen.h"

#include <string>

#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "game/framework/App.h"
#include "game/framework/ScreenMakers.h"
#include "game/framework/SharedAssets.h"
#include "game/shell/StandInText.h"

namespace {

const char* const kActivityNames[kActivityCount] = {"music", "rhythm", "cave", "sentence", "race", "shape puzzle"};

}  // namespace

ActivitySelectScreen::ActivitySelectScreen(u16 from, u8 skip) : fromScreenId(from), skipIntro(skip) {}

u16 ActivitySelectScreen::GetScreenId() { return kScreenHub; }

void ActivitySelectScreen::Enter() {
    Screen::Enter();
    SetBlackBackground(*this);
    AddStandInLine(*this, "Hub", 0);
    for (u32 i = 0; i < kActivityCount; ++i) {
        const std::string line = std::to_string(i) + ": " + kActivityNames[i];
        AddStandInLine(*this, line.c_str(), int(i) + 1);
    }
    SetAppCursor(NormalCursor);
    stage->ResumeUpdates();
}

bool ActivitySelectScreen::KeyDown(u16 key, u32 modifiers) {
    if (inputEnabled && pauseCount == 0 && key >= '0' && key < '0' + kActivityCount) {
        if (Screen* activity = MakeScreen(kActivityScreenIds[key - '0'])) TheApp()->ReplaceScreen(activity, 0);
        return true;
    }
    return Screen::KeyDown(key, modifiers);
}
