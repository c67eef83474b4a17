#pragma once
// The destination record of every blit and primitive. As in PixelBuffer (the source
// record, shared with the bitmap resources), `pixels` addresses the top row and a
// negative `rowBytes` means the rows lie bottom-up in memory.
#include "engine/core/Types.h"
#include "engine/resources/BitmapHeader.h"

class Image;

// A locked destination: what the destination image's Lock returned.
struct DrawPort {
    Image* image = nullptr;
    u8* pixels = nullptr;
    i32 rowBytes = 0;
};
