#pragma once
// A roll-over item that shows one frame of an animation: 0 normal, 1 hilited,
// 2 disabled. It is hilited and pressed only where its current frame has a pixel.
// Also the item kind "ImageHilite" of item lists.
#include "engine/drawables/ClickHilite.h"

class AnimatedImage;
class Blitter;
class TextReader;

class ImageHilite : public ClickHilite {
  public:
    // The animation resource places the item: its bounds become the item's.
    ImageHilite(u32 itemNumber, u32 type, const char* name);
    ~ImageHilite() override;

    bool HitTest(const Point* p) override;
    bool Draw(DrawPort* port, const Rect* area) override;
    // A change of the enabled state also repaints the item.
    void Enable() override;
    void Disable() override;
    bool Contains(Point* p) override;

    virtual void SetBlitter(Blitter* blitter);

    // The frame of the state, at the item's place.
    void SyncImage();

    AnimatedImage* image = nullptr;  // owned
};

// The creator of the "ImageHilite" item kind: reads the animation's type (a quoted
// four-character code) and name; the record's rectangle is not used. Registers the
// item with the current dispatcher; null when a field does not read.
Drawable* CreateImageHilite(u32 itemNumber, const Rect* rect, TextReader* reader);
