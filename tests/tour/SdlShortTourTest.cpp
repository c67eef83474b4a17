// The tour cut short on the real backend: the program on SDL under its offscreen video
// and dummy audio drivers, in real time, on the silent demo set. Input arrives as SDL
// events in the program's window: Return past the logo, the title's New Player with
// the name "Ana" typed key by key, the hub's scene skipped and Telvo's lines cut short
// with Escape, the rhythm entered by its hub button, its scene skipped, a round begun
// and drummed on, back to the hub by the arrow, and Ctrl+Q answered Yes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/EngineServices.h"
#include "engine/core/MemAllocator.h"
#include "engine/core/WindowProc.h"
#include "engine/display/DisplayWindow.h"
#include "engine/drawables/AnimSprite.h"
#include "game/Program.h"
#include "game/framework/PlayerDataFile.h"
#include "game/framework/ScreenMakers.h"
#include "game/rhythm/TREstablishScreen.h"
#include "game/rhythm/TRScreen.h"
#include "game/shell/ActivitySelectEstablishingScreen.h"
#include "game/shell/ActivitySelectScreen.h"
#include "game/shell/LogoScreen.h"
#include "game/shell/TitleScreen.h"
#include "platform/sdl/SdlPlatform.h"
#include "tests/data/DataSetFixture.h"
#include "tests/platform/SdlFixture.h"
#include "tests/support/LegReport.h"
#include "tests/support/ModalPassApp.h"

namespace {

constexpr Point kOnBackArrow{41, 25};
// Each wait of the run, in real time.
constexpr u32 kWaitMs = 30000;

class SdlShortTour {
  public:
    SdlShortTour() {
        std::string error;
        sdl_ = platform::SdlPlatform::Create(platform::SdlOptions{true, false}, &error);
        if (!sdl_) {
            ADD_FAILURE() << error;
            return;
        }
        sdl_->SetLockFolder(locks_.Path());
        platform::SetCurrent(sdl_.get());
        gDisplayWindow = platform::kNoWindow;
        gMarkerWindow = platform::kNoWindow;
    }
    ~SdlShortTour() {
        legs_.End();
        delete app_;
        gDefaultAllocator = nullptr;
        ClearScreenMakers();
        SetEngineServices(nullptr);
        platform::SetCurrent(nullptr);
        sdl_.reset();
    }
    SdlShortTour(const SdlShortTour&) = delete;
    SdlShortTour& operator=(const SdlShortTour&) = delete;

    void Run() {
        ASSERT_TRUE(sdl_);
        legs_.Begin("title and hub");
        AppSettings settings;
        settings.userFolder = user_.Path();
        settings.dataFolder = TestSetFolder();
        settings.fixedFrameRates = true;
        settings.renderFrameRate = settings.blendFrameRate = 30;
        PrepareProgram(settings);
        app_ = new ModalPassApp;
        ASSERT_EQ(app_->Init(nullptr), 0);
        ASSERT_TRUE(RunUntil([&] { return Current<LogoScreen>() != nullptr; }));
        Key(SDLK_RETURN);
        ASSERT_TRUE(RunUntil([&] { return Current<TitleScreen>() && Current<TitleScreen>()->inputEnabled; }));
        NewPlayer("Ana");
        ASSERT_TRUE(RunUntil([&] { return Current<ActivitySelectEstablishingScreen>() != nullptr; }));
        ASSERT_NE(app_->playerFile, nullptr);
        EXPECT_STREQ(app_->playerFile->GetName().CStr(), "Ana");
        Key(SDLK_ESCAPE);
        ASSERT_TRUE(RunUntil([&] { return Hub() != nullptr; }));
        CutTelvoShort();
        EXPECT_TRUE(WindowShowsAPicture());
        legs_.Begin("rhythm");
        RhythmLeg();
        legs_.Begin("quit");
        Quit();
        legs_.End();
    }

  private:
    template <class S>
    S* Current() const {
        return app_ ? dynamic_cast<S*>(app_->currentScreen) : nullptr;
    }
    ActivitySelectScreen* Hub() const {
        auto* hub = Current<ActivitySelectScreen>();
        return hub && hub->telvo ? hub : nullptr;
    }
    TRScreen* Rhythm() const {
        auto* screen = Current<TRScreen>();
        return screen && screen->tally ? screen : nullptr;
    }
    bool HubQuiet() const { return Hub() && Hub()->lineState == kHubNoLine && !Hub()->IsVoicePlaying(); }

    // Main-loop passes in real time until the condition holds or the program ends.
    bool RunUntil(const std::function<bool()>& condition, u32 limitMs = kWaitMs) {
        const u32 start = SDL_GetTicks();
        while (app_->running && SDL_GetTicks() - start < limitMs) {
            if (condition()) return true;
            Pass();
        }
        return condition();
    }
    void RunFor(u32 ms) {
        RunUntil([] { return false; }, ms);
    }
    void Pass() {
        app_->Idle();
        ++passes_;
        SDL_Delay(1);  // the test's own pause; the program's loop never waits
    }

