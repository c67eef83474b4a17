// Any bytes as an 'ANMC' or 'ANIM' entry: the converter gives 0 with a block whose
// frame table, frames and pool lie inside it, or an error; never a bad access.
#include "engine/resources/AnimationConverter.h"
#include "fuzz/FuzzConverterInput.h"

namespace {
u32 TouchFrame(const AnimationHeader& a, const BitmapHeader& h) {
    if (h.format == kBitmapPlain && a.format != kAnimationPooledAlpha) return TouchPlainRows(h);
    // Run-length frames: their row table follows the header.
    return Touch(reinterpret_cast<const u8*>(&h) + 36, 4 * u64(h.pixels.height));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
    const FuzzConversion c =
        FuzzConvert(data, size, FourCC("ANMC"), FourCC("ANIM"), FourCC(".amc"), ConvertAnimationResource);
    if (!c.converted) return 0;
    const u32 reported = c.entrySize;
    const AnimationHeader& a = *static_cast<const AnimationHeader*>(c.block);
    const u8* start = static_cast<const u8*>(c.block);
    Require(24 + 8 * u64(a.frameCount) <= reported);
    volatile u32 sum = 0;
    for (u32 i = 0; i < a.frameCount; ++i) {
        const AnimationFrameEntry e = a.Entry(i);
        if (e.offset == 0) {
            Require(e.size < i);
            continue;
        }
        const BitmapHeader* h = a.Frame(i);
        if (!h) continue;
        Require(u64(e.offset) + e.size <= reported);
        sum = sum + TouchFrame(a, *h);
    }
    if (a.Pool()) sum = sum + Touch(a.Pool(), a.poolSize);
    Require(!a.Pool() || a.Pool() >= start + reported);
    FuzzRelease(c.block);
    return 0;
}
