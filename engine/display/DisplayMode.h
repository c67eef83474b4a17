#pragma once
// A display mode: size, depth and one byte whose meaning depends on who holds the record.
#include "engine/core/Types.h"

// In a request handed to Display::SetMode the last byte is a switch: 0 asks for a
// window, anything else for full screen. In a mode the display or the device keeps,
// it holds these flags; the device looks only at kDisplayModeWindowed.
constexpr u8 kDisplayModeWindowed = 0x01;
constexpr u8 kDisplayModeEnumerated = 0x80;  // a full-screen mode the device offered

struct DisplayMode {
    u16 width = 0;
    u16 height = 0;
    u8 depth = 0;  // bits per pixel
    u8 flags = 0;

    bool IsWindowed() const { return (flags & kDisplayModeWindowed) != 0; }
    bool IsEmpty() const { return width == 0 || height == 0 || depth == 0; }
    friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};
