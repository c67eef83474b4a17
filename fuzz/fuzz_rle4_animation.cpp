// Any bytes as an animation entry of 4-bit run-length frames, converted as the resource
// manager loads it, or as one frame block with its pool: every frame is drawn into both
// 16-bit layouts, whole, shifted and clipped, and its pixels read, mirrored too. A bad
// frame must come out empty; no read may leave the block or pool, no write the port.
#include <algorithm>
#include <vector>

#include "engine/core/ByteOrder.h"
#include "engine/display/ColorTable.h"
#include "engine/display/OffscreenBitmap.h"
#include "engine/display/ResourceImage.h"
#include "engine/resources/AnimationConverter.h"
#include "fuzz/FuzzConverterInput.h"
#include "game/rhythm/model/RleFrameImage.h"

namespace {

constexpr int kWidth = 48;
constexpr int kHeight = 24;

void DrawInto(RleFrameImage& image, bool green6, i16 x, i16 y, const Rect* clip) {
    std::vector<u8> memory(size_t(kWidth) * kHeight * 2);
    PixelBuffer pixels{memory.data(), kWidth, kHeight, 2, kWidth * 2};
    OffscreenBitmap target(&pixels, 0);
    target.SetFormat(16, green6);
    DrawPort port{&target, memory.data(), kWidth * 2};
    image.Draw(&port, x, y, clip);
}

u32 Exercise(RleFrameImage& image, u8 control) {
    const Rect clip{i16(control % 7), 1, i16(kWidth - control % 5), kHeight - 2};
    DrawInto(image, true, 0, 0, nullptr);
    DrawInto(image, false, i16(-(control % 11)), i16(control % 3 - 1), &clip);
    u32 sum = 0;
    for (u16 flags : {u16(0), u16(kImageMirrored | kImageFlipped)}) {
        image.flags = u16((image.flags & kImageTransparent) | flags);
        for (i16 y = -1; y <= i16(std::min<int>(image.height, 40)); ++y) {
            for (i16 x = -1; x <= i16(std::min<int>(image.width, 80)); ++x) {
                u8 v = 0;
                const Point p{x, y};
                image.GetPixel(&p, &v);
                if (v > 15) __builtin_trap();
                sum += v;
            }
        }
    }
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
    static u16 colours[256];
    gCurrentColorTable = colours;
    if (size < 3) return 0;
    volatile u32 sum = 0;
    if (data[0] & 2) {
        // One frame block and, behind it in memory of its own, its pool; bit 2 points the
        // frame's pool address at the pool.
        const size_t split = std::max<size_t>(LoadLE16(data + 1) % size, 3);
        std::vector<u8> block(data + 3, data + split);
        std::vector<u8> pool(data + split, data + size);
        if (block.size() >= kBitmapHeaderSize && (data[0] & 4))
            StoreLE32(block.data() + 16, u32(i32(pool.data() - block.data())));
        RleFrameImage image(RleBlockExtent{block.data(), u32(block.size()), pool.data(), u32(pool.size())});
        sum = sum + Exercise(image, data[0]);
        return 0;
    }
    const FuzzConversion c =
        FuzzConvert(data, size, FourCC("ANMC"), FourCC("ANIM"), FourCC(".amc"), ConvertAnimationResource);
    if (!c.converted) return 0;
    auto* animation = static_cast<AnimationHeader*>(c.block);
    for (u32 i = 0; i < animation->frameCount && i < 64; ++i) {
        RleFrameImage image(AnimationFrameExtent(animation, i));
        sum = sum + Exercise(image, u8(i * 37 + data[size - 1]));
    }
    FuzzRelease(c.block);
    return 0;
}
