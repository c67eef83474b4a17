#pragma once
// The process keyboard hook. It catches F10, which the system would otherwise take as
// the menu key, and hands it to the application as key 24; every other key passes on.
#include <cstdint>

extern std::uintptr_t gKeyboardHook;  // the installed hook's handle, 0 when none

std::intptr_t KeyboardHook(int code, std::uintptr_t virtualKey, std::intptr_t flags);
