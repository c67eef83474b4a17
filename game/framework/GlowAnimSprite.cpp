/*
 * Adds a moving blend level to an animated sprite. The start methods show the sprite and set up
 * the level's movement, Animate advances it once per call, and Draw copies the current level into
 * the sprite's own blitter. A hidden sprite's glow stands still, because Animate returns before
 * the advance.
 */
#include "game/framework/GlowAnimSprite.h"

#include "engine/display/BlitterRegistry.h"
#include "engine/drawables/AnimationBase.h"

GlowAnimSprite::GlowAnimSprite(u32 type, const char* name, const Point* position, i16 spriteLayer)
    : AnimSprite(type, name, position, spriteLayer) {
    Hide(true);
}

GlowAnimSprite::GlowAnimSprite(AnimationBase* anim, bool owned, const Point* position, i16 spriteLayer)
    : AnimSprite(anim, owned, position, spriteLayer) {
    Hide(true);
}

bool GlowAnimSprite::Draw(DrawPort* port, const Rect* area) {
    if (!image) return AnimSprite::Draw(port, area);
    blitter.level = glow.level;
    image->SetFrameBlitter(&blitter);
    const bool drawn = AnimSprite::Draw(port, area);
    // The blitter is a member of this sprite, so the frames must not keep pointing to it once the
    // drawing is done.
    image->SetFrameBlitterNumber(kBlitterRleBlended);
    return drawn;
}

void GlowAnimSprite::Animate(Stage* stage) {
    AnimSprite::Animate(stage);
    if (!IsShown()) return;
    switch (glow.Advance()) {
        case GlowLevel::Step::kIdle:
            break;
        case GlowLevel::Step::kMoved:
        case GlowLevel::Step::kRoseToTop:
            changeFlags |= kSpriteLookChanged;
            break;
        case GlowLevel::Step::kFellOut:
            // The run stays set: the sprite is hidden, so it goes no further.
            Hide(true);
            break;
    }
}

void GlowAnimSprite::StartGlow(i32 step) {
    Show(true);
    // With the bounds at 0 and 32 and a step of 8, the level goes 8, 16, 24, 32, then 24, 16, 8,
    // 0: eight calls of Animate for one full pulse.
    glow.StartPulse(step);
}

void GlowAnimSprite::StopGlow() {
    Hide(true);
    glow.StopPulse();
}

void GlowAnimSprite::RunFromLow(i32 step) {
    Show(true);
    // During a pulse this replaces the level and step at once, but the pulse goes on with them;
    // the run itself begins only after the pulse is stopped.
    glow.StartRun(glow.low, false, step);
}

void GlowAnimSprite::RunFromHigh(i32 step) {
    Show(true);
    glow.StartRun(glow.high, false, step);
}
