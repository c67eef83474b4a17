/*
 * Shows the frame of an animation that matches the item's state. SyncImage sets frame and position
 * just before each hit test and each draw, so both work on the same picture. The creator at the
 * end builds such an item from a text record and registers it.
 */
#include "engine/drawables/ImageHilite.h"

#include "engine/core/Application.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/TextReader.h"
#include "engine/drawables/AnimatedImage.h"

namespace {
constexpr u32 kNormalFrame = 0;
constexpr u32 kHiliteFrame = 1;
constexpr u32 kDisabledFrame = 2;
constexpr Rect kNoBounds{0, 0, 0, 0};
}  // namespace

ImageHilite::ImageHilite(u32 itemNumber, u32 type, const char* name)
    : ClickHilite(&kNoBounds, itemNumber), image(new AnimatedImage(type, name)) {
    SetBounds(*image->GetBounds());
}

ImageHilite::~ImageHilite() { delete image; }

void ImageHilite::SyncImage() {
    if (!image) return;
    // Disabled is tested first, so a disabled item shows frame 2 even while it is hilited.
    image->SetFrame(!IsEnabled() ? kDisabledFrame : IsHilited() ? kHiliteFrame : kNormalFrame);
    // Whoever moves the item (an item list does) moves the picture with it.
    image->MoveTo(bounds.left, bounds.top);
}

bool ImageHilite::HitTest(const Point* p) {
    if (!image) return false;
    SyncImage();
    return image->HitTest(p);
}

bool ImageHilite::Contains(Point* p) { return HitTest(p); }

bool ImageHilite::Draw(DrawPort* port, const Rect* area) {
    if (!image) return true;
    SyncImage();
    return image->DrawClipped(port, area, false);
}

void ImageHilite::Enable() { ChangeEnabling(true); }

void ImageHilite::Disable() { ChangeEnabling(false); }

void ImageHilite::SetBlitter(Blitter* blitter) {
    if (image) image->SetFrameBlitter(blitter);
}

Drawable* CreateImageHilite(u32 itemNumber, const Rect*, TextReader* reader) {
    u32 type = 0;
    String name;
    // The reads follow the order of the fields in the record, and the first that fails ends the
    // chain before anything is allocated.
    if (!reader || reader->ReadFourCC(&type) != 0 || reader->ReadString(&name) != 0) return nullptr;
    auto* item = new ImageHilite(itemNumber, type, name.CStr());
    if (gApplication && gApplication->dispatcher) gApplication->dispatcher->AddHandler(item);
    return item;
}
