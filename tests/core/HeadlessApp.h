#pragma once
// Fixtures for engine-core tests: a headless platform installed as the process's
// layer with its virtual clock in seconds; an application that has run the first
// steps of its start-up (allocator and timer queue) and writes down every input call
// it gets; and a display window whose procedure is the engine's.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Geometry.h"
#include "engine/core/MemAllocator.h"
#include "engine/core/WindowProc.h"
#include "platform/headless/HeadlessPlatform.h"

class HeadlessTest : public ::testing::Test {
  protected:
    HeadlessTest() { platform::SetCurrent(&system); }
    ~HeadlessTest() override { platform::SetCurrent(nullptr); }

    void SetSeconds(double seconds) { system.SetTime(std::uint32_t(std::lround(seconds * 1000.0))); }

    platform::HeadlessPlatform system;
};

// Each override notes the call and then does what the base does.
class TestApp : public Application {
  public:
    using Application::MouseDown;
    using Application::MouseUp;

    std::vector<std::string> calls;
    bool canQuit = true;

    bool HandleEvent(Event* e) override {
        Note("event " + std::to_string(e->type));
        return true;
    }
    bool CanQuit() override {
        Note("canquit");
        return canQuit;
    }
    void Suspend() override {
        Note("suspend");
        Application::Suspend();
    }
    void Resume() override {
        Note("resume");
        Application::Resume();
    }
    void WindowKeyDown(u16 key, u32 modifiers) override {
        Note("down " + std::to_string(key) + " " + std::to_string(modifiers));
        Application::WindowKeyDown(key, modifiers);
    }
    void WindowKeyUp(u16 key, u32 modifiers) override {
        Note("up " + std::to_string(key) + " " + std::to_string(modifiers));
        Application::WindowKeyUp(key, modifiers);
    }
    void MouseMoved(Point* p) override {
        Note("move " + std::to_string(p->x) + " " + std::to_string(p->y));
        Application::MouseMoved(p);
    }
    void MouseDown(Point* p, u16 button, u32 modifiers) override {
        Note("press " + std::to_string(p->x) + " " + std::to_string(p->y) + " " + std::to_string(button) + " " +
             std::to_string(modifiers));
        Application::MouseDown(p, button, modifiers);
    }
    void MouseUp(Point* p, u16 button) override {
        Note("release " + std::to_string(p->x) + " " + std::to_string(p->y) + " " + std::to_string(button));
        Application::MouseUp(p, button);
    }

    std::vector<std::string> TakeCalls() {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }

  private:
    void Note(const std::string& call) { calls.push_back(call); }
};

class ApplicationTest : public HeadlessTest {
  protected:
    ApplicationTest() {
        app = std::make_unique<TestApp>();
        app->Init(nullptr);
    }
    ~ApplicationTest() override {
        app.reset();
        // Teardown leaves the default allocator dangling on purpose; nothing may use it
        // after the application is gone, so the next test starts without one.
        gDefaultAllocator = nullptr;
        gMouseButtonHeld = 0;
    }

    std::unique_ptr<TestApp> app;
};

class DisplayWindowTest : public ApplicationTest {
  protected:
    DisplayWindowTest() {
        system.RegisterClass(platform::WindowClass{"ORVDISPLAY", DisplayWindowProc, 0, 0});
        window = system.CreateWindow("ORVDISPLAY", "", platform::kWsPopup, 0, 0, 640, 480);
        system.ShowWindow(window, platform::kSwShow);
        app->PumpMessages();
        app->calls.clear();
    }
    ~DisplayWindowTest() override {
        gDisplayWindowHooks = {};
        gMarkerWindow = platform::kNoWindow;
    }

    platform::WindowId window = platform::kNoWindow;
};
