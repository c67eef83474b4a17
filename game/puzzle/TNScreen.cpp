#include "game/puzzle/TNScreen.h"

TNScreen::TNScreen() : ActivityStubScreen("Shape puzzle activity", kScreenPuzzle) {}
