// SDL's events as the window procedure sees them: close requests, the session's quit,
// focus and exposure, and key presses paired with the text SDL sends after them.
#include <thread>

#include "tests/platform/SdlFixture.h"

namespace sdl_test {
namespace {

using namespace platform;

using KeyList = std::vector<std::pair<std::uint32_t, std::uintptr_t>>;

class SdlEventsTest : public SdlFixture {
  protected:
    // Queues a key event as SDL would send it. The modifiers travel in the event itself, so a test
    // can change Num Lock between press and release. SDL_PushEvent returns 1 only when the event
    // was queued; 0 means a filter dropped it.
    void PushKey(bool down, SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t mod, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SdlWindowId();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = keycode;
        e.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    void PushText(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = SdlWindowId();
        // The event holds its text in a fixed array, so the copy is bounded by its size and always
        // terminated.
        SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    // Reduces the recorded messages to pairs of message and wParam in order of arrival. Comparing
    // whole lists then catches a missing, extra or misplaced message as well as a wrong code.
    KeyList Keys() const {
        KeyList out;
        for (const SeenMessage& s :
             Seen({kMsgKeyDown, kMsgKeyUp, kMsgChar, kMsgSysKeyDown, kMsgSysKeyUp, kMsgSysChar})) {
            out.emplace_back(s.message, s.wParam);
        }
        return out;
    }
};

TEST_F(SdlEventsTest, CloseRequestsAreSysCommandCloseInFullScreenAndCloseInAWindow) {
    // Full screen needs both a popup style and the forced window option turned off; the other two
    // cases each change one of these and must end up in a window.
    struct Case {
        const char* name;
        SdlOptions options;
        std::uint32_t style;
        bool fullScreen;
        std::uint32_t message;
        std::uintptr_t wParam;
    };
    const Case cases[] = {
        {"full screen", SdlOptions{false, false}, kWsPopup | kWsSysMenu, true, kMsgSysCommand, kScClose},
        {"forced window", SdlOptions{true, false}, kWsPopup | kWsSysMenu, false, kMsgClose, 0},
        {"captioned window", SdlOptions{false, false}, kWsCaption | kWsSysMenu, false, kMsgClose, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening again replaces the platform and empties the record, so each case counts only its
        // own messages.
        Open(c.options, c.style);
        EXPECT_EQ(platform_->Screen().FullScreen(), c.fullScreen);
        if (c.fullScreen) {
            int width, height, screenWidth, screenHeight;
            platform_->Screen().WindowSize(&width, &height);
            platform_->ScreenSize(&screenWidth, &screenHeight);
            EXPECT_EQ(width, screenWidth);
            EXPECT_EQ(height, screenHeight);
        }
        PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
        EXPECT_FALSE(Pump());  // a request only: the window procedure decides
        const auto seen = Seen({kMsgClose, kMsgSysCommand});
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].message, c.message);
        // The low four bits of a system command's wParam are reserved for the system, so they are
        // masked off before the comparison with kScClose.
        EXPECT_EQ(seen[0].wParam & 0xFFF0, c.wParam);
        // The fixture's procedure answers both messages with 0 and skips the default handling, so
        // the window must still exist.
        EXPECT_TRUE(platform_->IsWindow(window_));
    }
}

TEST_F(SdlEventsTest, SessionQuitArrivesAsClose) {
    Open(SdlOptions{false, false}, kWsPopup | kWsSysMenu);
    SDL_Event quit{};
    // SDL_QUIT belongs to the whole session, not to a window. Even with the full-screen setup,
    // where a window's close request becomes kMsgSysCommand, it must arrive as kMsgClose.
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    Pump();
    const auto seen = Seen({kMsgClose, kMsgSysCommand});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, kMsgClose);
}

TEST_F(SdlEventsTest, FocusChangesActivateAndExposureRepaints) {
    OpenWindowed();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    Pump();
    const auto seen = Seen({kMsgActivateApp, kMsgPaint});
    // One message for each event, in the order pushed: wParam 0 for the lost focus, nonzero for
    // the regained one, then a single paint.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].message, kMsgActivateApp);
    EXPECT_EQ(seen[0].wParam, 0u);
    EXPECT_EQ(seen[1].message, kMsgActivateApp);
    EXPECT_NE(seen[1].wParam, 0u);
    EXPECT_EQ(seen[2].message, kMsgPaint);
}

// One step of a scripted key sequence. The text is used by kText alone and the key fields by the
// other kinds. The pointer isn't copied, so it has to outlive the step, as string literals do.
struct KeyEvent {
    enum Kind { kDown, kRepeat, kUp, kText } kind;
    SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
    SDL_Keycode keycode = 0;
    std::uint16_t mod = 0;
    const char* text = nullptr;
};

KeyEvent Down(SDL_Scancode s, SDL_Keycode k, std::uint16_t mod = 0) { return {KeyEvent::kDown, s, k, mod}; }
KeyEvent Repeat(SDL_Scancode s, SDL_Keycode k) { return {KeyEvent::kRepeat, s, k, 0}; }
KeyEvent Up(SDL_Scancode s, SDL_Keycode k, std::uint16_t mod = 0) { return {KeyEvent::kUp, s, k, mod}; }
KeyEvent Text(const char* utf8) { return {KeyEvent::kText, SDL_SCANCODE_UNKNOWN, 0, 0, utf8}; }

TEST_F(SdlEventsTest, KeyPressesCarryTheirCharacterInCodePage1252) {
    // Expected pairs hold a virtual key code for key messages and a code page 1252 byte for
    // kMsgChar.
    struct Case {
        const char* name;
        std::vector<KeyEvent> events;
        KeyList expected;
    };
    const std::uint16_t numLock = KMOD_NUM, ctrl = KMOD_LCTRL;
    // Text follows its press, as SDL sends it. Where there is none, the character must come from
    // the key: 13 for Enter, 27 for Escape, 1 for Ctrl+A. The bytes C3 A9 are U+00E9, which is
    // 0xE9 in code page 1252; D0 B6 is U+0436, which the page lacks, so only the key messages
    // remain.
    const Case cases[] = {
        {"letter",
         {Down(SDL_SCANCODE_A, SDLK_a), Text("a"), Up(SDL_SCANCODE_A, SDLK_a)},
         {{kMsgKeyDown, 'A'}, {kMsgChar, 'a'}, {kMsgKeyUp, 'A'}}},
        {"Delete has no character",
         {Down(SDL_SCANCODE_DELETE, SDLK_DELETE), Up(SDL_SCANCODE_DELETE, SDLK_DELETE)},
         {{kMsgKeyDown, kVkDelete}, {kMsgKeyUp, kVkDelete}}},
        {"Enter without text",
         {Down(SDL_SCANCODE_RETURN, SDLK_RETURN), Up(SDL_SCANCODE_RETURN, SDLK_RETURN)},
         {{kMsgKeyDown, kVkReturn}, {kMsgChar, 13}, {kMsgKeyUp, kVkReturn}}},
        {"Escape without text",
         {Down(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), Up(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE)},
         {{kMsgKeyDown, kVkEscape}, {kMsgChar, 27}, {kMsgKeyUp, kVkEscape}}},
        {"pad digit with Num Lock",
         {Down(SDL_SCANCODE_KP_5, SDLK_KP_5, numLock), Text("5"), Up(SDL_SCANCODE_KP_5, SDLK_KP_5, numLock)},
         {{kMsgKeyDown, kVkNumpad0 + 5}, {kMsgChar, '5'}, {kMsgKeyUp, kVkNumpad0 + 5}}},
        {"pad key without Num Lock",
         {Down(SDL_SCANCODE_KP_8, SDLK_KP_8), Up(SDL_SCANCODE_KP_8, SDLK_KP_8)},
         {{kMsgKeyDown, kVkUp}, {kMsgKeyUp, kVkUp}}},
        {"release keeps the press's code when Num Lock changed",
         {Down(SDL_SCANCODE_KP_7, SDLK_KP_7, numLock), Text("7"), Up(SDL_SCANCODE_KP_7, SDLK_KP_7)},
         {{kMsgKeyDown, kVkNumpad0 + 7}, {kMsgChar, '7'}, {kMsgKeyUp, kVkNumpad0 + 7}}},
        {"accented letter of another layout",
         {Down(SDL_SCANCODE_2, 0xE9), Text("\xC3\xA9"), Up(SDL_SCANCODE_2, 0xE9)},
         {{kMsgKeyDown, '2'}, {kMsgChar, 0xE9}, {kMsgKeyUp, '2'}}},
        {"character outside the code page is dropped",
         {Down(SDL_SCANCODE_SEMICOLON, 0x436), Text("\xD0\xB6"), Up(SDL_SCANCODE_SEMICOLON, 0x436)},
         {{kMsgKeyDown, kVkOem1}, {kMsgKeyUp, kVkOem1}}},
        {"Ctrl+A, for which SDL sends no text",
         {Down(SDL_SCANCODE_LCTRL, SDLK_LCTRL, ctrl), Down(SDL_SCANCODE_A, SDLK_a, ctrl),
          Up(SDL_SCANCODE_A, SDLK_a, ctrl), Up(SDL_SCANCODE_LCTRL, SDLK_LCTRL)},
         {{kMsgKeyDown, kVkControl}, {kMsgKeyDown, 'A'}, {kMsgChar, 1}, {kMsgKeyUp, 'A'}, {kMsgKeyUp, kVkControl}}},
        {"repeat",
         {Down(SDL_SCANCODE_B, SDLK_b), Text("b"), Repeat(SDL_SCANCODE_B, SDLK_b), Text("b"),
          Up(SDL_SCANCODE_B, SDLK_b)},
         {{kMsgKeyDown, 'B'}, {kMsgChar, 'b'}, {kMsgKeyDown, 'B'}, {kMsgChar, 'b'}, {kMsgKeyUp, 'B'}}},
        {"punctuation as on a US layout",
         {Down(SDL_SCANCODE_SLASH, SDLK_SLASH), Text("/"), Up(SDL_SCANCODE_SLASH, SDLK_SLASH)},
         {{kMsgKeyDown, kVkOem2}, {kMsgChar, '/'}, {kMsgKeyUp, kVkOem2}}},
    };
    OpenWindowed();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one platform, so just the record is cleared between them. Each case must
        // release every key it presses, or the held key would carry over into the next.
        seen_.clear();
        for (const KeyEvent& e : c.events) {
            if (e.kind == KeyEvent::kText) {
                PushText(e.text);
            } else {
                // A repeat is a further press with the repeat flag set, so anything but kUp counts
                // as down.
                PushKey(e.kind != KeyEvent::kUp, e.scancode, e.keycode, e.mod, e.kind == KeyEvent::kRepeat);
            }
        }
        // The whole sequence is queued before this one pump, so each press is handled with its
        // text already waiting behind it.
        Pump();
        EXPECT_EQ(Keys(), c.expected);
    }
}

TEST_F(SdlEventsTest, PressWhoseTextNeverComesArrivesWithoutACharacter) {
    OpenWindowed();
    PushKey(true, SDL_SCANCODE_G, SDLK_g, 0);
    Pump();
    // The first pump meets a press with no text behind it. After the wait the second must have
    // delivered it without a kMsgChar. No release is pushed, so a single kMsgKeyDown is all that
    // may appear.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    Pump();
    EXPECT_EQ(Keys(), (KeyList{{kMsgKeyDown, 'G'}}));
}

TEST_F(SdlEventsTest, CapsLockToggleComesFromSdl) {
    OpenWindowed();
    // This changes SDL's modifier state without any key event, so the toggle can't be found by
    // counting presses of Caps Lock.
    SDL_SetModState(KMOD_CAPS);
    Pump();
    // Only the toggle bit is compared, because the key state can carry other bits, such as whether
    // the key is down.
    EXPECT_EQ(platform_->GetKeyState(kVkCapital) & kKeyStateToggled, kKeyStateToggled);
    SDL_SetModState(KMOD_NONE);
    Pump();
    EXPECT_EQ(platform_->GetKeyState(kVkCapital) & kKeyStateToggled, 0);
}

}  // namespace
}  // namespace sdl_test
