#include "game/rhythm/TRScreen.h"

TRScreen::TRScreen() : ActivityStubScreen("Rhythm activity", kScreenRhythm) {}
