#include "game/race/RAEstablishScreen.h"

#include "engine/drawables/Stage.h"
#include "game/framework/App.h"

u16 RAEstablishScreen::GetScreenId() { return kScreenRace; }

void RAEstablishScreen::Enter() {
    SkippableScreen::Enter();
    stage->ResumeUpdates();
    TheApp()->PopScreen(0);
}
