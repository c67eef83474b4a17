/*
 * Keeps a pixel buffer and offers locking, filling and copying on it. Rows lie one after another,
 * pitch_ bytes apart, and filling and copying find a row by that step rather than by the width.
 * Blit passes its work to CopyFrom, which also reports the area it changed; Blit drops that
 * report, while a subclass can call CopyFrom itself to use it. The lock count is bookkeeping:
 * filling and copying do not look at it.
 */
#include "platform/sdl/MemorySurface.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

bool SameLayout(const PixelFormat& a, const PixelFormat& b) {
    return a.bitCount == b.bitCount && a.rgb == b.rgb && a.redMask == b.redMask && a.greenMask == b.greenMask &&
           a.blueMask == b.blueMask;
}

}  // namespace

MemorySurface::MemorySurface(int width, int height, const PixelFormat& format)
    : width_(width), height_(height), format_(format) {
    // Rows are padded to a multiple of four bytes: 5 pixels of 2 bytes make 10, and (10 + 3) & ~3
    // gives 12.
    pitch_ = (width_ * BytesPerPixel() + 3) & ~3;
    pixels_.assign(std::size_t(pitch_) * std::size_t(height_), 0);
}

SurfaceResult MemorySurface::Lock(void** pixels, std::int32_t* pitch) {
    ++lockCount_;
    *pixels = pixels_.data();
    *pitch = pitch_;
    return SurfaceResult::kOk;
}

SurfaceResult MemorySurface::Unlock() {
    if (lockCount_ == 0) return SurfaceResult::kFailed;
    --lockCount_;
    return SurfaceResult::kOk;
}

SurfaceResult MemorySurface::ColorFill(std::uint32_t value) {
    const int bytes = BytesPerPixel();
    for (int y = 0; y < height_; ++y) {
        std::uint8_t* row = pixels_.data() + std::size_t(y) * std::size_t(pitch_);
        for (int x = 0; x < width_; ++x) {
            if (bytes == 1) {
                row[x] = std::uint8_t(value);
            } else {
                // Only the low 16 bits are kept, and memcpy stores them without viewing the byte
                // buffer as 16-bit values.
                const auto pixel = std::uint16_t(value);
                std::memcpy(row + 2 * x, &pixel, 2);
            }
        }
    }
    return SurfaceResult::kOk;
}

SurfaceResult MemorySurface::Blit(const IntRect& dst, Surface& src, const IntRect& srcRect) {
    IntRect written;
    return CopyFrom(dst, src, srcRect, &written);
}

SurfaceResult MemorySurface::CopyFrom(const IntRect& dst, Surface& src, const IntRect& srcRect, IntRect* written) {
    *written = IntRect{};
    auto* source = dynamic_cast<MemorySurface*>(&src);
    // Pixels are copied as raw bytes with no conversion, so both surfaces must share depth and
    // masks.
    if (!source || !SameLayout(format_, source->format_)) return SurfaceResult::kFailed;
    if (dst.Width() != srcRect.Width() || dst.Height() != srcRect.Height()) return SurfaceResult::kFailed;
    // Trim the pair of rectangles by whatever either one has outside its surface.
    const int trimLeft = std::max({0, -dst.left, -srcRect.left});
    const int trimTop = std::max({0, -dst.top, -srcRect.top});
    const int trimRight = std::max({0, dst.right - width_, srcRect.right - source->width_});
    const int trimBottom = std::max({0, dst.bottom - height_, srcRect.bottom - source->height_});
    // The same trims apply to both rectangles, which keeps pixels paired: a dst.left of -3 with a
    // srcRect.left of 0 trims 3, so column 3 of the source lands in column 0.
    const IntRect to{dst.left + trimLeft, dst.top + trimTop, dst.right - trimRight, dst.bottom - trimBottom};
    if (to.Empty()) return SurfaceResult::kOk;
    const int fromLeft = srcRect.left + trimLeft, fromTop = srcRect.top + trimTop;

    const int bytes = BytesPerPixel();
    const std::size_t rowBytes = std::size_t(to.Width()) * std::size_t(bytes);
    // A copy within one surface may overlap; go through a scratch copy then.
    std::vector<std::uint8_t> scratch;
    const std::uint8_t* from = source->pixels_.data();
    std::int32_t fromPitch = source->pitch_;
    if (source == this) {
        scratch = pixels_;
        from = scratch.data();
    }
    for (int y = 0; y < to.Height(); ++y) {
        const std::uint8_t* in =
            from + std::size_t(fromTop + y) * std::size_t(fromPitch) + std::size_t(fromLeft * bytes);
        std::uint8_t* out =
            pixels_.data() + std::size_t(to.top + y) * std::size_t(pitch_) + std::size_t(to.left * bytes);
        std::memcpy(out, in, rowBytes);
    }
    *written = to;
    return SurfaceResult::kOk;
}

}  // namespace platform
