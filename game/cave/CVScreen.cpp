#include "game/cave/CVScreen.h"

CVScreen::CVScreen() : ActivityStubScreen("Cave activity", kScreenCave) {}
