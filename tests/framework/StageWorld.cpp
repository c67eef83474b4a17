#include "tests/framework/StageWorld.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/MemAllocator.h"
#include "engine/core/ResourceBlock.h"
#include "engine/core/WindowProc.h"
#include "engine/display/BlitterRegistry.h"
#include "engine/display/DirtyBitmap.h"
#include "engine/display/DisplayWindow.h"
#include "engine/display/PaletteManager.h"
#include "engine/resources/BitmapConverters.h"
#include "engine/startup/StandardServices.h"
#include "tests/framework/DrawableResources.h"
#include "tools/lib/PackedFileWriter.h"

namespace {
constexpr DisplayMode kScreenMode{640, 480, 16, 1};
constexpr u32 kFrameMs = 84;

std::vector<u8> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

StageWorld::StageWorld(bool is565) {
    platform::SetCurrent(&system);
    system.DisplayConfig().format16 = is565 ? platform::Format565() : platform::Format555();
    gDisplayWindow = platform::kNoWindow;
    gMarkerWindow = platform::kNoWindow;
    system.SetTime(now_);
    app = std::make_unique<Application>();
    app->Init(nullptr);
    display = new Display();
    DisplayConfig config;
    EXPECT_EQ(display->Init(&config), 0);
    EXPECT_EQ(display->SetMode(&kScreenMode), 0);
    app->display = display;
    RegisterStandardBlitters();
    resources = new ResourceManager();
    RegisterBitmapConverters(*resources);

    PackedFileWriter writer;
    std::string error;
    for (DrawableResource& r : DrawableResources()) EXPECT_TRUE(writer.Add(r.type, r.name, r.bytes, error)) << error;
    EXPECT_TRUE(writer.Add("FONT", kPageFontName, ReadFile(VINTREL_PAGE_FONT), error)) << error;
    char pattern[] = "/tmp/vintrel-framework-XXXXXX";
    root_ = mkdtemp(pattern);
    const std::vector<u8> packed = writer.Build(0);
    const std::string path = root_ + "/Demo.dat";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(packed.data()), std::streamsize(packed.size()));
    library_ = std::make_unique<PackedResFile>(path.c_str());
    EXPECT_EQ(resources->AddLibrary(library_.get()), 0);

    const std::vector<PaletteEntry> colours = DrawablePalette();
    EXPECT_TRUE(display->GetPaletteManager()->SetPalette(kWorldSlot, 0, u32(colours.size()), colours.data()));
    stage = std::make_unique<Stage>(12, nullptr);
    stage->ResumeUpdates();
}

StageWorld::~StageWorld() {
    stage.reset();
    resources->RemoveLibrary(library_.get());
    library_.reset();
    delete resources;
    std::filesystem::remove_all(root_);
    ClearBlitters();
    app->display = nullptr;
    delete display;
    app.reset();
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
