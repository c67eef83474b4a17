/*
 * Runs a layered set of sprites: each due frame animates them, gathers the areas they changed, and
 * repaints just those areas. Tick, called as an idle callback, drives this through UpdateMembers
 * and Flush, while Refresh does the same without animating. The member list is kept in ascending
 * layer order, which serves drawing from back to front and hit testing from front to back. Changes
 * reach the screen by way of dirtyRects, dirtyArea and dirtyBounds, which InvalidateRect fills and
 * ClearDirty resets together. Sprites may remove themselves while being animated, so that removal
 * is put off until CollectChanges.
 */
#include "engine/drawables/Stage.h"

#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/SystemUtil.h"
#include "engine/core/TimerQueue.h"
#include "engine/display/DirtyBitmap.h"
#include "engine/display/Display.h"
#include "engine/drawables/AppDisplay.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Hilite.h"

namespace {
constexpr u16 kMaxHolds = 32000;
constexpr double kStoppedInterval = 1000000.0;

void StageIdle(void* stage) { static_cast<Stage*>(stage)->Tick(); }

TimerQueue* AppTimers() { return gApplication ? gApplication->timerQueue : nullptr; }

// Layers are compared unsigned, so a sprite layer of -1 counts as 65535 and lies in front of
// everything lower.
u16 LayerOf(Sprite* sprite) { return u16(sprite->GetLayer()); }

bool InLayers(Sprite* sprite, u16 minLayer, u16 maxLayer) {
    const u16 layer = LayerOf(sprite);
    return layer >= minLayer && layer <= maxLayer;
}

// A step of a scroll toward a remaining distance of the same sign, never past it.
i16 LimitStep(i16 step, i16 remaining) { return std::abs(step) > std::abs(remaining) ? remaining : step; }

// Rounds away from zero, so the steps always suffice to cover the distance: 10 in 4 steps gives 3,
// and -10 gives -3.
i16 RoundedStep(i16 distance, i16 steps) {
    return i16(distance >= 0 ? (distance + steps - 1) / steps : (distance - steps + 1) / steps);
}
}  // namespace

Stage::Stage(u16 fps, const Rect* stageBounds) {
    SetFrameRate(fps);
    if (stageBounds) {
        bounds = *stageBounds;
    } else if (const DirtyBitmap* screen = AppScreen()) {
        bounds = Rect{0, 0, i16(screen->width), i16(screen->height)};
    }
}

Stage::~Stage() {
    // Each member leaves the list before it is deleted, so a sprite that removes
    // itself from its destructor finds nothing to remove.
    while (!members.IsEmpty()) {
        Node* node = members.First();
        Sprite* sprite = node->item.sprite;
        const bool owned = node->item.owned;
        ListEraseNode(node);
        if (owned) delete sprite;
    }
    if (backgroundOwned) delete background;
    ClearDirty();
    // With no hold in force the idle callback is still registered and would call Tick on a deleted
    // stage.
    if (holdCount == 0 && idleId != 0) {
        if (TimerQueue* timers = AppTimers()) timers->CancelEvent(idleId);
    }
}

void Stage::HoldUpdates() {
    if (holdCount >= kMaxHolds) return;
    // The first hold takes the idle callback out and the last resume puts it back; nested holds in
    // between only count.
    if (holdCount == 0 && idleId != 0) {
        if (TimerQueue* timers = AppTimers()) timers->CancelEvent(idleId);
        idleId = 0;
    }
    ++holdCount;
}

void Stage::ResumeUpdates() {
    if (holdCount == 0) return;
    if (--holdCount == 0) {
        if (TimerQueue* timers = AppTimers()) idleId = timers->AddIdleCallback(StageIdle, this);
    }
}

void Stage::SetFrameRate(u16 fps) {
    frameRate = fps;
    frameCounter = 0;
    // A rate of 25 gives 0.04 seconds per frame; a rate of 0 gives an interval so long that frames
    // practically stop.
    frameInterval = fps == 0 ? kStoppedInterval : 1.0 / fps;
}

