#pragma once
// The look the recipes share: palette schemes with the same indices in every palette,
// rounded button faces in their three states, glow ramps and framed dialog panels.
#include <string>
#include <vector>

#include "tools/data/lib/Canvas.h"
#include "tools/data/lib/DataBuild.h"
#include "tools/data/lib/DataPalette.h"

// Indices every scheme palette uses alike.
inline constexpr u8 kInk = 10, kLight = 11, kBody = 12, kShadow = 13, kAccent = 14, kSkin = 15, kDim = 16;
inline constexpr u8 kRamp = 20;  // kRamp .. kRamp + 7, a glow from bright to faint
inline constexpr u8 kSky = 40;   // kSky .. kSky + 15, a gradient

struct Scheme {
    Rgb body, light, shadow, accent;
};

inline constexpr Scheme kBlue{{50, 90, 200}, {150, 190, 255}, {20, 30, 90}, {255, 210, 60}};
inline constexpr Scheme kGreen{{40, 150, 70}, {150, 230, 160}, {10, 60, 20}, {255, 255, 255}};
inline constexpr Scheme kYellow{{220, 190, 40}, {255, 245, 150}, {110, 90, 10}, {255, 255, 255}};
inline constexpr Scheme kOrange{{230, 120, 30}, {255, 200, 140}, {110, 50, 10}, {255, 255, 255}};
inline constexpr Scheme kPurple{{130, 60, 170}, {210, 160, 240}, {50, 20, 70}, {255, 255, 255}};
inline constexpr Scheme kGold{{200, 150, 40}, {255, 230, 140}, {90, 60, 10}, {255, 255, 255}};

DataPalette MakePalette(const std::string& name, const Scheme& s);

// The ramp's first count colours, bright to faint.
std::vector<u8> RampColours(u8 count);
// The sky gradient's sixteen colours.
std::vector<u8> SkyColours();

// A rounded button face; `state` 1 sinks it, 2 greys it out.
Canvas ButtonFace(i16 w, i16 h, int state);

// Three faces (normal, pressed, disabled) at (x, y), each with a mark drawn on it.
template <typename Mark>
std::vector<AnimFrame> ButtonFrames(i16 x, i16 y, i16 w, i16 h, Mark mark) {
    std::vector<AnimFrame> frames;
    for (int state = 0; state < 3; ++state) {
        Canvas face = ButtonFace(w, h, state);
        mark(face, state);
        frames.push_back({face, x, y});
    }
    return frames;
}

// A ring of glow colours `margin` pixels wide around `around`, placed round it.
AnimFrame GlowRing(const Rect& around, i16 margin);

// A dialog's picture: a framed panel the size of `at`.
Canvas PanelPicture(const Rect& at);
