#pragma once
// The drawable that can be a member of a stage: a layer, change flags that the stage
// reads and clears every frame, an anchor from the sprite's position to its
// rectangle's top-left corner, a glide (a straight move to a target in steps), a
// per-frame Animate hook and a done event sent when a glide ends.
#include "engine/core/Event.h"
#include "engine/drawables/Drawable.h"

class EventHandler;
class Stage;

// Change flags.
constexpr u32 kSpriteMoved = 1;         // moved or resized
constexpr u32 kSpriteLookChanged = 2;   // shown, hidden or drawn differently
constexpr u32 kSpriteLayerChanged = 4;  // to be sorted again
constexpr u32 kSpriteAllChanges = 0xFFFFFFFF;

// The done event's type unless the owner changes it; 0 silences the sprite.
constexpr u32 kGlideDoneEvent = 60;

class Sprite : public Drawable {
  public:
    explicit Sprite(i16 layer);

    using Drawable::MoveBy;
    using Drawable::MoveTo;

    // A different rectangle sets kSpriteMoved; an equal one changes nothing.
    void SetBounds(const Rect& r) override;
    // A real move sets kSpriteMoved.
    void MoveBy(i16 dx, i16 dy) override;
    // Puts the position (the top-left corner less the anchor) at (x, y); always sets
    // kSpriteMoved.
    void MoveTo(i16 x, i16 y) override;
    void Hide(bool b) override;
    void Show(bool force) override;

    virtual void GetAnchor(Point* out);
    // Keeps the position: the rectangle moves by the difference of the anchors.
    virtual void SetAnchor(const Point& a);
    virtual i16 GetLayer();
    // A new layer takes effect in the stage's next frame.
    virtual void SetLayer(i16 layer);
    virtual void ClearChangeFlags();
    virtual u32 GetChangeFlags();
    virtual void SetChangeFlags(u32 bits);
    // The rectangle while shown, (0, 0, 0, 0) while hidden; valid until the next call.
    virtual Rect* GetVisibleBounds();
    // target is required; the other outputs may be null.
    virtual void GetGlide(Point* target, u32* steps, u32* delay, u32* step);
    // Replaces a running glide. The target is a position, as for MoveTo; with delay d
    // a step is taken on every (d + 1)-th frame.
    virtual void StartGlide(Point target, u32 steps, u32 delay);
    virtual bool IsGliding();
    // Stays where it is; no event.
    virtual void StopGlide();
    virtual u32 GetUserValue();
    virtual void SetUserValue(u32 value);
    // Once per frame of the stage the sprite belongs to: one glide step.
    virtual void Animate(Stage* stage);
    // Synchronously through the application's current dispatcher: to `to` when given,
    // else to the event's target, else to its handlers in turn. Nothing for type 0.
    virtual void SendDoneEvent(EventHandler* to);

    // The position: the rectangle's top-left corner less the anchor.
    Point GetPosition();

    i16 layer;
    u32 changeFlags = 0;
    Event doneEvent;  // param is the sprite
    u32 userValue = 0;
    Point anchor{0, 0};
    u8 gliding = 0;
    Point glideTarget{0, 0};
    Point glideStart{0, 0};
    u32 glideSteps = 0;
    u32 glideStep = 0;
    u32 glideDelay = 0;
    u32 glideFrames = 0;
    Rect visibleBounds{0, 0, 0, 0};
};
