/*
 * Builds mirrored pictures out of existing ones. Each wrapper toggles the mirror flag on a source
 * it shares with other users, forwards the call, then toggles again, so the source is changed just
 * for the length of that call. MakeMirroredAnimation wraps an animation's frames this way and
 * works out where each must sit for the whole to be a mirror image.
 */
#include "game/cave/MirroredImage.h"

#include "engine/display/ImageSet.h"
#include "engine/drawables/AnimatedImage.h"

namespace {
constexpr i16 kScreenWidth = 640;
}

MirroredImage::MirroredImage(Image* src) : Image(src->width, src->height, src->depth), source(src) {
    flags = kImageMirrored;
    paletteSlot = src->paletteSlot;
}

// XOR undoes itself, so calls must come in pairs; a source that is already mirrored is drawn the
// normal way round in between.
void MirroredImage::ToggleSourceFlags() { source->flags ^= flags; }

bool MirroredImage::Draw(DrawPort* port, i16 x, i16 y, const Rect* clip) {
    ToggleSourceFlags();
    const bool drawn = source->Draw(port, x, y, clip);
    ToggleSourceFlags();
    return drawn;
}

bool MirroredImage::DrawScaled(DrawPort* port, const Rect* dest, const Rect* clip, const Rect* extent,
                               const Rect* sourceExtent, const Point* sourceOffset) {
    const u32 own = source->GetPaletteSlot();
    source->SetPaletteSlot(GetPaletteSlot());
    ToggleSourceFlags();
    const bool drawn = source->DrawScaled(port, dest, clip, extent, sourceExtent, sourceOffset);
    ToggleSourceFlags();
    source->SetPaletteSlot(own);
    return drawn;
}

i32 MirroredImage::GetKind() { return source->GetKind(); }

bool MirroredImage::Contains(const Point* p) {
    ToggleSourceFlags();
    const bool inside = source->Contains(p);
    ToggleSourceFlags();
    return inside;
}

AnimatedImage* MakeMirroredAnimation(AnimatedImage* animation, u32 first) {
    ImageSet* from = animation->animation;
    const u32 count = from ? from->GetCount() : 0;
    // A start past the end gives 0 frames instead of an unsigned wrap: first 5 of 3 frames yields
    // n = 0.
    const u32 n = first < count ? count - first : 0;
    auto* set = new ImageSet(n);
    for (u32 i = 0; i < n; ++i) {
        // A missing frame leaves its index empty, so the later frames keep the numbers that the
        // offset loop relies on.
        if (Image* frame = from->GetImage(i32(first + i))) set->SetImage(i, new MirroredImage(frame), 1);
    }
    auto* mirror = new AnimatedImage(set, 1);
    const Rect source = *animation->GetBounds();
    mirror->MoveTo(source.left, source.top);
    const i16 width = i16(source.right - source.left);
    for (u32 i = 0; i < n; ++i) {
        const Image* frame = from->GetImage(i32(first + i));
        if (!frame) continue;
        Point offset;
        animation->GetFrameOffset(&offset, i32(first + i));
        // The gap on a frame's right becomes its left offset: in a width of 100, a frame 30 wide
        // at 10 goes to 100 - 30 - 10 = 60.
        mirror->OffsetFrame(i, i16(width - frame->width - offset.x), offset.y);
    }
    const Rect placed = *mirror->GetBounds();
    // Bounds are read again after the offsets. The shift takes left to 640 - right: 400..500 moves
    // by 640 - 800 - 100 = -260 to 140..240.
    mirror->MoveBy(i16(kScreenWidth - 2 * placed.left - (placed.right - placed.left)), 0);
    // Pieces are placed from their stored origin, which an animation over a frame set
    // lacks: the mirror's is the source's, mirrored.
    mirror->placementX = i16(kScreenWidth - animation->GetPlacementX() - width);
    mirror->placementY = animation->GetPlacementY();
    mirror->SetPaletteSlot(animation->paletteSlot);
    return mirror;
}
