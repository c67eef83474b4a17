// Any bytes as an 'ANMC' or 'ANIM' entry: the converter gives 0 with a block whose
// frame table, frames and pool lie inside it, or an error; never a bad access.
#include <cstdlib>
#include <vector>

#include "engine/core/MemAllocator.h"
#include "engine/core/ResourceBlock.h"
#include "engine/resources/AnimationConverter.h"
#include "tools/lib/MemoryFile.h"

namespace {
void Require(bool condition) {
    if (!condition) std::abort();
}

u32 Touch(const u8* p, u64 n) {
    u32 sum = 0;
    for (u64 i = 0; i < n; ++i) sum += p[i];
    return sum;
}

u32 TouchFrame(const AnimationHeader& a, const BitmapHeader& h) {
    if (h.format == kBitmapPlain && a.format != kAnimationPooledAlpha) {
        u32 sum = 0;
        for (u32 y = 0; y < h.pixels.height; ++y)
            sum += Touch(h.Pixels() + i64(y) * h.pixels.rowBytes, u64(h.pixels.width) * h.pixels.bytesPerPixel);
        return sum;
    }
    // Run-length frames: their row table follows the header.
    return Touch(reinterpret_cast<const u8*>(&h) + 36, 4 * u64(h.pixels.height));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
    static MemAllocator allocator("Fuzz");
    gDefaultAllocator = &allocator;
    if (size < 1) return 0;
    u32 type = data[0] & 1 ? FourCC("ANIM") : FourCC("ANMC");
    std::vector<u8> entry(data + 1, data + size);
    // Bytes of a following entry: a converter must never read them.
    std::vector<u8> bytes = entry;
    bytes.resize(entry.size() + 64, 0x77);
    MemoryFile file(bytes);
    u32 reported = u32(entry.size());
    void* block = nullptr;
    i16 result = ConvertAnimationResource(type, FourCC(".amc"), &file, 0, &reported, &block);
    Require(file.ReadEnd() <= entry.size());
    if (result != 0) {
        Require(block == nullptr && allocator.BytesInUse() == 0);
        return 0;
    }
    const AnimationHeader& a = *static_cast<const AnimationHeader*>(block);
    const u8* start = static_cast<const u8*>(block);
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
    ReleaseResource(block);
    Require(allocator.BytesInUse() == 0);
    return 0;
}
