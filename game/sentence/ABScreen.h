#pragma once
// The sentence activity's top screen. For now a stand-in naming the activity, with the
// back, help and certificate buttons.
#include "game/shell/ActivityStubScreen.h"

class ABScreen : public ActivityStubScreen {
  public:
    ABScreen();
};
