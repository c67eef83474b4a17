// What moves the whole screen: timed busy waits, fades through the display's level,
// horizontal scrolling of the stage, and the standard buttons drawn into a screen's
// own view picture.
#include <algorithm>

#include "engine/core/SystemUtil.h"
#include "engine/core/TimerQueue.h"
#include "engine/display/DirtyBitmap.h"
#include "engine/display/Display.h"
#include "engine/drawables/Stage.h"
#include "game/framework/App.h"
#include "game/framework/BlackPalette.h"
#include "game/framework/HelpButton.h"
#include "game/framework/Screen.h"
#include "game/framework/TextBox.h"

namespace {

constexpr double kFadeOutSeconds = 0.5;
constexpr double kScrollInterval = 1.0 / 24.0;
constexpr double kPausedScrollRetry = 0.5;
constexpr i16 kLongestScrollStep = 32;
// Upper layer limit given to ScrollBy. The captions at 31998 and 31999 and the cursors at 32000
// lie above it.
constexpr u16 kHighestScrolledLayer = 16000;

Display* AppDisplay() {
    App* app = TheApp();
    return app ? app->display : nullptr;
}

double FadeLevel(Display& display) {
    double level = 1.0;
    display.GetFadeLevel(&level);
    return level;
}

}  // namespace

void Screen::RedrawWhole() {
    if (!stage) return;
    const Rect whole{0, 0, 640, 480};
    stage->InvalidateRect(&whole);
    stage->Refresh(1);
}

// Blocks the caller and ticks the stage meanwhile. A length of zero or less returns at once.
void Screen::Wait(double seconds) {
    const double end = GetSeconds() + seconds;
    while (GetSeconds() < end) {
        if (stage) stage->Tick();
    }
}

// Takes one of three ways: an 8-bit screen fades its palette, a length of zero switches at once,
// and otherwise the display's fade level is ramped with a full redraw per pass.
void Screen::FadeIn(const PaletteEntry* entries, double seconds) {
    Display* display = AppDisplay();
    if (!display || !entries) return;
    if (DirtyBitmap* port = display->GetScreen(); port && port->depth == 8) {
        display->FadePalette(0, 256, entries, seconds);
        return;
    }
    // Also keeps zero away from the division in the ramp below.
    if (seconds == 0.0) {
        display->SetPalette(0, 256, entries);
        RedrawWhole();
        return;
    }
    // The ramp never goes brighter than normal; the brightness comes at its end.
    const double brightness = FadeLevel(*display);
    // The level drops to 0 before the new palette is set; the other way round, the new colours
    // would be set at full level before the ramp.
    display->SetFadeLevel(0.0);
    display->SetPalette(0, 256, entries);
    const double start = GetSeconds();
    for (double now = start; now < start + seconds; now = GetSeconds()) {
        // With brightness 1.5 over 2 seconds, the level is 0.75 after 1 second. After 1.6 seconds
        // the formula gives 1.2, which is held at 1.0 until the final call sets 1.5.
        display->SetFadeLevel(std::min((now - start) * brightness / seconds, 1.0));
        RedrawWhole();
    }
    display->SetFadeLevel(brightness);
    RedrawWhole();
}

void Screen::FadeOut() {
    HideCursorAndStopHelp();
    Display* display = AppDisplay();
    if (!display) return;
    const double brightness = FadeLevel(*display);
    if (stage) {
        const double end = GetSeconds() + kFadeOutSeconds;
        for (;;) {
            // Capping the time at the end makes the last pass draw at exactly level 0, however
            // late it comes.
            const double now = std::min(GetSeconds(), end);
            // The factor 2.0 is 1 / kFadeOutSeconds, so the two must change together. With 0.25
            // seconds left and brightness 1.0 the level is 0.5.
            display->SetFadeLevel((end - now) * brightness * 2.0);
            RedrawWhole();
            if (now >= end) break;
        }
    }
    ClearScreenPort(display);
    if (stage) {
        // The screen is black by now: the level is back for the next screen, and this
        // one draws nothing more.
        display->SetFadeLevel(brightness);
        stage->HoldUpdates();
    }
}

// If a step is already waiting, just the target changes and that step reads it. Starting another
// here would run two chains of timers at once.
void Screen::ScrollTo(i16 x) {
    scrollTarget = x;
    if (scrollTimer == 0) ScrollStep();
}

// Moves the stage by one step and posts itself again until the background's left edge equals
// scrollTarget, then sends kScreenScrollDone.
void Screen::ScrollStep() {
    scrollTimer = 0;
    App* app = TheApp();
    if (!app || !app->timerQueue) return;
    const Event step = MakeEvent(this, nullptr, kScreenScrollStep);
    // A paused screen does not move; it looks again every half second, so the scroll resumes by
    // itself.
    if (pauseCount != 0) {
        scrollTimer = app->timerQueue->PostEvent(kPausedScrollRetry, 1, &step, this);
        return;
    }
    if (!stage || !stage->background) return;
    const double start = GetSeconds();
    const i16 current = stage->background->GetBounds()->left;
    // A scroll to the place already reached ends here, without kScreenScrollDone.
    if (current == scrollTarget) return;
    // From 0 to -70 the steps are -32, -32 and -6. The subtraction is done in int, so distant i16
    // positions do not overflow before the clamp.
    const i16 delta = i16(std::clamp(scrollTarget - current, -int(kLongestScrollStep), int(kLongestScrollStep)));
    stage->ScrollBy(delta, 0, 1, 0, kHighestScrolledLayer);
    stage->Refresh(1);
    // The picture has moved under a pointer that may be still, so its last position is replayed to
    // bring the help and the tip up to date.
    Point last = app->lastPointer;
    MouseMoved(&last);
    if (stage->background->GetBounds()->left != scrollTarget) {
        // The time this step took counts towards the interval of about 41.7 ms: after 10 ms of
        // work it waits 31.7 ms, and after 50 ms it does not wait.
        const double delay = std::max(0.0, kScrollInterval - (GetSeconds() - start));
        scrollTimer = app->timerQueue->PostEvent(delay, 1, &step, this);
        return;
    }
    Event done = MakeEvent(this, nullptr, kScreenScrollDone);
    HandleEvent(&done);
}

void Screen::DrawStandardButtons(DrawPort* port) {
    if (!port) return;
    if (backButton) backButton->DrawClipped(port, nullptr, false);
    if (helpButton) helpButton->DrawClipped(port, nullptr, false);
    if (voiceCaption) voiceCaption->DrawClipped(port, nullptr, false);
}
