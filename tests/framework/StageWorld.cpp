/*
 * Builds a running engine for a test, drives it one frame at a time and reads or fills the
 * screen's pixels. The constructor installs the platform first, then the services, the
 * application, the display mode, the resource libraries and the stage; the destructor starts from
 * the stage and leaves the platform for last. Frame() moves the clock before it runs the main
 * loop, and the pixel methods reach the display's screen bitmap under a lock.
 */
#include "tests/framework/StageWorld.h"

#include <gtest/gtest.h>

#include "engine/core/EngineServices.h"
#include "engine/core/MemAllocator.h"
#include "engine/core/WindowProc.h"
#include "engine/display/DirtyBitmap.h"
#include "engine/display/DisplayWindow.h"
#include "engine/display/PaletteManager.h"
#include "engine/startup/StandardServices.h"

namespace {
constexpr DisplayMode kScreenMode{640, 480, 16, 1};
// A twelfth of a second is 83.3 ms; rounded up to 84, a step covers a whole frame of the
// 12-a-second stage.
constexpr u32 kFrameMs = 84;
}  // namespace

StageWorld::StageWorld(bool is565) {
    platform::SetCurrent(&system);
    system.DisplayConfig().format16 = is565 ? platform::Format565() : platform::Format555();
    system.SetTime(now_);
    gDisplayWindow = platform::kNoWindow;
    gMarkerWindow = platform::kNoWindow;
    // The engine's own start-up: allocator, timers, dispatcher, converters, display
    // and blitters, without sound.
    InstallEngineServices();
    app = std::make_unique<Application>();
    DisplayConfig displayConfig;
    u8 noSound = 0;
    AppConfig config{&displayConfig, &noSound};
    EXPECT_EQ(app->Init(&config), 0);
    display = app->display;
    EXPECT_EQ(display->SetMode(&kScreenMode), 0);
    const std::string folder = VINTREL_FIXTURE_DATA;
    main_ = std::make_unique<PackedResFile>((folder + "/Demo.dat").c_str());
    language_ = std::make_unique<PackedResFile>((folder + "/DemoLang.dat").c_str());
    EXPECT_EQ(app->resources->AddLibrary(main_.get()), 0);
    EXPECT_EQ(app->resources->AddLibrary(language_.get()), 0);
    EXPECT_TRUE(display->GetPaletteManager()->LoadPalette(kWorldSlot, kDrawablesPalette));
    stage = std::make_unique<Stage>(12, nullptr);
    stage->ResumeUpdates();
}

StageWorld::~StageWorld() {
    // The stage goes while display and resources still exist. The files go after the application,
    // because its resource manager was given bare pointers to them.
    stage.reset();
    display->GetPaletteManager()->ReleasePalette(kWorldSlot);
    app->resources->RemoveLibrary(language_.get());
    app->resources->RemoveLibrary(main_.get());
    app.reset();
    language_.reset();
    main_.reset();
    SetEngineServices(nullptr);
    // The teardown leaves the default allocator dangling; nothing uses it afterwards.
    gDefaultAllocator = nullptr;
    platform::SetCurrent(nullptr);
}

void StageWorld::Frame() {
    now_ += kFrameMs;
    system.SetTime(now_);
    app->RunOnce();
}

u16 StageWorld::Pixel(int x, int y) {
    u8* pixels = nullptr;
    i32 rowBytes = 0;
    DirtyBitmap* screen = display->GetScreen();
    EXPECT_TRUE(screen->Lock(&pixels, &rowBytes));
    // The row offset is in bytes, so it is added before the cast; x then counts 16-bit pixels.
    // With rowBytes 1280, Pixel(2, 3) reads at byte 3844.
    const u16 v = reinterpret_cast<const u16*>(pixels + i64(rowBytes) * y)[x];
    screen->Unlock();
    return v;
}

void StageWorld::FillScreen(u16 value) {
    u8* pixels = nullptr;
    i32 rowBytes = 0;
    DirtyBitmap* screen = display->GetScreen();
    ASSERT_TRUE(screen->Lock(&pixels, &rowBytes));
    for (int y = 0; y < 480; ++y) {
        u16* row = reinterpret_cast<u16*>(pixels + i64(rowBytes) * y);
        for (int x = 0; x < 640; ++x) row[x] = value;
    }
    screen->Unlock();
}
