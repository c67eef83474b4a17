#pragma once
// Turns SDL's key identities into the virtual-key codes the engine's key tables use.
// Punctuation, digits and the keypad go by physical position as on a US layout;
// letters follow the active layout when it names a Latin letter, so a user's A key
// is 'A' wherever it sits.
#include <SDL.h>

#include <cstdint>

namespace platform {

// 0 for keys the engine has no code for.
std::uint32_t VirtualKeyFor(SDL_Scancode scancode, SDL_Keycode keycode, bool numLock);

// The control character SDL sends no text for (Backspace, Tab, Enter, Escape), or 0.
std::uint8_t ControlCharacterFor(std::uint32_t virtualKey);

// True for keys that normally type a character, so their text event is worth waiting for.
bool MayProduceText(SDL_Scancode scancode, SDL_Keycode keycode, bool numLock);

// The character a key types without Ctrl, for presses on which SDL sends no text
// because Ctrl is held (Ctrl+A must still reach translation as 'a'); 0 when unknown.
std::uint8_t CharacterWithoutText(SDL_Keycode keycode, bool shift, bool capsLock);

}  // namespace platform
