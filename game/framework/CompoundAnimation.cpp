/*
 * Chains several animations into one by translating a compound frame number into a part and a
 * frame inside it. SetFrame stores that pair, and stepping forwards or backwards goes through it.
 * The part itself is set to its frame only when it is drawn or hit-tested, through CurrentPart.
 * Moves, palette slots and blitters are passed on to all parts, so parts added later do not
 * receive earlier ones.
 */
#include "game/framework/CompoundAnimation.h"

#include "engine/drawables/AnimatedImage.h"

CompoundAnimation::CompoundAnimation() = default;

CompoundAnimation::CompoundAnimation(u32 type, const char* name1, const char* name2, const char* name3,
                                     const char* name4) {
    for (const char* name : {name1, name2, name3, name4}) {
        if (name) AddNamedPart(type, name);
    }
}

CompoundAnimation::~CompoundAnimation() {
    for (u32 i = 0; i < count; ++i) {
        // Parts that are not owned are left alone; their owner must keep them alive for as long as
        // the compound is used.
        if (owned[i]) delete parts[i];
    }
}

void CompoundAnimation::AddPart(AnimationBase* part, bool own) {
    if (!part) return;
    if (count == kMaxParts) {
        if (own) delete part;
        return;
    }
    parts[count] = part;
    owned[count] = own;
    // The frame count is taken once, here, while Locate asks the parts again, so a part should
    // keep its number of frames after it is added.
    total += part->GetFrameCount();
    ++count;
    RecomputeBounds();
}

void CompoundAnimation::AddNamedPart(u32 type, const char* name) { AddPart(new AnimatedImage(type, name), true); }

void CompoundAnimation::RecomputeBounds() {
    // The start rectangle takes part too, so (0, 0) is always inside.
    Rect all{0, 0, 0, 0};
    for (u32 i = 0; i < count; ++i) UnionRect(&all, parts[i]->GetBounds(), &all);
    bounds = all;
}

void CompoundAnimation::SetBounds(const Rect&) {}

void CompoundAnimation::MoveBy(i16 dx, i16 dy) {
    // The base class moves only the compound's own bounds; the loop then moves each part by the
    // same amount to keep them together.
    Drawable::MoveBy(dx, dy);
    for (u32 i = 0; i < count; ++i) parts[i]->MoveBy(dx, dy);
}

// Takes off each part's frames until the rest fits. With parts of 4 and 6 frames, frame 5 is past
// the first part, and 5 - 4 = 1 gives part 1, frame 1. On failure the output is left untouched,
// which SetFrame relies on.
bool CompoundAnimation::Locate(u32 n, Located* out) {
    if (n >= total) return false;
    for (u32 i = 0; i < count; ++i) {
        const u32 frames = parts[i]->GetFrameCount();
        if (n < frames) {
            *out = Located{i, n};
            return true;
        }
        n -= frames;
    }
    return false;
}

AnimationBase* CompoundAnimation::CurrentPart() {
    if (count == 0) return nullptr;
    AnimationBase* part = parts[currentPart];
    // SetFrame on the compound only records the position, so the part is brought to its frame
    // here, before it is used.
    part->SetFrame(partFrame);
    return part;
}

bool CompoundAnimation::HitTest(const Point* p) {
    AnimationBase* part = CurrentPart();
    return part && part->HitTest(p);
}

void CompoundAnimation::SetPaletteSlot(u32 slot) {
    paletteSlot = slot;
    for (u32 i = 0; i < count; ++i) parts[i]->SetPaletteSlot(slot);
}

bool CompoundAnimation::Draw(DrawPort* port, const Rect* area) {
    AnimationBase* part = CurrentPart();
    if (!part) return true;
    // GetPalette as defined here returns the part's own slot, so this changes nothing unless a
    // derived class overrides it to choose another.
    part->SetPaletteSlot(GetPalette());
    return part->DrawClipped(port, area, false);
}

u32 CompoundAnimation::GetFrameCount() { return total; }

u32 CompoundAnimation::GetFrame() { return current; }

void CompoundAnimation::SetFrame(u32 n) {
    Located at{0, 0};
    // A number past the end leaves the pair at part 0, frame 0, which matches the frame number 0
    // set here. This also covers a compound without parts.
    if (!Locate(n, &at)) n = 0;
    current = n;
    currentPart = at.part;
    partFrame = at.frame;
}

// The frame number wraps; the part shown follows it at once.
void CompoundAnimation::NextFrame() { SetFrame(current + 1 < total ? current + 1 : 0); }

// Going back from frame 0 wraps to the last one, 9 of 10 frames; without any frames it stays at 0.
void CompoundAnimation::PreviousFrame() { SetFrame(current > 0 ? current - 1 : (total > 0 ? total - 1 : 0)); }

Rect* CompoundAnimation::GetFrameRect(i32 frame) {
    // Points to a member, so the caller gets a valid empty rectangle instead of null.
    if (count == 0) return &noFrame;
    // A negative number asks for the frame now showing, taken from the recorded pair without a
    // search.
    if (frame < 0) return parts[currentPart]->GetFrameRect(i32(partFrame));
    Located at{0, 0};
    if (!Locate(u32(frame), &at)) return parts[0]->GetFrameRect(0);
    return parts[at.part]->GetFrameRect(i32(at.frame));
}

void CompoundAnimation::SetFrameBlitter(Blitter* blitter) {
    for (u32 i = 0; i < count; ++i) parts[i]->SetFrameBlitter(blitter);
}

void CompoundAnimation::SetFrameBlitterNumber(u32 number) {
    for (u32 i = 0; i < count; ++i) parts[i]->SetFrameBlitterNumber(number);
}

u32 CompoundAnimation::GetPalette() { return count == 0 ? 0 : parts[currentPart]->paletteSlot; }