void Stage::SetBackground(Drawable* newBackground, u8 owned, u8 invalidate) {
    if (newBackground == background) {
        // Setting the same background again only changes its ownership; going on would delete the
        // object that is about to be kept.
        backgroundOwned = owned;
        return;
    }
    if (background) {
        // The old rectangle is marked here, before the delete, unless the new background has the
        // same one, which is marked at the end anyway.
        if (invalidate && (!newBackground || !(*newBackground->GetBounds() == *background->GetBounds()))) {
            InvalidateRect(background->GetBounds());
        }
        if (backgroundOwned) delete background;
    }
    background = newBackground;
    backgroundOwned = owned;
    if (background && invalidate) InvalidateRect(background->GetBounds());
}

void Stage::InsertMember(Node* node) {
    const u16 layer = LayerOf(node->item.sprite);
    // Members of an equal layer are passed over, so the newcomer lands in front of them: a 2 added
    // to layers 1, 2, 2, 3 goes just before the 3.
    Node* place = members.First();
    while (place != members.Head() && LayerOf(place->item.sprite) <= layer) place = place->next;
    ListLinkBefore(node, place);
}

Stage::Node* Stage::FindMember(const Sprite* sprite) const {
    for (Node* n = members.First(); n != members.Head(); n = n->next) {
        if (n->item.sprite == sprite) return n;
    }
    return nullptr;
}

void Stage::AddDrawable(Sprite* sprite, u8 owned) {
    if (!sprite) return;
    StageMember member;
    member.sprite = sprite;
    member.owned = owned;
    InsertMember(NodePool<Node>::NewNode(member));
    // Setting all flags makes the next CollectChanges record the sprite's lastBounds, which later
    // moves need to clear the old place.
    sprite->SetChangeFlags(kSpriteAllChanges);
    InvalidateRect(sprite->GetVisibleBounds());
}

void Stage::RemoveMember(Node* node, bool invalidate) {
    StageMember& member = node->item;
    // Deleting the sprite whose Animate is still running would pull the object from under its own
    // call, so it is only marked for CollectChanges.
    if (iterating && member.sprite == animating) {
        member.removePending = 1;
        return;
    }
    if (invalidate) InvalidateMember(member);
    Sprite* sprite = member.sprite;
    const bool owned = member.owned;
    ListEraseNode(node);
    if (owned) delete sprite;
}

void Stage::RemoveDrawable(Sprite* sprite, u8 invalidate) {
    if (Node* node = FindMember(sprite)) RemoveMember(node, invalidate == 1);
}

void Stage::RemoveLayerRange(u16 minLayer, u16 maxLayer) {
    for (Node* n = members.First(); n != members.Head();) {
        // The successor is read first because RemoveMember may free the node.
        Node* next = n->next;
        if (InLayers(n->item.sprite, minLayer, maxLayer)) RemoveMember(n, true);
        n = next;
    }
}

DrawableSprite* Stage::AddSprite(Drawable* content, u8 ownsContent, u16 layer) {
    const Rect* r = content->GetBounds();
    const Point position{r->left, r->top};
    auto* sprite = new DrawableSprite(content, ownsContent, &position, i16(layer), false);
    AddDrawable(sprite, 1);
    return sprite;
}

DrawableSprite* Stage::AddSpriteFor(Hilite* item, u8 ownsContent, u16 layer) {
    item->SetStage(this);
    return AddSprite(item, ownsContent, layer);
}

void Stage::InvalidateRect(const Rect* r) {
    Rect part;
    if (!r || !IntersectRect(&bounds, r, &part)) return;
    dirtyRects.Append(part);
    // The sum counts overlapping parts more than once, and Flush relies on this to judge whether
    // separate rectangles still pay.
    dirtyArea += RectArea(part);
    if (IsEmptyRect(dirtyBounds)) {
        dirtyBounds = part;
    } else {
        UnionRect(&dirtyBounds, &part, &dirtyBounds);
    }
}

void Stage::InvalidateMember(StageMember& member) {
    // The rectangle is copied because the sprite reuses its storage on the next call. Old and new
    // places that overlap are marked as one union; places apart are marked singly, so a long jump
    // does not repaint the space between.
    const Rect now = *member.sprite->GetVisibleBounds();
    const Rect& before = member.lastBounds;
    if (IsEmptyRect(before)) {
        InvalidateRect(&now);
    } else if (RectsOverlap(&before, &now)) {
        Rect both;
        UnionRect(&before, &now, &both);
        InvalidateRect(&both);
    } else {
        InvalidateRect(&before);
        InvalidateRect(&now);
    }
}

