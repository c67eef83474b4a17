#pragma once
// The scene that opens the music activity on a first visit. For now it only passes:
// it pops itself with the result 0 at once, so that the music screen loads as it does
// after the whole scene.
#include "game/framework/SkippableScreen.h"

class MUEstablishScreen : public SkippableScreen {
  public:
    u16 GetScreenId() override;
    void Enter() override;
    bool HandleEvent(Event* event) override;
};
