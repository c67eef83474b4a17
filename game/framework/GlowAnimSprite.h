#pragma once
// An animated sprite that glows while it plays: its frames are drawn through a
// run-length blending blitter of its own whose level pulses between two bounds, or
// runs once from one bound. A new one is hidden; the start operations show it.
#include "engine/display/BlitterRleBlended.h"
#include "engine/drawables/AnimSprite.h"
#include "game/framework/GlowLevel.h"

class GlowAnimSprite : public AnimSprite {
  public:
    GlowAnimSprite(u32 type, const char* name, const Point* position, i16 layer);
    // Any animation: a single one, or several joined into one.
    GlowAnimSprite(AnimationBase* image, bool owned, const Point* position, i16 layer);

    // Every frame through the glow blitter at the current level; then the frames get
    // the registered run-length blending blitter back.
    bool Draw(DrawPort* port, const Rect* area) override;
    // The frame and glide steps, then, while shown, one step of the glow.
    void Animate(Stage* stage) override;

    // Shows the sprite and pulses from the low bound up.
    void StartGlow(i32 step);
    // Hides the sprite and ends the pulse.
    void StopGlow();
    // Shows the sprite and rises once from the low bound; it stays shown at the top.
    void RunFromLow(i32 step);
    // Shows the sprite and runs once from the high bound: a positive step ends at once,
    // a negative one walks the level down to the low bound and then back to the top.
    void RunFromHigh(i32 step);

    u8 GetLevel() const { return glow.level; }

    BlitterRleBlended blitter;
    GlowLevel glow;
};
