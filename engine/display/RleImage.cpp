/*
 * Sets up an image over a frame's bitmap block: the constructor takes the size, depth and flags
 * from the header and points data and rowTable into the block, and a subclass then supplies the
 * drawing and pixel lookup that the methods here call.
 */
#include "engine/display/RleImage.h"

#include "engine/display/DisplayLink.h"
#include "engine/resources/BitmapHeader.h"

RleImage::RleImage(void* b) : Image(0, 0, 0), block(b) {
    // A null block leaves data and rowTable null.
    if (!block) return;
    auto* bytes = static_cast<u8*>(block);
    const auto* header = reinterpret_cast<const BitmapHeader*>(bytes);
    width = u16(header->pixels.width);
    height = u16(header->pixels.height);
    rect = Rect{0, 0, i16(width), i16(height)};  // the header's rectangle is not read
    SetFormat(u8(8 * header->pixels.bytesPerPixel), ScreenIs565());
    flags = header->drawFlags;
    rowTable = bytes + kBitmapHeaderSize;
    switch (header->format) {
        case kBitmapRunLengthPooled:
            data = header->Pixels();
            break;
        case kBitmapRowCodedWithTable:
            data = rowTable + 4 * size_t(header->pixels.height);
            break;
        case kBitmapPlain:
            data = bytes + kBitmapHeaderSize;
            // With a negative row step, row 0 is the last one stored, so data starts there and
            // each step goes back: 3 rows of -8 bytes start 16 bytes in.
            if (header->pixels.rowBytes < 0 && header->pixels.height > 0)
                data += size_t(-i64(header->pixels.rowBytes)) * (header->pixels.height - 1);
            break;
        default:
            data = rowTable;
            break;
    }
}

RleImage::~RleImage() = default;

bool RleImage::DrawScaled(DrawPort* port, const Rect* dest, const Rect* clip, const Rect*, const Rect*, const Point*) {
    return Draw(port, dest->left, dest->top, clip);
}

i32 RleImage::GetKind() { return 1; }

bool RleImage::Contains(const Point* p) {
    if (!Image::Contains(p)) return false;
    if (!IsTransparent()) return true;
    u8 value = 0;
    return GetPixel(p, &value) == 0 && value != 0;
}
