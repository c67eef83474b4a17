/*
 * Translates SDL key events into virtual-key codes and decides which character, if any, goes with
 * a press. VirtualKeyFor tries the letters first, then the computed ranges, then the keypad and
 * fixed tables. The other functions sort keys into those with a known control character, those
 * whose text SDL will send, and those whose character must be derived from the keycode. The
 * functions keep no state, so the caller passes in the lock and Shift states.
 */
#include "platform/sdl/SdlKeyMap.h"

#include "platform/Codes.h"

namespace platform {

namespace {

// Codes the engine never names but that still deserve a key state of their own.
constexpr std::uint32_t kVkClear = 0x0C;     // keypad 5 without Num Lock
constexpr std::uint32_t kVkSnapshot = 0x2C;  // Print Screen
constexpr std::uint32_t kVkLeftWin = 0x5B;
constexpr std::uint32_t kVkRightWin = 0x5C;
constexpr std::uint32_t kVkApps = 0x5D;
constexpr std::uint32_t kVkOem102 = 0xE2;  // the extra key beside left Shift on ISO keyboards

// A keypad key has two codes, and Num Lock at the time of the press selects one: keypad 7 is
// kVkNumpad0 + 7 with it and kVkHome without.
struct KeypadKey {
    SDL_Scancode scancode;
    std::uint32_t withNumLock;
    std::uint32_t withoutNumLock;
};

constexpr KeypadKey kKeypad[] = {
    {SDL_SCANCODE_KP_0, kVkNumpad0 + 0, kVkInsert},  {SDL_SCANCODE_KP_1, kVkNumpad0 + 1, kVkEnd},
    {SDL_SCANCODE_KP_2, kVkNumpad0 + 2, kVkDown},    {SDL_SCANCODE_KP_3, kVkNumpad0 + 3, kVkNext},
    {SDL_SCANCODE_KP_4, kVkNumpad0 + 4, kVkLeft},    {SDL_SCANCODE_KP_5, kVkNumpad0 + 5, kVkClear},
    {SDL_SCANCODE_KP_6, kVkNumpad0 + 6, kVkRight},   {SDL_SCANCODE_KP_7, kVkNumpad0 + 7, kVkHome},
    {SDL_SCANCODE_KP_8, kVkNumpad0 + 8, kVkUp},      {SDL_SCANCODE_KP_9, kVkNumpad0 + 9, kVkPrior},
    {SDL_SCANCODE_KP_PERIOD, kVkDecimal, kVkDelete},
};

// Keys whose code does not depend on Num Lock. Several scancodes may share one code, as left and
// right Shift do, so the table cannot be read backwards to find a single key.
struct FixedKey {
    SDL_Scancode scancode;
    std::uint32_t virtualKey;
};

constexpr FixedKey kFixed[] = {
    {SDL_SCANCODE_RETURN, kVkReturn},
    {SDL_SCANCODE_KP_ENTER, kVkReturn},
    {SDL_SCANCODE_ESCAPE, kVkEscape},
    {SDL_SCANCODE_BACKSPACE, kVkBack},
    {SDL_SCANCODE_TAB, kVkTab},
    {SDL_SCANCODE_SPACE, kVkSpace},
    {SDL_SCANCODE_MINUS, kVkOemMinus},
    {SDL_SCANCODE_EQUALS, kVkOemPlus},
    {SDL_SCANCODE_LEFTBRACKET, kVkOem4},
    {SDL_SCANCODE_RIGHTBRACKET, kVkOem6},
    {SDL_SCANCODE_BACKSLASH, kVkOem5},
    {SDL_SCANCODE_NONUSHASH, kVkOem5},
    {SDL_SCANCODE_SEMICOLON, kVkOem1},
    {SDL_SCANCODE_APOSTROPHE, kVkOem7},
    {SDL_SCANCODE_GRAVE, kVkOem3},
    {SDL_SCANCODE_COMMA, kVkOemComma},
    {SDL_SCANCODE_PERIOD, kVkOemPeriod},
    {SDL_SCANCODE_SLASH, kVkOem2},
    {SDL_SCANCODE_NONUSBACKSLASH, kVkOem102},
    {SDL_SCANCODE_CAPSLOCK, kVkCapital},
    {SDL_SCANCODE_PRINTSCREEN, kVkSnapshot},
    {SDL_SCANCODE_SCROLLLOCK, kVkScroll},
    {SDL_SCANCODE_PAUSE, kVkPause},
    {SDL_SCANCODE_INSERT, kVkInsert},
    {SDL_SCANCODE_HOME, kVkHome},
    {SDL_SCANCODE_PAGEUP, kVkPrior},
    {SDL_SCANCODE_DELETE, kVkDelete},
    {SDL_SCANCODE_END, kVkEnd},
    {SDL_SCANCODE_PAGEDOWN, kVkNext},
    {SDL_SCANCODE_RIGHT, kVkRight},
    {SDL_SCANCODE_LEFT, kVkLeft},
    {SDL_SCANCODE_DOWN, kVkDown},
    {SDL_SCANCODE_UP, kVkUp},
    {SDL_SCANCODE_NUMLOCKCLEAR, kVkNumLock},
    {SDL_SCANCODE_KP_DIVIDE, kVkDivide},
    {SDL_SCANCODE_KP_MULTIPLY, kVkMultiply},
    {SDL_SCANCODE_KP_MINUS, kVkSubtract},
    {SDL_SCANCODE_KP_PLUS, kVkAdd},
    {SDL_SCANCODE_LSHIFT, kVkShift},
    {SDL_SCANCODE_RSHIFT, kVkShift},
    {SDL_SCANCODE_LCTRL, kVkControl},
    {SDL_SCANCODE_RCTRL, kVkControl},
    {SDL_SCANCODE_LALT, kVkMenu},
    {SDL_SCANCODE_RALT, kVkMenu},
    {SDL_SCANCODE_LGUI, kVkLeftWin},
    {SDL_SCANCODE_RGUI, kVkRightWin},
    {SDL_SCANCODE_APPLICATION, kVkApps},
};

const KeypadKey* FindKeypad(SDL_Scancode scancode) {
    for (const KeypadKey& key : kKeypad) {
        if (key.scancode == scancode) return &key;
    }
    return nullptr;
}

// These keys sit in kFixed, not kKeypad, because they type the same character whatever Num Lock
// says.
bool IsKeypadOperator(SDL_Scancode scancode) {
    return scancode == SDL_SCANCODE_KP_DIVIDE || scancode == SDL_SCANCODE_KP_MULTIPLY ||
           scancode == SDL_SCANCODE_KP_MINUS || scancode == SDL_SCANCODE_KP_PLUS;
}

}  // namespace

// The keycode is tried before the scancode, so on a French layout the key in the US Q position,
// which yields SDLK_a, becomes kVkA.
std::uint32_t VirtualKeyFor(SDL_Scancode scancode, SDL_Keycode keycode, bool numLock) {
    if (keycode >= SDLK_a && keycode <= SDLK_z) return kVkA + std::uint32_t(keycode - SDLK_a);
    // Reached when the layout gives no Latin letter, as a Cyrillic one does; the physical position
    // then supplies the letter.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return kVkA + std::uint32_t(scancode - SDL_SCANCODE_A);
    // SDL numbers the digit row 1..9 then 0.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return kVk0 + 1 + std::uint32_t(scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0) return kVk0;
    // The function keys are consecutive in SDL too, so F5 gives kVkF1 + 4.
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return kVkF1 + std::uint32_t(scancode - SDL_SCANCODE_F1);
    if (const KeypadKey* pad = FindKeypad(scancode)) return numLock ? pad->withNumLock : pad->withoutNumLock;
    for (const FixedKey& key : kFixed) {
        if (key.scancode == scancode) return key.virtualKey;
    }
    return 0;
}

std::uint8_t ControlCharacterFor(std::uint32_t virtualKey) {
    switch (virtualKey) {
        case kVkBack:
        case kVkTab:
        case kVkReturn:
        case kVkEscape:
            return std::uint8_t(virtualKey);  // these virtual keys equal their characters
        default:
            return 0;
    }
}

// The order matters: keypad keycodes carry SDLK_SCANCODE_MASK, so the keypad tests must come
// before the mask test or those keys would count as typing nothing.
bool MayProduceText(SDL_Scancode scancode, SDL_Keycode keycode, bool numLock) {
    if (FindKeypad(scancode)) return numLock;
    if (IsKeypadOperator(scancode)) return true;
    if (keycode & SDLK_SCANCODE_MASK) return false;
    // The lower bound shuts out control codes and the unknown keycode 0. Delete is 0x7F, above the
    // bound, and needs its own test.
    return keycode >= 0x20 && keycode != SDLK_DELETE;
}

// Shift and Caps Lock cancel each other for letters: with just one of them, 'a' (97) becomes 97 -
// 97 + 65 = 65, 'A'; with both it stays 'a'. Other printable ASCII keys give their keycode
// unchanged.
std::uint8_t CharacterWithoutText(SDL_Keycode keycode, bool shift, bool capsLock) {
    if (keycode >= SDLK_a && keycode <= SDLK_z) {
        return std::uint8_t(shift != capsLock ? keycode - SDLK_a + 'A' : keycode);
    }
    if (keycode >= 0x20 && keycode < 0x7F) return std::uint8_t(keycode);
    return 0;
}

}  // namespace platform
