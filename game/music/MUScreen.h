#pragma once
// The music activity's top screen. For now a stand-in naming the activity, with the
// back, help and certificate buttons.
#include "game/shell/ActivityStubScreen.h"

class MUScreen : public ActivityStubScreen {
  public:
    MUScreen();
};
