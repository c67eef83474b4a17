#include "game/Program.h"

#include "engine/core/ProgramEntry.h"
#include "engine/startup/StandardServices.h"
#include "game/framework/App.h"
#include "game/framework/ScreenMakers.h"
#include "game/shell/LogoScreen.h"
#include "game/shell/TitleScreen.h"

namespace {

// The first screen: the logo, holding the title that follows it.
Screen* MakeStartScreens() { return new LogoScreen(new TitleScreen); }

}  // namespace

void PrepareProgram(const AppSettings& settings) {
    SetAppSettings(settings);
    InstallEngineServices();
    RegisterScreenMaker(kScreenTitle, MakeStartScreens);
}

void AppMain() { RunApplication(new App); }
