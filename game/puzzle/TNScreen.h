#pragma once
// The shape-puzzle activity's top screen. For now a stand-in naming the activity, with the
// back, help and certificate buttons.
#include "game/shell/ActivityStubScreen.h"

class TNScreen : public ActivityStubScreen {
  public:
    TNScreen();
};
