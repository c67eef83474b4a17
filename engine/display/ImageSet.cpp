/*
 * Lets a group of images stand in for one by passing drawing, hit tests and the kind on to the
 * current member. Select sets the current index, the cached member pointer and the set's size and
 * depth together, and the other calls work from that cached pointer. SetImage refreshes the
 * pointer when it replaces the current entry, so it does not go on naming a deleted image.
 */
#include "engine/display/ImageSet.h"

// Entry 0 counts as current from the start, so filling it makes the set drawable without a Select,
// though its size and depth stay 0 until one.
ImageSet::ImageSet(u32 count) : Image(0, 0, 0), memberCount_(count), members_(count, nullptr), ownedFlags_(count, 0) {}

ImageSet::~ImageSet() {
    for (u32 i = 0; i < memberCount_; ++i) {
        if (ownedFlags_[i]) delete members_[i];
    }
}

bool ImageSet::Draw(DrawPort* port, i16 x, i16 y, const Rect* clip) {
    if (!current_) return true;
    // Overwrites the member's own slot, and the member keeps the set's slot afterwards.
    current_->SetPaletteSlot(GetPaletteSlot());
    return current_->Draw(port, x, y, clip);
}

bool ImageSet::DrawScaled(DrawPort* port, const Rect* dest, const Rect* clip, const Rect* extent,
                          const Rect* sourceExtent, const Point* sourceOffset) {
    if (!current_) return true;
    current_->SetPaletteSlot(GetPaletteSlot());
    return current_->DrawScaled(port, dest, clip, extent, sourceExtent, sourceOffset);
}

i32 ImageSet::GetKind() { return current_ ? current_->GetKind() : 0; }

// Reaches only the members present now; an image put in later keeps the blitter it came with.
void ImageSet::SetBlitter(Blitter* b) {
    Image::SetBlitter(b);
    for (Image* member : members_) {
        if (member) member->SetBlitter(b);
    }
}

bool ImageSet::Contains(const Point* p) { return current_ && current_->Contains(p); }

bool ImageSet::DrawMember(u32 index, DrawPort* port, i16 x, i16 y, const Rect* clip) {
    // The selection stays on this member after the drawing.
    Select(index);
    return Draw(port, x, y, clip);
}

bool ImageSet::DrawMemberScaled(u32 index, DrawPort* port, const Rect* dest, const Rect* clip, const Rect* extent,
                                const Rect* sourceExtent, const Point* sourceOffset) {
    Select(index);
    return DrawScaled(port, dest, clip, extent, sourceExtent, sourceOffset);
}

void ImageSet::SetImage(u32 index, Image* image, u8 owned) {
    if (index >= memberCount_) return;
    // Passing the same image again only changes its ownership flag and must not delete it.
    if (ownedFlags_[index] && members_[index] != image) delete members_[index];
    members_[index] = image;
    ownedFlags_[index] = owned;
    if (index == currentIndex_) current_ = image;
}

Image* ImageSet::GetImage(i32 index) const {
    // The current index can itself be out of range after a Select, so it takes the same bounds
    // test.
    const u32 i = index == -1 ? currentIndex_ : u32(index);
    return i < memberCount_ ? members_[i] : nullptr;
}

void ImageSet::Select(u32 index) {
    if (index >= memberCount_) {
        // Out of range: nothing is current, so nothing draws and nothing is hit.
        currentIndex_ = index;
        current_ = nullptr;
        width = height = 0;
        depth = 0;
        return;
    }
    currentIndex_ = index;
    current_ = members_[index];
    width = current_ ? current_->width : 0;
    height = current_ ? current_->height : 0;
    depth = current_ ? current_->depth : 0;
}

u32 ImageSet::Next() {
    if (memberCount_ == 0) return 0;
    Select(currentIndex_ + 1 >= memberCount_ ? 0 : currentIndex_ + 1);
    return currentIndex_;
}

u32 ImageSet::Previous() {
    if (memberCount_ == 0) return 0;
    // With 3 members, both index 0 and an out-of-range 7 go to 2.
    Select(currentIndex_ == 0 || currentIndex_ > memberCount_ ? memberCount_ - 1 : currentIndex_ - 1);
    return currentIndex_;
}
