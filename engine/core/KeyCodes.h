#pragma once
// The engine's key codes and modifier bits, which every key handler receives. A
// character key arrives as its character byte (code page 1252); Backspace, Tab,
// Enter and Escape as their control characters; keys without a character get the
// codes below 0x20 listed here.
#include "engine/core/Types.h"

enum KeyCode : u16 {
    kKeyNone = 0,
    kKeyHome = 1,
    kKeyEnd = 4,
    kKeyBackspace = 8,
    kKeyTab = 9,
    kKeyDelete = 10,
    kKeyPageUp = 11,
    kKeyPageDown = 12,
    kKeyReturn = 13,
    kKeyF1 = 15,  // F1..F12 are 15..26
    kKeyF10 = 24,
    kKeyF12 = 26,
    kKeyEscape = 27,
    kKeyLeft = 28,
    kKeyRight = 29,
    kKeyUp = 30,
    kKeyDown = 31,
};

// Modifier bits. Shift sets both of its bits; handlers test it with the whole mask.
constexpr u32 kModControl = 1;
constexpr u32 kModAlt = 2;
constexpr u32 kModShift = 12;
constexpr u32 kModCapsLock = 16;  // held or toggled on

// The code of a key that has no character; kKeyNone for every other key.
u16 VirtualKeyToKeyCode(u32 virtualKey);
// The modifier bits as they are now.
u32 GetModifierState();
