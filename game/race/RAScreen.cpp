#include "game/race/RAScreen.h"

RAScreen::RAScreen() : ActivityStubScreen("Race activity", kScreenRace) {}
