#pragma once
// What the item-list, dialog and edit-field tests share: item kinds of their own
// registered for the length of a test, a push item that fires on a release inside it,
// the layout font registered as font 7, and scripted passes of the main loop: each
// pass runs the next step of a script, whose headless input the pass after delivers.
#include <deque>
#include <functional>
#include <memory>

#include "engine/core/TimerQueue.h"
#include "engine/drawables/Font.h"
#include "engine/drawables/ItemCreator.h"
#include "tests/drawables/FontFixtures.h"
#include "tests/drawables/ItemFixtures.h"

constexpr u32 kItmType = FourCC("ITM#");
constexpr u32 kTestFont = 7;

// Fires its command when released inside itself after a press; notes every release.
class PushItem : public Hilite {
  public:
    PushItem(const Rect& r, u32 itemNumber) : Hilite(&r, itemNumber, nullptr, 0) {}
    bool Draw(DrawPort* port, const Rect* area);
    bool MouseDown(Point*, u16, u32, u16) override { return true; }
    void MouseUp(Point* p) override {
        releases.push_back(*p);
        if (Contains(p)) SendCommand();
    }
    std::vector<Point> releases;
};

// "Push" (interactive) builds a PushItem over the record's rectangle; "Probe" a
// ProbeDrawable; "Null" reads one number and builds nothing. Each creator notes the
// rectangle it was handed.
class ItemKindTest : private FontServices, public ItemTest {
  protected:
    ItemKindTest();
    ~ItemKindTest() override;

    static std::vector<Rect> handed;
};

// Font 7 of the application: the layout font (letters 5 wide, line height 6).
class FontItemTest : public ItemKindTest {
  protected:
    FontItemTest();
    ~FontItemTest() override;
    Font* font = nullptr;  // the application's, removed with the test
};

// Runs one step per main-loop pass, as the program's idle pass would. Once the steps
// are used up it lets a few passes go by, then clears the running flag, so a loop
// that never ends fails instead of hanging.
class Script {
  public:
    explicit Script(Application* app);
    ~Script();
    void Then(std::function<void()> step) { steps_.push_back(std::move(step)); }
    bool RanOut() const { return ranOut_; }

  private:
    static void Pass(void* self);
    Application* app_;
    std::deque<std::function<void()>> steps_;
    u16 id_ = 0;
    int spare_ = 20;
    bool ranOut_ = false;
};
