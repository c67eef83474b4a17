#pragma once
// The race activity's top screen. For now a stand-in naming the activity, with the
// back, help and certificate buttons.
#include "game/shell/ActivityStubScreen.h"

class RAScreen : public ActivityStubScreen {
  public:
    RAScreen();
};
