#include "game/music/MUEstablishScreen.h"

#include "engine/drawables/Stage.h"
#include "game/framework/App.h"
#include "game/shell/SceneSupport.h"

namespace {

constexpr u32 kSceneEnds = 20100;

}  // namespace

u16 MUEstablishScreen::GetScreenId() { return kScreenMusic; }

void MUEstablishScreen::Enter() {
    SkippableScreen::Enter();
    stage->ResumeUpdates();
    PostToSelf(this, kSceneEnds, 0.0);
}

bool MUEstablishScreen::HandleEvent(Event* event) {
    if (SkippableScreen::HandleEvent(event)) return true;
    if (event->type != kSceneEnds) return false;
    TheApp()->PopScreen(0);
    return true;
}
