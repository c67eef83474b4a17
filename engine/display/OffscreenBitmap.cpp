#include "engine/display/OffscreenBitmap.h"

#include "engine/core/BlockUtils.h"
#include "engine/core/MemAllocator.h"
#include "engine/core/ResourceBlock.h"
#include "engine/core/ResourceSource.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "engine/resources/BitmapHeader.h"

namespace {
u16 Span(i16 lo, i16 hi) { return hi > lo ? u16(hi - lo) : 0; }

// Whether the plain rows a block's header describes lie inside its `size` bytes (from
// the header on). Blocks of other kinds, such as run-length images, do not pass.
bool PixelsInsideBlock(const BitmapHeader* h, u32 size) {
    if (size < kBitmapHeaderSize) return false;
    const StoredPixelBuffer& p = h->pixels;
    if (p.bytesPerPixel < 1 || p.bytesPerPixel > 4) return false;
    const i64 rowBytes = p.rowBytes < 0 ? -i64(p.rowBytes) : i64(p.rowBytes);
    if (rowBytes < i64(p.width) * p.bytesPerPixel) return false;
    const i64 span = rowBytes * p.height;
    const i64 lowest = p.pixelOffset - (p.rowBytes < 0 && p.height > 0 ? rowBytes * (p.height - 1) : 0);
    return lowest >= i64(kBitmapHeaderSize) && lowest + span <= i64(size);
}
}  // namespace

i32 OffscreenBitmap::RowBytesFor(u16 w, u8 d) { return ((i32(w) * (d / 8)) + 3) & ~3; }

OffscreenBitmap::OffscreenBitmap(u16 w, u16 h, u8 d, u16 f) : Bitmap(w, h, d) {
    flags = f;
    AllocatePixels();
    SelectBlitter();
}

OffscreenBitmap::OffscreenBitmap(Image* from, const Rect* r, u16 f)
    : Bitmap(Span(r->left, r->right), Span(r->top, r->bottom), from->depth) {
    flags = f;
    rect.left = from->rect.left;
    rect.top = from->rect.top;
    AllocatePixels();
    u8* pixels = nullptr;
    i32 rowBytes = 0;
    if (!Lock(&pixels, &rowBytes)) return;
    if (pixels) {
        // Cleared first: parts outside the source, and the source's transparent pixels,
        // are never drawn.
        BlockFill(pixels, 0, u32(rowBytes) * height);
        DrawPort port{this, pixels, rowBytes};
        from->Draw(&port, i16(-r->left), i16(-r->top), nullptr);
    }
    SelectBlitter();
    Unlock();
}

OffscreenBitmap::OffscreenBitmap(u32 type, const char* name) : Bitmap(0, 0, 0) {
    ownsPixels = 1;
    ownsBlock = 1;
    if (GetAppResource(type, name, &block) != 0) {
        block = nullptr;  // stays 0 by 0 without pixels or blitter
        return;
    }
    // Stored data must not lead the pixel pointer outside the block: a block that is not
    // plain rows gives the same empty image, and goes with the bitmap all the same.
    u32 size = 0;
    GetResourceInfo(block, nullptr, nullptr, 0, &size);
    if (PixelsInsideBlock(static_cast<const BitmapHeader*>(block), size)) InitFromBlock();
}

OffscreenBitmap::OffscreenBitmap(void* b, u8 owned) : Bitmap(0, 0, 0) {
    block = b;
    ownsBlock = owned;
    if (block) InitFromBlock();
}

OffscreenBitmap::OffscreenBitmap(const PixelBuffer* pixels, u16 f)
    : Bitmap(u16(pixels->width), u16(pixels->height), u8(pixels->bytesPerPixel * 8)) {
    buffer = *pixels;
    flags = f;
    SelectBlitter();
}

OffscreenBitmap::~OffscreenBitmap() {
    if (block && ownsBlock) {
        ReleaseResource(block);  // the pixels live inside it
    } else if (buffer.pixels && ownsPixels) {
        MemFree(buffer.pixels);
    }
}

bool OffscreenBitmap::Lock(u8** pixels, i32* rowBytes) {
    *pixels = buffer.pixels;
    *rowBytes = buffer.rowBytes;
    return true;
}

bool OffscreenBitmap::Unlock() { return true; }

void OffscreenBitmap::AllocatePixels() {
    ownsPixels = 1;
    buffer.width = width;
    buffer.height = height;
    buffer.bytesPerPixel = depth / 8;
    buffer.rowBytes = RowBytesFor(width, depth);
    buffer.pixels = static_cast<u8*>(AllocateDisplayMemory(u32(buffer.rowBytes) * height));
}

void OffscreenBitmap::InitFromBlock() {
    auto* header = static_cast<BitmapHeader*>(block);
    flags = header->drawFlags;
    buffer = ToPixelBuffer(*header);
    width = u16(buffer.width);
    height = u16(buffer.height);
    SetFormat(u8(buffer.bytesPerPixel * 8), ScreenIs565());
    rect = Rect{header->left, header->top, header->right, header->bottom};
    if (header->paletteId != 0) {
        PaletteManager* palettes = DisplayPaletteManager();
        SetPaletteSlot(palettes ? palettes->FindPalette(header->paletteId) : 0);
    }
    SelectBlitter();
}
