#pragma once
// The program started headless on the fixture set with a screen of its own (id 52)
// under the dialogs. A dialog runs inside the call that shows it, so the test acts
// while it is open through steps: once the dialog shows, a probe joins the dialog's
// dispatcher and each F2 typed runs the next step, which can look at the dialog and
// type further keys for the dialog's next pass.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EventHandler.h"
#include "engine/drawables/Sprite.h"
#include "game/framework/Screen.h"
#include "tests/support/ProgramDriver.h"

class Dialog;

constexpr u16 kHostScreenId = 52;
constexpr u32 kHostTimerEvent = 7000;

class HostScreen;

// The host's backdrop: fills the screen and tells the fixture each time it is drawn.
class HookSprite : public Sprite {
  public:
    explicit HookSprite(std::function<void()> onDraw);
    bool Draw(DrawPort* port, const Rect* area) override;

  private:
    std::function<void()> onDraw_;
};

class HostScreen : public Screen {
  public:
    HostScreen(u16 id, platform::HeadlessPlatform* system, std::function<void()> onDraw)
        : id_(id), system_(system), onDraw_(std::move(onDraw)) {}
    u16 GetScreenId() override { return id_; }
    void Enter() override;
    // Notes the clock at each of its timed events.
    bool HandleEvent(Event* event) override;
    std::vector<u32> arrivals;

  private:
    u16 id_;
    platform::HeadlessPlatform* system_;
    std::function<void()> onDraw_;
};

// Takes F2 on a dialog's dispatcher and runs the fixture's next step.
class StepProbe : public EventHandler {
  public:
    explicit StepProbe(std::function<void()> next) : EventHandler(false, false, true, 0, 60000), next_(next) {}
    bool KeyDown(u16 key, u32 modifiers) override;

  private:
    std::function<void()> next_;
};

class DialogTest : public ::testing::Test {
  protected:
    DialogTest();
    ~DialogTest() override;

    // A step for the dialog open at the time.
    void Then(std::function<void()> step) { steps_.push_back(std::move(step)); }
    // Keys for the dialog's next pass.
    void Type(std::uint32_t virtualKey) { driver.system().TypeKey(virtualKey); }
    void Continue();  // F2: the next step

    App* app() { return driver.app(); }
    // The dialog whose dispatcher is current: the content of the stage's top member.
    Dialog* OpenDialog();
    // The text of a Caption item or the caption of an ImageButton of the open dialog.
    std::string ItemText(u32 number);
    int FontCount(u32 number);
    int StepsLeft() const { return int(steps_.size()); }
    int DialogsSeen() const { return int(probes_.size()); }

    ProgramDriver driver;
    HostScreen* host = nullptr;

  private:
    void OnHostDrawn();
    void RunNextStep();

    std::deque<std::function<void()>> steps_;
    std::vector<std::unique_ptr<StepProbe>> probes_;
};
