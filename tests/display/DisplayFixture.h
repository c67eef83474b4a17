#pragma once
// A headless platform with an allocator and a display on it, and the requests the
// display tests make most.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/MemAllocator.h"
#include "engine/core/WindowProc.h"
#include "engine/display/DirectDrawDisplay.h"
#include "engine/display/Display.h"
#include "engine/display/DisplayWindow.h"
#include "platform/headless/HeadlessPlatform.h"

constexpr DisplayMode kFullScreen640x480x16{640, 480, 16, 1};
constexpr DisplayMode kFullScreen640x480x8{640, 480, 8, 1};
constexpr DisplayMode kWindow640x480x16{640, 480, 16, 0};

class DisplayFixture : public ::testing::Test {
  protected:
    DisplayFixture() {
        platform::SetCurrent(&system_);
        gDefaultAllocator = &allocator_;
        // Left behind by earlier tests on platforms that are gone.
        gDisplayWindow = platform::kNoWindow;
        gMarkerWindow = platform::kNoWindow;
    }
    ~DisplayFixture() override {
        display_.reset();
        gDefaultAllocator = nullptr;
        platform::SetCurrent(nullptr);
    }

    // A new display, initialised.
    i16 Start(DisplayConfig config = {}) {
        display_.reset();  // the old display goes before the new one looks for a running copy
        display_ = std::make_unique<Display>();
        return display_->Init(&config);
    }
    // Started and switched to the mode; the copy log starts empty.
    i16 StartIn(const DisplayMode& mode) {
        if (const i16 result = Start()) return result;
        const i16 result = display_->SetMode(&mode);
        system_.ClearCopyLog();
        return result;
    }

    DirectDrawDisplay& Device() { return *static_cast<DirectDrawDisplay*>(display_->device); }
    DirectDrawSurfaceImage& ScreenImage() { return *Device().screen; }
    const platform::HeadlessScreen& Headless() const { return system_.Screen(); }

    // Empties the window message queue as the program's pump does.
    void Pump() {
        platform::Message msg;
        while (system_.PeekMessage(&msg)) {
            system_.TranslateMessage(msg);
            system_.DispatchMessage(msg);
        }
    }

    platform::HeadlessPlatform system_;
    MemAllocator allocator_{"Display Test"};
    std::unique_ptr<Display> display_;
};
