#pragma once
// How key presses become character bytes (code page 1252) the way the original
// desktop platform's message translation makes them, and the US keyboard layout that
// scripted input and backends without text input fall back on.
#include <cstdint>

namespace platform {

// The character that a key-down finally produces, from the character the keyboard
// layout gives (0 for none) and the modifiers held: Backspace, Tab, Enter and Escape give
// 8, 9, 13 and 27; Ctrl (without Alt) turns a letter into 1..26, Enter into 10 and
// Backspace into 127, keeps Space, gives 27/28/29 for [ \ ] and nothing for other keys.
std::uint8_t TranslateKeyCharacter(std::uint32_t virtualKey, std::uint8_t layoutCharacter, bool ctrl, bool alt);

// The character of a key on a US layout with Shift and Caps Lock as given; 0 for keys
// without one (arrows, function keys, modifiers). Pad keys give their digit or operator.
std::uint8_t UsLayoutCharacter(std::uint32_t virtualKey, bool shift, bool capsLock);

// The key and Shift state that type a printable ASCII character on a US layout; false
// for characters the layout has no key for.
bool UsLayoutKeyFor(char character, std::uint32_t* virtualKey, bool* shift);

}  // namespace platform
