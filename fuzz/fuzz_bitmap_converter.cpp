// Any bytes as a 'BMPX' or 'BMPC' entry: the converter gives 0 with a block whose
// pixels lie inside it, or an error; never a bad access.
#include <cstdlib>
#include <vector>

#include "engine/core/MemAllocator.h"
#include "engine/core/ResourceBlock.h"
#include "engine/resources/BitmapConverter.h"
#include "engine/resources/BitmapHeader.h"
#include "tools/lib/MemoryFile.h"

namespace {
void Require(bool condition) {
    if (!condition) std::abort();
}

// Reads every byte the header says the image spans; a byte outside the block trips ASan.
u32 TouchPlainRows(const BitmapHeader& h) {
    u32 sum = 0;
    for (u32 y = 0; y < h.pixels.height; ++y) {
        const u8* row = h.Pixels() + i64(y) * h.pixels.rowBytes;
        for (u32 x = 0; x < h.pixels.width * h.pixels.bytesPerPixel; ++x) sum += row[x];
    }
    return sum;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
    static MemAllocator allocator("Fuzz");
    gDefaultAllocator = &allocator;
    if (size < 1) return 0;
    u32 type = data[0] & 1 ? FourCC("BMPC") : FourCC("BMPX");
    std::vector<u8> entry(data + 1, data + size);
    // Bytes of a following entry: a converter must never read them.
    std::vector<u8> bytes = entry;
    bytes.resize(entry.size() + 64, 0x77);
    MemoryFile file(bytes);
    u32 entrySize = u32(entry.size());
    void* block = nullptr;
    i16 result = ConvertBitmapResource(type, FourCC(".bmc"), &file, 0, &entrySize, &block);
    Require(file.ReadEnd() <= entry.size());
    if (result != 0) {
        Require(block == nullptr && allocator.BytesInUse() == 0);
        return 0;
    }
    const BitmapHeader& h = *static_cast<const BitmapHeader*>(block);
    if (type == FourCC("BMPX")) {
        Require(h.format == kBitmapPlain);
        volatile u32 sum = TouchPlainRows(h);
        (void)sum;
    } else {
        Require(h.format == kBitmapRowCodedWithTable || h.format == kBitmapRunLengthAlpha);
        Require(h.Pixels() == static_cast<const u8*>(block) + 36 + 4 * u64(h.pixels.height));
        Require(36 + 4 * u64(h.pixels.height) <= entrySize);
    }
    ReleaseResource(block);
    Require(allocator.BytesInUse() == 0);
    return 0;
}
