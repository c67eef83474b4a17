#pragma once
// Builds stored 'BMPX' entries (and the bitmap blocks of animation frames) from
// 8-bit index images.
#include <vector>

#include "engine/core/Types.h"
#include "engine/resources/BitmapHeader.h"
#include "tools/lib/IndexImage.h"

struct BitmapEntryOptions {
    u8 format = kBitmapPlain;  // 0 plain, 1 row-coded, 2 row-coded with a row table, 3 block-coded
    u32 paletteId = 0;
    u16 drawFlags = 0;
    i16 left = 0;  // the image rectangle's top-left; right and bottom follow from the size
    i16 top = 0;
    bool bottomUp = false;  // negative row bytes
    u32 rowPadding = 0;     // row bytes beyond the width
};

// The header of an entry for the image; its pixel address field is 0, as stored.
BitmapHeader MakeBitmapHeader(const IndexImage& image, const BitmapEntryOptions& options);

// The header followed by the image's data in the chosen format.
std::vector<u8> EncodeBitmapEntry(const IndexImage& image, const BitmapEntryOptions& options = {});
