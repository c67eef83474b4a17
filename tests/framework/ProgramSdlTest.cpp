// The program on the SDL backend under its offscreen and dummy drivers, in real time:
// the start-up reaches the title stand-in, Ctrl+Q asks with the quit dialog and Return
// answers Yes, which ends the main loop.
#include <SDL.h>

#include "engine/core/EngineServices.h"
#include "engine/core/MemAllocator.h"
#include "engine/core/WindowProc.h"
#include "engine/display/DisplayWindow.h"
#include "game/Program.h"
#include "game/framework/ScreenMakers.h"
#include "game/shell/LogoScreen.h"
#include "game/shell/TitleScreen.h"
#include "platform/sdl/SdlPlatform.h"
#include "tests/framework/ProgramFixtures.h"
#include "tests/platform/SdlFixture.h"

namespace {

class ProgramSdlTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { sdl_test::UseHeadlessSdlDrivers(); }
    void PushKey(bool down, SDL_Scancode scancode, SDL_Keycode keycode, Uint16 mod = KMOD_LCTRL) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = sdl->Screen().SdlWindowId();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = keycode;
        e.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    // Passes in real time until the condition holds, for some ten seconds at most.
    bool RunUntil(App& app, const std::function<bool()>& condition) {
        for (int pass = 0; pass < 10000 && app.running; ++pass) {
            if (condition()) return true;
            app.Idle();
            SDL_Delay(1);  // the test's own pause; the program's loop never waits
        }
        return condition();
    }

    std::unique_ptr<platform::SdlPlatform> sdl;
};

TEST_F(ProgramSdlTest, TheStartUpReachesTheTitleAndControlQThenReturnEndsIt) {
    sdl_test::TempFolder user, locks;
    std::string error;
    sdl = platform::SdlPlatform::Create(platform::SdlOptions{}, &error);
    ASSERT_TRUE(sdl) << error;
    sdl->SetLockFolder(locks.Path());
    platform::SetCurrent(sdl.get());
    gDisplayWindow = platform::kNoWindow;
    gMarkerWindow = platform::kNoWindow;
    AppSettings settings;
    settings.userFolder = user.Path();
    settings.dataFolder = ProgramDriver::FixtureFolder();
    settings.fixedFrameRates = true;
    settings.renderFrameRate = settings.blendFrameRate = 30;
    PrepareProgram(settings);
    auto* app = new App;
    ASSERT_EQ(app->Init(nullptr), 0);
    // A key ends the logo.
    EXPECT_TRUE(RunUntil(*app, [app] { return dynamic_cast<LogoScreen*>(app->currentScreen) != nullptr; }));
    PushKey(true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE);
    PushKey(false, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE);
    EXPECT_TRUE(RunUntil(*app, [app] { return dynamic_cast<TitleScreen*>(app->currentScreen) != nullptr; }));
    PushKey(true, SDL_SCANCODE_LCTRL, SDLK_LCTRL);
    PushKey(true, SDL_SCANCODE_Q, SDLK_q);
    PushKey(false, SDL_SCANCODE_Q, SDLK_q);
    PushKey(false, SDL_SCANCODE_LCTRL, SDLK_LCTRL);
    // The dialog's first pass takes the answer.
    PushKey(true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE);
    PushKey(false, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE);
    EXPECT_TRUE(RunUntil(*app, [app] { return app->running == 0; }));
    delete app;
    gDefaultAllocator = nullptr;
    ClearScreenMakers();
    SetEngineServices(nullptr);
    platform::SetCurrent(nullptr);
    sdl.reset();
}

}  // namespace
