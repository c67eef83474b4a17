#pragma once
// Numeric values the engine depends on: message ids, virtual-key codes, command and
// flag values. They keep the values of the original desktop platform because the
// engine's key tables and stored behaviour are defined in those numbers.
#include <cstdint>

namespace platform {

// Window messages.
enum Msg : std::uint32_t {
    kMsgNull = 0x0000,
    kMsgDestroy = 0x0002,
    kMsgPaint = 0x000F,
    kMsgClose = 0x0010,
    kMsgQuit = 0x0012,
    kMsgActivateApp = 0x001C,
    kMsgNcMouseMove = 0x00A0,
    kMsgKeyDown = 0x0100,
    kMsgKeyUp = 0x0101,
    kMsgChar = 0x0102,
    kMsgSysKeyDown = 0x0104,
    kMsgSysKeyUp = 0x0105,
    kMsgSysChar = 0x0106,
    kMsgSysCommand = 0x0112,
    kMsgMouseMove = 0x0200,
    kMsgLButtonDown = 0x0201,
    kMsgLButtonUp = 0x0202,
    kMsgLButtonDblClk = 0x0203,
    kMsgRButtonDown = 0x0204,
    kMsgRButtonUp = 0x0205,
    kMsgRButtonDblClk = 0x0206,
    kMsgQueryNewPalette = 0x030F,
    kMsgPaletteChanged = 0x0311,
};

// System commands (wParam of kMsgSysCommand).
enum SysCommand : std::uint32_t {
    kScClose = 0xF060,
    kScKeyMenu = 0xF100,
    kScRestore = 0xF120,
};

// Virtual-key codes.
enum VirtualKey : std::uint32_t {
    kVkLButton = 0x01,  // mouse buttons have key states too
    kVkRButton = 0x02,
    kVkBack = 0x08,
    kVkTab = 0x09,
    kVkReturn = 0x0D,
    kVkShift = 0x10,
    kVkControl = 0x11,
    kVkMenu = 0x12,  // Alt
    kVkPause = 0x13,
    kVkCapital = 0x14,  // Caps Lock
    kVkEscape = 0x1B,
    kVkSpace = 0x20,
    kVkPrior = 0x21,  // Page Up
    kVkNext = 0x22,   // Page Down
    kVkEnd = 0x23,
    kVkHome = 0x24,
    kVkLeft = 0x25,
    kVkUp = 0x26,
    kVkRight = 0x27,
    kVkDown = 0x28,
    kVkInsert = 0x2D,
    kVkDelete = 0x2E,
    kVk0 = 0x30,        // '0'..'9' are 0x30..0x39
    kVkA = 0x41,        // 'A'..'Z' are 0x41..0x5A
    kVkNumpad0 = 0x60,  // ..0x69
    kVkMultiply = 0x6A,
    kVkAdd = 0x6B,
    kVkSeparator = 0x6C,
    kVkSubtract = 0x6D,
    kVkDecimal = 0x6E,
    kVkDivide = 0x6F,
    kVkF1 = 0x70,  // ..F12 = 0x7B
    kVkF4 = 0x73,
    kVkF10 = 0x79,
    kVkF12 = 0x7B,
    kVkNumLock = 0x90,
    kVkScroll = 0x91,
    kVkOem1 = 0xBA,       // ;:
    kVkOemPlus = 0xBB,    // =+
    kVkOemComma = 0xBC,   // ,<
    kVkOemMinus = 0xBD,   // -_
    kVkOemPeriod = 0xBE,  // .>
    kVkOem2 = 0xBF,       // /?
    kVkOem3 = 0xC0,       // `~
    kVkOem4 = 0xDB,       // [{
    kVkOem5 = 0xDC,       // \|
    kVkOem6 = 0xDD,       // ]}
    kVkOem7 = 0xDE,       // '"
};

// Keyboard hook codes and the release bit of the hook's flags and key messages' lParam.
constexpr int kHookAction = 0;
constexpr int kHookNoRemove = 3;
constexpr std::uint32_t kKeyReleasedBit = 0x80000000u;
constexpr std::uint32_t kKeyPreviousDownBit = 0x40000000u;
constexpr std::uint32_t kKeyAltDownBit = 0x20000000u;

// Mouse messages: button and modifier bits of wParam, and the hit-test code that a
// non-client move carries (the frame around the client area).
constexpr std::uint32_t kMkLButton = 0x0001;
constexpr std::uint32_t kMkRButton = 0x0002;
constexpr std::uint32_t kMkShift = 0x0004;
constexpr std::uint32_t kMkControl = 0x0008;
constexpr std::uint32_t kHtCaption = 2;

// Key-state bits answered by GetAsyncKeyState / GetKeyState.
constexpr std::uint16_t kKeyStateDown = 0x8000;
constexpr std::uint16_t kKeyStateToggled = 0x0001;

// Window styles.
constexpr std::uint32_t kWsPopup = 0x80000000u;
constexpr std::uint32_t kWsCaption = 0x00C00000u;
constexpr std::uint32_t kWsSysMenu = 0x00080000u;

// ShowWindow commands.
constexpr int kSwHide = 0;
constexpr int kSwShowNormal = 1;
constexpr int kSwShow = 5;
constexpr int kSwRestore = 9;

// Message box flags and results.
constexpr std::uint32_t kMbOk = 0x00000000u;
constexpr std::uint32_t kMbOkCancel = 0x00000001u;
constexpr std::uint32_t kMbYesNo = 0x00000004u;
constexpr std::uint32_t kMbIconHand = 0x00000010u;  // stop icon
constexpr std::uint32_t kMbIconQuestion = 0x00000020u;
constexpr std::uint32_t kMbIconExclamation = 0x00000030u;
constexpr std::uint32_t kMbIconAsterisk = 0x00000040u;
constexpr std::uint32_t kMbSystemModal = 0x00001000u;
constexpr std::uint32_t kMbTaskModal = 0x00002000u;
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

}  // namespace platform
