#pragma once
// The rhythm activity's establishing scene, for now a stand-in that ends on its first
// pass: the activity's screen then loads as it will after the real scene.
#include "game/framework/SkippableScreen.h"

class TREstablishScreen : public SkippableScreen {
  public:
    explicit TREstablishScreen(bool fewRoundsPlayed);

    u16 GetScreenId() override;
    void Enter() override;
    bool HandleEvent(Event* event) override;

    bool fewRoundsPlayed;
};
