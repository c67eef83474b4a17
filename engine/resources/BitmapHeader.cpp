/*
 * Moves bitmap headers between their stored bytes and the struct, and answers questions about the
 * pixel layout they describe. The size and offset helpers trust the fields they are given, so a
 * caller runs one of the two layout checks first and computes offsets afterwards. Sums are done in
 * 64 bits so that extreme field values fail a check instead of wrapping past it.
 */
#include "engine/resources/BitmapHeader.h"

#include "engine/core/ByteOrder.h"

namespace {
u64 AbsRowBytes(const BitmapHeader& header) {
    // Widened before the sign change, because -2147483648 has no positive counterpart in 32 bits.
    i64 rowBytes = header.pixels.rowBytes;
    return u64(rowBytes < 0 ? -rowBytes : rowBytes);
}
}  // namespace

bool ReadBitmapHeader(const u8* bytes, size_t size, BitmapHeader& out) {
    if (size < kBitmapHeaderSize) return false;
    out.format = bytes[0];
    out.flags = bytes[1];
    out.drawFlags = LoadLE16(bytes + 2);
    out.left = i16(LoadLE16(bytes + 4));
    out.top = i16(LoadLE16(bytes + 6));
    out.right = i16(LoadLE16(bytes + 8));
    out.bottom = i16(LoadLE16(bytes + 10));
    out.paletteId = LoadLE32(bytes + 12);
    out.pixels.pixelOffset = i32(LoadLE32(bytes + 16));
    out.pixels.width = LoadLE32(bytes + 20);
    out.pixels.height = LoadLE32(bytes + 24);
    out.pixels.bytesPerPixel = LoadLE32(bytes + 28);
    out.pixels.rowBytes = i32(LoadLE32(bytes + 32));
    return true;
}

void WriteBitmapHeader(const BitmapHeader& header, u8* out) {
    out[0] = header.format;
    out[1] = header.flags;
    StoreLE16(out + 2, header.drawFlags);
    StoreLE16(out + 4, u16(header.left));
    StoreLE16(out + 6, u16(header.top));
    StoreLE16(out + 8, u16(header.right));
    StoreLE16(out + 10, u16(header.bottom));
    StoreLE32(out + 12, header.paletteId);
    StoreLE32(out + 16, u32(header.pixels.pixelOffset));
    StoreLE32(out + 20, header.pixels.width);
    StoreLE32(out + 24, header.pixels.height);
    StoreLE32(out + 28, header.pixels.bytesPerPixel);
    StoreLE32(out + 32, u32(header.pixels.rowBytes));
}

PixelBuffer ToPixelBuffer(BitmapHeader& header) {
    return PixelBuffer{header.Pixels(), header.pixels.width, header.pixels.height, header.pixels.bytesPerPixel,
                       header.pixels.rowBytes};
}

u64 PlainPixelBytes(const BitmapHeader& header) { return AbsRowBytes(header) * header.pixels.height; }

i64 TopRowOffset(const BitmapHeader& header, u32 dataStart) {
    i64 offset = dataStart;
    // With height 0 the subtraction below would wrap to 4294967295. For 3 rows of -8 bytes
    // starting at 36, the top row is at 36 + 2 x 8 = 52.
    if (header.pixels.rowBytes < 0 && header.pixels.height > 0)
        offset += i64(header.pixels.height - 1) * i64(AbsRowBytes(header));
    return offset;
}

bool PlainLayoutFits(const BitmapHeader& header, u32 maxBytesPerPixel, u64 space) {
    const StoredPixelBuffer& p = header.pixels;
    if (p.bytesPerPixel < 1 || p.bytesPerPixel > maxBytesPerPixel) return false;
    if (p.width > kMaxBitmapSide || p.height > kMaxBitmapSide) return false;
    // Rows may be longer than their pixels, as padding, but never shorter, or neighbouring rows
    // would overlap.
    if (AbsRowBytes(header) < u64(p.width) * p.bytesPerPixel) return false;
    return kBitmapHeaderSize + PlainPixelBytes(header) <= space;
}

bool RunLengthLayoutFits(const BitmapHeader& header, u64 space) {
    const StoredPixelBuffer& p = header.pixels;
    if (p.bytesPerPixel != 1 || p.rowBytes < 0) return false;
    // The height has no upper limit of its own here, so the product needs 64 bits: 0x40000000 x 4
    // would become 0 in a u32 and pass.
    return kBitmapHeaderSize + 4 * u64(p.height) <= space;
}
