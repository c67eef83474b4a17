/*
 * Draws a still picture through a blending blitter that suits its pixel format, at a level that
 * Animate moves. SetUp chooses the blitter and records the choice in mode, which Draw needs twice:
 * to set the level and to find the standard blitter to put back. A pulse goes on until StopGlow,
 * while a fade ends by hiding the sprite and sending the done event.
 */
#include "game/framework/GlowSprite.h"

#include "engine/display/Blitter.h"
#include "engine/display/Blitter16.h"
#include "engine/display/BlitterRegistry.h"
#include "engine/display/BlitterRleBlended.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/Image.h"
#include "engine/drawables/DrawableImage.h"

namespace {
constexpr i32 kRunLengthKind = 2;
}  // namespace

GlowSprite::GlowSprite(u32 type, const char* name, const Point* position, i16 spriteLayer, bool follows)
    : DrawableSprite(type, name, position, spriteLayer, follows) {
    // SetUp looks at the content, so it can run only after the base class has been constructed.
    SetUp();
}

GlowSprite::GlowSprite(Drawable* d, bool owned, const Point* position, i16 spriteLayer, bool follows)
    : DrawableSprite(d, owned, position, spriteLayer, follows) {
    SetUp();
}

// Defined here because the header only declares Blitter, and unique_ptr needs the complete type to
// delete it.
GlowSprite::~GlowSprite() = default;

Image* GlowSprite::Picture() {
    // The cast gives null for no content as well as for content of another kind, so callers must
    // test the result.
    auto* picture = dynamic_cast<DrawableImage*>(content);
    return picture ? picture->image : nullptr;
}

void GlowSprite::SetUp() {
    // The blending blitter must read the picture's pixels the way its own does. A
    // sprite without a picture keeps a run-length one and never uses it.
    Image* picture = Picture();
    i32 kind = kRunLengthKind;
    // The blitter already attached to the picture decides; the picture's own kind counts only when
    // it has none.
    if (picture) kind = picture->GetBlitter() ? picture->GetBlitter()->GetKind() : picture->GetKind();
    if (kind == kRunLengthKind) {
        // mode and blitter must change together, because Draw casts the blitter by what mode says.
        mode = 0;
        blitter = std::make_unique<BlitterRleBlended>();
    } else {
        mode = ScreenGreenBits();
        if (mode == 5) {
            blitter = std::make_unique<Blitter16Blended555>();
        } else {
            blitter = std::make_unique<Blitter16Blended565>();
        }
    }
    Hide(true);
}

bool GlowSprite::Draw(DrawPort* port, const Rect* area) {
    Image* picture = Picture();
    if (!picture) return true;
    if (mode == 0) {
        static_cast<BlitterRleBlended*>(blitter.get())->level = glow.level;
    } else {
        static_cast<Blitter16Blended555*>(blitter.get())->level = glow.level;
    }
    picture->SetBlitter(blitter.get());
    const bool drawn = DrawableSprite::Draw(port, area);
    const u32 standard = mode == 0 ? kBlitterRleBlended : mode == 5 ? kBlitter16 : kBlitter16From565;
    // The picture would otherwise keep a pointer to a blitter that is deleted with this sprite.
    picture->SetBlitter(GetBlitter(standard));
    return drawn;
}

void GlowSprite::Animate(Stage* stage) {
    DrawableSprite::Animate(stage);
    if (!IsShown()) return;
    switch (glow.Advance()) {
        case GlowLevel::Step::kIdle:
            break;
        case GlowLevel::Step::kMoved:
            changeFlags |= kSpriteLookChanged;
            break;
        case GlowLevel::Step::kFellOut:
            Hide(true);
            // The run is cleared before the event goes out, so a receiver that answers by starting
            // a new fade does not have it cancelled here.
            glow.oneShot = 0;
            changeFlags |= kSpriteLookChanged;
            SendDoneEvent(nullptr);
            break;
        case GlowLevel::Step::kRoseToTop:
            changeFlags |= kSpriteLookChanged;
            SendDoneEvent(nullptr);
            break;
    }
}

void GlowSprite::StartGlow(i32 step) {
    Show(true);
    glow.StartPulse(step);
}

void GlowSprite::StopGlow(u8 how) {
    glow.StopPulse();
    if (how == 1) {
        Hide(true);
        return;
    }
    // Any value of how other than 1 comes here, and each such call adds one to the hide count.
    if (content) content->Hide(true);
    ++hideCount;
}

void GlowSprite::FadeOut(i32 step) {
    Show(true);
    // From 32 with a step of 8 the level goes 24, 16, 8. The fourth advance finds 8 not above the
    // step and reports the end, so the sprite hides at level 8 without drawing level 0.
    glow.StartRun(glow.high, true, step);
}
