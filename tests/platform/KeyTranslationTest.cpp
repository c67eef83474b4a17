/*
 * Feeds tables of virtual key codes and modifier states to the key translation functions and
 * compares the bytes that come back. One test gives TranslateKeyCharacter the layout's character
 * along with Ctrl and Alt; the other drives UsLayoutCharacter with Shift and Caps Lock, then feeds
 * it the keys UsLayoutKeyFor finds, so the two must agree in both directions. The tests share no
 * state and open no window.
 */
#include <gtest/gtest.h>

#include "platform/Codes.h"
#include "platform/KeyTranslation.h"

using namespace platform;

namespace {

TEST(KeyTranslation, CharactersOfKeyDowns) {
    // A layout of 0 stands for a key press without layout text, so the result must come from the
    // key and modifiers alone: kVkA + 25 with Ctrl is the 26th letter and gives 26.
    struct Case {
        std::uint32_t vk;
        std::uint8_t layout;
        bool ctrl, alt;
        std::uint8_t expected;
    } cases[] = {
        {kVkA, 'a', false, false, 'a'},      {kVkBack, 0, false, false, 8},    {kVkTab, 0, false, false, 9},
        {kVkReturn, 0, false, false, 13},    {kVkEscape, 0, false, false, 27}, {kVkDelete, 0, false, false, 0},
        {kVkA, 'a', true, false, 1},         {kVkA + 25, 0, true, false, 26},  // Ctrl+Z without layout text
        {kVkReturn, 0, true, false, 10},     {kVkBack, 0, true, false, 127},   {kVkSpace, ' ', true, false, ' '},
        {kVkOem4, '[', true, false, 27},     {kVk0 + 1, '1', true, false, 0},  // Ctrl+digit gives nothing
        {kVkA + 23, 'x', false, true, 'x'},                                    // Alt+x: the sys character is the letter
        {kVkA + 16, '@', true, true, '@'},                                     // Ctrl+Alt is the layout's third level
        {kVkOem7, 0xE9, false, false, 0xE9},                                   // a cp1252 byte passes unchanged
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TranslateKeyCharacter(c.vk, c.layout, c.ctrl, c.alt), c.expected)
            << "vk " << c.vk << " ctrl " << c.ctrl << " alt " << c.alt;
    }
}

TEST(KeyTranslation, UsLayout) {
    // Caps Lock acts on letters only, and Shift cancels it there: kVkA with both gives 'a', while
    // kVk0 + 2 with Caps Lock stays '2'.
    struct Case {
        std::uint32_t vk;
        bool shift, caps;
        std::uint8_t expected;
    } cases[] = {
        {kVkA, false, false, 'a'},        {kVkA, true, false, 'A'},      {kVkA, false, true, 'A'},
        {kVkA, true, true, 'a'},          {kVk0 + 2, false, true, '2'},  {kVk0 + 2, true, false, '@'},
        {kVkOem1, true, false, ':'},      {kVkOem7, false, false, '\''}, {kVkNumpad0 + 9, true, false, '9'},
        {kVkMultiply, false, false, '*'}, {kVkF1, false, false, 0},      {kVkShift, false, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UsLayoutCharacter(c.vk, c.shift, c.caps), c.expected) << "vk " << c.vk;
    }
    // Typing a character back: every printable ASCII character has a key.
    for (char ch = ' '; ch < 127; ++ch) {
        std::uint32_t vk = 0;
        bool shift = false;
        ASSERT_TRUE(UsLayoutKeyFor(ch, &vk, &shift)) << ch;
        EXPECT_EQ(UsLayoutCharacter(vk, shift, false), std::uint8_t(ch)) << ch;
    }
    std::uint32_t vk;
    bool shift;
    // 127 is the first value past the loop's range and has no key.
    EXPECT_FALSE(UsLayoutKeyFor('\x7F', &vk, &shift));
}

}  // namespace
