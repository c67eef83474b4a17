/*
 * Turns key presses into character bytes and, the other way round, finds the key press that types
 * a character. UsLayoutCharacter picks a key's plain or shifted character, while
 * TranslateKeyCharacter takes such a layout character and applies the modifiers. UsLayoutKeyFor
 * searches the same tables backwards, so a changed entry affects both directions. Nothing here
 * keeps state, and a returned byte of 0 means no character.
 */
#include "platform/KeyTranslation.h"

#include "platform/Codes.h"

namespace platform {

namespace {

bool IsLetter(std::uint32_t vk) { return vk >= kVkA && vk <= kVkA + 25; }
bool IsDigit(std::uint32_t vk) { return vk >= kVk0 && vk <= kVk0 + 9; }

// Punctuation keys of the US layout: the key, its plain and its shifted character.
struct PunctuationKey {
    std::uint32_t vk;
    char plain, shifted;
};
constexpr PunctuationKey kPunctuation[] = {
    {kVkOem1, ';', ':'},      {kVkOemPlus, '=', '+'}, {kVkOemComma, ',', '<'}, {kVkOemMinus, '-', '_'},
    {kVkOemPeriod, '.', '>'}, {kVkOem2, '/', '?'},    {kVkOem3, '`', '~'},     {kVkOem4, '[', '{'},
    {kVkOem5, '\\', '|'},     {kVkOem6, ']', '}'},    {kVkOem7, '\'', '"'},    {kVkSpace, ' ', ' '},
};
// Indexed by digit, so it runs from 0 to 9: Shift+1 gives '!'.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

std::uint8_t ControlCharacter(std::uint32_t vk) {
    switch (vk) {
        case kVkBack:
            return 8;
        case kVkTab:
            return 9;
        case kVkReturn:
            return 13;
        case kVkEscape:
            return 27;
        default:
            return 0;
    }
}

std::uint8_t CtrlCharacter(std::uint32_t vk) {
    // C is 0x43, so Ctrl+C gives 0x43 - 0x41 + 1 = 3.
    if (IsLetter(vk)) return std::uint8_t(vk - kVkA + 1);
    switch (vk) {
        case kVkReturn:
            return 10;
        case kVkBack:
            return 127;
        case kVkSpace:
            return ' ';
        case kVkOem4:
            return 27;
        case kVkOem5:
            return 28;
        case kVkOem6:
            return 29;
        default:
            return 0;
    }
}

std::uint8_t PadCharacter(std::uint32_t vk) {
    if (vk >= kVkNumpad0 && vk <= kVkNumpad0 + 9) return std::uint8_t('0' + (vk - kVkNumpad0));
    switch (vk) {
        case kVkMultiply:
            return '*';
        case kVkAdd:
            return '+';
        case kVkSubtract:
            return '-';
        case kVkDecimal:
            return '.';
        case kVkDivide:
            return '/';
        default:
            return 0;
    }
}

}  // namespace

std::uint8_t TranslateKeyCharacter(std::uint32_t virtualKey, std::uint8_t layoutCharacter, bool ctrl, bool alt) {
    // Ctrl with Alt falls through, because AltGr counts as that pair and its layout character must
    // survive.
    if (ctrl && !alt) return CtrlCharacter(virtualKey);
    if (layoutCharacter == 0) return ControlCharacter(virtualKey);
    return layoutCharacter;
}

std::uint8_t UsLayoutCharacter(std::uint32_t virtualKey, bool shift, bool capsLock) {
    if (IsLetter(virtualKey)) {
        // Shift and Caps Lock cancel out, so both together give a lower-case letter.
        const bool upper = shift != capsLock;
        return std::uint8_t(upper ? virtualKey : virtualKey - kVkA + 'a');
    }
    if (IsDigit(virtualKey)) return std::uint8_t(shift ? kShiftedDigits[virtualKey - kVk0] : virtualKey);
    for (const PunctuationKey& key : kPunctuation) {
        if (key.vk == virtualKey) return std::uint8_t(shift ? key.shifted : key.plain);
    }
    return PadCharacter(virtualKey);
}

// Pad keys are not searched, so '*' comes back as Shift+8. On false both outputs stay untouched.
bool UsLayoutKeyFor(char character, std::uint32_t* virtualKey, bool* shift) {
    const char c = character;
    if (c >= 'a' && c <= 'z') {
        *virtualKey = kVkA + (c - 'a');
        *shift = false;
        return true;
    }
    if (c >= 'A' && c <= 'Z') {
        *virtualKey = kVkA + (c - 'A');
        *shift = true;
        return true;
    }
    if (c >= '0' && c <= '9') {
        *virtualKey = kVk0 + (c - '0');
        *shift = false;
        return true;
    }
    // The bound of ten leaves out the string's terminating null, which a character of 0 would
    // otherwise match.
    for (int digit = 0; digit < 10; ++digit) {
        if (kShiftedDigits[digit] == c) {
            *virtualKey = kVk0 + digit;
            *shift = true;
            return true;
        }
    }
    for (const PunctuationKey& key : kPunctuation) {
        // Space is listed with the same character twice; comparing with the plain one returns it
        // without Shift.
        if (key.plain == c || key.shifted == c) {
            *virtualKey = key.vk;
            *shift = key.plain != c;
            return true;
        }
    }
    return false;
}

}  // namespace platform
