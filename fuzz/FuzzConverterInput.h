#pragma once
// Fuzz inputs for the resource converters: the first byte picks one of two resource
// types, the rest is the stored entry, and after it lie bytes of a following entry
// that a converter must never read.
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "engine/core/MemAllocator.h"
#include "engine/core/ResourceBlock.h"
#include "engine/resources/BitmapHeader.h"
#include "engine/resources/ResourceManager.h"
#include "fuzz/FuzzTouch.h"
#include "tools/lib/MemoryFile.h"

inline void Require(bool condition) {
    if (!condition) std::abort();
}

// Reads every byte the header says a plain image spans.
inline u32 TouchPlainRows(const BitmapHeader& h) {
    u32 sum = 0;
    for (u32 y = 0; y < h.pixels.height; ++y)
        sum += Touch(h.Pixels() + i64(y) * h.pixels.rowBytes, u64(h.pixels.width) * h.pixels.bytesPerPixel);
    return sum;
}

// What the converter made of one input.
struct FuzzConversion {
    bool converted = false;  // false for an empty input or a refused entry
    u32 type = 0;
    u32 entrySize = 0;  // the entry's size, as the converter reported it back
    void* block = nullptr;
};

// Converts the input as `oddType` when its first byte is odd, else as `evenType`. A
// converter may read only the entry, and one that refuses it must leave no block and
// nothing allocated.
inline FuzzConversion FuzzConvert(const u8* data, size_t size, u32 evenType, u32 oddType, u32 extension,
                                  ResourceConverter convert) {
    static MemAllocator allocator("Fuzz");
    gDefaultAllocator = &allocator;
    FuzzConversion out;
    if (size < 1) return out;
    out.type = data[0] & 1 ? oddType : evenType;
    std::vector<u8> entry(data + 1, data + size);
    std::vector<u8> bytes = entry;
    bytes.resize(entry.size() + 64, 0x77);
    MemoryFile file(bytes);
    out.entrySize = u32(entry.size());
    const i16 result = convert(out.type, extension, &file, 0, &out.entrySize, &out.block);
    Require(file.ReadEnd() <= entry.size());
    out.converted = result == 0;
    if (!out.converted) Require(out.block == nullptr && allocator.BytesInUse() == 0);
    return out;
}

// Releases a converted block; nothing may stay allocated after it.
inline void FuzzRelease(void* block) {
    ReleaseResource(block);
    Require(gDefaultAllocator->BytesInUse() == 0);
}
