/*
 * Shows a picture by stretching it over the drawable's rectangle, and maps hit points back the
 * same way. A bitmap resource is loaded and its header read first, since the header's format picks
 * the image class and its position gives the bounds. The image and the resource block have
 * separate ownership flags, which the destructor follows.
 */
#include "engine/drawables/DrawableImage.h"

#include "engine/core/ResourceBlock.h"
#include "engine/core/ResourceSource.h"
#include "engine/core/String.h"
#include "engine/core/SystemUtil.h"
#include "engine/core/TextReader.h"
#include "engine/display/OffscreenBitmap.h"
#include "engine/display/ResourceImage.h"
#include "engine/resources/BitmapHeader.h"

DrawableImage::DrawableImage(Image* img, u8 owned) : ownsImage(owned), image(img) {
    if (!image) return;
    bounds = Rect{0, 0, i16(image->width), i16(image->height)};
    SetPaletteSlot(image->GetPaletteSlot());
}

DrawableImage::DrawableImage(u32 type, const char* name) : ownsBlock(1) {
    if (type != FourCC("BMPX") && type != FourCC("BMPC")) {
        DebugPrintf("Error: Invalid Resource type for DrawableImage\n");
        return;
    }
    LoadBitmap(type, name);
}

void DrawableImage::LoadBitmap(u32 type, const char* name) {
    void* block = nullptr;
    if (GetAppResource(type, name, &block) != 0 || !block) return;
    u32 size = 0;
    BitmapHeader header{};
    if (GetResourceInfo(block, nullptr, nullptr, 0, &size) != 0 ||
        !ReadBitmapHeader(static_cast<const u8*>(block), size, header)) {
        // bitmapBlock is not set yet, so the destructor would not release this block; it has to go
        // back here.
        ReleaseResource(block);
        return;
    }
    bitmapBlock = block;
    if (header.format == kBitmapPlain) {
        image = new OffscreenBitmap(block, 0);
    } else {
        image = new ResourceImage(block);
    }
    ownsImage = 1;
    SetPaletteSlot(image->GetPaletteSlot());
    bounds = Rect{header.left, header.top, i16(header.left + image->width), i16(header.top + image->height)};
}

DrawableImage::~DrawableImage() {
    // The image was built from the block, so it is deleted before the block is released.
    if (ownsImage) delete image;
    if (bitmapBlock && ownsBlock) ReleaseResource(bitmapBlock);
}

namespace {
// The image pixel under position p of [lo, hi) along one axis, the image's size spread
// over the bounds.
i16 ImagePosition(i32 p, i32 lo, i32 hi, i32 size) { return i16(i64(p - lo) * size / (hi - lo)); }
}  // namespace

bool DrawableImage::HitTest(const Point* p) {
    const Rect* r = GetBounds();
    if (!image || !PointInRect(p, r)) return false;
    // With bounds from x 100 to 300 and an image 50 wide, a point at x 150 maps to 50 * 50 / 200 =
    // column 12. The mapping divides by the size of the bounds, which therefore must not be zero.
    const Point inside{ImagePosition(p->x, r->left, r->right, image->width),
                       ImagePosition(p->y, r->top, r->bottom, image->height)};
    return image->Contains(&inside);
}

bool DrawableImage::Draw(DrawPort* port, const Rect* area) {
    if (!image) return true;
    // SetPaletteSlot on the drawable changes only its own field, so the slot is handed to the
    // image before each draw.
    image->SetPaletteSlot(paletteSlot);
    // Fitted to the bounds: the whole image spans them. Bounds of the image's own size
    // draw it unscaled.
    const Rect* fitted = GetBounds();
    const Rect whole{0, 0, i16(image->width), i16(image->height)};
    static const Point kOrigin{0, 0};
    return image->DrawScaled(port, fitted, area, fitted, &whole, &kOrigin);
}

Drawable* CreateDrawableImageItem(u32, const Rect* itemRect, TextReader* reader) {
    u32 type = 0;
    if (reader->ReadFourCC(&type) != 0) return nullptr;
    String name;
    reader->ReadString(&name);
    auto* item = new DrawableImage(type, name.CStr());
    // For an item rectangle of (5, 7, 0, 0) a bitmap stored at (10, 20) lands at (15, 27). With
    // only one of right and bottom at zero, the shift applies to that axis alone.
    if (itemRect->right != 0 && itemRect->bottom != 0) {
        item->SetBounds(*itemRect);
    } else {
        item->MoveBy(itemRect->right == 0 ? itemRect->left : 0, itemRect->bottom == 0 ? itemRect->top : 0);
    }
    return item;
}
