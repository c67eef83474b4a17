#pragma once
// The image over a run-length bitmap block (formats 2 and 6 from 'BMPC' resources,
// 4 and 7 for animation frames). The rows stay coded and are decoded at every draw by
// blitter 20, or 21 for blocks with alpha codes.
//
// The block is checked once, here: an image whose block is missing, kept as stored,
// of another format, or with a row that leaves the block (or pool) is empty: 0 by 0,
// it draws nothing, contains no point and every pixel reads 0.
#include "engine/display/Image.h"
#include "engine/display/RleFormat.h"

struct AnimationHeader;

class ResourceImage : public Image {
  public:
    // The resource, loaded through the application's resources and released with the
    // image.
    ResourceImage(u32 type, const char* name);
    // A resource block already in memory (its size comes from its resource header);
    // not released by the image.
    explicit ResourceImage(void* block);
    // A block inside something larger, such as an animation frame over its pool; not
    // released by the image.
    explicit ResourceImage(const RleBlockExtent& extent);
    ~ResourceImage() override;

    i32 GetKind() override;
    // Inside the image, and for a transparent image on a pixel that is drawn: a literal
    // (of any index) or a non-zero run.
    bool Contains(const Point* p) override;
    // The inclusive box of the pixels of index colour, in image coordinates.
    bool FindColorBounds(u8 colour, Rect* out) override;
    // The index shown at p (mirroring and flipping applied), 0 where nothing is coded or
    // outside the image. Always returns 0.
    virtual i16 GetPixel(const Point* p, u8* index);

    RleSource rle;
    u8 owned = 0;
    void* block = nullptr;

  private:
    void SetUp(const RleBlockExtent& extent);
    // The stored pixel under p, or nothing outside the image.
    RlePixel StoredPixel(const Point* p) const;
};
// The extent of one frame of a converted animation: its block from the frame table,
// the shared pool from the animation's header. Empty for a repeat, a frame without
// image or a frame number past the table.
RleBlockExtent AnimationFrameExtent(AnimationHeader* animation, u32 frame);
