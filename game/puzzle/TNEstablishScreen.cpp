#include "game/puzzle/TNEstablishScreen.h"

#include "engine/drawables/Stage.h"
#include "game/framework/App.h"
#include "game/shell/SceneSupport.h"

namespace {

constexpr u32 kSceneOver = 811;

}  // namespace

TNEstablishScreen::TNEstablishScreen(bool first) : firstVisit(first ? 1 : 0) {}

TNEstablishScreen::~TNEstablishScreen() { Leave(); }

u16 TNEstablishScreen::GetScreenId() { return kScreenPuzzle; }

void TNEstablishScreen::Enter() {
    SkippableScreen::Enter();
    stage->ResumeUpdates();
    PostToSelf(this, kSceneOver, 0.0);
}

bool TNEstablishScreen::HandleEvent(Event* event) {
    if (SkippableScreen::HandleEvent(event)) return true;
    if (event->type != kSceneOver) return false;
    TheApp()->PopScreen(0);
    return true;
}
