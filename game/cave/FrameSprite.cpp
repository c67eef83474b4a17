/*
 * Lends one animation to several sprites by borrowing it for the length of a call. Attach selects
 * this sprite's frame and shifts the image by the sprite's offset, the caller measures, hit-tests
 * or draws, and Detach shifts it back. Each Attach therefore needs its Detach, with the sprite's
 * bounds unchanged in between. The frame is not put back, so code that uses the shared image
 * directly can't count on finding its own.
 */
#include "game/cave/FrameSprite.h"

#include "engine/display/ImageSet.h"
#include "engine/drawables/AnimatedImage.h"

namespace {
void MoveRect(Rect& r, i16 dx, i16 dy) {
    r = Rect{i16(r.left + dx), i16(r.top + dy), i16(r.right + dx), i16(r.bottom + dy)};
}
}  // namespace

FrameSprite::FrameSprite(AnimatedImage* anim, bool own, const Point* start, i16 spriteLayer) : Sprite(spriteLayer) {
    image = anim;
    owned = own ? 1 : 0;
    frames = image ? image->animation : nullptr;
    if (start) MoveTo(start->x, start->y);
}

FrameSprite::~FrameSprite() {
    if (owned) delete image;
}

void FrameSprite::Attach() {
    image->SetFrame(frame);
    image->MoveBy(bounds.left, bounds.top);
}

void FrameSprite::Detach() { image->MoveBy(i16(-bounds.left), i16(-bounds.top)); }

Rect FrameSprite::FrameRect() {
    Attach();
    // Copied before Detach, so the result keeps the attached place.
    const Rect r = *image->GetFrameRect(-1);
    Detach();
    return r;
}

Rect* FrameSprite::GetBounds() {
    if (!image) {
        shownBounds_ = Rect{0, 0, 0, 0};
    } else {
        Attach();
        shownBounds_ = *image->GetBounds();
        Detach();
    }
    return &shownBounds_;
}

void FrameSprite::SetBounds(const Rect&) {}

void FrameSprite::MoveBy(i16 dx, i16 dy) {
    if (clipping) MoveRect(clipRect, dx, dy);
    Sprite::MoveBy(dx, dy);
}

// The clip's shift has to be worked out before Sprite::MoveTo changes the bounds. With x 100,
// anchor -20 and left 50, it moves by 30.
void FrameSprite::MoveTo(i16 x, i16 y) {
    // The clip goes wherever the picture goes.
    if (clipping) MoveRect(clipRect, i16(x + anchor.x - bounds.left), i16(y + anchor.y - bounds.top));
    Sprite::MoveTo(x, y);
}

bool FrameSprite::HitTest(const Point* p) {
    if (!image) return false;
    Attach();
    const bool hit = image->HitTest(p);
    Detach();
    return hit;
}

Rect* FrameSprite::GetVisibleBounds() {
    visibleBounds = image && hideCount == 0 ? FrameRect() : Rect{0, 0, 0, 0};
    return &visibleBounds;
}

bool FrameSprite::Draw(DrawPort* port, const Rect* area) {
    if (!image) return true;
    Rect clip = *area;
    if (clipping && !IntersectRect(&clip, &clipRect, &clip)) return true;
    // Put back after drawing, because other sprites may draw this image through its own slot.
    savedPalette = image->paletteSlot;
    const bool recolour = i32(frame) == paletteFrame && overrideSlot > -1;
    const u32 alternateSaved = alternateImage ? alternateImage->paletteSlot : 0;
    if (recolour) {
        image->SetPaletteSlot(u32(overrideSlot));
        if (alternateImage) alternateImage->SetPaletteSlot(u32(overrideSlot));
    }
    Attach();
    const bool drawn = image->Draw(port, &clip);
    Detach();
    image->SetPaletteSlot(savedPalette);
    if (recolour && alternateImage) alternateImage->SetPaletteSlot(alternateSaved);
    return drawn;
}

AnimatedImage* FrameSprite::GetImage() { return image; }

void FrameSprite::SetImage(AnimatedImage* anim, bool own) {
    // Setting the image it already has never deletes it. The palette override is left alone, so
    // callers clear that themselves.
    if (owned && image != anim) delete image;
    image = anim;
    owned = own ? 1 : 0;
    frames = image ? image->animation : nullptr;
    SetChangeFlags(kSpriteLookChanged);
}

u16 FrameSprite::GetFrame() { return frame; }

void FrameSprite::SetFrame(u16 f) {
    if (f == frame) return;
    if (!image) {
        frame = f;
        return;
    }
    const Rect before = FrameRect();
    frame = f;
    const Rect after = FrameRect();
    // A frame with a different rectangle counts as a move as well as a change of look.
    SetChangeFlags(before == after ? kSpriteLookChanged : kSpriteMoved | kSpriteLookChanged);
}

bool FrameSprite::IsClipping() { return clipping != 0; }

void FrameSprite::ClearClip() { clipping = 0; }

void FrameSprite::SetClip(const Rect& r) {
    clipRect = r;
    clipping = 1;
}
