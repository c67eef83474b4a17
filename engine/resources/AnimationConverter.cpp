/*
 * Turns a stored ANIM or ANMC entry into one memory block: header, frame table, frames packed one
 * after another and, for pooled formats, a shared pool at the offset the header gives.
 * ConvertAnimationResource checks the request and hands it to an AnimationLoader, which after one
 * seek reads the file forwards only. unread_ counts the stored bytes left and write_ is the next
 * free place in the block; the two move by different amounts when a frame is skipped or decoded.
 * Table entries are rewritten as their frames are placed.
 */
#include "engine/resources/AnimationConverter.h"

#include <algorithm>
#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/resources/BitmapConverter.h"
#include "engine/resources/ConvertedBlock.h"
#include "engine/resources/File.h"
#include "engine/resources/FileErrors.h"
#include "engine/resources/LibraryErrors.h"
#include "engine/resources/RowRle.h"
#include "engine/resources/TypeCode.h"

namespace {
enum class FrameLayout { Plain, RowCoded, RowTable, Pooled, Unsupported };

bool IsPooled(u32 format) {
    return format == kAnimationPooled || format == kAnimationPooled4Bit || format == kAnimationPooledAlpha;
}

FrameLayout LayoutOf(u8 frameFormat, u32 animationFormat) {
    // In this animation format the frame's own format is not consulted: every frame counts as
    // pooled.
    if (animationFormat == kAnimationPooledAlpha) return FrameLayout::Pooled;
    switch (frameFormat) {
        case kBitmapPlain:
            return FrameLayout::Plain;
        case kBitmapRowCoded:
            return FrameLayout::RowCoded;
        case kBitmapRowCodedWithTable:
            return FrameLayout::RowTable;
        case kBitmapRunLengthPooled:
        case kBitmapRunLength4BitPooled:
            // A pooled frame needs an animation that has a pool; in any other it is refused.
            return IsPooled(animationFormat) ? FrameLayout::Pooled : FrameLayout::Unsupported;
        default:
            return FrameLayout::Unsupported;
    }
}

// Builds one animation block from the stored entry; the frames are read one after
// another from where the frame table ends.
class AnimationLoader {
  public:
    AnimationLoader(File& file, u32 storedSize) : file_(file), unread_(storedSize) {}

    i16 Load(bool sizedByHeader, u32 offset, u32& size, void** data) {
        u8 raw[kAnimationHeaderSize];
        // Taken before the header is read, because Read lowers unread_.
        u32 storedSize = unread_;
        i16 result = file_.SetPosition(i32(offset), File::kFromStart);
        if (!result) result = Read(raw, kAnimationHeaderSize);
        if (result) return result;
        frameCount_ = LoadLE32(raw);
        format_ = LoadLE32(raw + 12);
        poolOffset_ = LoadLE32(raw + 16);
        poolSize_ = LoadLE32(raw + 20);
        // ANIM states its block size in the header, which leaves room for frames that grow when
        // decoded; ANMC uses the stored size.
        blockSize_ = sizedByHeader ? LoadLE32(raw + 4) : storedSize;
        if (blockSize_ > std::max<u64>(storedSize, kMaxDecodedImageBytes)) return kErrFormatUnknown;
        // Computed in 64 bits so that a huge frame count cannot wrap round and pass the two checks
        // below.
        u64 tableEnd = kAnimationHeaderSize + u64(kAnimationEntrySize) * frameCount_;
        if (tableEnd > storedSize) return kErrShortTransfer;
        if (tableEnd > blockSize_) return kErrFormatUnknown;
        if (IsPooled(format_) && u64(poolOffset_) + poolSize_ > blockSize_) return kErrFormatUnknown;

        if ((result = block_.Allocate(u32(blockSize_)))) return result;
        std::memcpy(block_.Bytes(), raw, kAnimationHeaderSize);
        if ((result = Read(block_.Bytes() + kAnimationHeaderSize, u32(tableEnd) - kAnimationHeaderSize))) return result;
        write_ = u32(tableEnd);
        for (u32 i = 0; i < frameCount_; ++i) {
            if ((result = LoadFrame(i))) return result;
        }
        if ((result = LoadPool())) return result;
        size = write_;
        *data = block_.Release();
        return 0;
    }

  private:
    i16 Read(u8* out, u32 count) {
        // Every read and skip is charged against the entry's stored size, so a wrong size in a
        // header cannot carry the loader into the data that follows the entry.
        if (count > unread_) return kErrShortTransfer;
        unread_ -= count;
        return ReadInPieces(file_, out, count);
    }

    i16 Skip(u32 count) {
        if (count > unread_) return kErrShortTransfer;
        unread_ -= count;
        return file_.SetPosition(i32(count), File::kFromCurrent);
    }

    u8* EntryBytes(u32 frame) { return block_.Bytes() + kAnimationHeaderSize + kAnimationEntrySize * frame; }

    void SetEntry(u32 frame, u32 offset, u32 size) {
        StoreLE32(EntryBytes(frame), offset);
        StoreLE32(EntryBytes(frame) + 4, size);
    }

