#pragma once
// An SDL platform under SDL's offscreen video driver (no display needed) with one
// display window whose procedure records every message. The single-instance locks go
// to a private folder so that a running program is never seen, nor sees the tests.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/SdlPlatform.h"

namespace sdl_test {

struct SeenMessage {
    std::uint32_t message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
};

// A fresh folder under the temporary folder, removed with the object.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vintrel-sdl-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

inline void UseHeadlessSdlDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // SDL's own renderer and window framebuffer, no GL: the offscreen driver's GL surface
    // keeps its first size when the window is resized (a scaled window would read back
    // cut), and the GL libraries it loads keep allocations the leak checker reports.
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
}

class SdlFixture : public ::testing::Test {
  protected:
    static constexpr const char* kDisplayClass = "ORVDISPLAY";

    static void SetUpTestSuite() { UseHeadlessSdlDrivers(); }

    void TearDown() override {
        platform_.reset();
        current_ = nullptr;
    }

    // Makes the platform and its display window (shown, first paint done).
    void Open(platform::SdlOptions options, std::uint32_t style) {
        std::string error;
        platform_.reset();
        platform_ = platform::SdlPlatform::Create(options, &error);
        ASSERT_TRUE(platform_) << error;
        platform_->SetLockFolder(locks_.Path());
        current_ = this;
        ASSERT_TRUE(platform_->RegisterClass({kDisplayClass, &Proc}));
        window_ = platform_->CreateWindow(kDisplayClass, "Vintrel test", style, 0, 0, 640, 480);
        ASSERT_NE(window_, platform::kNoWindow);
        platform_->ShowWindow(window_, platform::kSwShowNormal);
        Pump();
        seen_.clear();
    }
    void OpenWindowed() { Open(platform::SdlOptions{true, false}, platform::kWsCaption | platform::kWsSysMenu); }

    // Empties the queue as the program's pump does; true when a quit message came.
    bool Pump() {
        platform::Message msg;
        bool quit = false;
        while (platform_->PeekMessage(&msg)) {
            if (msg.message == platform::kMsgQuit) {
                quit = true;
                continue;
            }
            platform_->TranslateMessage(msg);
            platform_->DispatchMessage(msg);
        }
        return quit;
    }

    std::vector<SeenMessage> Seen(std::initializer_list<std::uint32_t> kinds) const {
        std::vector<SeenMessage> out;
        for (const SeenMessage& s : seen_) {
            for (std::uint32_t kind : kinds) {
                if (s.message == kind) out.push_back(s);
            }
        }
        return out;
    }

    std::uint32_t SdlWindowId() const { return platform_->Screen().SdlWindowId(); }

    void PushWindowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SdlWindowId();
        e.window.event = std::uint8_t(id);
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    static std::intptr_t Proc(platform::WindowId window, std::uint32_t message, std::uintptr_t wParam,
                              std::intptr_t lParam) {
        if (current_) {
            current_->seen_.push_back({message, wParam, lParam});
            // System commands and close requests are left to the program, which never lets
            // the default handling destroy its window.
            if (message == platform::kMsgSysCommand || message == platform::kMsgClose) return 0;
            if (message == platform::kMsgPaint) {
                current_->platform_->BeginPaint(window);
                current_->platform_->EndPaint(window);
                return 0;
            }
            return current_->platform_->DefWindowProc(window, message, wParam, lParam);
        }
        return 0;
    }

    TempFolder locks_;
    std::unique_ptr<platform::SdlPlatform> platform_;
    platform::WindowId window_ = platform::kNoWindow;
    std::vector<SeenMessage> seen_;
    static inline SdlFixture* current_ = nullptr;
};

}  // namespace sdl_test
