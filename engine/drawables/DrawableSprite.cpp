/*
 * Wraps a drawable as a sprite by keeping two rectangles in step. The sprite's own bounds lead,
 * and SyncContent pushes them and the palette slot into the content whenever the bounds are asked
 * for, a point is tested or the sprite is drawn. Moving the sprite therefore need not touch the
 * content at once. When followsContent is set, SyncContent does nothing and the content's
 * rectangle leads.
 */
#include "engine/drawables/DrawableSprite.h"

#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/DrawableImage.h"

namespace {
Drawable* ContentFromResource(u32 type, const char* name) {
    if (type == FourCC("ANMC")) return new AnimatedImage(type, name);
    if (type == FourCC("BMPC") || type == FourCC("BMPX")) return new DrawableImage(type, name);
    return nullptr;
}
}  // namespace

DrawableSprite::DrawableSprite(Drawable* d, bool owned, const Point* position, i16 spriteLayer, bool follows)
    : Sprite(spriteLayer), content(d), ownsContent(owned), followsContent(follows) {
    TakeContent(position);
}

DrawableSprite::DrawableSprite(u32 type, const char* name, const Point* position, i16 spriteLayer, bool follows)
    : Sprite(spriteLayer), content(ContentFromResource(type, name)), ownsContent(1), followsContent(follows) {
    TakeContent(position);
}

DrawableSprite::~DrawableSprite() {
    if (ownsContent) delete content;
}

void DrawableSprite::TakeContent(const Point* position) {
    if (content) {
        SetPaletteSlot(content->paletteSlot);
        const Rect r = *content->GetBounds();
        SetBounds(r);
        content->MoveTo(r.left, r.top);
    }
    if (position) MoveTo(*position);
}

Rect* DrawableSprite::GetBounds() {
    if (!content) return &bounds;
    SyncContent();
    return content->GetBounds();
}

void DrawableSprite::SyncContent() {
    if (followsContent || !content) return;
    content->MoveTo(bounds.left, bounds.top);
    // The position is read back after the move, since the content may report a corner other than
    // the one asked for; only the size is then forced. A sprite at (10, 10, 60, 40) whose content
    // reports (12, 10) sizes it to (12, 10, 62, 40).
    const Rect* placed = content->GetBounds();
    const i16 left = placed->left;
    const i16 top = placed->top;
    content->SetBounds(Rect{left, top, i16(left + bounds.right - bounds.left), i16(top + bounds.bottom - bounds.top)});
    content->SetPaletteSlot(paletteSlot);
}

void DrawableSprite::SetContent(Drawable* d, bool owned) {
    ownsContent = owned;
    content = d;
    // Fitting hands the content the sprite's slot; the sprite takes the new content's.
    const u32 slot = d ? d->paletteSlot : paletteSlot;
    // The new content is already in place here, so GetBounds runs SyncContent on it and returns
    // its fitted rectangle.
    if (d && !followsContent) d->SetBounds(*GetBounds());
    changeFlags |= kSpriteLookChanged;
    if (d) SetPaletteSlot(slot);
}

Drawable* DrawableSprite::GetContent() { return content; }

void DrawableSprite::Hide(bool b) {
    // Both counts move together because Draw goes through the content's DrawClipped, which tests
    // the content's own count. Content that was already hidden once goes from 1 to 2 here and back
    // to 1 on Show(false), so it stays hidden.
    if (content) content->Hide(b);
    changeFlags |= kSpriteLookChanged;
    ++hideCount;
}

void DrawableSprite::Show(bool force) {
    if (content) content->Show(force);
    ShowCount(force);
    changeFlags |= kSpriteLookChanged;
}

bool DrawableSprite::HitTest(const Point* p) {
    if (!content || !PointInRect(p, GetBounds())) return false;
    SyncContent();
    return content->HitTest(p);
}

void DrawableSprite::SetPaletteSlot(u32 slot) {
    if (content) content->SetPaletteSlot(slot);
    paletteSlot = slot;
}

bool DrawableSprite::Draw(DrawPort* port, const Rect* area) {
    if (!content) return true;
    SyncContent();
    // No marking here: the DrawClipped that called this Draw marks the area when it was asked to.
    return content->DrawClipped(port, area, false);
}
