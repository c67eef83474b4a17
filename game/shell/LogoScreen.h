#pragma once
// The start-up logo. For now it hands over to its next screen as soon as it is
// entered.
#include "game/framework/Screen.h"

class LogoScreen : public Screen {
  public:
    // Takes the next screen; deletes it when it never handed it over.
    explicit LogoScreen(Screen* next);
    ~LogoScreen() override;

    void Enter() override;

  private:
    Screen* next_;
};
