/*
 * Clips or scales a run-length picture into a port, then hands each destination row to a member
 * function chosen once per draw by depth, green-channel width, direction and, when scaling, by
 * whether stepX is 0. The 16-bit rows funnel into Row16 and ScaledRow16, which, like the 8-bit
 * rows, pair a small pixel rule with the shared row walkers; the rule says which indices are
 * hidden and what gets written. Both entry points store greenBits before they choose a row, so the
 * choice follows the port of the current draw. A 16-bit draw needs a colour table selected
 * beforehand; without one it reports success and shows nothing.
 */
#include "engine/display/BlitterRle.h"

#include <cstddef>

#include "engine/display/ColorTable.h"
#include "engine/display/Image.h"
#include "engine/display/PixelFormat.h"
#include "engine/display/RleRowWalker.h"

namespace {

bool Keyed(u16 flags) { return (flags & kImageTransparent) != 0; }
bool Mirrored(u16 flags) { return (flags & kImageMirrored) != 0; }

// Index bytes as they are; a run or alpha pixel of index 0 is skipped when keyed.
struct PlainRule8 {
    static constexpr int kBytes = 1;
    // True because the byte written is the index itself; PlainRule16 says false, as its pixels are
    // two-byte table entries.
    static constexpr bool kCopiesIndices = true;
    bool keyed;
    bool Hidden(u8 index) const { return keyed && index == 0; }
    // Alpha codes are ignored, so pixels under a partial code are drawn at full strength.
    void Alpha(u8) {}
    u8 RunValue(u8 index) const { return index; }
    void Put(u8* d, u8 index) { *d = index; }
    void PutLiteral(u8* d, u8 index) { *d = index; }
};

// Each index through the current colour table, which is in the screen's layout.
struct PlainRule16 {
    static constexpr int kBytes = 2;
    static constexpr bool kCopiesIndices = false;
    const u16* table;
    bool keyed;
    bool Hidden(u8 index) const { return keyed && index == 0; }
    void Alpha(u8) {}
    u16 RunValue(u8 index) const { return table[index]; }
    void Put(u8* d, u8 index) { rle_walk::Store(d, table[index]); }
    void PutLiteral(u8* d, u8 index) { rle_walk::Store(d, table[index]); }
};

}  // namespace

BlitterRle::~BlitterRle() = default;

i32 BlitterRle::GetKind() { return 2; }

const RleSource* BlitterRle::Drawable(void* source, const DrawPort* port) const {
    const auto* rle = static_cast<const RleSource*>(source);
    // Blit and BlitScaled read the header's size straight after this call, so a source without a
    // header has to stop here. Both treat null as a finished draw and return true.
    if (!rle || !rle->header || !port->pixels) return nullptr;
    // 16-bit pixels come from the selected palette; without one nothing can be shown.
    if (port->image->depth == 16 && !gCurrentColorTable) return nullptr;
    return rle;
}

// Any depth but 16 gets the 8-bit row, which is right because Blit has already refused everything
// except 8 and 16. No direction is chosen for BlitRow8, as it reads the mirrored flag itself. The
// pointers name virtual functions, so a call through them reaches a derived class's override.
BlitterRle::Row BlitterRle::RowFor(u8 depth, bool mirrored) const {
    if (depth != 16) return &BlitterRle::BlitRow8;
    if (mirrored) return greenBits == 5 ? &BlitterRle::BlitRowMirrored555 : &BlitterRle::BlitRowMirrored565;
    return greenBits == 5 ? &BlitterRle::BlitRow555 : &BlitterRle::BlitRow565;
}

BlitterRle::ScaledRow BlitterRle::ScaledRowFor(u8 depth, bool mirrored, bool enlarge) const {
    if (depth == 8) return &BlitterRle::StretchRow8;
    const bool l555 = greenBits == 5;
    if (enlarge) {
        if (mirrored)
            return l555 ? &BlitterRle::StretchRowEnlargeMirrored555 : &BlitterRle::StretchRowEnlargeMirrored565;
        return l555 ? &BlitterRle::StretchRowEnlarge555 : &BlitterRle::StretchRowEnlarge565;
    }
    if (mirrored) return l555 ? &BlitterRle::StretchRowReduceMirrored555 : &BlitterRle::StretchRowReduceMirrored565;
    return l555 ? &BlitterRle::StretchRowReduce555 : &BlitterRle::StretchRowReduce565;
}

