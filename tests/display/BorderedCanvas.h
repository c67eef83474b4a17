#pragma once
// A destination of w x h pixels of 8 or 16 bits inside a sentinel border
// kCanvasBorder pixels wide, in one memory block (optionally bottom-up), so that any
// write past an edge shows. Reads and writes are in destination pixels; the border is
// reachable at negative coordinates and past the edges. Header-only, so that the test
// folders of the drawing code can share it.
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/Types.h"
#include "engine/display/DrawPort.h"
#include "engine/display/OffscreenBitmap.h"

constexpr int kCanvasBorder = 3;
constexpr u8 kCanvasSentinel8 = 0xA5;
constexpr u16 kCanvasSentinel16 = 0x5A5A;

class BorderedCanvas {
  public:
    BorderedCanvas(int w, int h, u8 depth, bool green6 = false, bool bottomUp = false)
        : w_(w), h_(h), bpp_(depth / 8), bottomUp_(bottomUp), stride_((w + 2 * kCanvasBorder) * (depth / 8)) {
        memory_.resize(size_t(stride_) * (h + 2 * kCanvasBorder));
        for (int y = -kCanvasBorder; y < h + kCanvasBorder; ++y) {
            for (int x = -kCanvasBorder; x < w + kCanvasBorder; ++x) Set(x, y, Sentinel());
        }
        const i32 rowBytes = bottomUp ? -stride_ : stride_;
        const PixelBuffer pixels{At(0, 0), u32(w), u32(h), u32(bpp_), rowBytes};
        image_ = std::make_unique<OffscreenBitmap>(&pixels, 0);
        image_->SetFormat(depth, green6);
        port_ = DrawPort{image_.get(), At(0, 0), rowBytes};
    }

    DrawPort* Port() { return &port_; }
    OffscreenBitmap& Target() { return *image_; }

    u32 Get(int x, int y) const {
        const u8* p = At(x, y);
        if (bpp_ == 1) return *p;
        u16 v;
        std::memcpy(&v, p, 2);
        return v;
    }

    void Set(int x, int y, u32 v) {
        u8* p = At(x, y);
        if (bpp_ == 1) {
            *p = u8(v);
        } else {
            const u16 w = u16(v);
            std::memcpy(p, &w, 2);
        }
    }

    // Every pixel of the border still holds the sentinel.
    bool BorderIntact() const {
        for (int y = -kCanvasBorder; y < h_ + kCanvasBorder; ++y) {
            for (int x = -kCanvasBorder; x < w_ + kCanvasBorder; ++x) {
                const bool inside = x >= 0 && x < w_ && y >= 0 && y < h_;
                if (!inside && Get(x, y) != Sentinel()) return false;
            }
        }
        return true;
    }

    // The whole block, border included, pixel by pixel.
    std::vector<u32> Snapshot() const {
        std::vector<u32> all;
        for (int y = -kCanvasBorder; y < h_ + kCanvasBorder; ++y) {
            for (int x = -kCanvasBorder; x < w_ + kCanvasBorder; ++x) all.push_back(Get(x, y));
        }
        return all;
    }

    int Width() const { return w_; }
    int Height() const { return h_; }

  private:
    u32 Sentinel() const { return bpp_ == 1 ? kCanvasSentinel8 : kCanvasSentinel16; }

    u8* At(int x, int y) const {
        const int row = bottomUp_ ? (h_ - 1 - y) : y;
        return const_cast<u8*>(memory_.data()) + size_t(row + kCanvasBorder) * stride_ +
               size_t(x + kCanvasBorder) * bpp_;
    }

    int w_, h_, bpp_;
    bool bottomUp_;
    int stride_;
    std::vector<u8> memory_;
    std::unique_ptr<OffscreenBitmap> image_;
    DrawPort port_;
};
