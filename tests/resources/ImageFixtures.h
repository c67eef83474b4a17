#pragma once
// Random 8-bit images for the round trips: flat rectangles over noise, so that every
// coder meets both long runs and bytes that do not repeat.
#include <algorithm>
#include <random>

#include "tools/lib/IndexImage.h"

inline IndexImage RandomIndexImage(std::mt19937& random, u32 width, u32 height) {
    IndexImage image(width, height);
    // Some images use every colour, some only a few, as real art does.
    u32 colours = std::uniform_int_distribution<u32>(0, 3)(random) == 0 ? 256 : 1 + random() % 40;
    for (u8& v : image.pixels) v = u8(random() % colours);
    u32 flats = 1 + random() % 12;
    for (u32 i = 0; i < flats; ++i) {
        u32 x0 = random() % width, y0 = random() % height;
        u32 x1 = std::min<u32>(width, x0 + 1 + u32(random() % std::max(1u, width / 2)));
        u32 y1 = std::min<u32>(height, y0 + 1 + u32(random() % std::max(1u, height / 2)));
        u8 colour = u8(random() % colours);
        for (u32 y = y0; y < y1; ++y)
            for (u32 x = x0; x < x1; ++x) image.At(x, y) = colour;
    }
    return image;
}
