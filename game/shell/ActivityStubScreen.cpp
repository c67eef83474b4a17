/*
 * Runs a whole screen from just a name and an id: Enter puts up the caption and the buttons, and
 * HandleEvent turns the presses that Screen leaves over into a certificate or the way back to the
 * hub.
 */
#include "game/shell/ActivityStubScreen.h"

#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "game/framework/App.h"
#include "game/framework/SharedAssets.h"
#include "game/shell/ActivitySelectScreen.h"
#include "game/shell/ShowCertificateScreen.h"
#include "game/shell/StandInText.h"

ActivityStubScreen::ActivityStubScreen(const char* name, u16 screenId) : name_(name), screenId_(screenId) {}

u16 ActivityStubScreen::GetScreenId() { return screenId_; }

void ActivityStubScreen::Enter() {
    Screen::Enter();
    SetBlackBackground(*this);
    AddStandInLine(*this, name_.c_str(), 0);
    SetAppCursor(NormalCursor);
    CreateStandardButtons(true, true);
    CreateCertificateButton();
    stage->ResumeUpdates();
}

bool ActivityStubScreen::HandleEvent(Event* event) {
    if (Screen::HandleEvent(event)) return true;
    if (event->type == kScreenCertificatePressed) return ShowCertificateScreen(*this);
    if (event->type != kScreenBackPressed) return false;
    // Input goes off before the fade, so that a press made while the picture darkens does not
    // start a second change of screen.
    DisableInput();
    FadeOut();
    TheApp()->ReplaceScreen(new ActivitySelectScreen(GetScreenId(), 0), 0);
    return true;
}
