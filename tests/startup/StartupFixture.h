#pragma once
// A headless platform with the engine services installed, and an application started
// over it with a chosen sound switch and display settings.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/EngineServices.h"
#include "engine/core/MemAllocator.h"
#include "engine/core/WindowProc.h"
#include "engine/display/Display.h"
#include "engine/display/DisplayWindow.h"
#include "engine/startup/StandardServices.h"
#include "platform/headless/HeadlessPlatform.h"

class StartupTest : public ::testing::Test {
  protected:
    StartupTest() {
        platform::SetCurrent(&system);
        gDisplayWindow = platform::kNoWindow;
        gMarkerWindow = platform::kNoWindow;
        InstallEngineServices();
    }
    ~StartupTest() override {
        app.reset();
        SetEngineServices(nullptr);
        // The teardown leaves the default allocator dangling; nothing uses it afterwards.
        gDefaultAllocator = nullptr;
        platform::SetCurrent(nullptr);
    }

    i16 Start(u8 soundSwitch, DisplayConfig display = {}) {
        app = std::make_unique<Application>();
        displayConfig = display;
        sound = soundSwitch;
        config = AppConfig{&displayConfig, &sound};
        return app->Init(&config);
    }

    platform::HeadlessPlatform system;
    DisplayConfig displayConfig;
    u8 sound = 0;
    AppConfig config;
    std::unique_ptr<Application> app;
};
