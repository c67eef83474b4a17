/*
 * Builds a bitmap entry as a header of fixed size followed by the pixel data. EncodeBitmapEntry
 * writes the header from MakeBitmapHeader, then appends plain, row-coded or block-coded data
 * according to options.format. The data of the plain format is what bottomUp and rowPadding
 * rearrange.
 */
#include "tools/lib/BitmapEncoder.h"

#include <cstring>

#include "engine/core/ByteOrder.h"
#include "tools/lib/OvbEncoder.h"
#include "tools/lib/RowRleEncoder.h"

namespace {
// Plain rows as they lie in memory: bottom-up rows are stored bottom row first.
void AppendPlainRows(const IndexImage& image, const BitmapEntryOptions& options, std::vector<u8>& out) {
    for (u32 i = 0; i < image.height; ++i) {
        // For a bottom-up image of height 3 the rows go out as 2, 1, 0.
        u32 y = options.bottomUp ? image.height - 1 - i : i;
        out.insert(out.end(), image.Row(y), image.Row(y) + image.width);
        out.insert(out.end(), options.rowPadding, 0);
    }
}

void AppendRowTableAndCode(const IndexImage& image, std::vector<u8>& out) {
    std::vector<u32> starts;
    std::vector<u8> code = EncodeRunRows(image, &starts);
    // The starts are stored as EncodeRunRows gives them, without adding the size of the table that
    // precedes the code.
    for (u32 start : starts) {
        u8 entry[4];
        StoreLE32(entry, start);
        out.insert(out.end(), entry, entry + 4);
    }
    out.insert(out.end(), code.begin(), code.end());
}
}  // namespace

BitmapHeader MakeBitmapHeader(const IndexImage& image, const BitmapEntryOptions& options) {
    BitmapHeader h{};
    h.format = options.format;
    h.drawFlags = options.drawFlags;
    h.left = options.left;
    h.top = options.top;
    // Right and bottom are exclusive: left 10 and width 20 give 30. The sums must fit in an i16.
    h.right = i16(options.left + i32(image.width));
    h.bottom = i16(options.top + i32(image.height));
    h.paletteId = options.paletteId;
    h.pixels.width = image.width;
    h.pixels.height = image.height;
    h.pixels.bytesPerPixel = 1;
    i32 rowBytes = i32(image.width + options.rowPadding);
    // Includes the padding: width 5 with padding 3 gives 8, or -8 when bottom-up.
    h.pixels.rowBytes = options.bottomUp ? -rowBytes : rowBytes;
    return h;
}

std::vector<u8> EncodeBitmapEntry(const IndexImage& image, const BitmapEntryOptions& options) {
    std::vector<u8> out(kBitmapHeaderSize);
    WriteBitmapHeader(MakeBitmapHeader(image, options), out.data());
    switch (options.format) {
        case kBitmapPlain:
            AppendPlainRows(image, options, out);
            break;
        case kBitmapRowCoded: {
            std::vector<u8> code = EncodeRunRows(image);
            out.insert(out.end(), code.begin(), code.end());
            break;
        }
        case kBitmapRowCodedWithTable:
            AppendRowTableAndCode(image, out);
            break;
        // Takes every format not named above, so a new format needs its own case.
        default: {
            std::vector<u8> code = EncodeOvb(image);
            out.insert(out.end(), code.begin(), code.end());
        }
    }
    return out;
}
