// Screen commands: recorded by the requests, carried out by the next pass.
#include "engine/display/Display.h"
#include "engine/display/Palette.h"
#include "tests/framework/ProgramFixtures.h"

namespace {

using Log = std::vector<std::string>;

// The tests make requests, let one pass carry them out, and compare the log. All the screens write
// to that one log, so it shows the order across screens as well as what happened to each.
class ScreenStackTest : public ProgramTest {
  protected:
    void SetUp() override { StartProgram(); }
    LoggingScreen* Make(const char* name) { return new LoggingScreen(name, &log); }
    // Carries out what is pending.
    void Pass() { driver->Step(); }
    // The title stand-in goes first, so the logs show only the test's screens.
    LoggingScreen* Install(const char* name) {
        LoggingScreen* screen = Make(name);
        app().ReplaceScreen(screen, 1);
        Pass();
        log.clear();
        return screen;
    }
    // Reads back one palette entry as a sample: a blackout leaves its red at 0, while a palette
    // that was kept still has the value a test put there.
    PaletteEntry SomeColour() {
        PaletteEntry entry{};
        app().display->GetPalette(5, 1, &entry);  // entry 0 is the system's
        return entry;
    }
};

TEST_F(ScreenStackTest, TheFirstReplaceNeitherBlacksOutNorLeavesAnything) {
    // SetUp has already run a program. It is destroyed first, then a new one is only started, not
    // stepped, so that no screen is current when the request is made.
    driver.reset();
    driver = std::make_unique<ProgramDriver>();
    ASSERT_EQ(driver->Start(), 0);
    app().ReplaceScreen(Make("A"), 0);  // instead of the logo, which is deleted
    driver->system().ClearCopyLog();
    Pass();
    EXPECT_EQ(log, (Log{"A.Enter"}));
    // The 0 in the request asks for a blackout, yet none happens, since there is no screen yet to
    // fade from.
    EXPECT_EQ(FullScreenCopies(), 0);
}

TEST_F(ScreenStackTest, AReplaceWithFadeBlacksOutAndOneWithoutKeepsThePalette) {
    Install("A");
    const PaletteEntry white{255, 255, 255, 0};
    // White marks the entry: it survives the replace with 1, and the one with 0 turns it black and
    // makes one full-screen copy.
    app().display->SetPalette(5, 1, &white);
    driver->system().ClearCopyLog();
    app().ReplaceScreen(Make("B"), 1);
    Pass();
    EXPECT_EQ(SomeColour().red, 255);
    EXPECT_EQ(FullScreenCopies(), 0);
    app().ReplaceScreen(Make("C"), 0);
    Pass();
    EXPECT_EQ(SomeColour().red, 0);
    EXPECT_EQ(FullScreenCopies(), 1);
    // The old screen is left and deleted before the new one is entered, so two replaced screens
    // are never active together.
    EXPECT_EQ(log, (Log{"A.Leave", "A.deleted", "B.Enter", "B.Leave", "B.deleted", "C.Enter"}));
}

TEST_F(ScreenStackTest, OfTwoRequestsInAPassTheLaterRuns) {
    Install("A");
    app().ReplaceScreen(Make("B"), 1);
    app().ReplaceScreen(Make("C"), 1);  // B is never entered and deleted at once
    EXPECT_EQ(log, (Log{"B.deleted"}));
    Pass();
    EXPECT_EQ(log, (Log{"B.deleted", "A.Leave", "A.deleted", "C.Enter"}));

    log.clear();
    LoggingScreen pushed("P", &log);  // a pushed screen stays its pusher's
    app().PushScreen(&pushed);
    // Drops the waiting push without deleting its screen, which belongs to this test. The log
    // accordingly has no line for P, whereas D, a waiting replace, is deleted when E takes over.
    app().ReplaceScreen(Make("D"), 1);
    app().ReplaceScreen(Make("E"), 1);
    Pass();
    EXPECT_EQ(log, (Log{"D.deleted", "C.Leave", "C.deleted", "E.Enter"}));
    log.clear();
}

TEST_F(ScreenStackTest, AReplaceAskedAgainForTheSameScreenKeepsIt) {
    Install("A");
    LoggingScreen* b = Make("B");
    app().ReplaceScreen(b, 1);
    // A newer request normally deletes the screen still waiting. Here that is the very screen to
    // be shown, so it must be spared, and the log has no B.deleted.
    app().ReplaceScreen(b, 0);
    Pass();
    EXPECT_EQ(log, (Log{"A.Leave", "A.deleted", "B.Enter"}));
}

TEST_F(ScreenStackTest, PushAndPopPauseTheScreenBelowAndHandItTheResult) {
    LoggingScreen* a = Install("A");
    LoggingScreen pushed("B", &log);
    pushed.logMoves = true;
    // Placed before the push, so the pushed screen must be told where the pointer is on entry
    // although the mouse does not move again.
    driver->MoveMouse(120, 80);
    Pass();
    log.clear();
    app().PushScreen(&pushed);
    Pass();
    EXPECT_EQ(log, (Log{"A.Pause(true)", "B.Enter", "B.MouseMoved(120,80)"}));
    EXPECT_EQ(app().stackDepth, 1u);
    EXPECT_EQ(app().currentScreen, &pushed);

    log.clear();
    app().PopScreen(7);
    Pass();
    // The result arrives while A is still paused, and the pause is lifted after it. B is left but
    // not deleted, because a popped screen stays with whoever pushed it.
    EXPECT_EQ(log, (Log{"B.Leave", "A.ChildReturned(7)", "A.Pause(false)"}));
    EXPECT_EQ(app().currentScreen, a);
    EXPECT_EQ(app().stackDepth, 0u);
    EXPECT_EQ(a->pauseCount, 0);
}

TEST_F(ScreenStackTest, AReplaceOverAPushLeavesBothAndDeletesOnlyTheBottomScreen) {
    Install("A");
    LoggingScreen pushed("B", &log);
    app().PushScreen(&pushed);
    Pass();
    log.clear();
    app().ReplaceScreen(Make("C"), 1);
    Pass();
    // Screens are left from the top down. Only A is deleted: B was pushed and is a local of this
    // test, so deleting it would destroy it twice.
    EXPECT_EQ(log, (Log{"B.Leave", "A.Leave", "A.deleted", "C.Enter"}));
    EXPECT_EQ(app().stackDepth, 0u);
    log.clear();
}

TEST_F(ScreenStackTest, APopWithNothingBelowAndAFourthPushAreDropped) {
    LoggingScreen* a = Install("A");
    app().PopScreen(1);
    Pass();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(app().currentScreen, a);

    LoggingScreen b("B", &log), c("C", &log), d("D", &log), e("E", &log);
    for (LoggingScreen* s : {&b, &c, &d}) {
        app().PushScreen(s);
        // One pass for each push, since a second request in the same pass would take the place of
        // the first.
        Pass();
    }
    EXPECT_EQ(app().stackDepth, 3u);
    log.clear();
    app().PushScreen(&e);
    Pass();
    // Nothing was logged, so the refused push did not even pause the current screen. Three screens
    // below the current one is the limit.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(app().currentScreen, &d);
    // Takes the three local screens off the stack before they go out of scope, leaving A on top
    // again.
    for (int i = 0; i < 3; ++i) {
        app().PopScreen(0);
        Pass();
    }
    EXPECT_EQ(app().currentScreen, a);
    log.clear();
}

TEST_F(ScreenStackTest, ARequestFromEnterRunsOnTheNextPass) {
    LoggingScreen* a = Make("A");
    // The request is made while the pass is still carrying out the first replace. It has to wait,
    // or A would be left and deleted inside its own Enter.
    a->onEnter = [this] { app().ReplaceScreen(Make("B"), 1); };
    app().ReplaceScreen(a, 1);
    Pass();
    EXPECT_EQ(log, (Log{"A.Enter"}));
    Pass();
    EXPECT_EQ(log, (Log{"A.Enter", "A.Leave", "A.deleted", "B.Enter"}));
}

TEST_F(ScreenStackTest, CommandsWaitWhileAModalDialogRuns) {
    Install("A");
    // Stands in for an open dialog by raising the count by hand. Three steps leave the request
    // waiting, and one pass after the count drops it is carried out.
    app().modalDepth = 1;
    app().ReplaceScreen(Make("B"), 1);
    driver->Step(3);
    EXPECT_TRUE(log.empty());
    app().modalDepth = 0;
    Pass();
    EXPECT_EQ(log, (Log{"A.Leave", "A.deleted", "B.Enter"}));
}

TEST_F(ScreenStackTest, ShutDownLeavesTheScreensAndDeletesAPendingReplace) {
    Install("A");
    LoggingScreen pushed("B", &log);
    app().PushScreen(&pushed);
    Pass();
    app().ReplaceScreen(Make("C"), 1);
    log.clear();
    driver->Shutdown();
    // The active screens go first, from the top down. The waiting C is deleted last without ever
    // being entered, and B, a pushed screen, is only left.
    EXPECT_EQ(log, (Log{"B.Leave", "A.Leave", "A.deleted", "C.deleted"}));
    log.clear();
}

TEST_F(ScreenStackTest, ShutDownBeforeTheFirstPassDeletesTheWaitingLogo) {
    driver.reset();
    driver = std::make_unique<ProgramDriver>();
    ASSERT_EQ(driver->Start(), 0);
    // Takes the place of the logo that still waits from the start. No pass follows, so the
    // shutdown finds A waiting and deletes it with neither an Enter nor a Leave.
    app().ReplaceScreen(Make("A"), 1);
    driver->Shutdown();
    EXPECT_EQ(log, (Log{"A.deleted"}));
}

}  // namespace
