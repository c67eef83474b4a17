#pragma once
// The race's establishing scene. For now it ends as soon as it starts, popping itself
// with 0, so that the race screen loads as it will after the scene.
#include "game/framework/SkippableScreen.h"

class RAEstablishScreen : public SkippableScreen {
  public:
    // fewRaces: the player has won fewer than ten races in all.
    explicit RAEstablishScreen(bool fewRaces) : fewRaces(fewRaces) {}

    u16 GetScreenId() override;
    void Enter() override;

    bool fewRaces;
};
