#pragma once
// The row run-length code of compressed bitmaps and animation frames. Per control
// byte c: 0..127 repeats the next byte c + 1 times, 128..254 copies the next c - 127
// bytes, 255 clears the rest of the row. Every row starts a fresh count.
#include "engine/core/Types.h"
#include "engine/resources/BitmapHeader.h"

constexpr u8 kRowCodeRunMax = 127;
constexpr u8 kRowCodeEndOfRow = 255;

// Decodes target.height rows of target.width bytes from [code, end) into the
// target, top row first, stepping by its row bytes. When the code runs out the
// rest of the image is set to 0 and the result is false.
bool UnpackRunRows(const u8* code, const u8* end, const PixelBuffer& target);
