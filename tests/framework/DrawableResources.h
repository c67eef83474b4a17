#pragma once
// The pictures and animations the framework's drawables are tried on: a run-length
// picture, a 16-bit picture and three animations of 5, 3 and 4 frames, each frame a
// box in its own colour index, with the palette that shows them.
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Types.h"
#include "engine/display/Palette.h"

struct DrawableResource {
    std::string type;
    std::string name;
    std::vector<u8> bytes;
};

constexpr const char* kGlowRlePicture = "FW_GlowRle.bmc";
constexpr const char* kGlow16Picture = "FW_Glow16.bmx";
constexpr const char* kFiveFrames = "FW_Parts5.amc";
constexpr const char* kThreeFrames = "FW_Parts3.amc";
constexpr const char* kFourFrames = "FW_Parts4.amc";

// The run-length picture: 16 x 8 of index 41 at (0, 0), its top-left pixel hidden.
constexpr u8 kGlowRleIndex = 41;
constexpr u32 kGlowPictureWidth = 16;
constexpr u32 kGlowPictureHeight = 8;
// The 16-bit picture: 16 x 8 of this value (the same in 5-5-5 and 5-6-5: every
// channel even, the 5-6-5 green's low bit clear).
constexpr u16 kGlow16Pixel = 0x5294;

// Frame f of the 5-frame animation is index 10 + f, of the 3-frame one 20 + f, of the
// 4-frame one 30 + f. Where each lies:
constexpr Rect kFiveFramesRect{100, 50, 180, 120};
constexpr Rect kThreeFramesRect{110, 60, 200, 130};
constexpr Rect kFourFramesRect{20, 140, 60, 170};

std::vector<DrawableResource> DrawableResources();
// 256 colours in which index i is (8 x (i % 32), 8 x (i / 8 % 32), 8 x (31 - i % 32)).
std::vector<PaletteEntry> DrawablePalette();
