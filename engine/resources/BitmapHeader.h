#pragma once
// The 36-byte header that opens every stored bitmap and every animation frame, and
// the pixel records that go with it.
//
// A converted block holds its header in place, in the stored little-endian layout,
// with one difference: the stored u32 pixel address cannot hold a pointer on a
// 64-bit machine, so the converters keep there a signed offset from the start of
// the header to the top row. Readers turn it into a pointer with Pixels() only.
#include <bit>

#include "engine/core/Types.h"

static_assert(std::endian::native == std::endian::little,
              "converted bitmap blocks are read in place in their little-endian layout");

constexpr u32 kBitmapHeaderSize = 36;

// Header flags bit 0: the block was meant to be used as stored, pixel address and all.
constexpr u8 kBitmapKeptAsStored = 0x01;

// Formats of the data after a header (byte 0).
enum BitmapFormat : u8 {
    kBitmapPlain = 0,
    kBitmapRowCoded = 1,
    kBitmapRowCodedWithTable = 2,  // also: run-length rows with an offset table, kept as stored
    kBitmapBlockCoded = 3,
    kBitmapRunLengthPooled = 4,
    kBitmapRunLength4BitPooled = 5,
    kBitmapRunLengthAlpha = 6,
    kBitmapRunLengthAlphaPooled = 7,
};

// A memory bitmap's pixels, with a real pointer to the top row. A negative rowBytes
// means the rows lie bottom-up in memory.
struct PixelBuffer {
    u8* pixels;
    u32 width;
    u32 height;
    u32 bytesPerPixel;
    i32 rowBytes;
};

#pragma pack(push, 1)
// The 20-byte pixel record as it lies in a block. Distinct from PixelBuffer so that
// one is never copied into the other by accident.
struct StoredPixelBuffer {
    i32 pixelOffset;  // from the start of the header that holds this record
    u32 width;
    u32 height;
    u32 bytesPerPixel;
    i32 rowBytes;
};

// Packed: animation frames follow each other at any byte position in their block, so
// a field may lie at an odd address. Read fields by value; never bind a reference or
// a pointer to one.
struct BitmapHeader {
    u8 format;
    u8 flags;
    u16 drawFlags;
    i16 left;
    i16 top;
    i16 right;
    i16 bottom;
    u32 paletteId;
    StoredPixelBuffer pixels;

    // The top row of a converted block's image.
    u8* Pixels() { return reinterpret_cast<u8*>(this) + pixels.pixelOffset; }
    const u8* Pixels() const { return reinterpret_cast<const u8*>(this) + pixels.pixelOffset; }
};
#pragma pack(pop)

static_assert(sizeof(StoredPixelBuffer) == 20);
static_assert(sizeof(BitmapHeader) == kBitmapHeaderSize);

// Reads a stored header field by field; false when fewer than 36 bytes are given.
bool ReadBitmapHeader(const u8* bytes, size_t size, BitmapHeader& out);
// Writes the header in its stored layout (36 bytes).
void WriteBitmapHeader(const BitmapHeader& header, u8* out);

// The native record over a converted block's pixels.
PixelBuffer ToPixelBuffer(BitmapHeader& header);

// abs(row bytes) x height: the bytes the rows of a plain image span.
u64 PlainPixelBytes(const BitmapHeader& header);

// Offset of the top row from the header when the rows start at dataStart: bottom-up
// rows put the top row (height - 1) x abs(row bytes) further.
i64 TopRowOffset(const BitmapHeader& header, u32 dataStart);

// Images hold 16-bit sizes: a plain image with a larger side cannot be shown.
constexpr u32 kMaxBitmapSide = 0xFFFF;

// Whether a header describes plain rows of the given size limits: bytes per pixel
// 1 to maxBytesPerPixel, width and height at most kMaxBitmapSide, abs(row bytes) at
// least width x bytes per pixel, and 36 + abs(row bytes) x height within space.
bool PlainLayoutFits(const BitmapHeader& header, u32 maxBytesPerPixel, u64 space);

// Whether a header describes run-length rows behind a u32 row table: one byte per
// pixel, row bytes not negative, and 36 + 4 x height within space.
bool RunLengthLayoutFits(const BitmapHeader& header, u64 space);
