/*
 * Translates window messages into calls on gApplication and on the display hooks.
 * DisplayWindowProc picks the case and the helpers unpack the parameters; a case that breaks still
 * goes to the system's default handling, while one that returns 0 keeps the message from it.
 * Messages can arrive while there is no application, so it is tested before use, either in the
 * switch or in the mouse helpers; the key and activation helpers rely on the test in the switch.
 */
#include "engine/core/WindowProc.h"

#include "engine/core/Application.h"
#include "engine/core/Geometry.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/SystemUtil.h"

// Each hook is tested before its call, so one left unset just skips its step.
DisplayWindowHooks gDisplayWindowHooks;
platform::WindowId gMarkerWindow = platform::kNoWindow;

namespace {

using platform::WindowId;

std::intptr_t Default(WindowId window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    return platform::Current().DefWindowProc(window, message, wParam, lParam);
}

// The window's user pointer must hold a DisplayWindow or null; the callers test for null.
DisplayWindow* DeviceOf(WindowId window) {
    return static_cast<DisplayWindow*>(platform::Current().GetWindowUserPointer(window));
}

Point PointOf(std::intptr_t lParam) { return Point{platform::PointParamX(lParam), platform::PointParamY(lParam)}; }

// A character as a key: Ctrl+letter control characters come back as the letter.
void CharacterKey(std::uintptr_t wParam) {
    u16 c = u16(wParam & 0xFF);
    u32 modifiers = GetModifierState();
    // Ctrl+A arrives as 0x01 and becomes 0x41, 'A'. The modifier test keeps a plain Tab, 0x09,
    // from turning into 'I'.
    if (c < 0x20 && (modifiers & kModControl)) c += 0x40;
    gApplication->WindowKeyDown(c, modifiers);
}

void Paint(WindowId window) {
    platform::Platform& system = platform::Current();
    // BeginPaint and EndPaint are called even with no device to copy from: they mark the area as
    // painted, and without them the system would keep sending paint messages.
    platform::IntRect rect = system.BeginPaint(window);
    DisplayWindow* device = DeviceOf(window);
    if (device && gDisplayWindowHooks.copyToWindow) gDisplayWindowHooks.copyToWindow(device, rect);
    system.EndPaint(window);
    // The marker window lasts until the first paint after it was set. It may be gone already,
    // hence the IsWindow test, and clearing the id makes this happen once.
    if (gMarkerWindow != platform::kNoWindow) {
        if (system.IsWindow(gMarkerWindow)) system.DestroyWindow(gMarkerWindow);
        gMarkerWindow = platform::kNoWindow;
    }
}

void RealizePalette(WindowId window) {
    DisplayWindow* device = DeviceOf(window);
    if (device && gDisplayWindowHooks.realizePalette) gDisplayWindowHooks.realizePalette(device);
}

void ActivateDisplay(bool active) {
    if (gApplication->display && gDisplayWindowHooks.activate)
        gDisplayWindowHooks.activate(gApplication->display, active);
}

// Activation is idempotent: repeated messages of one kind suspend or resume once.
void ActivateApp(bool active) {
    // The suspended flag is only read here; Resume and Suspend are relied on to change it. In both
    // directions the display is switched before the application is told.
    if (active && gApplication->suspended) {
        ActivateDisplay(true);
        gApplication->Resume();
    } else if (!active && !gApplication->suspended) {
        ActivateDisplay(false);
        gApplication->Suspend();
    }
}

void KeyReleased(std::uintptr_t wParam) {
    u16 code = VirtualKeyToKeyCode(u32(wParam));
    // Keys without a code are released as the virtual key itself, which is the
    // upper-case letter or digit, or the control character of Backspace, Tab, Enter, Escape.
    gApplication->WindowKeyUp(code ? code : u16(wParam & 0xFF), GetModifierState());
}

void ButtonDown(WindowId window, std::intptr_t lParam, u16 button) {
    // With the mouse captured, the release reaches this window even when the pointer has left it.
    // This happens before the application test, as does the release in ButtonUp, so the two stay
    // paired.
    platform::Current().SetCapture(window);
    if (!gApplication) return;
    Point where = PointOf(lParam);
    gApplication->MouseDown(&where, button, GetModifierState());
}

void ButtonUp(std::intptr_t lParam, u16 button) {
    platform::Current().ReleaseCapture();
    if (!gApplication) return;
    Point where = PointOf(lParam);
    gApplication->MouseUp(&where, button);
}

void Moved(Point where) {
    if (gApplication) gApplication->MouseMoved(&where);
}

void NonClientMoved(WindowId window, std::intptr_t lParam) {
    // Non-client messages carry screen coordinates, unlike the other mouse messages, so they are
    // converted before they are passed on. The pointer is thus followed over the border and title
    // bar too.
    int x = platform::PointParamX(lParam), y = platform::PointParamY(lParam);
    platform::Current().ScreenToClient(window, &x, &y);
    Moved(Point{i16(x), i16(y)});
}

}  // namespace

