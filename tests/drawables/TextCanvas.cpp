/*
 * Provides pixels to draw on with a guard border around them in the same block of memory. The
 * constructor fills everything with the sentinel, then gives the image and the port only the inner
 * area, with the full row length. Reading, writing and checking go through At, which shifts the
 * coordinates, so negative ones within the border are valid.
 */
#include "tests/drawables/TextCanvas.h"

#include <cstring>

TextCanvas::TextCanvas(int w, int h, u8 depth, bool green6)
    : w_(w), h_(h), bpp_(depth / 8), stride_((w + 2 * kTextBorder) * (depth / 8)) {
    memory_.resize(size_t(stride_) * (h + 2 * kTextBorder));
    for (int y = -kTextBorder; y < h + kTextBorder; ++y) {
        for (int x = -kTextBorder; x < w + kTextBorder; ++x) Set(x, y, bpp_ == 1 ? kTextSentinel8 : kTextSentinel16);
    }
    const PixelBuffer pixels{At(0, 0), u32(w), u32(h), u32(bpp_), stride_};
    image_ = std::make_unique<OffscreenBitmap>(&pixels, 0);
    image_->SetFormat(depth, green6);
    port_ = DrawPort{image_.get(), At(0, 0), stride_};
}

u8* TextCanvas::At(int x, int y) const {
    return const_cast<u8*>(memory_.data()) + size_t(y + kTextBorder) * stride_ + size_t(x + kTextBorder) * bpp_;
}

u32 TextCanvas::Get(int x, int y) const {
    const u8* p = At(x, y);
    if (bpp_ == 1) return *p;
    u16 v;
    // Copying the bytes avoids reading a byte buffer through a u16 pointer.
    std::memcpy(&v, p, 2);
    return v;
}

void TextCanvas::Set(int x, int y, u32 v) {
    u8* p = At(x, y);
    if (bpp_ == 1) {
        *p = u8(v);
    } else {
        const u16 w = u16(v);
        std::memcpy(p, &w, 2);
    }
}

bool TextCanvas::BorderIntact() const {
    const u32 sentinel = bpp_ == 1 ? kTextSentinel8 : kTextSentinel16;
    for (int y = -kTextBorder; y < h_ + kTextBorder; ++y) {
        for (int x = -kTextBorder; x < w_ + kTextBorder; ++x) {
            // Inner pixels are left out, since drawing may change them.
            const bool inside = x >= 0 && x < w_ && y >= 0 && y < h_;
            if (!inside && Get(x, y) != sentinel) return false;
        }
    }
    return true;
}

std::vector<u32> TextCanvas::Snapshot() const {
    std::vector<u32> all;
    for (int y = -kTextBorder; y < h_ + kTextBorder; ++y) {
        for (int x = -kTextBorder; x < w_ + kTextBorder; ++x) all.push_back(Get(x, y));
    }
    return all;
}
