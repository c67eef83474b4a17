// Any bytes as a run-length image block (offset rows, or a frame over a pool), set up
// and drawn by each run-length blitter into every destination it writes, clipped,
// mirrored, flipped and scaled; and its pixels, hit tests and colour bounds read.
// A bad block must come out empty; no read may leave the block or pool, no write the
// destination.
#include <cstring>
#include <vector>

#include "engine/core/ByteOrder.h"
#include "engine/display/BlitterRleBlended.h"
#include "engine/display/BlitterRleRemap.h"
#include "engine/display/ColorTable.h"
#include "engine/display/OffscreenBitmap.h"
#include "engine/display/ResourceImage.h"
#include "engine/startup/StandardServices.h"

namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 24;
constexpr size_t kControl = 16;

struct World {
    u16 colours[256];
    u32 blends[256];
    u8 shades[3 * 256];
    BlitterRleRemap remap;
    BlitterRleBlended blended;
    World() {
        for (u32 i = 0; i < 256; ++i) {
            colours[i] = u16(i * 257);
            blends[i] = Spread565(colours[i]);
            for (u32 k = 0; k < 3; ++k) shades[k * 256 + i] = u8(i >> (k + 1));
        }
        remap.shadeTable = shades;
        RegisterStandardBlitters();
        gCurrentColorTable = colours;
        gCurrentBlendTable = blends;
    }
};

i16 Signed(u8 v) { return i16(i8(v)); }

void Draw(ResourceImage& image, const u8* c, u8 depth, bool green6) {
    const int bpp = depth / 8;
    std::vector<u8> memory(size_t(kWidth) * kHeight * bpp);
    PixelBuffer pixels{memory.data(), kWidth, kHeight, u32(bpp), kWidth * bpp};
    OffscreenBitmap target(&pixels, 0);
    target.SetFormat(depth, green6);
    DrawPort port{&target, memory.data(), kWidth * bpp};
    const Rect clip{Signed(c[4]), Signed(c[5]), Signed(c[6]), Signed(c[7])};
    image.Draw(&port, Signed(c[2]), Signed(c[3]), (c[1] & 8) ? &clip : nullptr);
    const Rect dest{Signed(c[8]), Signed(c[9]), Signed(c[10]), Signed(c[11])};
    const Rect sourceExtent{0, 0, i16(c[12] % 64), i16(c[13] % 64)};
    const Point offset{i16(c[14] % 8 - 2), i16(c[15] % 8 - 2)};
    image.DrawScaled(&port, &dest, &clip, &dest, &sourceExtent, &offset);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
    static World world;
    if (size < kControl + 2) return 0;
    const u8* c = data;
    // The block (and, pooled, the pool behind it) in memory of exactly its size.
    std::vector<u8> bytes(data + kControl, data + size);
    const bool pooled = c[0] & 1;
    const u32 split = pooled ? u32(LoadLE16(c + 2) % (bytes.size() + 1)) : u32(bytes.size());
    if (pooled && (c[0] & 2) && split >= kBitmapHeaderSize) StoreLE32(bytes.data() + 16, split);
    RleBlockExtent extent{bytes.data(), split, pooled ? bytes.data() + split : nullptr, u32(bytes.size() - split)};
    ResourceImage image(extent);
    if (c[0] & 4) image.flags = c[1] & 7;

    Blitter* blitters[] = {image.GetBlitter(), &world.remap, &world.blended};
    world.blended.level = c[1] >> 2;
    image.SetBlitter(blitters[(c[0] >> 3) % 3]);
    const u8 depth = (c[0] & 0x20) ? 8 : 16;
    Draw(image, c, depth, c[0] & 0x40);

    u32 sum = 0;
    for (int i = 0; i < 8; ++i) {
        const Point p{i16(c[i] % (image.width + 2)), i16(c[15 - i] % (image.height + 2))};
        u8 index = 0;
        image.GetPixel(&p, &index);
        sum += index + image.Contains(&p);
    }
    Rect bounds;
    if (image.FindColorBounds(c[12], &bounds) && (bounds.right < bounds.left || bounds.bottom < bounds.top)) {
        __builtin_trap();
    }
    return int(sum & 0);
}