std::intptr_t DisplayWindowProc(WindowId window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    using namespace platform;
    switch (message) {
        case kMsgSysCommand:
            // The parameter is logged before the test, so commands that are dropped also show up
            // in the debug output.
            DebugPrintf("WM_SYSCOMMAND: 0x%x\n", unsigned(wParam));
            // Only restore goes on; close, move, size, the menu and the screen saver do nothing.
            if (wParam == kScRestore) break;
            return 0;
        case kMsgPaint:
            Paint(window);
            break;
        case kMsgSysKeyDown:
            // Alt+key and F10 never reach the system's menu handling.
            DebugPrintf("WM_SYSKEYDOWN: 0x%x\n", unsigned(wParam));
            // This also stops Alt+F4, which the default handling would turn into a close command.
            return 0;
        case kMsgSysChar:
            if (gApplication) CharacterKey(wParam);
            DebugPrintf("WM_SYSCHAR: 0x%x\n", unsigned(wParam));
            if (wParam == ' ') return 0;  // Alt+Space opens no system menu
            break;
        case kMsgKeyDown:
            // Keys that have a character arrive again as WM_CHAR.
            if (gApplication) {
                // A code of 0 is not reported here, as a key with a character would otherwise
                // count as pressed twice.
                if (u16 code = VirtualKeyToKeyCode(u32(wParam))) gApplication->WindowKeyDown(code, GetModifierState());
            }
            break;
        case kMsgKeyUp:
            if (gApplication) KeyReleased(wParam);
            break;
        case kMsgChar:
            if (gApplication) CharacterKey(wParam);
            break;
        // A double-click message takes the place of the second press, so it is handled as a press;
        // otherwise every second quick click would be lost.
        case kMsgLButtonDown:
        case kMsgLButtonDblClk:
            ButtonDown(window, lParam, 1);
            break;
        case kMsgLButtonUp:
            ButtonUp(lParam, 1);
            break;
        case kMsgRButtonDown:
        case kMsgRButtonDblClk:
            ButtonDown(window, lParam, 2);
            break;
        case kMsgRButtonUp:
            ButtonUp(lParam, 2);
            break;
        case kMsgMouseMove:
            Moved(PointOf(lParam));
            break;
        case kMsgNcMouseMove:
            NonClientMoved(window, lParam);
            break;
        case kMsgPaletteChanged:
            // This message also reaches the window that caused it. Realizing the palette again in
            // answer to its own change could set off an endless round of messages.
            if (WindowId(wParam) != window) RealizePalette(window);
            break;
        case kMsgQueryNewPalette:
            RealizePalette(window);
            break;
        case kMsgActivateApp:
            // The parameter is nonzero when the application is being activated and 0 when it is
            // losing activation.
            if (gApplication) ActivateApp(wParam != 0);
            return 0;
        case kMsgClose:
            // The window is never destroyed here; the main loop ends on the quit message.
            if (!gApplication || gApplication->CanQuit()) Current().PostQuitMessage(0);
            // The default handling of a close message destroys the window, so it must not get this
            // one, even when CanQuit refuses.
            return 0;
        default:
            break;
    }
    // Mouse, character and paint messages come here as well after their own handling.
    return Default(window, message, wParam, lParam);
}
