/*
 * Builds palettes with a shared index layout and draws buttons, rings and panels by index, so one
 * picture suits any scheme.
 */
#include "tools/data/lib/Looks.h"

DataPalette MakePalette(const std::string& name, const Scheme& s) {
    DataPalette p(name);
    p.Set(kInk, {16, 16, 24});
    p.Set(kLight, s.light);
    p.Set(kBody, s.body);
    p.Set(kShadow, s.shadow);
    p.Set(kAccent, s.accent);
    p.Set(kSkin, {240, 200, 160});
    p.Set(kDim, {90, 90, 100});
    p.Ramp(kRamp, 8, s.light, s.shadow);
    p.Ramp(kSky, 16, s.light, s.body);
    return p;
}

std::vector<u8> RampColours(u8 count) {
    std::vector<u8> c;
    for (u8 i = 0; i < count; ++i) c.push_back(u8(kRamp + i));
    return c;
}

std::vector<u8> SkyColours() {
    std::vector<u8> c;
    for (u8 i = 0; i < 16; ++i) c.push_back(u8(kSky + i));
    return c;
}

Canvas ButtonFace(i16 w, i16 h, int state) {
    Canvas c{u32(w), u32(h)};
    // Disabling greys the body and keeps the light rim; pressing changes only the rim.
    const u8 body = state == 2 ? kDim : kBody;
    c.Oval({0, 0, w, h}, state == 1 ? kShadow : kLight);
    c.Oval({2, 2, i16(w - 2), i16(h - 2)}, body);
    return c;
}

AnimFrame GlowRing(const Rect& around, i16 margin) {
    // The canvas grows by the margin on each side: 100 x 40 with margin 4 becomes 108 x 48.
    Canvas ring{u32(around.right - around.left + 2 * margin), u32(around.bottom - around.top + 2 * margin)};
    // The margin is also the colour count, and MakePalette fills only eight ramp entries.
    ring.Glow(ring.Bounds(), RampColours(u8(margin)));
    return {ring, i16(around.left - margin), i16(around.top - margin)};
}

Canvas PanelPicture(const Rect& at) {
    Canvas c(u32(at.right - at.left), u32(at.bottom - at.top));
    c.Fill(c.Bounds(), kShadow);
    c.Glow(c.Bounds(), {kLight, kBody, kBody});
    return c;
}