bool BlitterRle::Blit(void* source, u16 flags, DrawPort* port, i32 x, i32 y, const Rect* clipped) {
    const u8 depth = port->image->depth;
    if (depth != 8 && depth != 16) return false;
    // Stored before the source is checked, so it describes this port even when nothing gets drawn.
    // It is state of the blitter that each accepted draw overwrites, and RowFor reads it below.
    greenBits = port->image->channelBits[kGreen];
    const RleSource* rle = Drawable(source, port);
    if (!rle) return true;

    const i32 w = i32(rle->header->pixels.width);
    const i32 h = i32(rle->header->pixels.height);
    const ClippedPlacement placed = ClipPlacement(x, y, w, h, clipped);
    if (placed.columns <= 0 || placed.rows <= 0) return true;
    x = placed.x;
    y = placed.y;
    i32 skipX = placed.skipX;
    const i32 skipY = placed.skipY;
    const i32 columns = placed.columns;
    const i32 rows = placed.rows;
    const bool mirrored = Mirrored(flags);
    const bool flipped = (flags & kImageFlipped) != 0;
    // skipX was counted from the left edge of the picture as shown, but a mirrored picture shows
    // its last source column there. With w = 10, skipX = 3 and columns = 5 the new value is 10 - 3
    // - 5 = 2: source columns 2 to 6 are drawn, with column 6 at the left end.
    if (mirrored) skipX = w - skipX - columns;
    // Flipping turns the source order round while the destination still runs downwards. With h = 8
    // and skipY = 2, reading starts at row 8 - 1 - 2 = 5 and goes on to 4, 3 and so on.
    i32 sourceRow = flipped ? h - 1 - skipY : skipY;
    const i32 rowStep = flipped ? -1 : 1;

    const std::ptrdiff_t bytes = depth / 8;
    u8* dst = port->pixels + std::ptrdiff_t(y) * port->rowBytes + std::ptrdiff_t(x) * bytes;
    // Mirrored rows are written from right to left, so dst has to be the span's last pixel: 5
    // columns of 2 bytes move it on by 8. Adding rowBytes then carries that right end from row to
    // row.
    if (mirrored) dst += std::ptrdiff_t(columns - 1) * bytes;
    const Row row = RowFor(depth, mirrored);
    for (i32 i = 0; i < rows; ++i) {
        (this->*row)(rle, flags, skipX, columns, sourceRow, dst);
        dst += port->rowBytes;
        sourceRow += rowStep;
    }
    return true;
}

bool BlitterRle::BlitScaled(void* source, u16 flags, DrawPort* port, const Rect* dest, const Rect* clipped,
                            const Rect* extent, const Rect* sourceExtent, const Point* sourceOffset) {
    const u8 depth = port->image->depth;
    if (depth != 8 && depth != 16) return false;
    greenBits = port->image->channelBits[kGreen];
    const RleSource* rle = Drawable(source, port);
    if (!rle) return true;

    const BitmapHeader& header = *rle->header;
    StretchSetup setup;
    SetupStretchBlit(&setup, u16(header.pixels.width), u16(header.pixels.height), u32(header.pixels.rowBytes), flags,
                     port, dest, clipped, extent, sourceExtent, sourceOffset);
    if (setup.countX <= 0 || setup.countY <= 0) return true;

    const std::ptrdiff_t bytes = depth / 8;
    // The set-up's offsets count from the clip's corner, so clipped must point to a rectangle
    // here.
    u8* dst = port->pixels + std::ptrdiff_t(clipped->top + setup.dstOffsetY) * port->rowBytes +
              std::ptrdiff_t(clipped->left + setup.dstOffsetX) * bytes;
    // Unlike Blit, a flipped scaled picture keeps its source order and is written with a negative
    // destination step, so dstOffsetY has to name the row where writing begins. Converting
    // rowBytes before negating it keeps the step negative even if the field is unsigned.
    const std::ptrdiff_t rowStep = setup.flipped ? -std::ptrdiff_t(port->rowBytes) : port->rowBytes;
    const ScaledRow row = ScaledRowFor(depth, Mirrored(flags), setup.stepX == 0);
    const i32 height = i32(header.pixels.height);
    i32 sourceRow = setup.startY;
    i32 acc = setup.accY;
    // The test against height keeps the walk inside the picture whatever countY says; destination
    // rows left over after the last source row stay as they were.
    for (i32 i = 0; i < setup.countY && sourceRow < height; ++i) {
        (this->*row)(&setup, rle, flags, setup.startX, setup.sourceWidth, sourceRow, dst);
        dst += rowStep;
        // sourceRow and acc are one position in two parts: both start from the set-up and both
        // must carry over to the next row.
        StretchAdvance(&sourceRow, &acc, setup.stepY, setup.remY, setup.extentHeight);
    }
    return true;
}

void BlitterRle::BlitRow8(const RleSource* source, u16 flags, i32 firstColumn, i32 columns, i32 row, u8* dst) {
    // Blit placed dst at the left or right end by this same flag, so the direction walked and the
    // starting pixel agree.
    WalkRleRowEither(Mirrored(flags), *source, firstColumn, columns, row, dst, PlainRule8{Keyed(flags)});
}

