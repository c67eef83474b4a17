#pragma once
// TrueType outlines turned into a FONT's glyphs. Each character of code page 1252 is
// rendered in black and white at twice the size; every 2 x 2 block of that picture
// becomes one glyph pixel: 0 when no sample is set, 1 to 3 for that many quarters, 255
// when all four are. Characters the face does not have, and control codes, get empty
// glyphs that do not move the pen.
#include <string>

#include "engine/core/Types.h"
#include "tools/lib/FontWriter.h"

struct RasterizeOptions {
    std::string fontFile;  // anything FreeType opens
    int pixelSize = 0;     // the em size in screen pixels, 4 to 96
    u8 first = 32;
    u8 last = 255;
    // Two levels only: a pixel half covered or more gives 255, else 0 (labels drawn
    // into 8-bit pictures, where codes 1 to 3 would be written as colour indices).
    bool solid = false;
};

// False with a message when the face cannot be opened or sized, or a glyph does not
// fit the FONT limits (offsets and advances of -128..127, at most 255 x 255 pixels).
bool RasterizeFont(const RasterizeOptions& options, FontImage& out, std::string& error);
