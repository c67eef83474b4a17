#pragma once
// The sentence activity's establishing scene. For now it ends as soon as it is
// entered, so the screen under it loads at once.
#include "game/framework/SkippableScreen.h"

class ABEstablishScreen : public SkippableScreen {
  public:
    explicit ABEstablishScreen(u8 firstVisits);

    u16 GetScreenId() override;
    void Enter() override;

    u8 firstVisits;
};
