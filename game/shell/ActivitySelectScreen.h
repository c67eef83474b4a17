#pragma once
// The hub. For now a stand-in listing its keys: digit n starts the activity of index
// n (0 music, 1 rhythm, 2 cave, 3 sentence, 4 race, 5 shape puzzle).
#include "game/framework/Screen.h"

constexpr u32 kActivityCount = 6;
// The screen id of each activity by its index.
constexpr u16 kActivityScreenIds[kActivityCount] = {kScreenMusic,    kScreenRhythm, kScreenCave,
                                                    kScreenSentence, kScreenRace,   kScreenPuzzle};

class ActivitySelectScreen : public Screen {
  public:
    // The id of the screen the child comes from; skipIntro 1 loads without the intro.
    ActivitySelectScreen(u16 fromScreenId, u8 skipIntro);

    u16 GetScreenId() override;
    void Enter() override;
    bool KeyDown(u16 key, u32 modifiers) override;

    u16 fromScreenId;
    u8 skipIntro;
};
