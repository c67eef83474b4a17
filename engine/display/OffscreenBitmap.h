#pragma once
// A bitmap in the application's memory: made to a size, copied from part of another
// image, loaded from a bitmap resource or block, or laid over pixels someone else owns.
#include "engine/display/Bitmap.h"

class OffscreenBitmap : public Bitmap {
  public:
    // Rows start on 4-byte boundaries; the first contents are undefined.
    OffscreenBitmap(u16 width, u16 height, u8 depth, u16 flags);
    // Rectangle r of another image, drawn with the source's own flags, blitter and
    // palette into cleared pixels: parts of r outside the source stay 0.
    OffscreenBitmap(Image* source, const Rect* r, u16 flags);
    // A bitmap resource; a 0 by 0 image without pixels or blitter when it cannot be had.
    OffscreenBitmap(u32 type, const char* name);
    // Over a bitmap block already in memory (its header and pixels); `owned` releases
    // the block with the bitmap.
    OffscreenBitmap(void* block, u8 owned);
    // Over pixels that someone else owns.
    OffscreenBitmap(const PixelBuffer* pixels, u16 flags);
    ~OffscreenBitmap() override;

    bool Lock(u8** pixels, i32* rowBytes) override;
    bool Unlock() override;

    // Bytes from one row to the next of a bitmap this class allocates.
    static i32 RowBytesFor(u16 width, u8 depth);

    u8 ownsPixels = 0;
    u8 ownsBlock = 0;
    void* block = nullptr;

  private:
    void AllocatePixels();
    void InitFromBlock();
};
