#pragma once
// Encoder for the row run-length code of compressed bitmaps and animation frames.
#include <vector>

#include "engine/core/Types.h"
#include "tools/lib/IndexImage.h"

// Appends the code of one row of width bytes.
void EncodeRunRow(const u8* row, u32 width, std::vector<u8>& out);

// The code of every row, top row first. rowStarts, when given, receives the offset
// of each row's code from the start of the result.
std::vector<u8> EncodeRunRows(const IndexImage& image, std::vector<u32>* rowStarts = nullptr);