void Stage::Refresh(u8 copyToWindow) {
    UpdateMembers(true);
    Flush(copyToWindow);
}

void Stage::Tick() {
    if (members.IsEmpty() && !background) return;
    const double now = GetSeconds();
    if (!(lastFrameTime + frameInterval < now)) return;
    lastFrameTime += frameInterval;
    // The schedule advances by whole intervals to keep an even pace, but drops frames when it is
    // far behind. With interval 0.04 and last frame 1.00, a call at 1.05 leaves 1.04, while one at
    // 1.20 restarts from 1.20.
    if (lastFrameTime + frameInterval < now) lastFrameTime = now;
    if (++frameCounter >= frameRate) frameCounter = 0;
    OnFrame();
    if (!members.IsEmpty()) UpdateMembers(false);
    Flush(1);
}

void Stage::OnFrame() {}

void Stage::BeforeCopyToWindow() {}

void Stage::UpdateMembers(bool skipAnimate) {
    if (!skipAnimate) AnimateMembers();
    CollectChanges();
}

void Stage::AnimateMembers() {
    // The member being animated stays in the list (removing it only marks it), so its
    // successor is read after Animate, whatever else Animate removed or added.
    for (Node* n = members.First(); n != members.Head(); n = n->next) {
        // Saving and restoring both fields lets an Animate that causes another pass over this
        // stage return with its own sprite still protected from deletion.
        Sprite* const savedAnimating = animating;
        const u8 savedIterating = iterating;
        animating = n->item.sprite;
        iterating = 1;
        n->item.sprite->Animate(this);
        animating = savedAnimating;
        iterating = savedIterating;
    }
}

void Stage::CollectChanges() {
    for (Node* n = members.First(); n != members.Head();) {
        // The node may be erased or moved below, so its successor is taken first. A member moved
        // further back in the list is met again, by then with its flags cleared.
        Node* next = n->next;
        StageMember& member = n->item;
        const u32 flags = member.sprite->GetChangeFlags();
        if (flags != 0) {
            // Marking must come before lastBounds is updated, since it needs the place where the
            // sprite was last drawn.
            InvalidateMember(member);
            member.lastBounds = *member.sprite->GetVisibleBounds();
            member.sprite->ClearChangeFlags();
        }
        if (member.removePending) {
            RemoveMember(n, true);
        } else if (flags & kSpriteLayerChanged) {
            ListUnlink(n);
            InsertMember(n);
        }
        n = next;
    }
}

void Stage::ClearDirty() {
    ListEraseRange(dirtyRects.First(), dirtyRects.Head());
    dirtyArea = 0;
    dirtyBounds = Rect{0, 0, 0, 0};
}

void Stage::Flush(u8 copyToWindow) {
    if (IsEmptyRect(dirtyBounds)) return;
    // When the pieces add up to at least their bounding box, the box is painted once instead. Two
    // 10 by 10 squares shifted by 5 sum to 200 against a box of 150, so they become one; in far
    // corners they stay separate.
    if (dirtyArea >= RectArea(dirtyBounds)) {
        // The box is copied because ClearDirty empties dirtyBounds.
        const Rect box = dirtyBounds;
        ClearDirty();
        InvalidateRect(&box);
    } else {
        MergeOverlappingRects(&dirtyRects);
    }
    Display* display = AppDisplay();
    DirtyBitmap* screen = display ? display->GetScreen() : nullptr;
    DrawPort port;
    port.image = screen;
    if (screen && screen->Lock(&port.pixels, &port.rowBytes)) {
        for (RectList::Node* r = dirtyRects.First(); r != dirtyRects.Head(); r = r->next) {
            DrawLayers(&port, &r->item, kStageMinLayer, kStageMaxLayer);
        }
        screen->Unlock();
        if (copyToWindow == 1) {
            BeforeCopyToWindow();
            for (RectList::Node* r = dirtyRects.First(); r != dirtyRects.Head(); r = r->next) {
                display->UpdateRect(r->item.left, r->item.top, r->item.right, r->item.bottom);
            }
        }
    }
    ClearDirty();
}

