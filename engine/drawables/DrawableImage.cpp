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
    if (ownsImage) delete image;
    if (bitmapBlock && ownsBlock) ReleaseResource(bitmapBlock);
}

bool DrawableImage::HitTest(const Point* p) {
    const Rect* r = GetBounds();
    if (!image || !PointInRect(p, r)) return false;
    const Point inside{i16(p->x - r->left), i16(p->y - r->top)};
    return image->Contains(&inside);
}

bool DrawableImage::Draw(DrawPort* port, const Rect* area) {
    if (!image) return true;
    image->SetPaletteSlot(paletteSlot);
    return image->DrawScaled(port, GetBounds(), area, nullptr, nullptr, nullptr);
}

Drawable* CreateDrawableImageItem(u32, const Rect* itemRect, TextReader* reader) {
    u32 type = 0;
    if (reader->ReadFourCC(&type) != 0) return nullptr;
    String name;
    reader->ReadString(&name);
    auto* item = new DrawableImage(type, name.CStr());
    if (itemRect->right != 0 && itemRect->bottom != 0) {
        item->SetBounds(*itemRect);
    } else {
        item->MoveBy(itemRect->right == 0 ? itemRect->left : 0, itemRect->bottom == 0 ? itemRect->top : 0);
    }
    return item;
}
