// What every screen gets from the base: its stage and dispatcher from Enter to Leave,
// nested pausing, the difficulty in the player's file, and the App's cursor and input
// filters around it.
#include "engine/core/EventDispatcher.h"
#include "engine/core/TimerQueue.h"
#include "engine/display/BlitterRegistry.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/ItemCreator.h"
#include "engine/drawables/Stage.h"
#include "game/framework/PlayerDataFile.h"
#include "game/framework/PrefsFile.h"
#include "game/framework/SharedAssets.h"
#include "tests/framework/ProgramFixtures.h"

namespace {

using Log = std::vector<std::string>;

// An item that takes every press and keeps where it was released.
class PressProbe : public EventHandler {
  public:
    PressProbe() : EventHandler(true, false, false, 0, 10) {}
    bool Contains(Point*) override { return true; }
    bool MouseDown(Point*, u16, u32, u16) override {
        ++presses;
        return true;
    }
    void MouseUp(Point* where) override { releasedAt = *where; }
    int presses = 0;
    // Starts off the screen, so that a release at (0, 0) can be told from no release at all.
    Point releasedAt{-1, -1};
};

// A screen whose content is ready at once, with an optional difficulty key.
class ReadyScreen : public LoggingScreen {
  public:
    ReadyScreen(std::vector<std::string>* log, u32 key = 0) : LoggingScreen("R", log), key_(key) {}
    u32 GetDifficultyKey() override { return key_; }
    // The base's Enter leaves the stage with one hold. Lifting it here brings holdCount to 0,
    // which the pause tests take as their starting point.
    void Enter() override {
        LoggingScreen::Enter();
        stage->ResumeUpdates();
    }
    bool HandleEvent(Event* event) override {
        if (event->type == 777) ++timedEvents;
        return LoggingScreen::HandleEvent(event);
    }
    int timedEvents = 0;