bool Stage::DrawLayers(DrawPort* port, const Rect* clip, u16 minLayer, u16 maxLayer) {
    bool drawn = true;
    if (background) drawn = background->DrawClipped(port, clip, false);
    const bool all = minLayer == kStageMinLayer && maxLayer == kStageMaxLayer;
    for (Node* n = members.First(); n != members.Head(); n = n->next) {
        Sprite* sprite = n->item.sprite;
        // DrawClipped stands before the && so that a sprite is still drawn after an earlier one
        // has failed; the result is true only if every draw succeeded.
        if (all || InLayers(sprite, minLayer, maxLayer)) drawn = sprite->DrawClipped(port, clip, false) && drawn;
    }
    return drawn;
}

bool Stage::Draw(DrawPort* port, const Rect* area) { return DrawLayers(port, area, kStageMinLayer, kStageMaxLayer); }

void Stage::Hide(bool b) {
    ++hideCount;
    if (background) background->Hide(b);
    for (Node* n = members.First(); n != members.Head(); n = n->next) n->item.sprite->Hide(b);
}

void Stage::Show(bool force) {
    ShowCount(force);
    if (background) background->Show(force);
    for (Node* n = members.First(); n != members.Head(); n = n->next) n->item.sprite->Show(force);
}

void Stage::ScrollBy(i16 dx, i16 dy, u8 moveBackground, u16 minLayer, u16 maxLayer) {
    if (dx == 0 && dy == 0) return;
    if (moveBackground && background) {
        const Rect before = *background->GetBounds();
        const Rect after{i16(before.left + dx), i16(before.top + dy), i16(before.right + dx), i16(before.bottom + dy)};
        background->SetBounds(after);
        Rect both;
        UnionRect(&after, &before, &both);
        // The background is not a member, so its old and new areas are marked here. The sprites
        // moved below raise their own change flags, which the next CollectChanges turns into dirty
        // areas.
        InvalidateRect(&both);
    }
    for (Node* n = members.First(); n != members.Head(); n = n->next) {
        if (InLayers(n->item.sprite, minLayer, maxLayer)) n->item.sprite->MoveBy(dx, dy);
    }
}

void Stage::AnimateScroll(i16 dx, i16 dy, i16 steps, i16 stepsPerSecond, u8 moveBackground, u16 minLayer,
                          u16 maxLayer) {
    if ((dx == 0 && dy == 0) || steps < 1) return;
    const double interval = stepsPerSecond > 0 ? 1.0 / stepsPerSecond : 0.0;
    double shown = 0.0;
    const i16 stepX = RoundedStep(dx, steps);
    const i16 stepY = RoundedStep(dy, steps);
    for (; steps != 0; --steps) {
        // The last step takes whatever is left, and LimitStep stops earlier ones from
        // overshooting. A dx of 10 in 4 steps moves 3, 3, 3, 1; in 8 steps it moves 2 five times
        // and then 0.
        const i16 moveX = steps == 1 ? dx : LimitStep(stepX, dx);
        const i16 moveY = steps == 1 ? dy : LimitStep(stepY, dy);
        ScrollBy(moveX, moveY, moveBackground, minLayer, maxLayer);
        dx = i16(dx - moveX);
        dy = i16(dy - moveY);
        const double deadline = shown + interval;
        // Tick runs at least once per step and goes on until the deadline, so the sprites keep
        // animating during a scroll. The call blocks until the last step is done.
        do {
            Tick();
        } while (GetSeconds() < deadline);
        shown = GetSeconds();
        Flush(1);
    }
}

Sprite* Stage::FindDrawableAt(const Point* p, u16 minLayer, u16 maxLayer) {
    // Searching from the end finds the frontmost sprite first, since drawing runs from the start
    // of the list.
    for (Node* n = members.Last(); n != members.Head(); n = n->prev) {
        Sprite* sprite = n->item.sprite;
        if (InLayers(sprite, minLayer, maxLayer) && sprite->IsShown() && sprite->HitTest(p)) return sprite;
    }
    return nullptr;
}
