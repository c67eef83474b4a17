/*
 * Holds a private copy of a palette's colours and the lookup tables derived from them for drawing
 * on 16-bit screens. The constructor builds the 16-bit table at the display's current brightness;
 * the blend table is made on request from that table. After a change of brightness or screen
 * layout, Build16BitTable therefore has to run before BuildBlendTable is asked to rebuild.
 */
#include "engine/display/Palette.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Crc32.h"
#include "engine/core/MemAllocator.h"
#include "engine/display/ColorTable.h"
#include "engine/display/DisplayLink.h"

namespace {
template <class T>
T* AllocateArray(u32 n) {
    return static_cast<T*>(AllocateDisplayMemory(u32(n * sizeof(T))));
}
}  // namespace

Palette::Palette(u32 n, const PaletteEntry* entries) : count(n) {
    if (count && entries) {
        colors = AllocateArray<PaletteEntry>(count);
        if (colors) std::memcpy(colors, entries, count * sizeof(PaletteEntry));
    }
    // Keeps count at 0 whenever there is no colour copy, so no later loop or comparison reads
    // through null.
    if (!colors) count = 0;
    table16 = AllocateArray<u16>(std::max(count, kPaletteTableSize));
    Build16BitTable();
}

Palette::~Palette() {
    MemFree(colors);
    MemFree(table16);
    MemFree(blendTable);
}

void Palette::Build16BitTable() {
    level = ClampBrightness(DisplayFadeLevel());
    // Taken from the unscaled colours, so brightness does not change it, and set before the table
    // check so that Equals works without a table.
    id = CalcCRC32(reinterpret_cast<const u8*>(colors), count * u32(sizeof(PaletteEntry)));
    if (!table16) return;
    const u8 greenBits = ScreenGreenBits();
    for (u32 i = 0; i < count; ++i) {
        table16[i] = ScreenPixel(colors[i].red, colors[i].green, colors[i].blue, level, greenBits);
    }
    // Indices past a short palette show the default colour rather than stray memory.
    const PaletteEntry missing;
    const u16 filler = ScreenPixel(missing.red, missing.green, missing.blue, level, greenBits);
    for (u32 i = count; i < kPaletteTableSize; ++i) table16[i] = filler;
}

void Palette::BuildBlendTable(bool rebuild) {
    if (blendTable && !rebuild) return;
    const u32 size = std::max(count, kPaletteTableSize);
    const u8 greenBits = ScreenGreenBits();
    if (!blendTable) {
        blendTable = AllocateArray<u32>(size);
        if (!blendTable) return;
        // Covers the indices past a short palette once; a rebuild rewrites only the first count
        // entries.
        std::fill(blendTable, blendTable + size, BlendFiller(greenBits));
    }
    if (!table16) return;
    for (u32 i = 0; i < count; ++i) blendTable[i] = SpreadPixel(table16[i], greenBits);
}

bool Palette::Equals(const Palette* other) const {
    // A differing checksum rejects cheaply, and the count test keeps the byte comparison inside
    // the other palette's colours. Matching checksums alone do not prove equality, so the colours
    // decide.
    if (!other || other->id != id || other->count < count) return false;
    return count == 0 || std::memcmp(colors, other->colors, count * sizeof(PaletteEntry)) == 0;
}
