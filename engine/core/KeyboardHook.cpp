/*
 * Diverts F10 presses and releases to the application and forwards whatever it does not take to
 * the next hook.
 */
#include "engine/core/KeyboardHook.h"

#include "engine/core/Application.h"
#include "engine/core/KeyCodes.h"
#include "platform/Platform.h"

std::uintptr_t gKeyboardHook = 0;

std::intptr_t KeyboardHook(int code, std::uintptr_t virtualKey, std::intptr_t flags) {
    bool watched = code == platform::kHookAction || code == platform::kHookNoRemove;
    if (watched && gApplication && virtualKey == platform::kVkF10) {
        if (std::uintptr_t(flags) & platform::kKeyReleasedBit) {
            gApplication->WindowKeyUp(kKeyF10, GetModifierState());
        } else {
            gApplication->WindowKeyDown(kKeyF10, GetModifierState());
        }
        return 1;  // swallowed: the system never sees F10
    }
    // F10 also comes here while no application exists, as do the negative codes that Win32
    // requires a hook to pass on.
    return platform::Current().CallNextHook(gKeyboardHook, code, virtualKey, flags);
}
