#pragma once
// Hand-built 4-bit frames: a frame block (header and row table) with its pool right
// behind it, as an animation's loader leaves them.
#include <vector>

#include "engine/core/ByteOrder.h"
#include "engine/display/RleFormat.h"
#include "engine/resources/BitmapHeader.h"
#include "tools/lib/BitmapEncoder.h"
#include "tools/lib/RleEncoder.h"

struct Rle4Row {
    u32 start = 0;  // the first coded x
    std::vector<u8> codes;
};

class Rle4Frame {
  public:
    Rle4Frame(u32 width, const std::vector<Rle4Row>& rows, u16 drawFlags = 0, u8 format = kBitmapRunLength4BitPooled) {
        BitmapEntryOptions options;
        options.format = format;
        options.drawFlags = drawFlags;
        std::vector<u32> table;
        u32 offset = 0;
        for (const Rle4Row& r : rows) {
            table.push_back((r.start << kRleStartShift) | offset);
            offset += u32(r.codes.size());
        }
        bytes = HeaderAndTable(MakeBitmapHeader(IndexImage(width, u32(rows.size())), options), table);
        frameSize = u32(bytes.size());
        StoreLE32(bytes.data() + 16, frameSize);  // the pool right behind the frame
        for (const Rle4Row& r : rows) bytes.insert(bytes.end(), r.codes.begin(), r.codes.end());
    }

    RleBlockExtent Extent() {
        return RleBlockExtent{bytes.data(), frameSize, bytes.data() + frameSize, u32(bytes.size() - frameSize)};
    }
    u8* Pool() { return bytes.data() + frameSize; }
    // A row-table entry, to damage it.
    void SetRowEntry(u32 row, u32 entry) { StoreLE32(bytes.data() + kBitmapHeaderSize + 4 * row, entry); }

    std::vector<u8> bytes;
    u32 frameSize = 0;
};
