#pragma once
// The drawable that shows one still picture: a bitmap resource loaded by type and
// name (placed where the bitmap says), or an image the caller already has.
#include "engine/drawables/Drawable.h"

class Image;
class TextReader;

class DrawableImage : public Drawable {
  public:
    // At (0, 0) in the image's size, with its palette slot.
    DrawableImage(Image* image, u8 owned);
    // 'BMPX' or 'BMPC' only. The bounds are the image's size at the top-left corner
    // of the bitmap's stored rectangle. Another type or a missing resource leaves an
    // empty drawable: 0 by 0, drawing nothing, hit by nothing.
    DrawableImage(u32 type, const char* name);
    ~DrawableImage() override;

    // Inside the bounds and on a pixel the image contains, the image fitted to them.
    bool HitTest(const Point* p) override;
    // Scaled to fill the bounds; bounds of the image's own size draw it unscaled.
    bool Draw(DrawPort* port, const Rect* area) override;

    u8 ownsImage = 0;
    Image* image = nullptr;
    void* bitmapBlock = nullptr;
    u8 ownsBlock = 0;

  private:
    void LoadBitmap(u32 type, const char* name);
};

// Item-list creators. "DrawableImage" reads a four-character type and a resource
// name; an item rectangle with a right and a bottom replaces the bitmap's bounds,
// otherwise the bitmap keeps its size and its stored position counts from the item's
// left (right 0) and top (bottom 0). Null when a field does not read.
Drawable* CreateDrawableImageItem(u32 itemNumber, const Rect* itemRect, TextReader* reader);
