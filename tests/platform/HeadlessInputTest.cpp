/*
 * Checks how simulated keyboard, mouse and close input turns into window messages. The calls on
 * the platform only queue events; Pump then delivers them to the fixture's window, whose procedure
 * logs what it gets in seen_, and the tests compare that log through Messages(). Key state, the
 * keyboard hook and character translation take effect as the queue is drained, so a test must pump
 * before it looks at them. Capture, by contrast, is judged when a mouse move is queued.
 */
#include <functional>

#include "tests/platform/WindowFixture.h"

using namespace platform;
using platform_test::M;
using platform_test::Seen;

namespace {

class HeadlessInputTest : public platform_test::WindowFixture {};

TEST_F(HeadlessInputTest, KeysArriveAsTheOriginalPlatformTranslatesThem) {
    // One row of the table: press queues the input, and expected lists the messages in order of
    // arrival.
    struct Case {
        const char* name;
        std::function<void(HeadlessPlatform&)> press;
        std::vector<Seen> expected;
    };
    // A character message comes right after the key-down that caused it and before the key-up.
    // Keys that produce no text, such as Delete, give just the down and up pair.
    const Case cases[] = {
        {"a", [](HeadlessPlatform& p) { p.TypeKey(kVkA); }, {M(kMsgKeyDown, 'A'), M(kMsgChar, 97), M(kMsgKeyUp, 'A')}},
        {"Delete", [](HeadlessPlatform& p) { p.TypeKey(kVkDelete); }, {M(kMsgKeyDown, 0x2E), M(kMsgKeyUp, 0x2E)}},
        {"Enter",
         [](HeadlessPlatform& p) { p.TypeKey(kVkReturn); },
         {M(kMsgKeyDown, 13), M(kMsgChar, 13), M(kMsgKeyUp, 13)}},
        {"Escape",
         [](HeadlessPlatform& p) { p.TypeKey(kVkEscape); },
         {M(kMsgKeyDown, 27), M(kMsgChar, 27), M(kMsgKeyUp, 27)}},
        {"Backspace",
         [](HeadlessPlatform& p) { p.TypeKey(kVkBack); },
         {M(kMsgKeyDown, 8), M(kMsgChar, 8), M(kMsgKeyUp, 8)}},
        {"Tab", [](HeadlessPlatform& p) { p.TypeKey(kVkTab); }, {M(kMsgKeyDown, 9), M(kMsgChar, 9), M(kMsgKeyUp, 9)}},
        {"pad 5",
         [](HeadlessPlatform& p) { p.TypeKey(kVkNumpad0 + 5); },
         {M(kMsgKeyDown, 101), M(kMsgChar, '5'), M(kMsgKeyUp, 101)}},
        {"Shift+a",
         [](HeadlessPlatform& p) {
             // The virtual key stays 'A' with or without Shift; only the character differs, 97
             // alone and 'A' here.
             p.PressKey(kVkShift);
             p.TypeKey(kVkA);
             p.ReleaseKey(kVkShift);
         },
         {M(kMsgKeyDown, kVkShift), M(kMsgKeyDown, 'A'), M(kMsgChar, 'A'), M(kMsgKeyUp, 'A'), M(kMsgKeyUp, kVkShift)}},
        {"cp1252 byte",
         [](HeadlessPlatform& p) { p.TypeKey(kVkOem7, 0xE9); },
         {M(kMsgKeyDown, kVkOem7), M(kMsgChar, 0xE9), M(kMsgKeyUp, kVkOem7)}},
        {"Ctrl+M",
         [](HeadlessPlatform& p) {
             // With Ctrl held a letter yields its control character, the letter's code less 64:
             // 'M' is 77, which gives 13, the same character as Enter.
             p.PressKey(kVkControl);
             p.TypeKey(kVkA + 12);
             p.ReleaseKey(kVkControl);
         },
         {M(kMsgKeyDown, kVkControl), M(kMsgKeyDown, 'M'), M(kMsgChar, 13), M(kMsgKeyUp, 'M'),
          M(kMsgKeyUp, kVkControl)}},
        {"Ctrl+Enter, Ctrl+Backspace, Ctrl+1",
         [](HeadlessPlatform& p) {
             // Ctrl changes these characters too: Enter gives 10 where it gave 13, and Backspace
             // 127 where it gave 8. Ctrl+1 gives no character at all.
             p.PressKey(kVkControl);
             p.TypeKey(kVkReturn);
             p.TypeKey(kVkBack);
             p.TypeKey(kVk0 + 1);
             p.ReleaseKey(kVkControl);
         },
         {M(kMsgKeyDown, kVkControl), M(kMsgKeyDown, 13), M(kMsgChar, 10), M(kMsgKeyUp, 13), M(kMsgKeyDown, 8),
          M(kMsgChar, 127), M(kMsgKeyUp, 8), M(kMsgKeyDown, '1'), M(kMsgKeyUp, '1'), M(kMsgKeyUp, kVkControl)}},
        {"Alt+x",
         [](HeadlessPlatform& p) {
             // While Alt is held the system variants of the down, character and up messages are
             // sent. Alt's own press and release are system messages as well.
             p.PressKey(kVkMenu);
             p.TypeKey(kVkA + 23);
             p.ReleaseKey(kVkMenu);
         },
         {M(kMsgSysKeyDown, kVkMenu), M(kMsgSysKeyDown, 'X'), M(kMsgSysChar, 'x'), M(kMsgSysKeyUp, 'X'),
          M(kMsgSysKeyUp, kVkMenu)}},
        {"key repeat",
         [](HeadlessPlatform& p) {
             // A repeat adds another key-down with its character but no key-up in between, so a
             // held key ends with a single release.
             p.PressKey(kVkA);
             p.RepeatKey(kVkA);
             p.ReleaseKey(kVkA);
         },
         {M(kMsgKeyDown, 'A'), M(kMsgChar, 'a'), M(kMsgKeyDown, 'A'), M(kMsgChar, 'a'), M(kMsgKeyUp, 'A')}},
        {"F10 without a hook is a system key",
         [](HeadlessPlatform& p) { p.TypeKey(kVkF10); },
         {M(kMsgSysKeyDown, kVkF10), M(kMsgSysKeyUp, kVkF10)}},
    };
    for (const Case& c : cases) {
        // The same window serves every row, so the log is emptied first. Each row also releases
        // the modifiers it pressed; a Shift left down would change the characters of the rows
        // after it.
        seen_.clear();
        c.press(platform_);  // everything is queued before the pump runs
        Pump();
        EXPECT_EQ(Messages(), c.expected) << c.name;
    }
}

TEST_F(HeadlessInputTest, KeyMessageFlagsFollowTheOriginalLayout) {
    platform_.PressKey(kVkA);
    platform_.RepeatKey(kVkA);
    platform_.ReleaseKey(kVkA);
    platform_.PressKey(kVkMenu);
    Pump();
    const std::vector<Seen> seen = Messages();
    // The order is down, character, repeated down, character, up, and then the Alt press. The
    // indexes 0, 2, 4 and 5 below pick out the key messages and depend on that count.
    ASSERT_EQ(seen.size(), 6u);
    const std::uint32_t first = std::uint32_t(seen[0].lParam), repeat = std::uint32_t(seen[2].lParam),
                        up = std::uint32_t(seen[4].lParam), alt = std::uint32_t(seen[5].lParam);
    // The two bits together tell the three kinds apart: neither is set on a first press, only the
    // previous-down bit on a repeat, and both on a release.
    EXPECT_EQ(first & (kKeyReleasedBit | kKeyPreviousDownBit), 0u);
    EXPECT_EQ(first & 0xFFFF, 1u);              // repeat count
    EXPECT_EQ(seen[1].lParam, seen[0].lParam);  // a character carries its key's flags
    EXPECT_EQ(repeat & (kKeyReleasedBit | kKeyPreviousDownBit), kKeyPreviousDownBit);
    EXPECT_EQ(up & (kKeyReleasedBit | kKeyPreviousDownBit), kKeyReleasedBit | kKeyPreviousDownBit);
    // Alt counts as held in the message of its own press.
    EXPECT_NE(alt & kKeyAltDownBit, 0u);
}

// Enter and Ctrl+M both arrive as character 13, so a window procedure can tell them apart only by
// asking for the Ctrl state. The release is already queued when the pump starts, yet it must not
// show before the character has been handled.
TEST_F(HeadlessInputTest, CtrlIsDownWhenTheControlCharacterArrives) {
    platform_.PressKey(kVkControl);
    platform_.TypeKey(kVkA + 12);
    platform_.ReleaseKey(kVkControl);
    Pump();
    int chars = 0;
    for (const Seen& s : seen_) {
        if (s.message != kMsgChar) continue;
        ++chars;
        EXPECT_TRUE(s.ctrlDown);
    }
    // Without the count the test would also pass if no character had arrived.
    EXPECT_EQ(chars, 1);
}

TEST_F(HeadlessInputTest, KeyStateFollowsTheMessagesTakenFromTheQueue) {
    platform_.PressKey(kVkShift);
    EXPECT_EQ(platform_.GetAsyncKeyState(kVkShift), 0);  // still queued
    Pump();
    EXPECT_EQ(platform_.GetAsyncKeyState(kVkShift), kKeyStateDown);
    EXPECT_EQ(platform_.GetKeyState(kVkShift), kKeyStateDown);
    platform_.ReleaseKey(kVkShift);
    Pump();
    EXPECT_EQ(platform_.GetAsyncKeyState(kVkShift), 0);
}

TEST_F(HeadlessInputTest, CapsLockTogglesOnPressAndShiftsLetters) {
    platform_.PressKey(kVkCapital);
    Pump();
    // GetKeyState reports the toggle along with the down bit, whereas GetAsyncKeyState reports the
    // down bit alone.
    EXPECT_EQ(platform_.GetKeyState(kVkCapital), kKeyStateDown | kKeyStateToggled);
    EXPECT_EQ(platform_.GetAsyncKeyState(kVkCapital), kKeyStateDown);
    platform_.ReleaseKey(kVkCapital);
    Pump();
    EXPECT_EQ(platform_.GetKeyState(kVkCapital), kKeyStateToggled);
    seen_.clear();
    // Caps Lock alone turns the letter into 'A', Shift on top of it reverses that to 'a', and with
    // Caps Lock off again the plain key gives 'a'. Together they make "Aaa".
    platform_.TypeKey(kVkA);
    platform_.PressKey(kVkShift);
    platform_.TypeKey(kVkA);
    platform_.ReleaseKey(kVkShift);
    platform_.TypeKey(kVkCapital);  // the second press turns it off
    platform_.TypeKey(kVkA);
    Pump();
    EXPECT_EQ(platform_.GetKeyState(kVkCapital), 0);
    std::string chars;
    for (const Seen& s : seen_) {
        if (s.message == kMsgChar) chars += char(s.wParam);
    }
    EXPECT_EQ(chars, "Aaa");
}

TEST_F(HeadlessInputTest, TypeTextHoldsShiftWhereTheLayoutNeedsIt) {
    // Here 'H' and '?' need Shift and the rest do not. The newline is typed as the Enter key, so
    // it comes back as a carriage return.
    platform_.TypeText("Hi, 2?\n");
    Pump();
    std::string chars;
    for (const Seen& s : seen_) {
        if (s.message == kMsgChar) chars += char(s.wParam);
    }
    EXPECT_EQ(chars, "Hi, 2?\r");
    EXPECT_EQ(platform_.GetAsyncKeyState(kVkShift), 0);
}

// The process hook, as the program installs it: it takes F10 and passes everything else on.
struct HookLog {
    // The hook is a plain function without a user pointer, so its state has to be static. It
    // outlives a test: calls must be cleared, and platform and handle set, before keys are pumped.
    static inline std::vector<std::pair<std::uintptr_t, std::uint32_t>> calls;  // key, flags
    static inline HeadlessPlatform* platform = nullptr;
    static inline std::uintptr_t handle = 0;
    static inline bool ctrlSeen = false;
    // Returning 1 swallows the key, so no window message follows. Other keys get the answer of
    // CallNextHook, which lets them through to the window.
    static std::intptr_t Hook(int code, std::uintptr_t vk, std::intptr_t flags) {
        EXPECT_EQ(code, kHookAction);
        calls.emplace_back(vk, std::uint32_t(flags));
        if (vk == kVkF10) {
            ctrlSeen = platform->GetAsyncKeyState(kVkControl) & kKeyStateDown;
            return 1;
        }
        return platform->CallNextHook(handle, code, vk, flags);
    }
};

TEST_F(HeadlessInputTest, TheHookSeesKeysFirstAndSwallowsF10) {
    HookLog::calls.clear();
    HookLog::platform = &platform_;
    HookLog::handle = platform_.SetKeyboardHook(&HookLog::Hook);
    ASSERT_NE(HookLog::handle, 0u);
    platform_.PressKey(kVkControl);
    platform_.TypeKey(kVkF10);  // the hook already sees the modifier state of the press
    platform_.ReleaseKey(kVkControl);
    platform_.TypeKey(kVkA);
    Pump();
    EXPECT_TRUE(HookLog::ctrlSeen);
    EXPECT_EQ(Messages(), (std::vector<Seen>{M(kMsgKeyDown, kVkControl), M(kMsgKeyUp, kVkControl), M(kMsgKeyDown, 'A'),
                                             M(kMsgChar, 'a'), M(kMsgKeyUp, 'A')}));
    // The hook is called once per key event and not for characters: Ctrl down, F10 down and up,
    // Ctrl up, then A down and up. The F10 calls are therefore at indexes 1 and 2, and both were
    // withheld from the window.
    ASSERT_EQ(HookLog::calls.size(), 6u);
    EXPECT_EQ(HookLog::calls[1].first, kVkF10);
    EXPECT_EQ(HookLog::calls[1].second & kKeyReleasedBit, 0u);
    EXPECT_EQ(HookLog::calls[2].first, kVkF10);
    EXPECT_NE(HookLog::calls[2].second & kKeyReleasedBit, 0u);

    // A handle can be removed once. After that F10 reaches the window again, as a system key.
    EXPECT_TRUE(platform_.RemoveKeyboardHook(HookLog::handle));
    EXPECT_FALSE(platform_.RemoveKeyboardHook(HookLog::handle));
    seen_.clear();
    platform_.TypeKey(kVkF10);
    Pump();
    EXPECT_EQ(Messages(), (std::vector<Seen>{M(kMsgSysKeyDown, kVkF10), M(kMsgSysKeyUp, kVkF10)}));
}

TEST_F(HeadlessInputTest, MouseButtonsAndMovesCarryClientPositions) {
    platform_.MoveMouse(10, 20);
    platform_.Click(100, 50);
    // The third argument selects the button; 2 is the right one.
    platform_.Click(7, 8, 2);
    platform_.DoubleClick(30, 40);
    Pump();
    // A double click is four messages: an ordinary down and up, then the double-click message in
    // place of the second down, and a last up. The wParam names the buttons held after the event,
    // so a release carries 0.
    const std::vector<Seen> expected = {
        M(kMsgMouseMove, 0), M(kMsgLButtonDown, kMkLButton), M(kMsgLButtonUp, 0), M(kMsgRButtonDown, kMkRButton),
        M(kMsgRButtonUp, 0), M(kMsgLButtonDown, kMkLButton), M(kMsgLButtonUp, 0), M(kMsgLButtonDblClk, kMkLButton),
        M(kMsgLButtonUp, 0)};
    const std::vector<Seen> seen = Messages();
    ASSERT_EQ(seen, expected);
    EXPECT_EQ(PointParamX(seen[0].lParam), 10);
    EXPECT_EQ(PointParamY(seen[0].lParam), 20);
    EXPECT_EQ(PointParamX(seen[1].lParam), 100);
    EXPECT_EQ(PointParamY(seen[1].lParam), 50);
    EXPECT_EQ(PointParamX(seen[7].lParam), 30);
    int x, y;
    platform_.GetCursorPos(&x, &y);
    EXPECT_EQ(x, 30 + kWindowX + 3);  // the client origin lies inside the frame
    EXPECT_EQ(y, 40 + kWindowY + 22);
}

TEST_F(HeadlessInputTest, CapturedMovesMayLieOutsideTheClientArea) {
    platform_.SetCapture(window_);
    EXPECT_EQ(platform_.GetCapture(), window_);
    platform_.MoveMouse(-5, 700);
    platform_.MoveMouseOverFrame(-3, -4);  // captured: still a client move
    platform_.ReleaseCapture();
    EXPECT_EQ(platform_.GetCapture(), kNoWindow);
    // The same call as before, now without capture, gives a non-client move whose wParam tells
    // which part of the frame was hit. The earlier moves stay client moves although they are still
    // queued when the capture ends.
    platform_.MoveMouseOverFrame(-3, -4);
    Pump();
    const std::vector<Seen> seen = Messages();
    ASSERT_EQ(seen, (std::vector<Seen>{M(kMsgMouseMove, 0), M(kMsgMouseMove, 0), M(kMsgNcMouseMove, kHtCaption)}));
    // Positions left of or above the client area are negative and must come back with their sign.
    EXPECT_EQ(PointParamX(seen[0].lParam), -5);
    EXPECT_EQ(PointParamY(seen[0].lParam), 700);
    EXPECT_EQ(PointParamX(seen[1].lParam), -3);
    // A non-client move carries screen coordinates.
    int x = -3, y = -4;
    platform_.ClientToScreen(window_, &x, &y);
    EXPECT_EQ(PointParamX(seen[2].lParam), x);
    EXPECT_EQ(PointParamY(seen[2].lParam), y);
}

TEST_F(HeadlessInputTest, ActivationAndCloseRequests) {
    platform_.Activate(false);
    platform_.Activate(true);
    // Both requests are queued before either is handled. The first destroys the window through
    // DefWindowProc, so the second has no receiver left.
    platform_.SessionQuit();
    platform_.RequestClose(true);
    // The procedure hands every message to DefWindowProc, which destroys the window on close.
    Pump();
    EXPECT_EQ(Messages(),
              (std::vector<Seen>{M(kMsgActivateApp, 0), M(kMsgActivateApp, 1), M(kMsgClose, 0), M(kMsgDestroy, 0)}))
        << "the second close was dropped with its window";
    EXPECT_FALSE(platform_.IsWindow(window_));
}

TEST_F(HeadlessInputTest, AWindowManagerCloseIsTheCloseSystemCommand) {
    platform_.RequestClose();
    // DefWindowProc answers the system command with a close message, and that one with the
    // destruction of the window, hence three messages from one request.
    Pump();
    EXPECT_EQ(Messages(), (std::vector<Seen>{M(kMsgSysCommand, kScClose), M(kMsgClose, 0), M(kMsgDestroy, 0)}));
}

TEST_F(HeadlessInputTest, InputSkipsAMarkerWindowWithoutAProcedure) {
    ASSERT_TRUE(platform_.RegisterClass({"Marker", nullptr}));
    const WindowId marker = platform_.CreateWindow("Marker", "", kWsPopup, -100, -100, 1, 1);
    // The marker is newer and visible, yet without a procedure it could not handle keys, so the
    // older window stays the input target and gets the usual down, character and up.
    platform_.ShowWindow(marker, kSwShow);
    EXPECT_EQ(platform_.InputWindow(), window_);
    platform_.TypeKey(kVkA);
    Pump();
    EXPECT_EQ(Messages().size(), 3u);
}

}  // namespace
