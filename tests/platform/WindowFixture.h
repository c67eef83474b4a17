#pragma once
// A headless platform with one shown test window whose procedure records every message.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/headless/HeadlessPlatform.h"

namespace platform_test {

struct Seen {
    std::uint32_t message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
    bool ctrlDown;  // Ctrl's state when the message arrived
    bool operator==(const Seen& o) const { return message == o.message && wParam == o.wParam; }
};

inline void PrintTo(const Seen& s, std::ostream* os) {
    *os << "{0x" << std::hex << s.message << std::dec << ", " << s.wParam << "}";
}

// Message id and wParam only, for compact expectations.
inline Seen M(std::uint32_t message, std::uintptr_t wParam) { return Seen{message, wParam, 0, false}; }

class WindowFixture : public ::testing::Test {
  protected:
    static constexpr int kWindowX = 100, kWindowY = 80;

    void SetUp() override {
        current_ = this;
        ASSERT_TRUE(platform_.RegisterClass({"TestWindow", &Proc}));
        window_ = platform_.CreateWindow("TestWindow", "Test", platform::kWsCaption, kWindowX, kWindowY, 646, 505);
        ASSERT_NE(window_, platform::kNoWindow);
        platform_.ShowWindow(window_, platform::kSwShow);
        Pump();
        seen_.clear();
        painted_.clear();
    }
    void TearDown() override { current_ = nullptr; }

    // Empties the queue as the program's pump does; true when a quit message came.
    bool Pump() {
        platform::Message msg;
        bool quit = false;
        while (platform_.PeekMessage(&msg)) {
            if (msg.message == platform::kMsgQuit) {
                quit = true;
                continue;
            }
            platform_.TranslateMessage(msg);
            platform_.DispatchMessage(msg);
        }
        return quit;
    }

    // The messages seen, without the ones tests rarely care about.
    std::vector<Seen> Messages(std::uint32_t skip = platform::kMsgPaint) const {
        std::vector<Seen> out;
        for (const Seen& s : seen_) {
            if (s.message != skip) out.push_back(s);
        }
        return out;
    }

    static std::intptr_t Proc(platform::WindowId window, std::uint32_t message, std::uintptr_t wParam,
                              std::intptr_t lParam) {
        WindowFixture* self = current_;
        const bool ctrl = self->platform_.GetAsyncKeyState(platform::kVkControl) & platform::kKeyStateDown;
        self->seen_.push_back({message, wParam, lParam, ctrl});
        if (message == platform::kMsgPaint) self->painted_.push_back(self->platform_.BeginPaint(window));
        return self->platform_.DefWindowProc(window, message, wParam, lParam);
    }

    inline static WindowFixture* current_ = nullptr;
    platform::HeadlessPlatform platform_;
    platform::WindowId window_ = platform::kNoWindow;
    std::vector<Seen> seen_;
    std::vector<platform::IntRect> painted_;
};

}  // namespace platform_test
