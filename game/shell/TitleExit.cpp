// Leaving the title for the hub: the ship flies out over the menu, the menu goes, the
// logo dissolves, then the music stops and the hub comes in.
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/SequenceSprite.h"
#include "game/framework/App.h"
#include "game/framework/GlowSprite.h"
#include "game/shell/ActivitySelectScreen.h"
#include "game/shell/TitleScreen.h"

namespace {

constexpr u16 kExitSound = 3014;
// Behind the main picture once the ship has flown past it.
constexpr i16 kExitBehindLayer = 49;
// A new player's logo dissolves at half speed.
constexpr i32 kNewPlayerDissolveStep = 1;
constexpr i32 kDissolveStep = 2;

}  // namespace

void TitleScreen::StartExit() {
    PlayTitleSound(kExitSound);
    if (!exitAnimation) {
        LeaveForHub();
        return;
    }
    exitAnimation->Show(true);
    exitAnimation->RequestSequence(1);
}

void TitleScreen::ExitSequenceEnded() {
    if (!exitAnimation) return;
    switch (exitAnimation->GetPlayingSequence()) {
        case 1:
            exitAnimation->SetLayer(kExitBehindLayer);
            return;
        case 2:
            HideMenu();
            return;
        default:
            exitAnimation->Hide(true);
            if (!logo) {
                LeaveForHub();
                return;
            }
            logo->FadeOut(startFlag ? kNewPlayerDissolveStep : kDissolveStep);
    }
}

void TitleScreen::LeaveForHub() {
    App* app = TheApp();
    if (!app) return;
    app->StopMusic();
    FadeOut();
    app->ReplaceScreen(new ActivitySelectScreen(kScreenTitle, 0), 0);
}
