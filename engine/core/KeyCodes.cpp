/*
 * Translates virtual keys that yield no character into engine codes and packs the current modifier
 * keys into one mask.
 */
#include "engine/core/KeyCodes.h"

#include "platform/Platform.h"

u16 VirtualKeyToKeyCode(u32 virtualKey) {
    using namespace platform;
    // Both ranges are consecutive, so F10 becomes 15 + 9 = 24.
    if (virtualKey >= kVkF1 && virtualKey <= kVkF12) return u16(kKeyF1 + (virtualKey - kVkF1));
    switch (virtualKey) {
        case kVkHome:
            return kKeyHome;
        case kVkEnd:
            return kKeyEnd;
        case kVkDelete:
            return kKeyDelete;
        case kVkPrior:
            return kKeyPageUp;
        case kVkNext:
            return kKeyPageDown;
        case kVkLeft:
            return kKeyLeft;
        case kVkRight:
            return kKeyRight;
        case kVkUp:
            return kKeyUp;
        case kVkDown:
            return kKeyDown;
        default:
            return kKeyNone;
    }
}

u32 GetModifierState() {
    using namespace platform;
    Platform& system = Current();
    u32 modifiers = 0;
    // In Win32 the async call gives the state at this instant, while GetKeyState follows the
    // messages the thread has taken.
    if (system.GetAsyncKeyState(kVkControl) & kKeyStateDown) modifiers |= kModControl;
    if (system.GetAsyncKeyState(kVkMenu) & kKeyStateDown) modifiers |= kModAlt;
    // Sets two bits at once: Control with Shift gives 1 | 12 = 13.
    if (system.GetKeyState(kVkShift) & kKeyStateDown) modifiers |= kModShift;
    if (system.GetKeyState(kVkCapital) & (kKeyStateDown | kKeyStateToggled)) modifiers |= kModCapsLock;
    return modifiers;
}
