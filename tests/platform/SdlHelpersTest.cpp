// The SDL backend's pieces that need no window: key codes, text conversion, message
// box buttons and the answers of the component-version check.
#include "platform/Codes.h"
#include "platform/sdl/CodePage1252.h"
#include "platform/sdl/SdlKeyMap.h"
#include "platform/sdl/SdlMessageBox.h"
#include "tests/platform/SdlFixture.h"

namespace sdl_test {
namespace {

using namespace platform;

// The result is one byte, and 0 stands for "no usable character", so empty, broken, unmappable and
// control input all look alike to the caller.
TEST(SdlCodePage1252, FirstCharacterConvertsOrIsDropped) {
    struct Case {
        const char* utf8;
        std::uint8_t expected;
    };
    // Most accented letters keep their code point: C3 A9 decodes to U+00E9 and gives 0xE9. The
    // euro sign is U+20AC and gives 0x80, so the range from 0x80 to 0x9F needs a mapping of its
    // own. An overlong form is refused even though its bits would decode: C0 AF would yield 0x2F,
    // the slash. F4 90 80 80 would yield U+110000, one past the end of Unicode.
    const Case cases[] = {
        {"a", 'a'},
        {"~", '~'},
        {"\xC3\xA9", 0xE9},       // é
        {"\xC2\xA0", 0xA0},       // no-break space
        {"\xC3\xBF", 0xFF},       // ÿ
        {"\xE2\x82\xAC", 0x80},   // euro sign
        {"\xC5\xB8", 0x9F},       // Ÿ
        {"\xE2\x80\xA6", 0x85},   // ellipsis
        {"\xC3\xA9tude", 0xE9},   // only the first character counts
        {"\xD0\xB6", 0},          // Cyrillic zhe: not in the code page
        {"\xC2\x81", 0},          // a C1 control, undefined in the code page
        {"\xF0\x9F\x98\x80", 0},  // emoji
        {"", 0},
        {"\x01", 0},  // control characters are not typed text
        {"\x7F", 0},
        {"\xC3", 0},              // cut short
        {"\xC0\xAF", 0},          // overlong '/'
        {"\xE0\x80\xAF", 0},      // overlong '/'
        {"\x80", 0},              // a continuation byte first
        {"\xF4\x90\x80\x80", 0},  // beyond the last code point
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FirstCharacterAsCp1252(c.utf8), c.expected) << "text \"" << c.utf8 << "\"";
    }
}

// Two inputs compete here. A letter in the keycode wins over the position, so scancode Q with
// keycode a gives 'A'. For other keys the position decides, so scancode 2 with keycode 0xE9 still
// gives '2'.
TEST(SdlKeyMap, VirtualKeysFollowPositionsExceptForLetters) {
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode keycode;
        // Matters for the keypad digits and the decimal key: KP_0 gives kVkNumpad0 with it and
        // kVkInsert without it.
        bool numLock;
        std::uint32_t expected;
    };
    // The right-hand Shift, Ctrl and Alt give codes that do not tell the side. A key without a
    // mapping, such as Mute, gives 0 and not a code that could be taken for another key.
    const Case cases[] = {
        {SDL_SCANCODE_A, SDLK_a, false, 'A'},
        {SDL_SCANCODE_Q, SDLK_a, false, 'A'},            // A on a French layout
        {SDL_SCANCODE_SEMICOLON, 0xF6, false, kVkOem1},  // ö on a German layout keeps its place
        {SDL_SCANCODE_1, SDLK_1, false, '1'},
        {SDL_SCANCODE_0, SDLK_0, false, '0'},
        {SDL_SCANCODE_2, 0xE9, false, '2'},
        {SDL_SCANCODE_F1, SDLK_F1, false, kVkF1},
        {SDL_SCANCODE_F10, SDLK_F10, false, kVkF10},
        {SDL_SCANCODE_F12, SDLK_F12, false, kVkF12},
        {SDL_SCANCODE_KP_0, SDLK_KP_0, true, kVkNumpad0},
        {SDL_SCANCODE_KP_9, SDLK_KP_9, true, kVkNumpad0 + 9},
        {SDL_SCANCODE_KP_0, SDLK_KP_0, false, kVkInsert},
        {SDL_SCANCODE_KP_1, SDLK_KP_1, false, kVkEnd},
        {SDL_SCANCODE_KP_3, SDLK_KP_3, false, kVkNext},
        {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, true, kVkDecimal},
        {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, false, kVkDelete},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, false, kVkReturn},
        {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, false, kVkAdd},
        {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, false, kVkShift},
        {SDL_SCANCODE_RCTRL, SDLK_RCTRL, false, kVkControl},
        {SDL_SCANCODE_RALT, SDLK_RALT, false, kVkMenu},
        {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, false, kVkPrior},
        {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, false, kVkOem3},
        {SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, false, kVkOem7},
        {SDL_SCANCODE_EQUALS, SDLK_EQUALS, false, kVkOemPlus},
        {SDL_SCANCODE_MUTE, SDLK_MUTE, false, 0},
    };
    for (const Case& c : cases) {
        // The scancode's name goes into the failure text because the numbers alone would not tell
        // which row failed.
        EXPECT_EQ(VirtualKeyFor(c.scancode, c.keycode, c.numLock), c.expected)
            << SDL_GetScancodeName(c.scancode) << (c.numLock ? " with Num Lock" : "");
    }
}

