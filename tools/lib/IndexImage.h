#pragma once
// An 8-bit palette-index image as the encoders take it: rows top first, packed.
#include <vector>

#include "engine/core/Types.h"

struct IndexImage {
    u32 width = 0;
    u32 height = 0;
    std::vector<u8> pixels;  // width x height

    IndexImage() = default;
    IndexImage(u32 w, u32 h, u8 fill = 0) : width(w), height(h), pixels(size_t(w) * h, fill) {}

    u8& At(u32 x, u32 y) { return pixels[size_t(y) * width + x]; }
    u8 At(u32 x, u32 y) const { return pixels[size_t(y) * width + x]; }
    const u8* Row(u32 y) const { return pixels.data() + size_t(y) * width; }
};
