#include "game/rhythm/TREstablishScreen.h"

#include "engine/drawables/Stage.h"
#include "game/framework/App.h"
#include "game/shell/SceneSupport.h"

namespace {
constexpr u32 kSceneEnds = 330;
}

TREstablishScreen::TREstablishScreen(bool fewRounds) : fewRoundsPlayed(fewRounds) {}

u16 TREstablishScreen::GetScreenId() { return kScreenRhythm; }

void TREstablishScreen::Enter() {
    SkippableScreen::Enter();
    stage->ResumeUpdates();
    PostToSelf(this, kSceneEnds, 0.0);
}

bool TREstablishScreen::HandleEvent(Event* event) {
    if (Screen::HandleEvent(event)) return true;
    if (event->type != kSceneEnds) return false;
    TheApp()->PopScreen(0);
    return true;
}
