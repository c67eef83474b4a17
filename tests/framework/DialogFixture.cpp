/*
 * Drives dialogs from inside the call that shows them. The constructor starts the program and puts
 * the host screen on it; the screen's backdrop calls back on each draw. When that callback finds a
 * modal dialog with a dispatcher it has not met, it adds a probe there and types F2, and the probe
 * runs the first queued step. Each further step needs another F2, typed by Continue.
 */
#include "tests/framework/DialogFixture.h"

#include "engine/core/Application.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/String.h"
#include "engine/display/Primitives.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/Dialog.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Font.h"
#include "engine/drawables/ImageButton.h"
#include "engine/drawables/Stage.h"
#include "game/framework/App.h"
#include "game/framework/SharedAssets.h"
#include "tests/support/RunningDialog.h"

namespace {
// F2 as the engine names it; Continue types the platform's code for the same key, so the two must
// change together.
constexpr u16 kStepKey = kKeyF1 + 1;
constexpr u8 kHostColour = 40;
}  // namespace

HookSprite::HookSprite(std::function<void()> onDraw) : Sprite(0), onDraw_(std::move(onDraw)) {
    bounds = Rect{0, 0, 640, 480};
}

bool HookSprite::Draw(DrawPort* port, const Rect* area) {
    // Stripes, so that anything left over shows.
    for (i16 y = area->top; y < area->bottom; ++y) {
        const Rect row{area->left, y, area->right, i16(y + 1)};
        // Bands of 16 rows cycle through four colours: row 20 gives 20 / 16 % 4 = 1, so colour 41.
        FillImageRect(port, &row, u8(kHostColour + y / 16 % 4), area);
    }
    if (onDraw_) onDraw_();
    return true;
}

void HostScreen::Enter() {
    Screen::Enter();
    stage->AddDrawable(new HookSprite(onDraw_), 1);
    SetAppCursor(NormalCursor);
    stage->ResumeUpdates();
}

bool HostScreen::HandleEvent(Event* event) {
    if (event->type != kHostTimerEvent) return Screen::HandleEvent(event);
    arrivals.push_back(system_->Now());
    return true;
}

bool StepProbe::KeyDown(u16 key, u32) {
    if (key != kStepKey) return false;
    next_();
    return true;
}

DialogTest::DialogTest() {
    EXPECT_EQ(driver.StartAndSettle(), 0);
    // EXPECT does not stop the constructor, so without an app it leaves here and host stays null.
    if (!app()) return;
    host = new HostScreen(kHostScreenId, &driver.system(), [this] { OnHostDrawn(); });
    app()->ReplaceScreen(host, 1);
    driver.Step(3);
}

DialogTest::~DialogTest() {
    // The dispatchers hold bare pointers to the probes, so the program shuts down before they are
    // deleted.
    driver.Shutdown();
    probes_.clear();
}

void DialogTest::Continue() { Type(platform::kVkF1 + 1); }

void DialogTest::OnHostDrawn() {
    App* a = app();
    if (!a || a->modalDepth == 0 || !host || a->dispatcher == host->ownDispatcher) return;
    // The backdrop is drawn again and again while a dialog is open; one probe for each dispatcher
    // keeps the steps from being started twice.
    for (const auto& probe : probes_) {
        if (probe->dispatcher == a->dispatcher) return;
    }
    // A dialog has just shown: its steps begin.
    probes_.push_back(std::make_unique<StepProbe>([this] { RunNextStep(); }));
    a->dispatcher->AddHandler(probes_.back().get());
    Continue();
}

void DialogTest::RunNextStep() {
    if (steps_.empty()) return;
    // Taken off the queue before it runs, because a step may queue others or open a dialog that
    // runs the next one.
    std::function<void()> step = std::move(steps_.front());
    steps_.pop_front();
    step();
}

Dialog* DialogTest::OpenDialog() { return RunningDialog(host ? host->stage : nullptr, app()->dispatcher); }

std::string DialogTest::ItemText(u32 number) { return DialogItemText(OpenDialog(), number); }

int DialogTest::FontCount(u32 number) {
    int n = 0;
    for (auto* node = app()->fonts.First(); node != app()->fonts.Head(); node = node->next) {
        n += node->item->GetNumber() == number;
    }
    return n;
}
