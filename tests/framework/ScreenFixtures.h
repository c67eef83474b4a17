#pragma once
// What the tests of the screen base share: a screen with the standard buttons that
// notes every event it is sent and when, and a started program showing one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SystemUtil.h"
#include "engine/drawables/Stage.h"
#include "engine/sound/SoundChannelManager.h"
#include "game/framework/App.h"
#include "game/framework/Screen.h"
#include "tests/support/ProgramDriver.h"

// The fixture's faces: the help button at (590, 10)-(634, 54), the back arrow moved to
// (17, 5)-(65, 45), the certificate button at (20, 430)-(60, 466).
constexpr Point kOnBack{41, 25};
constexpr Point kAlsoOnBack{30, 35};
constexpr Point kOnHelp{612, 32};
constexpr Point kOnNothing{300, 300};

struct NotedEvent {
    u32 type;
    i32 param;
    void* data;
    double seconds;  // the clock when it arrived
};

class NotingScreen : public Screen {
  public:
    explicit NotingScreen(bool withHelp = true, u16 id = kScreenHub) : withHelp_(withHelp), id_(id) {}
    void Enter() override {
        Screen::Enter();
        CreateStandardButtons(true, withHelp_);
        stage->ResumeUpdates();
    }
    bool HandleEvent(Event* event) override {
        seen.push_back({event->type, event->ParamI32(), event->DataPointer(), GetSeconds()});
        return Screen::HandleEvent(event);
    }
    void ChildReturned(i32 result) override { childResults.push_back(result); }
    u16 GetScreenId() override { return id_; }

    // The events of that type, in order.
    std::vector<NotedEvent> Seen(u32 type) const {
        std::vector<NotedEvent> found;
        for (const NotedEvent& e : seen)
            if (e.type == type) found.push_back(e);
        return found;
    }

    std::vector<NotedEvent> seen;
    std::vector<i32> childResults;

  private:
    bool withHelp_;
    u16 id_;
};

class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(driver.StartAndSettle(), 0);
        app = driver.app();
        Show(new NotingScreen);
    }
    // The screen replaces the current one and is entered.
    void Show(NotingScreen* next) {
        screen = next;
        app->ReplaceScreen(screen, 1);
        driver.Step(2);
        ASSERT_EQ(driver.CurrentScreen(), screen);
    }
    void MoveTo(Point p) {
        driver.MoveMouse(p.x, p.y);
        driver.Step();
    }
    void ClickAt(Point p) {
        driver.Click(p.x, p.y);
        driver.Step(3);
    }
    // F1 gives the help key.
    void TypeHelpKey() { TypeKey(platform::kVkF1); }
    void TypeKey(std::uint32_t key) {
        driver.TypeKey(key);
        driver.Step();
    }
    bool SoundPlaying(u16 id) { return app->soundChannels->IsSoundPlaying(id); }

    ProgramDriver driver;
    App* app = nullptr;
    NotingScreen* screen = nullptr;
};
