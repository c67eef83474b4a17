#include "game/shell/LogoScreen.h"

#include "game/framework/App.h"

LogoScreen::LogoScreen(Screen* next) : next_(next) {}

LogoScreen::~LogoScreen() { delete next_; }

void LogoScreen::Enter() {
    Screen::Enter();
    if (App* app = TheApp(); app && next_) {
        app->ReplaceScreen(next_, 1);
        next_ = nullptr;  // the App's now
    }
}
