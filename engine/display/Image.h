#pragma once
// The pixel source and destination every drawing goes through. An image never draws
// itself: it hands its source, flags and a clipped rectangle to the blitter it holds.
#include "engine/core/Geometry.h"
#include "engine/core/Types.h"
#include "engine/display/DrawPort.h"
#include "engine/display/PixelFormat.h"

class Blitter;

class Image {
  public:
    Image(u16 width, u16 height, u8 depth);
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Draws the whole image with its top-left at (x, y) of the port's image, within
    // clip (null: the destination's own rectangle). True when drawn or when nothing is
    // to be drawn; false when the blitter cannot write the destination (or is missing).
    virtual bool Draw(DrawPort* port, i16 x, i16 y, const Rect* clip);
    // Draws the part `dest` of a scaled picture that lies at `extent` in the
    // destination and spans sourceExtent's width and height in source pixels; this
    // image sits at sourceOffset in the picture's source space. Without an extent the
    // picture is this image at dest's top-left; without a source extent it is this
    // image's own size.
    virtual bool DrawScaled(DrawPort* port, const Rect* dest, const Rect* clip, const Rect* extent,
                            const Rect* sourceExtent, const Point* sourceOffset);
    virtual u32 GetPaletteSlot();
    virtual void SetPaletteSlot(u32 slot);
    // 1 pixel-buffer images, 2 run-length images, 0 nothing to draw.
    virtual i32 GetKind() = 0;
    virtual Blitter* GetBlitter();
    // Not owned: the registry owns the shared blitters.
    virtual void SetBlitter(Blitter* b);
    virtual bool Contains(const Point* p);
    // Bounding box of the pixels of one colour; here none: (0, 0, 0, 0) and false.
    virtual bool FindColorBounds(u8 colour, Rect* out);

    // Sets depth and the channel fields from the depth (and the layout for 16 bits).
    void SetFormat(u8 newDepth, bool green6);
    bool IsTransparent() const { return (flags & kImageTransparent) != 0; }

    u16 width;
    u16 height;
    Rect rect;  // (0, 0, width, height) unless the image came from a block or a copy
    u8 depth;
    u8 channelBits[4];  // red, green, blue, alpha; green 5 or 6 tells the 16-bit layout
    u32 channelMasks[4];
    u8 channelShifts[4];
    u16 flags = 0;  // kImageTransparent, kImageMirrored, kImageFlipped
    u32 paletteSlot = 0;
    Blitter* blitter = nullptr;
    void* source = nullptr;  // what the blitter is given as this image's pixels

  protected:
    // Inclusive bounds in the stored pixels, as the image shows them: mirrored and
    // flipped by its flags.
    Rect ShownBounds(const Rect& stored) const;
};
