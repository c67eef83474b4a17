#pragma once
// The headless display device: surfaces in memory, a primary surface that tests read
// back, a log of every copy to it, and switches that make each step fail so that the
// display code's error paths can be reached.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Platform.h"

namespace platform {

struct HeadlessMode {
    int width = 0, height = 0, bitsPerPixel = 0;
    bool operator==(const HeadlessMode&) const = default;
};

// What the device offers and where it fails; set before the engine makes the device.
struct HeadlessDisplayConfig {
    std::vector<HeadlessMode> modes{{640, 480, 16}, {640, 480, 8}};  // what EnumModes lists
    PixelFormat format16 = Format565();  // the format of every 16-bit surface (Format555() for 5-5-5)
    HeadlessMode desktop{1024, 768, 16};
    HeadlessMode window{640, 480, 0};  // the primary image's size while no display mode is set
    int pitchPadding = 16;             // bytes past each row, so code that ignores the pitch shows
    bool failDeviceCreation = false;
    bool failCooperativeLevel = false;
    bool failDisplayMode = false;
    bool failPrimarySurface = false;
    bool failSystemMemorySurface = false;
    bool failOffscreenSurface = false;
    bool failPaletteCreation = false;
    bool failPaletteAttach = false;
    bool failRestore = false;
};

// One successful copy into the primary surface: where it landed in the primary image
// (after mapping into the clip window and clipping) and the source rectangle used.
struct PrimaryCopy {
    IntRect dst;
    IntRect src;
};

// The device's state as tests see it. Device, surfaces and platform share it, so the
// primary image stays readable after the engine released its surfaces.
struct HeadlessScreen {
    HeadlessDisplayConfig config;
    const Platform* platform = nullptr;  // for mapping into the clip window

    WindowId cooperativeWindow = kNoWindow;
    bool exclusive = false;
    HeadlessMode mode;                      // all zero: the desktop's mode
    std::vector<HeadlessMode> modeChanges;  // every successful SetDisplayMode, in order

    // The primary image: valid once a primary surface was made; each new primary surface
    // starts a blank image, an empty copy log and no clip window or palette.
    bool hasPrimary = false;
    int width = 0, height = 0, pitch = 0;
    PixelFormat format;
    std::vector<std::uint8_t> pixels;
    std::vector<PrimaryCopy> copies;
    WindowId clipWindow = kNoWindow;
    std::shared_ptr<std::array<PaletteColor, 256>> palette;  // attached to the primary (8-bit)

    int lostGeneration = 0;  // surfaces made before the latest loss answer "lost"
    int stillDrawing = 0;    // so many next lock/unlock/fill/blit calls answer "still drawing"
    int restores = 0;        // successful Restore calls
    int locks = 0;           // successful Lock calls

    // A pixel of the primary image as a raw value (0 outside it).
    std::uint32_t Pixel(int x, int y) const;
    // The format surfaces get: the display mode's depth, else the desktop's.
    PixelFormat CurrentFormat() const;
};

// Makes the device; null when the configuration says device creation fails.
std::unique_ptr<DisplayDevice> CreateHeadlessDisplay(std::shared_ptr<HeadlessScreen> screen);

}  // namespace platform
