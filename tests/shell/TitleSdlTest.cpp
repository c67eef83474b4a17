// The program on the SDL backend under its offscreen and dummy drivers, in real time,
// on the test set: the logo plays until a key ends it, with no black frame before the
// title's stars; the title's introduction brings the menu, Ctrl+Q sweeps the quit
// dialog in and Return answers Yes, which ends the main loop.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/EngineServices.h"
#include "engine/core/MemAllocator.h"
#include "engine/core/WindowProc.h"
#include "engine/display/DisplayWindow.h"
#include "game/Program.h"
#include "game/framework/ScreenMakers.h"
#include "game/shell/LogoScreen.h"
#include "game/shell/TitleScreen.h"
#include "platform/sdl/SdlPlatform.h"
#include "tests/data/DataSetFixture.h"
#include "tests/platform/SdlFixture.h"
#include "tests/support/ModalPassApp.h"

namespace {

class TitleSdlTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { sdl_test::UseHeadlessSdlDrivers(); }
    void PushKey(bool down, SDL_Scancode scancode, SDL_Keycode keycode, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = sdl->Screen().SdlWindowId();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = keycode;
        e.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    void PressKey(SDL_Scancode scancode, SDL_Keycode keycode) {
        PushKey(true, scancode, keycode);
        PushKey(false, scancode, keycode);
    }
    // Passes in real time until the condition holds, for half a minute at most.
    bool RunUntil(App& app, const std::function<bool()>& condition) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (app.running && std::chrono::steady_clock::now() < end) {
            if (condition()) return true;
            app.Idle();
            if (watch) watch();
            SDL_Delay(1);  // the test's own pause; the program's loop never waits
        }
        return condition();
    }

    // Whether the window shows anything but black; false when it cannot be read.
    bool ShowsPicture() {
        int width = 0, height = 0;
        std::vector<std::uint32_t> pixels;
        if (!sdl->Screen().ReadBack(&width, &height, &pixels)) return false;
        return std::any_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p & 0xFFFFFF) != 0; });
    }

    std::unique_ptr<platform::SdlPlatform> sdl;
    // Called after each pass of RunUntil.
    std::function<void()> watch;
};

TEST_F(TitleSdlTest, TheLogoThenTheTitleWhoseQuitDialogEndsTheProgram) {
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
    settings.dataFolder = TestSetFolder();
    settings.fixedFrameRates = true;
    settings.renderFrameRate = settings.blendFrameRate = 30;
    PrepareProgram(settings);
    auto* app = new ModalPassApp;
    ASSERT_EQ(app->Init(nullptr), 0);
    auto title = [app] { return dynamic_cast<TitleScreen*>(app->currentScreen); };
    EXPECT_TRUE(RunUntil(*app, [app] { return dynamic_cast<LogoScreen*>(app->currentScreen) != nullptr; }));
    // Once the logo has shown, the window never goes black: not as the logo ends, not
    // before the title's stars.
    bool logoShown = false;
    int blackFrames = 0;
    watch = [&] {
        const bool picture = ShowsPicture();
        logoShown = logoShown || picture;
        if (logoShown && !picture) ++blackFrames;
    };
    ASSERT_TRUE(RunUntil(*app, [&] { return logoShown; }));
    // A key ends the logo.
    PressKey(SDL_SCANCODE_RETURN, SDLK_RETURN);
    ASSERT_TRUE(RunUntil(*app, [&] { return title() != nullptr; }));
    for (int pass = 0; pass < 3; ++pass) {
        app->Idle();
        watch();
    }
    watch = nullptr;
    EXPECT_EQ(blackFrames, 0);
    ASSERT_TRUE(RunUntil(*app, [&] { return title() && title()->inputEnabled != 0; }));
    // The quit dialog comes after its sweep and panel; the answer waits for it.
    bool answered = false;
    app->onModalPass = [&] {
        if (answered) return;
        answered = true;
        PressKey(SDL_SCANCODE_RETURN, SDLK_RETURN);
    };
    PushKey(true, SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL);
    PushKey(true, SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL);
    PushKey(false, SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL);
    PushKey(false, SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL);
    EXPECT_TRUE(RunUntil(*app, [app] { return app->running == 0; }));
    EXPECT_TRUE(answered);
    delete app;
    gDefaultAllocator = nullptr;
    ClearScreenMakers();
    SetEngineServices(nullptr);
    platform::SetCurrent(nullptr);
    sdl.reset();
}

}  // namespace
