#pragma once
// A bare stage for the framework's drawables: a headless platform with its stepped
// clock, an application with its allocator, timer queue and dispatcher, a 640 x 480
// 16-bit display in either layout, the standard blitters, a resource manager over the
// fixture set's two data files, and a stage at 12 frames a second. The drawables'
// palette is in kWorldSlot.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/display/Display.h"
#include "engine/drawables/Font.h"
#include "engine/drawables/Stage.h"
#include "engine/resources/PackedResFile.h"
#include "engine/resources/ResourceManager.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tools/data/recipes/FixtureDrawableResources.h"

constexpr u32 kWorldSlot = 5;

class StageWorld {
  public:
    explicit StageWorld(bool is565 = true);
    ~StageWorld();

    // One stage frame: the clock moves one frame on and the main loop passes once.
    void Frame();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // The screen image.
    u16 Pixel(int x, int y);
    void FillScreen(u16 value);

    platform::HeadlessPlatform system;
    std::unique_ptr<Application> app;
    Display* display = nullptr;  // the application's
    std::unique_ptr<Stage> stage;

  private:
    std::unique_ptr<PackedResFile> main_;
    std::unique_ptr<PackedResFile> language_;
    u32 now_ = 1000;
};
