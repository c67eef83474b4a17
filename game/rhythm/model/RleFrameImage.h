#pragma once
// A frame of 4-bit run-length rows (format 5), drawn from its codes straight into a
// 16-bit port. Value 0 is transparent, 1 and 2 darken what lies beneath by a quarter
// and a half, 3 to 15 are colours of the image's palette.
//
// Row table entries hold (first coded x << 22) | offset into the animation's shared
// pool. Row codes: 0xFF ends the row; c < 0x80 is a run of (c + 1) x 2 pixels from one
// byte, its high nibble on the run's even pixels and its low nibble on the odd ones;
// c of 0x80 and above is a literal of (c & 0x7F) + 1 bytes, two pixels each, high
// nibble first.
//
// The frame is checked once against its block and the pool: one that does not fit is
// empty (0 by 0, draws nothing, every pixel 0).
#include "engine/display/RleFormat.h"
#include "engine/display/RleImage.h"

constexpr u8 kRle4End = 0xFF;
constexpr u8 kRle4Literal = 0x80;

class RleFrameImage : public RleImage {
  public:
    explicit RleFrameImage(const RleBlockExtent& frame);
    ~RleFrameImage() override;

    // At (x, y), within the port's image and clip. False for a frame of another
    // format or a port that is not 16 bits deep; the mirror flags are not applied.
    bool Draw(DrawPort* port, i16 x, i16 y, const Rect* clip) override;
    // The 4-bit value at p (mirror flags applied), 0 where nothing is coded or outside.
    i16 GetPixel(const Point* p, u8* value) override;

  private:
    bool RowsFit(const u8* poolEnd) const;
    void DrawRow(i32 row, i32 spanStart, i32 spanEnd, u16* dst, const u16* colours, bool green6) const;
    template <bool kGreen6>
    void DrawRowIn(i32 row, i32 spanStart, i32 spanEnd, u16* dst, const u16* colours) const;

    bool format5_ = false;
};
