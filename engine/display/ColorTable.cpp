/*
 * Turns 8-bit colour components into 16-bit screen pixels: ScreenPixel brightens each component
 * separately, then keeps its top bits and packs them in the layout greenBits selects.
 */
#include "engine/display/ColorTable.h"

#include <cmath>

const u16* gCurrentColorTable = nullptr;
const u32* gCurrentBlendTable = nullptr;

namespace {
constexpr double kMaxBrightness = 4.0;
}

double ClampBrightness(double level) {
    if (!(level > 0.0)) return 0.0;  // also NaN
    return level > kMaxBrightness ? kMaxBrightness : level;
}

u8 ApplyBrightness(u8 component, double level) {
    level = ClampBrightness(level);
    double v;
    if (level <= 1.0) {
        v = component * level;
    } else {
        // At level 2.0 a component of 64 gives 256 x sqrt(0.25) = 128. Dividing by 256 keeps the
        // base below 1, so 0 stays 0.
        v = 256.0 * std::pow(component / 256.0, 1.0 / level);
    }
    if (v >= 255.0) return 255;
    if (v <= 0.0) return 0;
    return u8(v);  // truncation toward zero
}

u16 ScreenPixel(u8 red, u8 green, u8 blue, double level, u8 greenBits) {
    const u32 r = ApplyBrightness(red, level) >> 3;
    const u32 b = ApplyBrightness(blue, level) >> 3;
    if (greenBits == 5) {
        return u16((r << 10) | (u32(ApplyBrightness(green, level) >> 3) << 5) | b);
    }
    return u16((r << 11) | (u32(ApplyBrightness(green, level) >> 2) << 5) | b);
}