    // ---- Input as SDL delivers it to the window ----
    void Push(SDL_Event& e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
    void KeyEvent(bool down, SDL_Keycode key, Uint16 mod) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = sdl_->Screen().SdlWindowId();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        Push(e);
    }
    void Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        KeyEvent(true, key, mod);
        KeyEvent(false, key, mod);
    }
    // A key that types: its press, the text SDL sends after it, its release.
    void TypeChar(char c) {
        const bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
        const SDL_Keycode key = SDL_Keycode(std::tolower(static_cast<unsigned char>(c)));
        KeyEvent(true, key, upper ? KMOD_LSHIFT : KMOD_NONE);
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        text.text.windowID = sdl_->Screen().SdlWindowId();
        text.text.text[0] = c;
        Push(text);
        KeyEvent(false, key, upper ? KMOD_LSHIFT : KMOD_NONE);
    }
    void Click(Point at) {
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.windowID = sdl_->Screen().SdlWindowId();
        move.motion.x = at.x;
        move.motion.y = at.y;
        Push(move);
        for (const bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.windowID = sdl_->Screen().SdlWindowId();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = at.x;
            e.button.y = at.y;
            Push(e);
        }
    }
    static Point Centre(const Rect& r) { return Point{i16((r.left + r.right) / 2), i16((r.top + r.bottom) / 2)}; }

    // Return opens the title's name dialog; the name is typed once the dialog runs its
    // own loop, however the title brings the dialog in.
    void NewPlayer(const std::string& name) {
        bool typed = false;
        app_->onModalPass = [&] {
            if (typed) return;
            typed = true;
            for (char c : name) TypeChar(c);
            Key(SDLK_RETURN);
        };
        Key(SDLK_RETURN);
        EXPECT_TRUE(RunUntil([&] { return typed && app_->modalDepth == 0; })) << "the name dialog ran";
        app_->onModalPass = nullptr;
    }

    // Each of Telvo's lines ends with Escape once it has begun.
    void CutTelvoShort() {
        ASSERT_TRUE(RunUntil([&] { return Hub()->lineState != kHubNoLine; }));
        while (Hub() && Hub()->lineState != kHubNoLine) {
            ASSERT_TRUE(RunUntil([&] { return Hub()->IsVoicePlaying() || Hub()->lineState == kHubNoLine; }));
            Key(SDLK_ESCAPE);
            RunFor(100);
        }
        ASSERT_TRUE(RunUntil([&] { return HubQuiet(); }));
    }

    // The window's picture as read back from the renderer holds more than one colour.
    bool WindowShowsAPicture() {
        int width = 0, height = 0;
        std::vector<std::uint32_t> pixels;
        if (!sdl_->Screen().ReadBack(&width, &height, &pixels) || pixels.empty()) return false;
        return std::any_of(pixels.begin(), pixels.end(), [&](std::uint32_t p) { return p != pixels[0]; });
    }

    void RhythmLeg() {
        u32 index = 0;
        while (kActivityScreenIds[index] != kScreenRhythm) ++index;
        ASSERT_TRUE(RunUntil([&] { return Hub()->buttons[index]->IsShown(); }));
        Click(Centre(*Hub()->buttons[index]->GetBounds()));
        ASSERT_TRUE(RunUntil([&] { return Current<TREstablishScreen>() != nullptr; }));
        RunFor(500);
        Click(Point{320, 240});
        ASSERT_TRUE(RunUntil([&] { return Rhythm() != nullptr; }));
        // Start cuts the introduction short and begins the first round.
        RunFor(300);
        Key(SDLK_RETURN);
        ASSERT_TRUE(RunUntil([&] { return Rhythm()->roundRunning != 0; }));
        // A few drums through the real sound output.
        for (SDL_Keycode drum : {SDLK_1, SDLK_2, SDLK_3}) {
            ASSERT_TRUE(RunUntil([&] { return Rhythm()->beat.drumsEnabled != 0; }));
            TypeChar(char(drum));
            RunFor(150);
        }
        Click(kOnBackArrow);
        ASSERT_TRUE(RunUntil([&] { return Hub() != nullptr; }));
        EXPECT_EQ(Hub()->fromScreenId, kScreenRhythm);
        ASSERT_TRUE(RunUntil([&] { return HubQuiet(); }));
    }

    // Ctrl+Q asks; the dialog's loop takes Return as Yes, and the main loop ends.
    void Quit() {
        bool answered = false;
        app_->onModalPass = [&] {
            if (answered) return;
            answered = true;
            Key(SDLK_RETURN);
        };
        KeyEvent(true, SDLK_LCTRL, KMOD_LCTRL);
        Key(SDLK_q, KMOD_LCTRL);
        KeyEvent(false, SDLK_LCTRL, KMOD_NONE);
        EXPECT_TRUE(RunUntil([&] { return app_->running == 0; }));
        EXPECT_TRUE(answered);
        app_->onModalPass = nullptr;
    }

    RunPlace Place() {
        RunPlace place{passes_, SDL_GetTicks() / 1000.0, 0xFFFF, {}};
        if (app_ && app_->currentScreen) place.screenId = app_->currentScreen->GetScreenId();
        int width = 0, height = 0;
        std::vector<std::uint32_t> pixels;
        if (sdl_ && sdl_->Screen().ReadBack(&width, &height, &pixels)) {
            place.picture = RgbPicture{u32(width), u32(height), {}};
            for (std::uint32_t p : pixels)
                place.picture.rgb.insert(place.picture.rgb.end(), {u8(p >> 16), u8(p >> 8), u8(p)});
        }
        return place;
    }

    sdl_test::TempFolder user_, locks_;
    std::unique_ptr<platform::SdlPlatform> sdl_;
    ModalPassApp* app_ = nullptr;
    u64 passes_ = 0;
    LegReport legs_{[this] { return Place(); }};
};

TEST(SdlShortTourTest, TitleHubAndRhythmOnTheSdlBackendEndByTheQuitDialog) {
    sdl_test::UseHeadlessSdlDrivers();
    SdlShortTour tour;
    tour.Run();
}

}  // namespace
