/*
 * Checks the headless platform's windows: frame geometry, class lookup, message order, painting
 * and what remains after a window is destroyed. Each test starts with a fresh, shown window whose
 * first messages have been pumped and forgotten, so seen_ and painted_ begin empty. Posted
 * messages wait until Pump or PeekMessage takes them, whereas SendMessage, UpdateWindow and
 * DestroyWindow reach the window procedure directly. That procedure records what arrives and calls
 * BeginPaint for paint messages, which is how the tests learn the painted rectangle.
 */
#include "tests/platform/WindowFixture.h"

using namespace platform;
using platform_test::M;
using platform_test::Seen;

namespace {

class WindowTest : public platform_test::WindowFixture {};

TEST_F(WindowTest, ACaptionedWindowHasAFrameAroundItsClientArea) {
    const IntRect client{0, 0, 640, 480};
    const IntRect popup = platform_.AdjustWindowRect(client, kWsPopup | kWsSysMenu);
    EXPECT_EQ(popup.left, 0);
    EXPECT_EQ(popup.bottom, 480);
    const IntRect framed = platform_.AdjustWindowRect(client, kWsCaption | kWsSysMenu);
    EXPECT_LT(framed.left, 0);
    EXPECT_GT(framed.right, 640);
    // Both values are negative: the top margin must be larger than the side margin because it also
    // holds the caption.
    EXPECT_LT(framed.top, framed.left);  // the caption sits on top
    EXPECT_GT(framed.bottom, 480);

    // The fixture's window was made from such a rectangle at (100, 80).
    int x = 0, y = 0;
    platform_.ClientToScreen(window_, &x, &y);
    // The left margin is negative, so subtracting it moves right: a margin of -3 would put the
    // client origin at 100 + 3 = 103.
    EXPECT_EQ(x, kWindowX - framed.left);
    EXPECT_EQ(y, kWindowY - framed.top);
    platform_.ScreenToClient(window_, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    // A popup style has no frame: the client origin is the window position.
    platform_.SetWindowStyle(window_, kWsPopup);
    EXPECT_EQ(platform_.GetWindowStyle(window_), kWsPopup);
    ASSERT_TRUE(platform_.SetWindowPos(window_, 192, 144, 640, 480));
    // x and y are both input and output. They are still (0, 0) from ScreenToClient above, so this
    // converts the client origin.
    platform_.ClientToScreen(window_, &x, &y);
    EXPECT_EQ(x, 192);
    EXPECT_EQ(y, 144);
}

TEST_F(WindowTest, WindowsKeepTheirTextAndUserPointer) {
    int object = 0;
    platform_.SetWindowUserPointer(window_, &object);
    EXPECT_EQ(platform_.GetWindowUserPointer(window_), &object);
    EXPECT_TRUE(platform_.SetWindowText(window_, "Vintrel"));
    EXPECT_EQ(platform_.GetWindowText(window_), "Vintrel");
    // A foreign window has no data here, so reads give null and writes report failure.
    EXPECT_EQ(platform_.GetWindowUserPointer(kForeignWindow), nullptr);
    EXPECT_FALSE(platform_.SetWindowText(kForeignWindow, "x"));
}

TEST_F(WindowTest, ClassesAreFoundWithoutCase) {
    EXPECT_FALSE(platform_.RegisterClass({"TESTWINDOW", nullptr}));  // already there
    EXPECT_EQ(platform_.FindWindow("testwindow"), window_);
    EXPECT_EQ(platform_.CreateWindow("NoSuchClass", "", 0, 0, 0, 1, 1), kNoWindow);
    // The order matters: the class can go only after its last window has been destroyed.
    EXPECT_FALSE(platform_.UnregisterClass("TestWindow"));  // a window of it still exists
    EXPECT_TRUE(platform_.DestroyWindow(window_));
    EXPECT_EQ(platform_.FindWindow("TestWindow"), kNoWindow);
    EXPECT_TRUE(platform_.UnregisterClass("TestWindow"));
}

TEST_F(WindowTest, DestroyingAWindowDropsItsQueuedMessagesAndCapture) {
    platform_.SetCapture(window_);
    platform_.PostMessage(window_, kMsgClose, 0, 0);
    EXPECT_TRUE(platform_.DestroyWindow(window_));
    // Destroying calls the procedure at once, without a pump. The close message posted earlier is
    // discarded and never reaches it.
    EXPECT_EQ(Messages(), (std::vector<Seen>{M(kMsgDestroy, 0)}));
    EXPECT_EQ(platform_.GetCapture(), kNoWindow);
    Message msg;
    EXPECT_FALSE(platform_.PeekMessage(&msg));
    // The handle is dead by now, so posting to it and destroying it again both report failure.
    EXPECT_FALSE(platform_.PostMessage(window_, kMsgClose, 0, 0));
    EXPECT_FALSE(platform_.DestroyWindow(window_));
}

TEST_F(WindowTest, QueueKeepsOrderAndEndsWithQuit) {
    platform_.PostMessage(window_, kMsgActivateApp, 1, 0);
    // The exit code travels in wParam. The quit message keeps its place in the queue and does not
    // wait for messages posted after it.
    platform_.PostQuitMessage(3);
    platform_.PostMessage(window_, kMsgActivateApp, 0, 0);
    Message msg;
    ASSERT_TRUE(platform_.PeekMessage(&msg));
    EXPECT_EQ(msg.message, kMsgActivateApp);
    ASSERT_TRUE(platform_.PeekMessage(&msg));
    EXPECT_EQ(msg.message, kMsgQuit);
    EXPECT_EQ(msg.wParam, 3u);
    ASSERT_TRUE(platform_.PeekMessage(&msg));
    // The value 0 identifies the second activation message, posted after the quit.
    EXPECT_EQ(msg.wParam, 0u);
    EXPECT_FALSE(platform_.PeekMessage(&msg));  // never waits
    EXPECT_TRUE(seen_.empty());                 // peeking dispatches nothing
}

TEST_F(WindowTest, SendMessageCallsTheProcedureAtOnce) {
    // No pump follows, so the recorded message can only have come from a direct call.
    EXPECT_EQ(platform_.SendMessage(window_, kMsgSysCommand, kScRestore, 0), 0);
    EXPECT_EQ(Messages(), (std::vector<Seen>{M(kMsgSysCommand, kScRestore)}));
    EXPECT_TRUE(platform_.IsWindow(window_));  // only the close command closes
    EXPECT_EQ(platform_.SendMessage(kForeignWindow, kMsgClose, 0, 0), 0);
}

TEST_F(WindowTest, PaintComesWhenNothingElseWaitsWithTheUnionOfInvalidRectangles) {
    const IntRect a{10, 10, 20, 20}, b{100, 5, 700, 30};  // b reaches past the client area
    platform_.InvalidateRect(window_, &a);
    // The union with a is (10, 5, 700, 30), and trimming it to the client area brings the right
    // edge to 640.
    platform_.InvalidateRect(window_, &b);
    platform_.PostMessage(window_, kMsgActivateApp, 1, 0);
    Pump();
    // Skipping kMsgNull keeps the paint message in the list. It comes last although the rectangles
    // were invalidated before the other message was posted.
    EXPECT_EQ(Messages(kMsgNull), (std::vector<Seen>{M(kMsgActivateApp, 1), M(kMsgPaint, 0)}));
    ASSERT_EQ(painted_.size(), 1u);
    EXPECT_EQ(painted_[0].left, 10);
    EXPECT_EQ(painted_[0].top, 5);
    EXPECT_EQ(painted_[0].right, 640);
    EXPECT_EQ(painted_[0].bottom, 30);
}

TEST_F(WindowTest, ExposeRepaintsTheWholeClientAreaOrAPart) {
    platform_.Expose();
    Pump();
    ASSERT_EQ(painted_.size(), 1u);
    EXPECT_EQ(painted_[0].right, 640);
    EXPECT_EQ(painted_[0].bottom, 480);
    const IntRect part{1, 2, 3, 4};
    platform_.Expose(&part);
    EXPECT_TRUE(platform_.UpdateWindow(window_));  // sends at once
    ASSERT_EQ(painted_.size(), 2u);
    EXPECT_EQ(painted_[1].left, 1);
    Message msg;
    // The direct paint has used up the invalid area, so no second paint is waiting.
    EXPECT_FALSE(platform_.PeekMessage(&msg));
}

// Calls neither BeginPaint nor DefWindowProc, so nothing in the procedure marks the area as
// painted.
std::intptr_t IgnoreEverything(WindowId, std::uint32_t, std::uintptr_t, std::intptr_t) { return 0; }

TEST_F(WindowTest, APaintTheProcedureIgnoresDoesNotComeBackForEver) {
    ASSERT_TRUE(platform_.RegisterClass({"Ignoring", &IgnoreEverything}));
    const WindowId w = platform_.CreateWindow("Ignoring", "", kWsPopup, 0, 0, 10, 10);
    platform_.ShowWindow(w, kSwShow);
    int messages = 0;
    Message msg;
    // The limit of ten turns an endless stream of paint messages into a failed count.
    while (platform_.PeekMessage(&msg) && messages < 10) {
        platform_.DispatchMessage(msg);
        ++messages;
    }
    EXPECT_EQ(messages, 1);
}

TEST_F(WindowTest, CursorCounterAndDoubleClickTime) {
    // The counter starts at 0 and each call returns the new value, so two hides need two shows to
    // get back to 0.
    EXPECT_EQ(platform_.ShowCursor(false), -1);
    EXPECT_EQ(platform_.ShowCursor(false), -2);
    EXPECT_EQ(platform_.ShowCursor(true), -1);
    EXPECT_EQ(platform_.ShowCursor(true), 0);
    EXPECT_EQ(platform_.GetDoubleClickTime(), 500u);
}

}  // namespace
