#pragma once
// The converter for bitmap resources ('BMPX' and 'BMPC' entries named ".bmc").
// 'BMPX' entries are decoded to plain pixels when they load; 'BMPC' entries stay
// run-length coded as stored and only get their pixel address. Every header field is
// checked against the entry before it is used; a bad entry gives kErrFormatUnknown.
#include "engine/core/Types.h"

class File;

// Entries are read in pieces of at most this many bytes where the data can be large.
constexpr u32 kResourceReadPiece = 102400;

// Offsets inside a converted block are signed 32-bit, so no block is larger.
constexpr u32 kMaxBlockOffset = 0x7FFFFFFF;

// A decoded image above this size is refused rather than allocated.
constexpr u64 kMaxDecodedImageBytes = u64(16) << 20;

// The resource converter for 'BMPX' and 'BMPC'. On success data is a resource block
// that starts with the bitmap's header and size its size: the stored size, or for a
// decoded 'BMPX' entry the size of the decoded block. On failure nothing stays
// allocated.
i16 ConvertBitmapResource(u32 type, u32 extension, File* file, u32 offset, u32* size, void** data);

// Reads count bytes at the file's position in pieces of kResourceReadPiece.
i16 ReadInPieces(File& file, u8* out, u32 count);
