// One stage frame of a hub-like screen: a full-screen background under 30 run-length
// sprites, 10 of them moving, stepped, redrawn and copied to a headless window. The
// budget of a frame at 12 frames a second is 83 ms; a moving frame should stay well
// under 1% of it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/MemAllocator.h"
#include "engine/core/WindowProc.h"
#include "engine/display/BlitterRegistry.h"
#include "engine/display/Display.h"
#include "engine/display/DisplayWindow.h"
#include "engine/display/OffscreenBitmap.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "engine/resources/BitmapConverters.h"
#include "engine/resources/PackedResFile.h"
#include "engine/resources/ResourceManager.h"
#include "engine/startup/StandardServices.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tools/lib/PackedFileWriter.h"
#include "tools/lib/RleEncoder.h"

namespace {

constexpr int kSprites = 30;
constexpr int kMoving = 10;
constexpr u32 kFrameMs = 84;

// A round picture of noise and solid stretches with hidden corners.
RlePicture Blob(std::mt19937& random, u32 w, u32 h) {
    RlePicture p{IndexImage(w, h), {}};
    const double cx = w / 2.0, cy = h / 2.0;
    const u8 solid = u8(1 + random() % 255);
    for (u32 y = 0; y < h; ++y) {
        for (u32 x = 0; x < w; ++x) {
            const double dx = (x - cx) / cx, dy = (y - cy) / cy;
            const bool inside = dx * dx + dy * dy <= 1.0;
            p.indices.At(x, y) = !inside ? 0 : (x / 8 + y / 8) % 3 ? solid : u8(1 + random() % 255);
        }
    }
    return p;
}

// The headless world of one benchmark run.
class HubScene {
  public:
    HubScene() {
        platform::SetCurrent(&system_);
        gDisplayWindow = platform::kNoWindow;
        gMarkerWindow = platform::kNoWindow;
        app_ = std::make_unique<Application>();
        app_->Init(nullptr);
        display_ = std::make_unique<Display>();
        DisplayConfig config;
        display_->Init(&config);
        const DisplayMode mode{640, 480, 16, 1};
        display_->SetMode(&mode);
        app_->display = display_.get();
        resources_ = std::make_unique<ResourceManager>();
        RegisterStandardBlitters();
        RegisterBitmapConverters(*resources_);
        WriteLibrary();
        Build();
    }
    ~HubScene() {
        stage_.reset();
        resources_->RemoveLibrary(library_.get());
        library_.reset();
        resources_.reset();
        std::filesystem::remove_all(root_);
        ClearBlitters();
        app_->display = nullptr;
        display_.reset();
        app_.reset();
        gDefaultAllocator = nullptr;
        platform::SetCurrent(nullptr);
    }

    // Moves the moving sprites, bouncing off the edges, and steps one frame.
    void Frame() {
        for (Mover& m : movers_) {
            const Rect* r = m.sprite->GetBounds();
            if (r->left + m.dx < 0 || r->right + m.dx > 640) m.dx = i16(-m.dx);
            if (r->top + m.dy < 0 || r->bottom + m.dy > 480) m.dy = i16(-m.dy);
            m.sprite->MoveBy(m.dx, m.dy);
        }
        Step();
    }
    void FullFrame() {
        const Rect all{0, 0, 640, 480};
        stage_->InvalidateRect(&all);
        Step();
    }
    size_t Copies() const { return system_.Screen().copies.size(); }

  private:
    struct Mover {
        Sprite* sprite;
        i16 dx, dy;
    };

    void Step() {
        system_.Advance(kFrameMs);
        stage_->Tick();
        system_.ClearCopyLog();
    }

    void WriteLibrary() {
        std::mt19937 random(20261221);
        PackedFileWriter writer;
        std::string error;
        for (int i = 0; i < kSprites; ++i) {
            const u32 w = 64 + random() % 137, h = 64 + random() % 137;
            writer.Add(FourCC("BMPC"), "Sprite" + std::to_string(i) + ".bmc",
                       EncodeRleBitmapEntry(Blob(random, w, h), RleEntryOptions{}), error);
        }
        char pattern[] = "/tmp/vintrel-stagebench-XXXXXX";
        root_ = mkdtemp(pattern);
        const std::vector<u8> packed = writer.Build(0);
        std::ofstream(root_ + "/Hub.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(packed.data()), std::streamsize(packed.size()));
        library_ = std::make_unique<PackedResFile>((root_ + "/Hub.dat").c_str());
        resources_->AddLibrary(library_.get());
    }

    void Build() {
        stage_ = std::make_unique<Stage>(12, nullptr);
        auto* back = new OffscreenBitmap(640, 480, 16, 0);
        for (u32 y = 0; y < 480; ++y) {
            u16* row = reinterpret_cast<u16*>(back->buffer.pixels + i64(back->buffer.rowBytes) * y);
            for (u32 x = 0; x < 640; ++x) row[x] = u16((x * 31 / 640) | ((y * 31 / 480) << 10));
        }
        stage_->SetBackground(new DrawableImage(back, 1), 1, 1);
        std::mt19937 random(7);
        for (int i = 0; i < kSprites; ++i) {
            const std::string name = "Sprite" + std::to_string(i) + ".bmc";
            const Point at{i16(random() % 540), i16(random() % 380)};
            auto* s = new DrawableSprite(FourCC("BMPC"), name.c_str(), &at, i16(10 + i), false);
            stage_->AddDrawable(s, 1);
            if (i < kMoving) movers_.push_back({s, i16(1 + random() % 4), i16(1 + random() % 3)});
        }
        stage_->ResumeUpdates();
        Step();  // the first frame draws everything
    }

    platform::HeadlessPlatform system_;
    std::unique_ptr<Application> app_;
    std::unique_ptr<Display> display_;
    std::unique_ptr<ResourceManager> resources_;
    std::string root_;
    std::unique_ptr<PackedResFile> library_;
    std::unique_ptr<Stage> stage_;
    std::vector<Mover> movers_;
};

void BM_StageFrame_Hub(benchmark::State& state) {
    HubScene scene;
    for (auto _ : state) scene.Frame();
}
BENCHMARK(BM_StageFrame_Hub)->Unit(benchmark::kMicrosecond);

void BM_StageFrame_FullRedraw(benchmark::State& state) {
    HubScene scene;
    for (auto _ : state) scene.FullFrame();
}
BENCHMARK(BM_StageFrame_FullRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace
