#include "game/Program.h"

#include "engine/core/ProgramEntry.h"
#include "engine/startup/StandardServices.h"
#include "game/cave/CVScreen.h"
#include "game/framework/App.h"
#include "game/framework/ScreenMakers.h"
#include "game/music/MUScreen.h"
#include "game/puzzle/TNScreen.h"
#include "game/race/RAScreen.h"
#include "game/rhythm/TRScreen.h"
#include "game/sentence/ABScreen.h"
#include "game/shell/ActivitySelectScreen.h"
#include "game/shell/LogoScreen.h"
#include "game/shell/TitleScreen.h"

namespace {

// The first screen: the logo, holding the title that follows it.
Screen* MakeStartScreens() { return new LogoScreen(new TitleScreen); }

// A hub built for its own id, as a certificate's return would build it.
Screen* MakeHub() { return new ActivitySelectScreen(kScreenHub, 0); }

template <class ActivityScreen>
Screen* MakeActivity() {
    return new ActivityScreen;
}

}  // namespace

void PrepareProgram(const AppSettings& settings) {
    SetAppSettings(settings);
    // Each run of the program opens on the title's introduction once.
    TitleScreen::firstEntry = 1;
    InstallEngineServices();
    RegisterScreenMaker(kScreenTitle, MakeStartScreens);
    RegisterScreenMaker(kScreenHub, MakeHub);
    RegisterScreenMaker(kScreenMusic, MakeActivity<MUScreen>);
    RegisterScreenMaker(kScreenRhythm, MakeActivity<TRScreen>);
    RegisterScreenMaker(kScreenCave, MakeActivity<CVScreen>);
    RegisterScreenMaker(kScreenSentence, MakeActivity<ABScreen>);
    RegisterScreenMaker(kScreenRace, MakeActivity<RAScreen>);
    RegisterScreenMaker(kScreenPuzzle, MakeActivity<TNScreen>);
}

void AppMain() { RunApplication(new App); }
