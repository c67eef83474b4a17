/*
 * Presents a run-length coded block as an image without decoding it up front. Each constructor
 * finds the block in its own way and passes its extent to SetUp, which has it checked and then
 * takes size, palette, flags and blitter from its header. Hit tests and pixel lookups later turn a
 * shown point into a stored one and decode just as much of that row as they need.
 */
#include "engine/display/ResourceImage.h"

#include "engine/core/ResourceBlock.h"
#include "engine/core/ResourceSource.h"
#include "engine/display/BlitterRegistry.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "engine/display/PixelFormat.h"
#include "engine/resources/AnimationConverter.h"

namespace {

RleBlockExtent ResourceExtent(void* block) {
    RleBlockExtent extent;
    u32 size = 0;
    // Any failure gives an empty extent, which SetUpRleSource refuses, so the image simply stays
    // empty.
    if (!block || GetResourceInfo(block, nullptr, nullptr, 0, &size) != 0) return extent;
    extent.block = block;
    extent.size = size;
    return extent;
}

void* LoadResource(u32 type, const char* name) {
    void* data = nullptr;
    if (GetAppResource(type, name, &data) != 0) return nullptr;
    return data;
}

}  // namespace

ResourceImage::ResourceImage(u32 type, const char* name) : Image(0, 0, 0) {
    // Ownership does not depend on SetUp: a block that loads but is refused as an image is still
    // released by the destructor.
    owned = 1;
    block = LoadResource(type, name);
    SetUp(ResourceExtent(block));
}

ResourceImage::ResourceImage(void* b) : Image(0, 0, 0) {
    block = b;
    SetUp(ResourceExtent(block));
}

ResourceImage::ResourceImage(const RleBlockExtent& extent) : Image(0, 0, 0) {
    block = extent.block;
    SetUp(extent);
}

ResourceImage::~ResourceImage() {
    if (owned && block) ReleaseResource(block);
}

void ResourceImage::SetUp(const RleBlockExtent& extent) {
    // Set before the check, so that a refused block also leaves the image with a blitter.
    SetBlitter(::GetBlitter(kBlitterRle));
    if (!SetUpRleSource(extent, &rle)) return;
    const BitmapHeader& header = *rle.header;
    width = u16(header.pixels.width);
    height = u16(header.pixels.height);
    rect = Rect{header.left, header.top, header.right, header.bottom};
    const bool alpha = HasAlphaCodes(header.format);
    PaletteManager* palettes = DisplayPaletteManager();
    if (header.paletteId != 0 && palettes) {
        SetPaletteSlot(palettes->FindPalette(header.paletteId));
        Palette* palette = palettes->GetPalette(GetPaletteSlot());
        if (alpha && palette) palette->BuildBlendTable(false);
    }
    SetFormat(u8(8 * header.pixels.bytesPerPixel), ScreenIs565());
    flags = header.drawFlags;
    // Points into this very object, so it holds only while the image stays at its address. The
    // lookups test it before they read rle.
    source = &rle;
    if (alpha) SetBlitter(::GetBlitter(kBlitterRleBlended));
}

i32 ResourceImage::GetKind() { return 2; }

RlePixel ResourceImage::StoredPixel(const Point* p) const {
    if (!source || p->x < 0 || p->y < 0 || p->x >= width || p->y >= height) return {};
    // In a mirrored image 10 wide, shown column 2 is stored column 7.
    const i32 x = (flags & kImageMirrored) ? width - 1 - p->x : p->x;
    const i32 y = (flags & kImageFlipped) ? height - 1 - p->y : p->y;
    return RlePixelAt(rle, x, y);
}

bool ResourceImage::Contains(const Point* p) {
    if (!Image::Contains(p)) return false;
    if (!IsTransparent()) return true;
    const RlePixel pixel = StoredPixel(p);
    // Alpha pixels are reported as runs too, so one of index 0 does not count as hit.
    return pixel.kind == RlePixel::kLiteral || (pixel.kind == RlePixel::kRun && pixel.index != 0);
}

i16 ResourceImage::GetPixel(const Point* p, u8* index) {
    *index = StoredPixel(p).index;
    return 0;
}

bool ResourceImage::FindColorBounds(u8 colour, Rect* out) {
    // The box comes back in stored columns and rows, hence the ShownBounds step afterwards.
    if (!source || !RleColorBounds(rle, colour, out)) {
        *out = Rect{};
        return false;
    }
    *out = ShownBounds(*out);
    return true;
}

RleBlockExtent AnimationFrameExtent(AnimationHeader* animation, u32 frame) {
    RleBlockExtent extent;
    // The number is tested against the table before Frame is asked for it.
    if (!animation || frame >= animation->frameCount || !animation->Frame(frame)) return extent;
    extent.block = const_cast<BitmapHeader*>(animation->Frame(frame));
    extent.size = animation->Entry(frame).size;
    extent.pool = animation->Pool();
    extent.poolSize = animation->poolSize;
    return extent;
}
