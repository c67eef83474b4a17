/*
 * Draws lines and images into a page of pixels held in memory. Both drawing calls clip against
 * width_ and height_, which stay 0 when the page could not be made, so drawing on such a page
 * changes nothing. Lines pass through Plot pixel by pixel, while images are clipped once as a
 * rectangle.
 */
#include "platform/PageRaster.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace platform {

PageRaster::PageRaster(int width, int height) {
    if (width <= 0 || height <= 0) return;
    try {
        pixels_.assign(std::size_t(width) * std::size_t(height), 0x00FFFFFFu);
    } catch (const std::bad_alloc&) {
        return;
    }
    width_ = width;
    height_ = height;
}

void PageRaster::Plot(int x, int y, std::uint32_t colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[std::size_t(y) * width_ + x] = colour;
}

void PageRaster::DrawLine(int x0, int y0, int x1, int y1) {
    const long long dx = std::llabs(static_cast<long long>(x1) - x0);
    const long long dy = -std::llabs(static_cast<long long>(y1) - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // One error term serves both axes, with dy kept negative. From (0,0) to (3,1) err starts at 2
    // and the pixels are (0,0), (1,0), (2,1), (3,1).
    long long err = dx + dy;
    for (;;) {
        Plot(x0, y0, 0);
        if (x0 == x1 && y0 == y1) break;
        const long long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void PageRaster::StretchImage(int x, int y, int destWidth, int destHeight, const std::uint8_t* pixels, int width,
                              int height, int rowBytes) {
    if (destWidth <= 0 || destHeight <= 0 || width <= 0 || height <= 0 || !pixels) return;
    const long long left = std::max<long long>(x, 0), right = std::min<long long>(0LL + x + destWidth, width_);
    const long long top = std::max<long long>(y, 0), bottom = std::min<long long>(0LL + y + destHeight, height_);
    for (long long py = top; py < bottom; ++py) {
        const long long sy = (py - y) * height / destHeight;
        // sy counts from the top but rows are stored bottom-up: 2 rows stretched to 4 give sy 0,
        // 0, 1, 1 and read stored rows 1, 1, 0, 0.
        const std::uint8_t* row = pixels + (height - 1 - sy) * static_cast<long long>(rowBytes);
        std::uint32_t* out = pixels_.data() + py * width_;
        for (long long px = left; px < right; ++px) {
            // The division comes before the factor 3, so p lands on the first byte of a pixel.
            const std::uint8_t* p = row + (px - x) * width / destWidth * 3;
            out[px] = (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
        }
    }
}

}  // namespace platform
