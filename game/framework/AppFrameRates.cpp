// How fast this machine draws: twelve full-screen copies, twelve plain and twelve
// blended draws of a picture, timed once at start-up. Screens leave out costly
// animation on slow machines.
#include <algorithm>
#include <cmath>

#include "engine/core/SystemUtil.h"
#include "engine/display/Blitter8.h"
#include "engine/display/DirtyBitmap.h"
#include "engine/display/Display.h"
#include "engine/display/Palette.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/DrawableImage.h"
#include "game/framework/App.h"
#include "game/framework/AppSettings.h"
#include "game/framework/Screen.h"

namespace {

constexpr int kPasses = 12;
constexpr u32 kMaxRate = 1000;
constexpr u32 kMeasureSlot = 1;
constexpr u8 kHalfBlend = 16;

// Frames a second of twelve passes; a clock that did not move (or went back) and
// anything faster count as the top rate.
u32 RateOf(double seconds) {
    // For example, twelve passes in 0.5 seconds give 24, and in 0.7 seconds 17, since the fraction
    // is cut off.
    const float sum = float(seconds);
    // Written as a negated comparison so that a sum that is not a number takes this way out too.
    if (!(sum > 0.0f)) return kMaxRate;
    const float rate = std::trunc(float(kPasses) / sum);
    // The limit is applied before the conversion, because a float too large for u32 has no defined
    // result.
    return rate >= float(kMaxRate) ? kMaxRate : u32(rate);
}

template <class Body>
double Timed(Body body) {
    // The result is the time of all the passes together, not of one; RateOf divides the pass count
    // by it.
    const double start = GetSeconds();
    for (int i = 0; i < kPasses; ++i) body();
    return GetSeconds() - start;
}

}  // namespace

// Fixed rates from the settings skip the drawing altogether. Otherwise the copy to the display is
// timed once and its time added to both the plain and the blended draws, so each rate stands for a
// draw plus a full copy. Without a display or screen image the rates keep the values they had.
void App::MeasureFrameRates() {
    const AppSettings& settings = GetAppSettings();
    if (settings.fixedFrameRates) {
        renderFrameRate = settings.renderFrameRate;
        blendFrameRate = settings.blendFrameRate;
        return;
    }
    DirtyBitmap* screen = display ? display->GetScreen() : nullptr;
    if (!screen) return;
    screen->Fill16(0);
    const double copy = Timed([this] { display->UpdateRect(0, 0, 640, 480); });

    PaletteManager* palettes = display->paletteManager;
    palettes->LoadPalette(kMeasureSlot, "AS_EST_Talmere.act");
    if (Palette* palette = palettes->GetPalette(kMeasureSlot)) palette->BuildBlendTable(false);
    DrawableImage picture(FourCC("BMPX"), "AS_Est_Talmere.bmc");
    picture.SetPaletteSlot(kMeasureSlot);
    DrawPort port;
    port.image = screen;
    // If the lock fails both rates stay as they were, but the palette slot is still released and
    // the screen cleared below.
    if (screen->Lock(&port.pixels, &port.rowBytes)) {
        const auto draw = [&picture, &port] { picture.Draw(&port, picture.GetBounds()); };
        // With 0.25 seconds of copying and 0.25 of drawing the rate is 24; blended draws of 0.5
        // seconds would give 16.
        renderFrameRate = RateOf(Timed(draw) + copy);
        Blitter8Blended blended;
        blended.level = kHalfBlend;
        // The image's own blitter is kept and put back after the timing, because blended is a
        // local that ends with this block while the image would still point to it.
        Blitter* plain = picture.image ? picture.image->GetBlitter() : nullptr;
        if (picture.image) picture.image->SetBlitter(&blended);
        blendFrameRate = RateOf(Timed(draw) + copy);
        if (picture.image) picture.image->SetBlitter(plain);
        screen->Unlock();
    }
    palettes->ReleasePalette(kMeasureSlot);
    // Wipes the test picture from the screen image.
    screen->Fill16(0);
    DebugPrintf("RenderFrameRate: %d\n", int(renderFrameRate));
    DebugPrintf("AlphaFrameRate: %d\n", int(blendFrameRate));
}

bool IsFastRenderMachine() {
    const App* app = TheApp();
    // The rate is a whole number, so 18 is the lowest that passes: twelve draws and copies in
    // about 0.67 seconds or less.
    return app && app->renderFrameRate > 17;
}

bool IsFastAlphaMachine() {
    const App* app = TheApp();
    // Here 9 is the lowest that passes, about 1.33 seconds for the twelve. Without an App both
    // tests answer false.
    return app && app->blendFrameRate > 8;
}