// The two flags of CharacterWithoutText cancel each other for letters: the first alone turns 'a'
// into 'A', both together give 'a' again. A key with no character, such as F5, gives 0.
TEST(SdlKeyMap, CharactersForChordsWithoutText) {
    EXPECT_EQ(CharacterWithoutText(SDLK_a, false, false), 'a');
    EXPECT_EQ(CharacterWithoutText(SDLK_a, true, false), 'A');
    EXPECT_EQ(CharacterWithoutText(SDLK_a, true, true), 'a');
    EXPECT_EQ(CharacterWithoutText(SDLK_LEFTBRACKET, false, false), '[');
    EXPECT_EQ(CharacterWithoutText(SDLK_F5, false, false), 0);
    // MayProduceText depends on its last argument for keypad 4, which counts as a text key only
    // when that is true. The left arrow stays a non-text key even then.
    EXPECT_FALSE(MayProduceText(SDL_SCANCODE_KP_4, SDLK_KP_4, false));
    EXPECT_TRUE(MayProduceText(SDL_SCANCODE_KP_4, SDLK_KP_4, true));
    EXPECT_FALSE(MayProduceText(SDL_SCANCODE_LEFT, SDLK_LEFT, true));
}

// One flags value carries the button set, the icon and the choice of default button, so each row
// checks that the parts are read independently of each other.
TEST(SdlMessageBox, FlagsChooseButtonsDefaultAndEscape) {
    struct Case {
        std::uint32_t flags;
        std::vector<int> ids;
        // Yes/No has no Cancel button, so nothing answers Escape there. A lone OK button is both
        // the default and the Escape answer.
        int defaultId, escapeId;  // 0: none
    };
    // With kMbYesNo | 0x100 the default moves from Yes to No. With kMbOkCancel | 0x200 the index
    // points past the two buttons and falls back to OK, so a box still has a default.
    const Case cases[] = {
        {kMbOk | kMbIconHand | kMbSystemModal, {kIdOk}, kIdOk, kIdOk},
        {kMbOkCancel, {kIdOk, kIdCancel}, kIdOk, kIdCancel},
        {kMbYesNo | kMbIconQuestion, {kIdYes, kIdNo}, kIdYes, 0},
        {kMbYesNo | 0x100, {kIdYes, kIdNo}, kIdNo, 0},  // second button as default
        {3, {kIdYes, kIdNo, kIdCancel}, kIdYes, kIdCancel},
        {kMbOkCancel | 0x200, {kIdOk, kIdCancel}, kIdOk, kIdCancel},  // no third button: the first
    };
    for (const Case& c : cases) {
        // The trace names the row's flags in a failure, since the three comparisons below print
        // only ids.
        SCOPED_TRACE(c.flags);
        std::vector<int> ids;
        // Both start at 0 so that a set in which no button is marked compares equal to the table's
        // "none".
        int defaultId = 0, escapeId = 0;
        for (const MessageBoxButton& b : MessageBoxButtonsFor(c.flags)) {
            ids.push_back(b.id);
            if (b.isDefault) defaultId = b.id;
            if (b.isEscape) escapeId = b.id;
        }
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(defaultId, c.defaultId);
        EXPECT_EQ(escapeId, c.escapeId);
    }
    // The SDL constants are enumerators, and the cast gives both sides of the comparison the same
    // unsigned type.
    EXPECT_EQ(MessageBoxIconFor(kMbIconHand), std::uint32_t(SDL_MESSAGEBOX_ERROR));
    EXPECT_EQ(MessageBoxIconFor(kMbIconExclamation), std::uint32_t(SDL_MESSAGEBOX_WARNING));
    EXPECT_EQ(MessageBoxIconFor(kMbIconAsterisk), std::uint32_t(SDL_MESSAGEBOX_INFORMATION));
}

