#pragma once
// A destination for text drawing inside a sentinel border: w x h pixels of 8 or 16
// bits with kTextBorder pixels of kTextSentinel8 / kTextSentinel16 around them in the
// same memory block, so that any write past an edge shows.
#include <memory>
#include <vector>

#include "engine/core/Types.h"
#include "engine/display/DrawPort.h"
#include "engine/display/OffscreenBitmap.h"

constexpr int kTextBorder = 3;
constexpr u8 kTextSentinel8 = 0xA5;
constexpr u16 kTextSentinel16 = 0x5A5A;

class TextCanvas {
  public:
    TextCanvas(int w, int h, u8 depth, bool green6 = false);

    DrawPort* Port() { return &port_; }
    // Pixel (x, y); the border lies at negative coordinates and past the edges.
    u32 Get(int x, int y) const;
    void Set(int x, int y, u32 v);
    // Every pixel of the border still holds the sentinel.
    bool BorderIntact() const;
    // The whole block, border included.
    std::vector<u32> Snapshot() const;
    int Width() const { return w_; }
    int Height() const { return h_; }

  private:
    u8* At(int x, int y) const;

    int w_, h_, bpp_, stride_;
    std::vector<u8> memory_;
    std::unique_ptr<OffscreenBitmap> image_;
    DrawPort port_;
};
