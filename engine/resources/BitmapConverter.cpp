/*
 * Turns a stored bitmap entry into one memory block that starts with its header.
 * ConvertBitmapResource picks a path by the type code: ConvertDecoded reads just the header first
 * and passes the entry on to ConvertPlain or ConvertCoded, while ConvertKept loads the whole entry
 * before it looks at the header. The three functions that build a block hold it in a
 * ConvertedBlock, so an early return frees it, and they release it to the caller as their last
 * step. The pixel offset is worked out after the layout checks, because it depends on the height
 * and row bytes they have limited.
 */
#include "engine/resources/BitmapConverter.h"

#include <cstring>

#include "engine/resources/BitmapHeader.h"
#include "engine/resources/ConvertedBlock.h"
#include "engine/resources/File.h"
#include "engine/resources/FileErrors.h"
#include "engine/resources/LibraryErrors.h"
#include "engine/resources/OvbDecoder.h"
#include "engine/resources/RowRle.h"
#include "engine/resources/TypeCode.h"

namespace {
i16 ReadAt(File& file, u32 offset, void* out, u32 count) {
    i16 result = file.SetPosition(i32(offset), File::kFromStart);
    return result ? result : file.Read(out, count);
}

// Plain pixels: the stored block is the bitmap.
i16 ConvertPlain(File& file, u32 offset, u32 size, BitmapHeader& header, void** data) {
    // Nothing is decoded here, so the rows must already lie within the entry: 5 rows of 20 bytes
    // need at least 36 + 100 = 136 bytes.
    if (!PlainLayoutFits(header, 4, size)) return kErrFormatUnknown;
    ConvertedBlock stored;
    i16 result = stored.Allocate(size);
    if (!result) result = ReadAt(file, offset, stored.Bytes(), size);
    if (result) return result;
    // The cast cannot overflow: the layout check keeps the top row within size, which
    // ConvertBitmapResource has limited to kMaxBlockOffset.
    header.pixels.pixelOffset = i32(TopRowOffset(header, kBitmapHeaderSize));
    WriteBitmapHeader(header, stored.Bytes());
    *data = stored.Release();
    return 0;
}

// Decodes the stored code into the rows of a plain image; false when the code ran out.
bool DecodeRows(const BitmapHeader& stored, const u8* code, u32 size, const PixelBuffer& target) {
    const u8* end = code + size;
    const u8* start = code + kBitmapHeaderSize;
    switch (stored.format) {
        case kBitmapRowCoded:
            return UnpackRunRows(start, end, target);
        case kBitmapRowCodedWithTable:
            // The table has one u32 per row and lies between header and code, so with 10 rows the
            // code starts at 36 + 40 = 76. The rows are unpacked in sequence without reading the
            // table.
            return UnpackRunRows(start + 4 * size_t(stored.pixels.height), end, target);
        default:
            // The subtraction cannot wrap, because ConvertDecoded has refused entries shorter than
            // a header.
            DecodeOVBFrame(start, size - kBitmapHeaderSize, target);
            return true;
    }
}

i16 ConvertCoded(File& file, u32 offset, u32& size, BitmapHeader& header, void** data) {
    // Coded images have one byte per pixel. The space given is the limit for a decoded image, not
    // the entry's size, since the pixels may take far more room than their code; it also keeps
    // decodedSize within a u32.
    if (!PlainLayoutFits(header, 1, kBitmapHeaderSize + kMaxDecodedImageBytes)) return kErrFormatUnknown;
    // Without this check the start of the code, taken from the height, could lie past the end of
    // the stored block.
    if (header.format == kBitmapRowCodedWithTable && kBitmapHeaderSize + 4 * u64(header.pixels.height) > size)
        return kErrFormatUnknown;
    u32 decodedSize = u32(kBitmapHeaderSize + PlainPixelBytes(header));
    ConvertedBlock output, stored;
    i16 result = output.Allocate(decodedSize);
    if (!result) result = stored.Allocate(size);
    if (!result) result = ReadAt(file, offset, stored.Bytes(), size);
    if (result) return result;
    // The change to plain is made in a copy, because DecodeRows still needs the stored format to
    // choose its decoder.
    BitmapHeader decoded = header;
    decoded.format = kBitmapPlain;
    decoded.pixels.pixelOffset = i32(TopRowOffset(header, kBitmapHeaderSize));
    WriteBitmapHeader(decoded, output.Bytes());
    // Row padding is not coded; it reads as 0 like the rest of an incomplete image.
    std::memset(output.Bytes() + kBitmapHeaderSize, 0, decodedSize - kBitmapHeaderSize);
    // The header must be in the output block by now: ToPixelBuffer takes the row pointer and the
    // dimensions from it.
    BitmapHeader& target = *reinterpret_cast<BitmapHeader*>(output.Bytes());
    if (!DecodeRows(header, stored.Bytes(), size, ToPixelBuffer(target))) return kErrFormatUnknown;
    // The caller's size changes only once decoding has succeeded, so a failure leaves the entry's
    // size in place.
    size = decodedSize;
    *data = output.Release();
    return 0;
}

i16 ConvertDecoded(File& file, u32 offset, u32& size, void** data) {
    if (size < kBitmapHeaderSize) return kErrShortTransfer;
    u8 raw[kBitmapHeaderSize];
    i16 result = ReadAt(file, offset, raw, kBitmapHeaderSize);
    if (result) return result;
    BitmapHeader header;
    // The result needs no test, as raw holds exactly the 36 bytes asked for.
    ReadBitmapHeader(raw, sizeof raw, header);
    switch (header.format) {
        case kBitmapPlain:
            return ConvertPlain(file, offset, size, header, data);
        case kBitmapRowCoded:
        case kBitmapRowCodedWithTable:
        case kBitmapBlockCoded:
            return ConvertCoded(file, offset, size, header, data);
        default:
            return kErrFormatUnknown;
    }
}

// Run-length rows behind an offset table stay as stored.
i16 ConvertKept(File& file, u32 offset, u32 size, void** data) {
    ConvertedBlock block;
    i16 result = block.Allocate(size);
    if (!result) result = file.SetPosition(i32(offset), File::kFromStart);
    if (!result) result = ReadInPieces(file, block.Bytes(), size);
    if (result) return result;
    BitmapHeader header;
    if (!ReadBitmapHeader(block.Bytes(), size, header)) return kErrFormatUnknown;
    // Such a block would draw from the stored address: nothing here can use it.
    if (header.flags & kBitmapKeptAsStored) return kErrFormatUnknown;
    if (header.format != kBitmapRowCodedWithTable && header.format != kBitmapRunLengthAlpha) return kErrFormatUnknown;
    if (!RunLengthLayoutFits(header, size)) return kErrFormatUnknown;
    // The row data follows the table of one u32 per row, so 20 rows give 36 + 80 = 116.
    header.pixels.pixelOffset = i32(kBitmapHeaderSize + 4 * header.pixels.height);
    WriteBitmapHeader(header, block.Bytes());
    *data = block.Release();
    return 0;
}
}  // namespace

// A count of 250000 is read as 102400, 102400 and 45200 bytes. The first failing read ends the
// loop, with the earlier pieces already in out; a count of 0 reads nothing and succeeds.
i16 ReadInPieces(File& file, u8* out, u32 count) {
    while (count > 0) {
        u32 piece = count < kResourceReadPiece ? count : kResourceReadPiece;
        i16 result = file.Read(out, piece);
        if (result) return result;
        out += piece;
        count -= piece;
    }
    return 0;
}

i16 ConvertBitmapResource(u32 type, u32, File* file, u32 offset, u32* size, void** data) {
    *data = nullptr;
    if (!file || !size) return kErrFileNotOpen;
    // Checked before either path runs, so that their casts of block offsets to i32 hold.
    if (*size > kMaxBlockOffset) return kErrFormatUnknown;
    u32 folded = FoldTypeCode(type);
    if (folded == FourCC("BMPX")) return ConvertDecoded(*file, offset, *size, data);
    if (folded == FourCC("BMPC")) return ConvertKept(*file, offset, *size, data);
    return kErrFormatUnknown;
}
