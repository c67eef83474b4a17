#pragma once
// The base of frame images whose run-length coding the engine's blitters do not read
// (the 4-bit rows of format 5): the block's header is taken apart here, drawing and
// pixel lookup are the subclass's. Frames are never scaled and have no blitter.
#include "engine/display/Image.h"

class RleImage : public Image {
  public:
    // Over a frame's bitmap block, which stays the animation's.
    explicit RleImage(void* block);
    ~RleImage() override;

    bool Draw(DrawPort* port, i16 x, i16 y, const Rect* clip) override = 0;
    // Draw at dest's top-left corner, whatever the rectangles ask.
    bool DrawScaled(DrawPort* port, const Rect* dest, const Rect* clip, const Rect* extent, const Rect* sourceExtent,
                    const Point* sourceOffset) override;
    i32 GetKind() override;
    // Inside, and for a transparent frame where GetPixel succeeds with a non-zero value.
    bool Contains(const Point* p) override;
    virtual i16 GetPixel(const Point* p, u8* value) = 0;

    void* block = nullptr;
    // Where the row offsets count from: for pooled frames the subclass sets the pool.
    const u8* data = nullptr;
    const u8* rowTable = nullptr;
};
