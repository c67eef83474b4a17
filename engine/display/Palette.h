#pragma once
// A palette of colours with its 16-bit screen colour table and, on demand, its blend
// table (each colour's screen pixel in spread form).
#include "engine/core/Types.h"

struct PaletteEntry {
    u8 red = 255;
    u8 green = 0;
    u8 blue = 255;
    u8 flags = 0;  // 0 in every palette the engine builds
};
static_assert(sizeof(PaletteEntry) == 4);

// Blitters index the tables with any byte, so both always have room for 256 entries,
// also for a palette of fewer colours.
constexpr u32 kPaletteTableSize = 256;

class Palette {
  public:
    // Copies the colours and builds the 16-bit table; the blend table waits until
    // someone blends with this palette.
    Palette(u32 count, const PaletteEntry* colors);
    ~Palette();
    Palette(const Palette&) = delete;
    Palette& operator=(const Palette&) = delete;

    // Rebuilds the 16-bit table at the display's brightness level and the screen's
    // layout, and recomputes the id.
    void Build16BitTable();
    // Makes the blend table when it is missing, or remakes it when rebuild is set.
    void BuildBlendTable(bool rebuild);
    // Same id and the same colours byte for byte.
    bool Equals(const Palette* other) const;

    u32 count = 0;
    PaletteEntry* colors = nullptr;
    u16* table16 = nullptr;
    u32* blendTable = nullptr;
    u32 id = 0;  // CRC-32 of the colours: equal palettes have equal ids
    double level = 1.0;
};
