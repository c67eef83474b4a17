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

#include "bench/BenchWorld.h"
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

// Builds a scene from generated sprites and times its frames in two ways, with a few sprites
// moving and with the whole screen invalidated. The sprites are encoded into a packed library,
// which the headless world opens, and are then loaded back by name as drawables, so the library
// must be written before the stage is built. Both kinds of frame end in the same step, which
// advances the clock and ticks the stage. Fixed seeds keep the scene equal from run to run.
constexpr int kSprites = 30;
constexpr int kMoving = 10;
// 1000 / 12 is 83.3, so 84 is the first whole number of milliseconds that covers a frame period.
constexpr u32 kFrameMs = 84;

// A round picture of noise and solid stretches with hidden corners.
RlePicture Blob(std::mt19937& random, u32 w, u32 h) {
    RlePicture p{IndexImage(w, h), {}};
    const double cx = w / 2.0, cy = h / 2.0;
    const u8 solid = u8(1 + random() % 255);
    for (u32 y = 0; y < h; ++y) {
        for (u32 x = 0; x < w; ++x) {
            // Offsets are scaled by the half sizes, so the unit circle becomes an ellipse touching
            // all four sides; w and h must not be 0.
            const double dx = (x - cx) / cx, dy = (y - cy) / cy;
            const bool inside = dx * dx + dy * dy <= 1.0;
            // Inside, 8-pixel tiles form diagonal bands, and each third band is noise: at y = 0, x
            // from 0 to 7 is noise, 8 to 23 solid, 24 to 31 noise again.
            p.indices.At(x, y) = !inside ? 0 : (x / 8 + y / 8) % 3 ? solid : u8(1 + random() % 255);
        }
    }
    return p;
}

// The headless world of one benchmark run.
class HubScene {
  public:
    HubScene() {
        WriteLibrary();
        Build();
    }
    ~HubScene() { stage_.reset(); }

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
    // No sprite moves here; the invalidated rectangle alone makes the stage redraw everything.
    void FullFrame() {
        const Rect all{0, 0, 640, 480};
        stage_->InvalidateRect(&all);
        Step();
    }
    size_t Copies() const { return world_.system.Screen().copies.size(); }

  private:
    // The sprite is the one handed to the stage in Build; nothing here deletes it.
    struct Mover {
        Sprite* sprite;
        i16 dx, dy;
    };

    // The clock moves on before the tick, so that the stage finds a new frame due. Emptying the
    // copy log keeps it from growing with the iteration count.
    void Step() {
        world_.system.Advance(kFrameMs);
        stage_->Tick();
        world_.system.ClearCopyLog();
    }

    void WriteLibrary() {
        std::mt19937 random(20261221);
        PackedFileWriter writer;
        std::string error;
        for (int i = 0; i < kSprites; ++i) {
            // Sides run from 64 to 200 pixels.
            const u32 w = 64 + random() % 137, h = 64 + random() % 137;
            // Build asks for the same type and name, so the two must change together.
            writer.Add(FourCC("BMPC"), "Sprite" + std::to_string(i) + ".bmc",
                       EncodeRleBitmapEntry(Blob(random, w, h), RleEntryOptions{}), error);
        }
        world_.OpenLibrary(writer, "Hub.dat");
    }

    void Build() {
        stage_ = std::make_unique<Stage>(12, nullptr);
        auto* back = new OffscreenBitmap(640, 480, 16, 0);
        for (u32 y = 0; y < 480; ++y) {
            u16* row = reinterpret_cast<u16*>(back->buffer.pixels + i64(back->buffer.rowBytes) * y);
            // Both ramps reach 30 (639 * 31 / 640 and 479 * 31 / 480), so each stays within its
            // five bits, and the last pixel is 30 + 30 * 1024 = 30750.
            for (u32 x = 0; x < 640; ++x) row[x] = u16((x * 31 / 640) | ((y * 31 / 480) << 10));
        }
        stage_->SetBackground(new DrawableImage(back, 1), 1, 1);
        // A generator of its own keeps the layout independent of how many numbers the pictures
        // used up.
        std::mt19937 random(7);
        for (int i = 0; i < kSprites; ++i) {
            const std::string name = "Sprite" + std::to_string(i) + ".bmc";
            const Point at{i16(random() % 540), i16(random() % 380)};
            auto* s = new DrawableSprite(FourCC("BMPC"), name.c_str(), &at, i16(10 + i), false);
            stage_->AddDrawable(s, 1);
            // Neither step can be 0, so a mover shifts on both axes.
            if (i < kMoving) movers_.push_back({s, i16(1 + random() % 4), i16(1 + random() % 3)});
        }
        stage_->ResumeUpdates();
        Step();  // the first frame draws everything
    }

    // Declared first, so it is built before the stage and outlives it.
    BenchWorld world_;
    std::unique_ptr<Stage> stage_;
    std::vector<Mover> movers_;
};

void BM_StageFrame_Hub(benchmark::State& state) {
    // Loading and the first whole draw happen here, outside the timed loop.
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
