#include "game/music/MUScreen.h"

MUScreen::MUScreen() : ActivityStubScreen("Music activity", kScreenMusic) {}
