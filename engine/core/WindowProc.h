#pragma once
// The display window's procedure: turns window messages into calls on the
// application (keys, characters, mouse, activation, close requests) and on the
// display device (painting, palette).
#include <cstdint>

#include "platform/Platform.h"

class Display;
class DisplayWindow;  // the device object kept in the display window's user pointer

// What the procedure asks of the display side. The display library fills these in;
// while one is missing, painting only validates the window and activation reaches
// only the application.
struct DisplayWindowHooks {
    // Copies the rectangle of the device's screen image to the same rectangle of the
    // window; nothing when the device has no screen image yet.
    void (*copyToWindow)(DisplayWindow* device, const platform::IntRect& rect) = nullptr;
    void (*realizePalette)(DisplayWindow* device) = nullptr;
    void (*activate)(Display* display, bool active) = nullptr;
};
extern DisplayWindowHooks gDisplayWindowHooks;

// The single-instance marker window, made by the display; the first paint of the
// display window destroys it.
extern platform::WindowId gMarkerWindow;

std::intptr_t DisplayWindowProc(platform::WindowId window, std::uint32_t message, std::uintptr_t wParam,
                                std::intptr_t lParam);
