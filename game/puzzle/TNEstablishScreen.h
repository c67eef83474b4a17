#pragma once
// The scene that opens the shape puzzle on a first visit, and on a later one while the
// first-time flag is set. For now it ends at once with result 0, so the puzzle screen
// loads straight after it.
#include "game/framework/SkippableScreen.h"

class TNEstablishScreen : public SkippableScreen {
  public:
    // firstVisit: the player has never been in the activity.
    explicit TNEstablishScreen(bool firstVisit);
    ~TNEstablishScreen() override;

    u16 GetScreenId() override;
    void Enter() override;
    bool HandleEvent(Event* event) override;

    u8 firstVisit;
};
