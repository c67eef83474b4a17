#pragma once
// Images whose pixels lie in a plain buffer, addressable while the image is locked.
#include "engine/display/Image.h"

class Bitmap : public Image {
  public:
    Bitmap(u16 width, u16 height, u8 depth);

    // Lock, draw as any image does, unlock; false without drawing when the lock fails.
    bool Draw(DrawPort* port, i16 x, i16 y, const Rect* clip) override;
    bool DrawScaled(DrawPort* port, const Rect* dest, const Rect* clip, const Rect* extent, const Rect* sourceExtent,
                    const Point* sourceOffset) override;
    i32 GetKind() override;
    // A pixel test: inside, and for a transparent image not on a transparent pixel.
    bool Contains(const Point* p) override;
    // 8-bit images match the index; 16-bit images the colour's entry in the current
    // colour table. The box's right and bottom are the last matching column and row.
    bool FindColorBounds(u8 colour, Rect* out) override;
    // Whole-buffer fills, including the bytes after each row's last pixel.
    virtual void Fill(u8 value);
    virtual void Fill16(u16 value);
    // Records a changed rectangle; nothing here.
    virtual void InvalidateRect(const Rect* r);
    virtual bool Lock(u8** pixels, i32* rowBytes) = 0;
    virtual bool Unlock() = 0;

    // Picks the blitter from the registry by depth, transparency and 16-bit layout.
    void SelectBlitter();

    PixelBuffer buffer{};  // `source` points here

  private:
    // Runs body(pixels, rowBytes) between Lock and Unlock; false when the lock fails.
    template <class Body>
    bool WithLock(Body body);
};