    i16 LoadFrame(u32 frame) {
        u32 offset = LoadLE32(EntryBytes(frame));
        u32 size = LoadLE32(EntryBytes(frame) + 4);
        // With offset 0 the size word is the number of the frame to repeat: frame 3 may name 0, 1
        // or 2 and keeps its entry, while 3 or more is replaced. Frame 0 can name none.
        if (offset == 0) {
            // A repeat may only name an earlier frame; any other becomes a frame without image.
            if (size >= frame) SetEntry(frame, write_, 0);
            return 0;
        }
        if (size == 0) {
            // write_ is past the header and so never 0, which keeps a frame without image distinct
            // from a repeat.
            SetEntry(frame, write_, 0);
            return 0;
        }
        if (size < kBitmapHeaderSize) return kErrFormatUnknown;
        u8 raw[kBitmapHeaderSize];
        i16 result = Read(raw, kBitmapHeaderSize);
        if (result) return result;
        BitmapHeader header;
        ReadBitmapHeader(raw, sizeof raw, header);
        u32 dataBytes = size - kBitmapHeaderSize;
        if (dataBytes > unread_) return kErrShortTransfer;
        if (header.flags & kBitmapKeptAsStored) {
            // Its stored pixel address cannot be used here: step over its data.
            SetEntry(frame, write_, 0);
            // The data must still be passed over, since the next frame is read from wherever the
            // file stands.
            return Skip(dataBytes);
        }
        FrameLayout layout = LayoutOf(header.format, format_);
        if (layout == FrameLayout::RowCoded) return LoadRowCoded(frame, header, dataBytes);
        // Must come before the read, which puts the data directly into the block at write_.
        if (!FrameFits(layout, header, size)) return kErrFormatUnknown;
        if ((result = Read(block_.Bytes() + write_ + kBitmapHeaderSize, dataBytes))) return result;
        header.pixels.pixelOffset = PixelOffset(layout, header);
        WriteBitmapHeader(header, block_.Bytes() + write_);
        SetEntry(frame, write_, size);
        write_ += size;
        return 0;
    }

    bool FrameFits(FrameLayout layout, const BitmapHeader& header, u32 size) const {
        if (u64(write_) + size > blockSize_) return false;
        switch (layout) {
            case FrameLayout::Plain:
                return PlainLayoutFits(header, 4, size);
            case FrameLayout::RowTable:
            case FrameLayout::Pooled:
                return RunLengthLayoutFits(header, size);
            default:
                return false;
        }
    }

    i32 PixelOffset(FrameLayout layout, const BitmapHeader& header) const {
        switch (layout) {
            case FrameLayout::Plain:
                return i32(TopRowOffset(header, kBitmapHeaderSize));
            case FrameLayout::RowTable:
                return i32(kBitmapHeaderSize + 4 * header.pixels.height);
            default:
                // The offset counts from the frame's own header, so it differs per frame: a pool
                // at 5000 and a frame at 1200 give 3800.
                return i32(i64(poolOffset_) - write_);
        }
    }

    // A row-coded frame is decoded to plain pixels, which take 36 + abs(row bytes) x
    // height bytes of the block whatever its stored size.
    i16 LoadRowCoded(u32 frame, BitmapHeader& header, u32 dataBytes) {
        // The subtraction cannot go below zero: write_ starts at a table end within the block, and
        // each frame is checked for room before write_ advances.
        if (!PlainLayoutFits(header, 1, blockSize_ - write_)) return kErrFormatUnknown;
        u32 decodedSize = u32(kBitmapHeaderSize + PlainPixelBytes(header));
        // The packed rows need a buffer of their own, because their place in the block is filled
        // with the decoded pixels.
        ConvertedBlock code;
        i16 result = code.Allocate(dataBytes);
        if (!result) result = Read(code.Bytes(), dataBytes);
        if (result) return result;
        u8* at = block_.Bytes() + write_;
        header.format = kBitmapPlain;
        header.pixels.pixelOffset = i32(TopRowOffset(header, kBitmapHeaderSize));
        // The header goes in before decoding, because the pixel buffer handed to UnpackRunRows is
        // derived from this copy, with its plain format and new pixel offset.
        WriteBitmapHeader(header, at);
        // Pixels that no run writes stay 0.
        std::memset(at + kBitmapHeaderSize, 0, decodedSize - kBitmapHeaderSize);
        BitmapHeader& decoded = *reinterpret_cast<BitmapHeader*>(at);
        if (!UnpackRunRows(code.Bytes(), code.Bytes() + dataBytes, ToPixelBuffer(decoded))) return kErrFormatUnknown;
        // The entry takes the decoded size in place of the stored one.
        SetEntry(frame, write_, decodedSize);
        write_ += decodedSize;
        return 0;
    }

    i16 LoadPool() {
        u8* header = block_.Bytes();
        if (!IsPooled(format_)) {
            // Without a pool nothing may point into one.
            StoreLE32(header + 16, 0);
            StoreLE32(header + 20, 0);
            return 0;
        }
        // The pool is loaded last: it must not overlap the frames' validated headers.
        if (poolOffset_ < write_) return kErrFormatUnknown;
        // The pool's bytes follow the last frame in the file, even where poolOffset_ leaves a gap
        // after it in the block. Load has already checked that the pool ends within the block.
        return Read(header + poolOffset_, poolSize_);
    }

    File& file_;
    u32 unread_;
    ConvertedBlock block_;
    u64 blockSize_ = 0;
    u32 frameCount_ = 0;
    u32 format_ = 0;
    u32 poolOffset_ = 0;
    u32 poolSize_ = 0;
    u32 write_ = 0;
};
}  // namespace

// size goes in as the stored size. It and data are set only once the whole load has succeeded, so
// a failure leaves data null and size as it was.
i16 ConvertAnimationResource(u32 type, u32, File* file, u32 offset, u32* size, void** data) {
    *data = nullptr;
    if (!file || !size) return kErrFileNotOpen;
    if (*size > kMaxBlockOffset) return kErrFormatUnknown;
    u32 folded = FoldTypeCode(type);
    if (folded != FourCC("ANIM") && folded != FourCC("ANMC")) return kErrFormatUnknown;
    return AnimationLoader(*file, *size).Load(folded == FourCC("ANIM"), offset, *size, data);
}
