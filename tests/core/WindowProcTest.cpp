/*
 * Feeds simulated keys, mouse actions and window messages to the window procedure through the
 * headless platform and compares the text log of calls that reach the application. Pump dispatches
 * what is queued and takes the log, so each comparison covers just what happened since the last
 * one. DisplaySideTest adds recording hooks that write to the same log, which shows the order of
 * display and application calls. Globals such as gApplication, gKeyboardHook and
 * gDisplayWindowHooks carry the state, so tests that change the first two put them back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/KeyCodes.h"
#include "engine/core/KeyboardHook.h"
#include "engine/core/TimerQueue.h"
#include "engine/core/WindowProc.h"
#include "tests/core/HeadlessApp.h"

namespace {

using Calls = std::vector<std::string>;
using namespace platform;

TEST(KeyCodes, VirtualKeysWithoutACharacterGetTheirCodes) {
    // F keys run on from 15, so F10 is 15 + 9 = 24. Code 0 means no special code; F1 - 1 and F12 +
    // 1 test both ends of that range.
    const std::vector<std::pair<std::uint32_t, u16>> table = {
        {kVkHome, 1},   {kVkEnd, 4},     {kVkDelete, 10}, {kVkPrior, 11}, {kVkNext, 12}, {kVkF1, 15}, {kVkF10, 24},
        {kVkF12, 26},   {kVkLeft, 28},   {kVkRight, 29},  {kVkUp, 30},    {kVkDown, 31}, {kVkA, 0},   {kVkReturn, 0},
        {kVkInsert, 0}, {kVkNumpad0, 0}, {kVkF12 + 1, 0}, {kVkF1 - 1, 0}, {kVkShift, 0}, {0, 0},
    };
    for (const auto& [vk, code] : table) EXPECT_EQ(VirtualKeyToKeyCode(vk), code) << "virtual key " << vk;
}

class WindowProcTest : public DisplayWindowTest {
  protected:
    Calls Pump() {
        app->PumpMessages();
        return app->TakeCalls();
    }
    // Takes messages off the queue until it meets the quit message, so anything queued before it
    // is lost.
    bool QuitQueued() {
        Message msg;
        while (system.PeekMessage(&msg)) {
            if (msg.message == kMsgQuit) return true;
        }
        return false;
    }
};

struct KeyCase {
    const char* name;
    std::function<void(HeadlessPlatform&)> keys;
    // Entries read as down or up, the code, then the modifier bits: Ctrl 1, Alt 2, Shift 12 (4 +
    // 8), Caps Lock 16.
    Calls expected;
    bool hook = false;
};

TEST_F(WindowProcTest, KeysReachTheApplicationAsEngineCodes) {
    const std::vector<KeyCase> cases = {
        {"Delete has no character", [](auto& s) { s.TypeKey(kVkDelete); }, {"down 10 0", "up 10 0"}},
        {"a comes down as its character and up as its key", [](auto& s) { s.TypeKey(kVkA); }, {"down 97 0", "up 65 0"}},
        {"Enter stays 13", [](auto& s) { s.TypeKey(kVkReturn); }, {"down 13 0", "up 13 0"}},
        {"arrow", [](auto& s) { s.TypeKey(kVkLeft); }, {"down 28 0", "up 28 0"}},
        {"Ctrl+M is M with Ctrl",
         [](auto& s) {
             // Ctrl+M produces character 13, the same as Enter, so the key must be reported as 77
             // to tell them apart. The modifier's own release comes with its bit already clear.
             s.PressKey(kVkControl);
             s.TypeKey('M');
             s.ReleaseKey(kVkControl);
         },
         {"down 77 1", "up 77 1", "up 17 0"}},
        {"Shift sets both of its bits",
         [](auto& s) {
             s.PressKey(kVkShift);
             s.TypeKey(kVkA);
             s.ReleaseKey(kVkShift);
         },
         {"down 65 12", "up 65 12", "up 16 0"}},
        {"Caps Lock on marks every key while not held",
         [](auto& s) {
             s.SetCapsLock(true);
             s.TypeKey(kVkDelete);
         },
         {"down 10 16", "up 10 16"}},
        {"Alt+letter arrives as a system character",
         [](auto& s) {
             // The code is 120, the small x, since Shift is up; neither release is reported.
             s.PressKey(kVkMenu);
             s.TypeKey('X');
             s.ReleaseKey(kVkMenu);
         },
         {"down 120 2"}},
        {"Alt+Space gives the key but opens no menu",
         [](auto& s) {
             s.PressKey(kVkMenu);
             s.TypeKey(kVkSpace);
             s.ReleaseKey(kVkMenu);
         },
         {"down 32 2"}},
        {"Alt+F4 does nothing",
         [](auto& s) {
             s.PressKey(kVkMenu);
             s.TypeKey(kVkF4);
             s.ReleaseKey(kVkMenu);
         },
         {}},
        {"F10 without the hook is swallowed", [](auto& s) { s.TypeKey(kVkF10); }, {}},
        {"F10 through the hook", [](auto& s) { s.TypeKey(kVkF10); }, {"down 24 0", "up 24 0"}, true},
        {"F10 through the hook keeps the modifiers",
         [](auto& s) {
             s.PressKey(kVkShift);
             s.TypeKey(kVkF10);
             s.ReleaseKey(kVkShift);
         },
         {"down 24 12", "up 24 12", "up 16 0"},
         true},
        {"other keys pass the hook", [](auto& s) { s.TypeKey(kVkDelete); }, {"down 10 0", "up 10 0"}, true},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The hook must be in place before the keys are sent, and the cases share one platform, so
        // hook and Caps Lock are undone after each.
        if (c.hook) gKeyboardHook = system.SetKeyboardHook(KeyboardHook);
        c.keys(system);
        EXPECT_EQ(Pump(), c.expected);
        system.SetCapsLock(false);
        if (c.hook) system.RemoveKeyboardHook(gKeyboardHook);
        gKeyboardHook = 0;
    }
    // Holds after Alt+F4 too: no case may close the window or queue a quit.
    EXPECT_TRUE(system.IsWindow(window));
    EXPECT_FALSE(QuitQueued());
}

TEST_F(WindowProcTest, CloseAsksCanQuitAndTheSystemMenuIsIgnored) {
    app->running = 1;
    system.RequestClose(false);  // the system menu's Close, or Alt+F4
    EXPECT_EQ(Pump(), Calls{});
    app->canQuit = false;
    system.RequestClose(true);
    EXPECT_EQ(Pump(), (Calls{"canquit"}));
    EXPECT_EQ(app->running, 1);
    app->canQuit = true;
    system.RequestClose(true);
    EXPECT_EQ(Pump(), (Calls{"canquit"}));
    EXPECT_EQ(app->running, 0);  // the quit message was read in the same pump
    EXPECT_TRUE(system.IsWindow(window));
}

TEST_F(WindowProcTest, MouseButtonsTakeTheCaptureAndDoubleClicksArePresses) {
    system.PressButton(10, 20);
    EXPECT_EQ(Pump(), (Calls{"press 10 20 1 0"}));
    EXPECT_EQ(system.GetCapture(), window);
    // Coordinates travel as 16-bit halves of one value, so they must be read as signed; -3 would
    // otherwise arrive as 65533.
    system.ReleaseButton(700, -3);  // captured: still ours, outside the window
    EXPECT_EQ(Pump(), (Calls{"release 700 -3 1"}));
    EXPECT_EQ(system.GetCapture(), kNoWindow);

    // The second press comes as a double-click message and must still give a press, or its release
    // would stand alone.
    system.DoubleClick(5, 6, 2);
    EXPECT_EQ(Pump(), (Calls{"press 5 6 2 0", "release 5 6 2", "press 5 6 2 0", "release 5 6 2"}));

    system.PressKey(kVkControl);
    system.PressButton(1, 2);
    system.ReleaseButton(1, 2);
    system.ReleaseKey(kVkControl);
    EXPECT_EQ(Pump(), (Calls{"press 1 2 1 1", "release 1 2 1", "up 17 0"}));
}

TEST_F(WindowProcTest, MovesOverTheFrameArriveInWindowCoordinates) {
    system.SetWindowPos(window, 100, 50, 640, 480);
    system.MoveMouse(30, 40);
    // Frame moves carry screen coordinates: (95, 30) less the window's origin (100, 50) gives (-5,
    // -20).
    system.MoveMouseOverFrame(-5, -20);
    system.MoveMouseOverFrame(645, 490);
    EXPECT_EQ(Pump(), (Calls{"move 30 40", "move -5 -20", "move 645 490"}));
}

TEST_F(WindowProcTest, RepeatedActivationMessagesSuspendAndResumeOnce) {
    system.Activate(false);
    system.Activate(false);
    EXPECT_EQ(Pump(), (Calls{"suspend"}));
    EXPECT_TRUE(app->timerQueue->IsPaused());
    // One step for two messages, so the single resume below brings it back to 0.
    EXPECT_EQ(app->eventsOff, 1);
    system.Activate(true);
    system.Activate(true);
    EXPECT_EQ(Pump(), (Calls{"resume"}));
    EXPECT_FALSE(app->timerQueue->IsPaused());
    EXPECT_EQ(app->eventsOff, 0);
}

// The display side, reached through the hooks the display library fills in.
struct DisplaySide {
    // Points at the application's own log and must be set before a hook runs. It is static because
    // the hooks are plain functions with no object.
    static inline Calls* calls = nullptr;
    static void Copy(DisplayWindow*, const IntRect& r) {
        calls->push_back("copy " + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
                         std::to_string(r.right) + " " + std::to_string(r.bottom));
    }
    static void Realize(DisplayWindow*) { calls->push_back("realize"); }
    static void Activate(Display*, bool active) { calls->push_back(active ? "display on" : "display off"); }
};

class DisplaySideTest : public WindowProcTest {
  protected:
    DisplaySideTest() {
        DisplaySide::calls = &app->calls;
        gDisplayWindowHooks = {DisplaySide::Copy, DisplaySide::Realize, DisplaySide::Activate};
    }
    // Runs before the base class cleans up, which must not find a Display pointer that really
    // leads to an int.
    ~DisplaySideTest() override { app->display = nullptr; }
    // The window's user pointer is how the window procedure finds the device; until it is set,
    // paints copy nothing.
    void GiveDevice() { system.SetWindowUserPointer(window, &device); }

    int device = 0;  // stands for the device object
    int display = 0;
};

TEST_F(DisplaySideTest, ActivationTellsTheDisplayOnlyWhenThereIsOne) {
    system.Activate(false);
    system.Activate(true);
    EXPECT_EQ(Pump(), (Calls{"suspend", "resume"}));
    // Being non-null is what counts: the Activate hook here ignores the pointer.
    app->display = reinterpret_cast<Display*>(&display);
    system.Activate(false);
    system.Activate(true);
    EXPECT_EQ(Pump(), (Calls{"display off", "suspend", "display on", "resume"}));
}

TEST_F(DisplaySideTest, PaintCopiesFromTheDeviceAndRemovesTheMarkerWindow) {
    system.RegisterClass(WindowClass{"ORVHACKDISPLAY", nullptr, 0, 0});
    gMarkerWindow = system.CreateWindow("ORVHACKDISPLAY", "", kWsPopup, -100, -100, 1, 1);
    IntRect part{10, 20, 30, 40};
    system.Expose(&part);  // no device yet: the paint only validates
    EXPECT_EQ(Pump(), Calls{});
    // The first paint removes the marker even without a device.
    EXPECT_FALSE(system.IsWindow(gMarkerWindow));
    EXPECT_EQ(gMarkerWindow, kNoWindow);

    GiveDevice();
    system.Expose(&part);
    EXPECT_EQ(Pump(), (Calls{"copy 10 20 30 40"}));
    EXPECT_EQ(Pump(), Calls{});  // validated
}

TEST_F(DisplaySideTest, PaletteMessagesRealizeTheDevicePalette) {
    system.SendMessage(window, kMsgQueryNewPalette, 0, 0);
    EXPECT_EQ(app->TakeCalls(), Calls{});  // no device
    GiveDevice();
    system.SendMessage(window, kMsgQueryNewPalette, 0, 0);
    // Realizing in answer to our own change would announce another change, and so on without end;
    // the two calls come from the other two messages.
    system.SendMessage(window, kMsgPaletteChanged, window, 0);  // our own change
    system.SendMessage(window, kMsgPaletteChanged, window + 1, 0);
    EXPECT_EQ(app->TakeCalls(), (Calls{"realize", "realize"}));
}

TEST_F(WindowProcTest, WithoutAnApplicationInputIsDroppedAndCloseQuits) {
    Application* saved = gApplication;
    gApplication = nullptr;
    const std::vector<std::uint32_t> messages = {kMsgChar,        kMsgSysChar,     kMsgKeyDown,   kMsgKeyUp,
                                                 kMsgLButtonDown, kMsgLButtonUp,   kMsgMouseMove, kMsgNcMouseMove,
                                                 kMsgRButtonDown, kMsgActivateApp, kMsgClose};
    for (std::uint32_t m : messages) system.SendMessage(window, m, kVkDelete, MakePointParam(1, 1));
    EXPECT_EQ(KeyboardHook(kHookAction, kVkF10, 0), 0);  // passed on, to nobody
    gApplication = saved;
    EXPECT_EQ(app->TakeCalls(), Calls{});
    // kMsgClose was sent last; with nobody to ask, it quits straight away.
    EXPECT_TRUE(QuitQueued());
}

}  // namespace
