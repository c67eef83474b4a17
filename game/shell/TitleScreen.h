#pragma once
// The title screen. For now a caption naming it over a black screen with the arrow
// cursor: Return goes to the hub, the quit command asks whether to end the program.
#include "game/framework/Screen.h"

class TitleScreen : public Screen {
  public:
    TitleScreen();

    void Enter() override;
    bool KeyDown(u16 key, u32 modifiers) override;
};
