#include "game/sentence/ABEstablishScreen.h"

#include "engine/drawables/Stage.h"
#include "game/framework/App.h"

ABEstablishScreen::ABEstablishScreen(u8 firstVisits) : firstVisits(firstVisits) {}

u16 ABEstablishScreen::GetScreenId() { return kScreenSentence; }

void ABEstablishScreen::Enter() {
    SkippableScreen::Enter();
    stage->ResumeUpdates();
    TheApp()->PopScreen(0);
}
