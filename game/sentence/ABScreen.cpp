#include "game/sentence/ABScreen.h"

ABScreen::ABScreen() : ActivityStubScreen("Sentence activity", kScreenSentence) {}
