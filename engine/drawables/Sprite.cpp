/*
 * Keeps a sprite's position, layer and glide, and records each kind of change as a flag bit for
 * its stage. The bits add up until ClearChangeFlags. StartGlide stores the start and the target,
 * Animate counts frames and moves the sprite through MoveTo, and the last step sends the done
 * event.
 */
#include "engine/drawables/Sprite.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/EventDispatcher.h"

namespace {
// start + trunc((target - start) x step / steps), truncated toward zero, never rounded.
i16 GlideCoordinate(i16 start, i16 target, u32 step, u32 steps) {
    // From 10 to 3 in two steps, step 1 travels -3.5, cut to -3, and gives 7. Measuring from the
    // start each time keeps rounding errors from adding up.
    const double travelled = double(target - start) * double(step) / double(steps);
    return i16(start + i32(std::trunc(travelled)));
}
}  // namespace

Sprite::Sprite(i16 spriteLayer) : layer(spriteLayer) {
    doneEvent.type = kGlideDoneEvent;
    doneEvent.SetParamPointer(this);
}

void Sprite::SetBounds(const Rect& r) {
    if (r == *GetBounds()) return;
    changeFlags |= kSpriteMoved;
    Drawable::SetBounds(r);
}

void Sprite::MoveBy(i16 dx, i16 dy) {
    if (dx == 0 && dy == 0) return;
    Drawable::MoveBy(dx, dy);
    changeFlags |= kSpriteMoved;
}

void Sprite::MoveTo(i16 x, i16 y) {
    // The position is turned into a shift of the corner: for x 100, anchor 4 and left 90 the shift
    // is 14, so left becomes 104 and the position reads 100.
    Drawable::MoveBy(i16(x + anchor.x - bounds.left), i16(y + anchor.y - bounds.top));
    changeFlags |= kSpriteMoved;
}

void Sprite::Hide(bool b) {
    changeFlags |= kSpriteLookChanged;
    Drawable::Hide(b);
}

void Sprite::Show(bool force) {
    Drawable::Show(force);
    changeFlags |= kSpriteLookChanged;
}

void Sprite::GetAnchor(Point* out) { *out = anchor; }

Point Sprite::GetPosition() {
    const Rect* r = GetBounds();
    return Point{i16(r->left - anchor.x), i16(r->top - anchor.y)};
}

void Sprite::SetAnchor(const Point& a) {
    if (a == anchor) return;
    // The position depends on the anchor, so it has to be read before the anchor changes.
    const Point position = GetPosition();
    anchor = a;
    MoveTo(position);
}

i16 Sprite::GetLayer() { return layer; }

void Sprite::SetLayer(i16 newLayer) {
    if (newLayer == layer) return;
    layer = newLayer;
    changeFlags |= kSpriteLayerChanged;
}

void Sprite::ClearChangeFlags() { changeFlags = 0; }

u32 Sprite::GetChangeFlags() { return changeFlags; }

void Sprite::SetChangeFlags(u32 bits) { changeFlags |= bits; }

Rect* Sprite::GetVisibleBounds() {
    visibleBounds = hideCount == 0 ? *GetBounds() : Rect{0, 0, 0, 0};
    return &visibleBounds;
}

void Sprite::GetGlide(Point* target, u32* steps, u32* delay, u32* step) {
    *target = glideTarget;
    if (steps) *steps = glideSteps;
    if (delay) *delay = glideDelay;
    if (step) *step = glideStep;
}

void Sprite::StartGlide(Point target, u32 steps, u32 delay) {
    glideTarget = target;
    glideSteps = steps;
    glideDelay = delay;
    glideStart = GetPosition();
    glideStep = 0;
    glideFrames = 0;
    gliding = 1;
}

bool Sprite::IsGliding() { return gliding != 0; }

void Sprite::StopGlide() { gliding = 0; }

u32 Sprite::GetUserValue() { return userValue; }

void Sprite::SetUserValue(u32 value) { userValue = value; }

void Sprite::Animate(Stage*) {
    if (!gliding) return;
    if (++glideFrames <= glideDelay) return;
    glideFrames = 0;
    ++glideStep;
    // A glide of 0 or 1 steps lands on the target here at its first step, so GlideCoordinate never
    // divides by zero.
    if (glideStep >= glideSteps) {
        MoveTo(glideTarget);
        // The glide is over before the event goes out, so a handler that starts a new one does not
        // have it cancelled on return.
        gliding = 0;
        SendDoneEvent(nullptr);
        return;
    }
    const i16 y = GlideCoordinate(glideStart.y, glideTarget.y, glideStep, glideSteps);
    const i16 x = GlideCoordinate(glideStart.x, glideTarget.x, glideStep, glideSteps);
    MoveTo(x, y);
}

void Sprite::SendDoneEvent(EventHandler* to) {
    if (doneEvent.type == 0) return;
    if (gApplication && gApplication->dispatcher) gApplication->dispatcher->SendEvent(&doneEvent, to);
}