  private:
    u32 key_;
};

class ScreenCoreTest : public ProgramTest {
  protected:
    void SetUp() override { StartProgram(); }
    Screen& Title() { return *app().currentScreen; }
    // The replacement takes effect on the driver's next pass, hence the step. The App deletes the
    // screen later, so callers pass one made with new and do not free it.
    void Enter(Screen* screen) {
        app().ReplaceScreen(screen, 1);
        driver->Step();
    }
};

TEST_F(ScreenCoreTest, EnterMakesAHeldStageAndADispatcherThatLeaveTakesAway) {
    EventDispatcher* before = app().dispatcher;
    ReadyScreen pushed(&log);
    // -1 shows up in the checks below if onEnter does not run.
    int heldAtEnter = -1, rateAtEnter = -1;
    pushed.onEnter = [&] {
        heldAtEnter = pushed.stage->holdCount;
        rateAtEnter = pushed.stage->frameRate;
    };
    app().PushScreen(&pushed);
    driver->Step();
    EXPECT_EQ(heldAtEnter, 1);
    EXPECT_EQ(rateAtEnter, 12);
    EXPECT_EQ(app().dispatcher, pushed.ownDispatcher);
    EXPECT_EQ(pushed.previousDispatcher, before);

    const Event timed = MakeEvent(nullptr, nullptr, 777);
    // The event is due after 0.5 s but the screen is popped first. Running for a whole second
    // afterwards gives a leftover event time to arrive, and the screen, a local of this test, is
    // still there to count it.
    app().timerQueue->PostEvent(0.5, 1, &timed, &pushed);
    app().PopScreen(0);
    driver->Step();
    EXPECT_EQ(pushed.stage, nullptr);
    EXPECT_EQ(pushed.ownDispatcher, nullptr);
    EXPECT_EQ(app().dispatcher, before);
    driver->RunFor(1);
    EXPECT_EQ(pushed.timedEvents, 0);  // cancelled with the screen's other timed events
}

TEST_F(ScreenCoreTest, AnItemHeldInThePreviousScreenIsReleasedOutsideEverything) {
    PressProbe probe;
    app().dispatcher->AddHandler(&probe);
    // The button is pressed and not released, so the probe is still held when the next screen
    // comes in. The release it then gets is at (0, 0), not at the pointer's (300, 200).
    driver->system().PressButton(300, 200);
    driver->Step();
    ASSERT_EQ(probe.presses, 1);
    LoggingScreen pushed("B", &log);
    app().PushScreen(&pushed);
    driver->Step();
    EXPECT_EQ(probe.releasedAt, (Point{0, 0}));
    app().PopScreen(0);
    driver->Step();
    // The probe is a local, so it leaves the dispatcher before it goes out of scope, and before
    // the real release of the button is sent.
    Title().ownDispatcher->RemoveHandler(&probe);
    driver->system().ReleaseButton(300, 200);
}

TEST_F(ScreenCoreTest, LeaveCancelsTheScreensTimedEvents) {
    auto* screen = new ReadyScreen(&log);
    Enter(screen);
    const Event timed = MakeEvent(nullptr, nullptr, 777);
    // The first event is the control: it shows that delivery works, so the second one's absence
    // can only come from Leave.
    app().timerQueue->PostEvent(0.2, 1, &timed, screen);
    driver->RunFor(0.5);
    EXPECT_EQ(screen->timedEvents, 1);
    app().timerQueue->PostEvent(0.2, 1, &timed, screen);
    screen->Leave();
    driver->RunFor(0.5);
    EXPECT_EQ(screen->timedEvents, 1);
}

TEST_F(ScreenCoreTest, NestedPausesHoldTheStageUntilTheLastOneEnds) {
    auto* screen = new ReadyScreen(&log);
    Enter(screen);
    ASSERT_EQ(screen->stage->holdCount, 0);
    // Two pauses count to 2 but hold the stage once. The first end brings pauseCount to 1 and
    // leaves the hold; the second brings both to 0 and gives the cursor back.
    screen->Pause(true);
    screen->Pause(true);
    EXPECT_EQ(GetAppCursor(), nullptr);
    screen->Pause(false);
    EXPECT_EQ(screen->pauseCount, 1);
    EXPECT_EQ(screen->stage->holdCount, 1);
    // Cleared just before the last end, so that the one full-screen copy counted below belongs to
    // it.
    driver->system().ClearCopyLog();
    screen->Pause(false);
    EXPECT_EQ(screen->pauseCount, 0);
    EXPECT_EQ(screen->stage->holdCount, 0);
    EXPECT_EQ(FullScreenCopies(), 1);  // the whole screen redrawn
    EXPECT_EQ(GetAppCursor(), NormalCursor);
    EXPECT_TRUE(NormalCursor->IsShown());

    screen->Pause(false);  // at 0: nothing
    EXPECT_EQ(screen->pauseCount, 0);
    EXPECT_EQ(screen->stage->holdCount, 0);

    // The count stops at 32000: the first call goes from 31999 to 32000 and the second adds
    // nothing.
    screen->pauseCount = 31999;
    screen->Pause(true);
    screen->Pause(true);
    EXPECT_EQ(screen->pauseCount, 32000);
    // The count was set by hand and has no matching ends, so it is put back by hand too.
    screen->pauseCount = 0;
}

TEST_F(ScreenCoreTest, TheDifficultyIsReadUnderItsKeyAndOneWithoutARecord) {
    const u32 key = FourCC("DFMU");
    // A screen takes its difficulty on entering, so each case needs a new one: no player, a player
    // without the record, then a stored record.
    auto* noPlayer = new ReadyScreen(&log, key);
    Enter(noPlayer);
    EXPECT_EQ(noPlayer->difficulty, 1u);

    driver->MakePlayerCurrent("Ana");
    auto* noRecord = new ReadyScreen(&log, key);
    Enter(noRecord);
    EXPECT_EQ(noRecord->difficulty, 1u);

    // The record is four bytes with the lowest first, so these read as 3.
    const u8 three[4] = {3, 0, 0, 0};
    app().playerFile->Put(key, three, 4);
    auto* stored = new ReadyScreen(&log, key);
    Enter(stored);
    EXPECT_EQ(stored->difficulty, 3u);
    // The new value goes straight into the player's file as well, which the Get below confirms.
    stored->SetDifficulty(4);
    u8 bytes[4] = {};
    EXPECT_EQ(app().playerFile->Get(key, bytes, 4), 0);
    EXPECT_EQ(bytes[0], 4);
}

TEST_F(ScreenCoreTest, LeaveActsOncePerEnterAndNotAtAllWithoutOne) {
    LoggingScreen never("N", &log);
    never.Leave();
    EXPECT_EQ(GetAppCursor(), NormalCursor);  // the title's cursor was not taken away
    EXPECT_TRUE(log.empty());

    auto* screen = new ReadyScreen(&log);
    Enter(screen);
    screen->Leave();
    // The first Leave took the cursor away. Setting it again lets the check see whether the second
    // Leave does anything.
    SetAppCursor(NormalCursor);
    screen->Leave();
    EXPECT_EQ(GetAppCursor(), NormalCursor);
    EXPECT_EQ(std::count(log.begin(), log.end(), "R.Leave"), 1);
}

TEST_F(ScreenCoreTest, AClickWhileInputIsOffReachesNoItem) {
    PressProbe probe;
    Title().ownDispatcher->AddHandler(&probe);
    // The same click is made twice. The second, with input on, proves that the probe was reachable
    // and that only the flag kept the first one out.
    Title().inputEnabled = 0;
    driver->Click(300, 200);
    driver->Step();
    EXPECT_EQ(probe.presses, 0);
    Title().inputEnabled = 1;
    driver->Click(300, 200);
    driver->Step();
    EXPECT_EQ(probe.presses, 1);
    Title().ownDispatcher->RemoveHandler(&probe);
}

TEST_F(ScreenCoreTest, RepeatedActivationChangesKeepSuspendAndResumeBalanced) {
    // Each change is sent twice. If suspending and resuming counted repeats, the single pair
    // further down would start from a wrong count.
    for (bool active : {false, false, true, true}) {
        driver->system().Activate(active);
        driver->Step();
    }
    EXPECT_EQ(app().suspended, 0);
    EXPECT_EQ(Title().pauseCount, 0);
    EXPECT_FALSE(app().timerQueue->IsPaused());
    // As with the Windows cursor counter, the system's cursor is hidden below 0 and shown from 0
    // up.
    EXPECT_LT(CursorCounter(driver->system()), 0);
    driver->system().Activate(false);
    driver->Step();
    EXPECT_EQ(Title().pauseCount, 1);
    EXPECT_GE(CursorCounter(driver->system()), 0);  // the system's cursor shows in the background
    driver->system().Activate(true);
    driver->Step();
    EXPECT_EQ(Title().pauseCount, 0);
}

TEST_F(ScreenCoreTest, TheCursorCountSwapsSpriteAndSystemCursorAt16000) {
    ASSERT_EQ(GetAppCursor(), NormalCursor);
    app().ShowSystemCursor();
    // 16000 is the highest count at which the system's cursor shows; one more brings the sprite
    // back.
    EXPECT_EQ(app().cursorCount, 16000);
    EXPECT_FALSE(NormalCursor->IsShown());
    EXPECT_GE(CursorCounter(driver->system()), 0);
    app().HideSystemCursor();
    EXPECT_EQ(app().cursorCount, 16001);
    EXPECT_TRUE(NormalCursor->IsShown());
    EXPECT_LT(CursorCounter(driver->system()), 0);
}

TEST_F(ScreenCoreTest, LeavingTheScreenAreaShowsTheSystemCursorAndComingBackTheSprite) {
    // x = 700 lies to the right of the 640 pixel wide screen.
    driver->MoveMouse(700, 100);
    driver->Step();
    EXPECT_EQ(app().cursorCount, 16000);
    EXPECT_FALSE(NormalCursor->IsShown());
    EXPECT_GE(CursorCounter(driver->system()), 0);
    driver->MoveMouse(100, 120);
    driver->Step();
    EXPECT_EQ(app().cursorCount, 16001);
    EXPECT_TRUE(NormalCursor->IsShown());
    EXPECT_LT(CursorCounter(driver->system()), 0);
    EXPECT_EQ(app().lastPointer, (Point{100, 120}));
    Point at;
    NormalCursor->GetAnchor(&at);
    // The sprite is placed by its anchor: its left edge stands at the pointer's x plus the
    // anchor's x.
    EXPECT_EQ(NormalCursor->GetBounds()->left, 100 + at.x);
}

TEST_F(ScreenCoreTest, TheCursorIsNotChangedInHelpMode) {
    Title().helpMode = 1;
    SetAppCursor(HelpCursor);
    EXPECT_EQ(GetAppCursor(), NormalCursor);
    Title().helpMode = 0;
    SetAppCursor(HelpCursor);
    EXPECT_EQ(GetAppCursor(), HelpCursor);
}

TEST_F(ScreenCoreTest, AScreenLeftInHelpModeLetsTheNextOneShowItsCursor) {
    Title().helpMode = 1;
    auto* next = new ReadyScreen(&log);
    next->onEnter = [] { SetAppCursor(NormalCursor); };
    Enter(next);
    // NormalCursor was already the cursor under the title, so GetAppCursor would not show a
    // refused change. Being among the new stage's members does.
    bool onStage = false;
    for (auto* n = next->stage->members.First(); n != next->stage->members.Head(); n = n->next)
        onStage |= n->item.sprite == NormalCursor;
    EXPECT_TRUE(onStage);
}

TEST_F(ScreenCoreTest, ShutDownSavesAChangedPlayerFileButNotOptions) {
    auto* screen = new ReadyScreen(&log);
    Enter(screen);
    driver->MakePlayerCurrent("Ana");
    const u8 two[4] = {2, 0, 0, 0};
    app().playerFile->Put(FourCC("DFRA"), two, 4);
    // Read before the option is changed, so that equal bytes after the shutdown mean the change
    // was not written.
    const std::vector<u8> options = driver->ReadUserFile("Options");
    const u8 on = 1;
    app().options->Put(FourCC("SUBT"), &on, 1);
    log.clear();
    driver->Shutdown();
    EXPECT_EQ(log, (Log{"R.Leave", "R.deleted"}));
    EXPECT_EQ(driver->ReadUserFile("Options"), options);
    EXPECT_FALSE(driver->ReadUserFile("Players/Ana.dat").empty());
    // What the program registered globally has to go with it, or these tables and pointers would
    // refer to objects that no longer exist.
    EXPECT_EQ(GetBlitter(10000), nullptr);
    EXPECT_EQ(FindItemCreator("Caption"), nullptr);
    EXPECT_EQ(FindItemCreator("TextHilite"), nullptr);
    EXPECT_EQ(NormalCursor, nullptr);
    EXPECT_GE(CursorCounter(driver->system()), 0);
}

}  // namespace