TEST(SdlComponentVersions, TheFourComponentsExistAtTheVersionsTheCheckWants) {
    // The drivers are chosen before Create, because SDL settles on its drivers when it is
    // initialised.
    UseHeadlessSdlDrivers();
    std::string error;
    auto p = SdlPlatform::Create(SdlOptions{}, &error);
    ASSERT_TRUE(p) << error;
    std::string folder = p->GetSystemDirectory();
    ASSERT_FALSE(folder.empty());
    // The directory may come with or without a closing backslash, so one is added only if needed.
    // back() is undefined on an empty string, which is why the check above must stop the test.
    if (folder.back() != '\\') folder += '\\';
    struct Case {
        const char* name;
        std::uint64_t minimum;
    };
    // The last row repeats the first name in lower case: the lookup must ignore case.
    const Case cases[] = {{"DDRAW.DLL", MakeFileVersion(4, 6, 0, 318)},
                          {"DSOUND.DLL", MakeFileVersion(4, 5, 0, 165)},
                          {"DSOUND.VXD", MakeFileVersion(4, 5, 0, 165)},
                          {"DDHELP.EXE", MakeFileVersion(4, 6, 0, 318)},
                          {"ddraw.dll", MakeFileVersion(4, 6, 0, 318)}};
    for (const Case& c : cases) {
        EXPECT_TRUE(p->FileExists(folder + c.name)) << c.name;
        // A newer version passes too. The comparison works only while the packed 64-bit values
        // sort in the same order as the versions.
        EXPECT_GE(p->GetFileVersion(folder + c.name), c.minimum) << c.name;
    }
    EXPECT_FALSE(p->FileExists(folder + "NOTHERE.DLL"));
    // A missing file reports version 0, which is below each minimum in the table, so a caller can
    // compare without first asking whether the file exists.
    EXPECT_EQ(p->GetFileVersion(folder + "NOTHERE.DLL"), 0u);
    EXPECT_EQ(p->GetFileVersion("DDRAW.DLL"), 0u);  // only in the system folder

    PaletteColor system[256];
    p->GetSystemPaletteEntries(system);
    // Adding the channels tests all three at once: entry 0 is black, and the sum for entry 255
    // reaches 765 when each channel is full.
    EXPECT_EQ(system[0].red + system[0].green + system[0].blue, 0);
    EXPECT_EQ(system[255].red + system[255].green + system[255].blue, 3 * 255);
    EXPECT_EQ(system[249].red, 255);
    EXPECT_EQ(system[249].green, 0);
}

}  // namespace
}  // namespace sdl_test
