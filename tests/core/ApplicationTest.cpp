/*
 * Tests the application's life from Init to deletion on a simulated system whose clock and input
 * the tests control. The first group calls Init, Suspend, Resume and RunOnce directly on a
 * headless application. The second runs a whole program through RunProgram: ProgramMain creates a
 * ScriptedApp, whose passes call a script held by the fixture, and the app's destructor hands its
 * recorded calls back. The two sides meet only through gProgram, which the fixture must set before
 * the program starts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/KeyboardHook.h"
#include "engine/core/ProgramEntry.h"
#include "engine/core/SystemUtil.h"
#include "engine/core/TimerQueue.h"
#include "tests/core/HeadlessApp.h"

namespace {

using Calls = std::vector<std::string>;

TEST_F(ApplicationTest, InitMakesTheAllocatorAndARunningTimerQueue) {
    EXPECT_EQ(gApplication, app.get());
    ASSERT_NE(app->allocator, nullptr);
    EXPECT_EQ(gDefaultAllocator, app->allocator);
    EXPECT_GT(app->allocator->BytesInUse(), 0u);  // the queue's pending slots
    ASSERT_NE(app->timerQueue, nullptr);
    EXPECT_FALSE(app->timerQueue->IsPaused());
    EXPECT_DOUBLE_EQ(app->timerQueue->GetTime(), 0.0);
    // The queue's time follows the simulated clock, which moves only when a test sets it.
    SetSeconds(1.5);
    EXPECT_DOUBLE_EQ(app->timerQueue->GetTime(), 1.5);
    EXPECT_EQ(app->running, 0);
    EXPECT_EQ(app->suspended, 0);
    // Services that later start-up steps make are not there yet.
    EXPECT_EQ(app->display, nullptr);
    EXPECT_EQ(app->soundChannels, nullptr);
    EXPECT_EQ(app->resources, nullptr);
    EXPECT_EQ(app->strings, nullptr);
    EXPECT_TRUE(app->fonts.IsEmpty());
    // The dispatcher is the application's own, with the application as its handler.
    ASSERT_NE(app->ownDispatcher, nullptr);
    EXPECT_EQ(app->dispatcher, app->ownDispatcher);
    EXPECT_EQ(static_cast<EventHandler*>(app.get())->dispatcher, app->ownDispatcher);
    Event e = MakeEvent(nullptr, nullptr, 7);
    app->dispatcher->SendEvent(&e, nullptr);
    EXPECT_EQ(app->TakeCalls(), (Calls{"event 7"}));
    // The application hears no input from a dispatcher of its own.
    EXPECT_EQ(app->clicksOff, 1);
    EXPECT_EQ(app->keysOff, 1);
    EXPECT_EQ(app->hoverOff, 1);

    app.reset();
    EXPECT_EQ(gApplication, nullptr);
}

TEST_F(ApplicationTest, LaterApplicationKeepsTheFirstDefaultAllocator) {
    MemAllocator* first = gDefaultAllocator;
    TestApp second;  // the process's pointer moves to the newest application
    // Init finds a default allocator already in place and leaves it, while still giving this
    // application an allocator of its own.
    second.Init(nullptr);
    EXPECT_EQ(gDefaultAllocator, first);
    EXPECT_NE(second.allocator, first);
}

// Suspend raises the two counters from 0 to 1 and pauses the queue; Resume has to bring all three
// back, or the application would stay deaf to events.
TEST_F(ApplicationTest, SuspendAndResumeBalanceTheQueueAndTheEventsSwitch) {
    app->Suspend();
    EXPECT_TRUE(app->timerQueue->IsPaused());
    EXPECT_EQ(app->eventsOff, 1);
    EXPECT_EQ(app->suspended, 1);
    app->Resume();
    EXPECT_FALSE(app->timerQueue->IsPaused());
    EXPECT_EQ(app->eventsOff, 0);
    EXPECT_EQ(app->suspended, 0);
}

TEST_F(ApplicationTest, RunOnceDeliversDueEventsToTheApplicationForANullTarget) {
    Event e = MakeEvent(nullptr, nullptr, 10003);
    app->timerQueue->PostEvent(0.5, 1, &e, nullptr);
    // The event is due at 0.5 and the clock still reads 0, so this pass must deliver nothing. The
    // single entry expected at the end covers both passes.
    app->RunOnce();
    SetSeconds(0.5);
    app->RunOnce();
    EXPECT_EQ(app->TakeCalls(), (Calls{"event 10003"}));
}

TEST_F(ApplicationTest, SystemCallsReachThePlatform) {
    // A null text selects the built-in message, checked below as the first box.
    EXPECT_EQ(FatalError(nullptr), platform::kIdOk);
    FatalError("No sound device.");
    ASSERT_EQ(system.MessageBoxes().size(), 2u);
    for (const auto& box : system.MessageBoxes()) {
        EXPECT_EQ(box.owner, platform::kNoWindow);
        EXPECT_EQ(box.caption, "");
        EXPECT_EQ(box.flags, 0x1010u);
    }
    EXPECT_EQ(system.MessageBoxes()[0].text, "A fatal error has occurred.  The application is unable to continue.");
    EXPECT_EQ(system.MessageBoxes()[1].text, "No sound device.");

    Beep();
    EXPECT_EQ(system.Beeps(), (std::vector<std::uint32_t>{0}));
    SetSeconds(12.345);
    EXPECT_DOUBLE_EQ(GetSeconds(), 12.345);
    // The system reports milliseconds; the factor 0.001 turns them into the seconds used by the
    // queue.
    EXPECT_DOUBLE_EQ(GetDoubleClickSeconds(), system.GetDoubleClickTime() * 0.001);
}

// A program in the shape the real one has: its main function makes the application,
// initialises it, runs passes while the running flag is set, and deletes it. Each pass
// first runs the test's script for that pass number.
struct Program {
    // Gets the pass number, counted from 0, before that pass pumps messages.
    std::function<void(int pass)> script;
    // A nonzero value makes start-up fail even though the real Init succeeded.
    i16 initResult = 0;
    int passes = 0;
    bool deleted = false;
    Calls calls;
};
// ProgramMain takes no arguments, so the application it creates finds its test's data through this
// pointer.
Program* gProgram = nullptr;

class ScriptedApp : public TestApp {
  public:
    // The application is gone by the time RunProgram returns, so its record is copied out here for
    // the test to read.
    ~ScriptedApp() override {
        gProgram->calls = calls;
        gProgram->deleted = true;
    }
    // A real failure takes precedence over the scripted one. The running flag is set only on
    // success, which keeps a failed start out of the loop.
    i16 Init(AppConfig* config) override {
        i16 result = Application::Init(config);
        if (result == 0) result = gProgram->initResult;
        if (result != 0) return result;
        running = 1;
        return 0;
    }
    void RunOnce() override {
        // The script runs first, so whatever it queues is handled in the same pass. The increment
        // happens before the script's body, leaving passes equal to the number of passes begun.
        gProgram->script(gProgram->passes++);
        Application::RunOnce();
    }
};

// Ownership goes to RunApplication, which deletes the application on success and on failed
// start-up alike.
void ProgramMain() { RunApplication(new ScriptedApp); }

class ProgramTest : public HeadlessTest {
  protected:
    ProgramTest() {
        gProgram = &program;
        system.RegisterClass(platform::WindowClass{"ORVDISPLAY", DisplayWindowProc, 0, 0});
        window = system.CreateWindow("ORVDISPLAY", "", platform::kWsPopup, 0, 0, 640, 480);
        system.ShowWindow(window, platform::kSwShow);
    }
    // These globals outlive the test. A default allocator left behind would be kept by the next
    // application's Init, and gProgram would point at a destroyed member.
    ~ProgramTest() override {
        gProgram = nullptr;
        gDefaultAllocator = nullptr;
        gApplication = nullptr;
    }

    Program program;
    platform::WindowId window = platform::kNoWindow;
};

// Pass 0 types A and posts an event, pass 1 types F10, pass 2 asks to close. In the record the key
// goes down as the character 97 but up as the key code 65, and event 500 follows both because
// messages are pumped before the queue is updated.
TEST_F(ProgramTest, MainLoopPumpsMessagesUpdatesTheQueueAndEndsOnQuit) {
    program.script = [&](int pass) {
        switch (pass) {
            case 0: {
                system.TypeKey(platform::kVkA);
                Event e = MakeEvent(nullptr, nullptr, 500);
                gApplication->timerQueue->PostEvent(0, 1, &e, nullptr);
                break;
            }
            case 1:
                system.TypeKey(platform::kVkF10);  // only the hook sees it
                break;
            case 2:
                system.RequestClose(true);
                break;
            default:
                ADD_FAILURE() << "the loop ran on after the quit message";
                // Clearing the flag ends the loop, so a missed quit shows up as a failure and not
                // as a test that hangs.
                gApplication->running = 0;
        }
        // Moves the clock on before the queue update of this pass, so the event posted with no
        // delay in pass 0 is due at once.
        SetSeconds((pass + 1) * 0.1);
    };
    EXPECT_EQ(RunProgram(ProgramMain), 0);
    EXPECT_EQ(program.passes, 3);
    EXPECT_TRUE(program.deleted);
    EXPECT_EQ(program.calls, (Calls{"down 97 0", "up 65 0", "event 500", "down 24 0", "up 24 0", "canquit"}));
    EXPECT_EQ(gKeyboardHook, 0u);
    // The hook is gone: F10 now reaches the window as a system key, and nobody is there.
    system.TypeKey(platform::kVkF10);
    platform::Message msg;
    EXPECT_TRUE(system.PeekMessage(&msg));
    EXPECT_EQ(msg.message, platform::kMsgSysKeyDown);
}

TEST_F(ProgramTest, QuitStopsThePumpAtOnce) {
    program.script = [&](int pass) {
        if (pass > 0) {
            ADD_FAILURE() << "the loop ran on after the quit message";
            gApplication->running = 0;
            return;
        }
        // The order matters: the character is posted behind the quit message, so it must still be
        // in the queue after the program has ended.
        system.PostQuitMessage(0);
        system.PostMessage(window, platform::kMsgChar, 'z', 0);
        Event e = MakeEvent(nullptr, nullptr, 1);
        gApplication->timerQueue->PostEvent(0, 1, &e, nullptr);
        SetSeconds(1);
    };
    RunProgram(ProgramMain);
    // The pass still ends with its queue update; the character behind the quit waits.
    EXPECT_EQ(program.calls, (Calls{"event 1"}));
    platform::Message msg;
    ASSERT_TRUE(system.PeekMessage(&msg));
    EXPECT_EQ(msg.message, platform::kMsgChar);
}

TEST_F(ProgramTest, FailedInitEndsTheProgramWithoutRunningTheLoopAndDeletesTheApplication) {
    program.initResult = -11009;
    program.script = [](int) { ADD_FAILURE() << "no pass may run"; };
    // The start-up error is not passed on: the program returns 0 here just as after a normal quit.
    EXPECT_EQ(RunProgram(ProgramMain), 0);
    EXPECT_EQ(program.passes, 0);
    // Deleted, so that its teardown closes what the start-up had opened.
    EXPECT_TRUE(program.deleted);
    EXPECT_EQ(gApplication, nullptr);
    EXPECT_EQ(gKeyboardHook, 0u);
}

}  // namespace
