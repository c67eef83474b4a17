#pragma once
// The two records through which pixels are handed around. In both, `pixels` addresses
// the top row and a negative `rowBytes` means the rows lie bottom-up in memory.
#include "engine/core/Types.h"

class Image;

// A locked destination: what the destination image's Lock returned.
struct DrawPort {
    Image* image = nullptr;
    u8* pixels = nullptr;
    i32 rowBytes = 0;
};

// A source buffer in memory.
struct PixelBuffer {
    u8* pixels = nullptr;
    u32 width = 0;
    u32 height = 0;
    u32 bytesPerPixel = 0;
    i32 rowBytes = 0;
};
