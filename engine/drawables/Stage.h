#pragma once
// A screen's retained display list: a background and sprites ordered by layer,
// stepped once per frame. Sprites only record their changes; each frame turns them
// into dirty rectangles, redraws exactly those into the display's screen image
// through every layer and copies them to the window. A new stage is held and draws
// nothing until its owner resumes it.
#include "engine/core/PtrList.h"
#include "engine/core/RectList.h"
#include "engine/drawables/Drawable.h"

class DrawableSprite;
class Hilite;
class Sprite;

// Layers run from 0 to 32000, higher drawn later; this pair stands for all of them.
constexpr u16 kStageMinLayer = 0;
constexpr u16 kStageMaxLayer = 32000;

struct StageMember {
    Sprite* sprite = nullptr;
    Rect lastBounds{0, 0, 0, 0};  // the visible rectangle as last collected
    u8 owned = 0;
    u8 removePending = 0;  // asked to go while it was being animated
};

// Ordered by layer, lowest first; among equal layers the newest is last (on top).
using StageMemberList = ValueList<StageMember>;

class Stage : public Drawable {
  public:
    // Null bounds: the whole screen image.
    Stage(u16 frameRate, const Rect* bounds);
    // Deletes the owned members and background; must not run inside a member's Animate.
    ~Stage() override;

    // Also hides or shows the background and every member.
    void Hide(bool b) override;
    void Show(bool force) override;
    bool Draw(DrawPort* port, const Rect* area) override;

    // One frame step when a frame is due; the idle callback calls it. A late stage
    // draws one frame and restarts its schedule from now.
    virtual void Tick();
    // At the start of every frame that is drawn.
    virtual void OnFrame();
    // Before the dirty rectangles are copied to the window.
    virtual void BeforeCopyToWindow();

    // Nested holds; the stage runs (as an idle callback) only while none is held.
    // Holds beyond 32000 are ignored.
    void HoldUpdates();
    void ResumeUpdates();
    // 0 stops frames; Refresh still draws.
    void SetFrameRate(u16 fps);
    void SetBackground(Drawable* background, u8 owned, u8 invalidate);
    void AddDrawable(Sprite* sprite, u8 owned);
    // While the sprite itself is being animated it is only marked, and goes in the
    // same frame.
    void RemoveDrawable(Sprite* sprite, u8 invalidate);
    // Every member of a layer in [minLayer, maxLayer], invalidated, deleted when owned;
    // from inside a member's Animate that member goes as RemoveDrawable lets it.
    void RemoveLayerRange(u16 minLayer, u16 maxLayer);
    // A plain drawable wrapped in an owned sprite at its own place.
    DrawableSprite* AddSprite(Drawable* content, u8 ownsContent, u16 layer);
    // For interface items: the item learns its stage before it is wrapped and added.
    DrawableSprite* AddSpriteFor(Hilite* item, u8 ownsContent, u16 layer);
    // The part of r inside the stage is redrawn in the next frame or refresh.
    void InvalidateRect(const Rect* r);
    // Redraws what changed at once, without stepping any member.
    void Refresh(u8 copyToWindow);
    void ScrollBy(i16 dx, i16 dy, u8 moveBackground, u16 minLayer, u16 maxLayer);
    // Blocks until done: steps rounded away from zero but never past what remains,
    // each shown one interval after the last (at once for stepsPerSecond <= 0), the
    // stage's own frames running meanwhile.
    void AnimateScroll(i16 dx, i16 dy, i16 steps, i16 stepsPerSecond, u8 moveBackground, u16 minLayer, u16 maxLayer);
    // The topmost shown member in the layer range whose HitTest answers true.
    Sprite* FindDrawableAt(const Point* p, u16 minLayer, u16 maxLayer);
    // The background, then the members of the layer range, in list order.
    bool DrawLayers(DrawPort* port, const Rect* clip, u16 minLayer, u16 maxLayer);

    u16 holdCount = 1;
    u8 iterating = 0;
    Drawable* background = nullptr;
    u8 backgroundOwned = 0;
    StageMemberList members;
    Sprite* animating = nullptr;
    u16 idleId = 0;
    u16 frameCounter = 0;
    u16 frameRate = 0;
    double frameInterval = 0;
    double lastFrameTime = 0.0;
    RectList dirtyRects;
    i32 dirtyArea = 0;
    Rect dirtyBounds{0, 0, 0, 0};

  private:
    using Node = StageMemberList::Node;

    void UpdateMembers(bool skipAnimate);
    void AnimateMembers();
    void CollectChanges();
    void InvalidateMember(StageMember& member);
    void Flush(u8 copyToWindow);
    void ClearDirty();
    void InsertMember(Node* node);
    Node* FindMember(const Sprite* sprite) const;
    // Marks the member being animated; removes any other at once.
    void RemoveMember(Node* node, bool invalidate);
};
