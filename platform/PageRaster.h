#pragma once
// One printed page as pixels: white at first, black lines, stretched images. Pixels
// are 0x00RRGGBB words, rows top-down without padding.
#include <cstdint>
#include <vector>

namespace platform {

class PageRaster {
  public:
    // False from Valid() when the size is not positive or the memory cannot be had.
    PageRaster(int width, int height);

    bool Valid() const { return !pixels_.empty(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    std::uint32_t Pixel(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }
    const std::uint32_t* Data() const { return pixels_.data(); }
    std::uint32_t* Data() { return pixels_.data(); }

    // Both end points included; parts off the page are dropped.
    void DrawLine(int x0, int y0, int x1, int y1);
    // Nearest-neighbour stretch of a bottom-up blue-green-red image into the rectangle.
    void StretchImage(int x, int y, int destWidth, int destHeight, const std::uint8_t* pixels, int width, int height,
                      int rowBytes);

  private:
    void Plot(int x, int y, std::uint32_t colour);

    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace platform
