#pragma once
// PNG input for the image encoders, and the ".act" palettes that PNGs in true colour
// are mapped onto.
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "tools/lib/IndexImage.h"

struct Rgb {
    u8 r, g, b;
    bool operator==(const Rgb&) const = default;
};

// The colour triples of a palette file (at most 256); false with a message when it
// cannot be read or holds no colour.
bool ReadPaletteFile(const std::string& path, std::vector<Rgb>& colours, std::string& error);

// The palette index nearest to a colour (least squared distance, lowest index on ties).
u8 NearestColour(const std::vector<Rgb>& palette, Rgb colour);

// A paletted PNG gives its own indices. Any other PNG is mapped to the nearest
// palette entry; its pixels of alpha below 128 become index 0, the transparent index.
// alpha, when given, receives each pixel's alpha (0..255): the alpha channel, or for a
// paletted PNG its transparency chunk, without which index 0 is transparent and every
// other index opaque.
bool ReadPngIndexImage(const std::string& path, const std::vector<Rgb>& palette, IndexImage& image, std::string& error,
                       std::vector<u8>* alpha = nullptr);