void BlitterRle::StretchRow8(const StretchSetup* setup, const RleSource* source, u16 flags, i32 startX, u16 sourceWidth,
                             i32 row, u8* dst) {
    WalkRleRowScaledEither(Mirrored(flags), *setup, *source, startX, sourceWidth, row, dst, PlainRule8{Keyed(flags)});
}

// The colour table is already in the screen's layout, so both layouts draw alike.
void BlitterRle::Row16(const RleSource* source, u16 flags, i32 firstColumn, i32 columns, i32 row, u8* dst, u8,
                       bool mirrored) {
    // Drawable has already turned away a null colour table at this depth, so the rule can index it
    // without a test.
    WalkRleRowEither(mirrored, *source, firstColumn, columns, row, dst, PlainRule16{gCurrentColorTable, Keyed(flags)});
}

void BlitterRle::ScaledRow16(const StretchSetup* setup, const RleSource* source, u16 flags, i32 startX, u16 sourceWidth,
                             i32 row, u8* dst, u8, bool mirrored) {
    WalkRleRowScaledEither(mirrored, *setup, *source, startX, sourceWidth, row, dst,
                           PlainRule16{gCurrentColorTable, Keyed(flags)});
}

void BlitterRle::BlitRow555(const RleSource* s, u16 flags, i32 first, i32 columns, i32 row, u8* dst) {
    // The green bits make no difference to this class's own Row16, but the blended blitter's
    // override picks its mixing arithmetic by them.
    Row16(s, flags, first, columns, row, dst, 5, false);
}
void BlitterRle::BlitRow565(const RleSource* s, u16 flags, i32 first, i32 columns, i32 row, u8* dst) {
    Row16(s, flags, first, columns, row, dst, 6, false);
}
void BlitterRle::BlitRowMirrored555(const RleSource* s, u16 flags, i32 first, i32 columns, i32 row, u8* dst) {
    Row16(s, flags, first, columns, row, dst, 5, true);
}
void BlitterRle::BlitRowMirrored565(const RleSource* s, u16 flags, i32 first, i32 columns, i32 row, u8* dst) {
    Row16(s, flags, first, columns, row, dst, 6, true);
}
// Makes the same call as StretchRowReduceMirrored555: the set-up passed along carries the steps,
// so enlarging and reducing need no separate code here, though a derived class can override either
// alone.
void BlitterRle::StretchRowEnlargeMirrored555(const StretchSetup* st, const RleSource* s, u16 flags, i32 startX,
                                              u16 sourceWidth, i32 row, u8* dst) {
    ScaledRow16(st, s, flags, startX, sourceWidth, row, dst, 5, true);
}
void BlitterRle::StretchRowEnlargeMirrored565(const StretchSetup* st, const RleSource* s, u16 flags, i32 startX,
                                              u16 sourceWidth, i32 row, u8* dst) {
    ScaledRow16(st, s, flags, startX, sourceWidth, row, dst, 6, true);
}
void BlitterRle::StretchRowEnlarge555(const StretchSetup* st, const RleSource* s, u16 flags, i32 startX,
                                      u16 sourceWidth, i32 row, u8* dst) {
    ScaledRow16(st, s, flags, startX, sourceWidth, row, dst, 5, false);
}
void BlitterRle::StretchRowEnlarge565(const StretchSetup* st, const RleSource* s, u16 flags, i32 startX,
                                      u16 sourceWidth, i32 row, u8* dst) {
    ScaledRow16(st, s, flags, startX, sourceWidth, row, dst, 6, false);
}
void BlitterRle::StretchRowReduceMirrored555(const StretchSetup* st, const RleSource* s, u16 flags, i32 startX,
                                             u16 sourceWidth, i32 row, u8* dst) {
    ScaledRow16(st, s, flags, startX, sourceWidth, row, dst, 5, true);
}
void BlitterRle::StretchRowReduceMirrored565(const StretchSetup* st, const RleSource* s, u16 flags, i32 startX,
                                             u16 sourceWidth, i32 row, u8* dst) {
    ScaledRow16(st, s, flags, startX, sourceWidth, row, dst, 6, true);
}
void BlitterRle::StretchRowReduce555(const StretchSetup* st, const RleSource* s, u16 flags, i32 startX, u16 sourceWidth,
                                     i32 row, u8* dst) {
    ScaledRow16(st, s, flags, startX, sourceWidth, row, dst, 5, false);
}
void BlitterRle::StretchRowReduce565(const StretchSetup* st, const RleSource* s, u16 flags, i32 startX, u16 sourceWidth,
                                     i32 row, u8* dst) {
    ScaledRow16(st, s, flags, startX, sourceWidth, row, dst, 6, false);
}
