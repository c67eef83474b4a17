#pragma once
// Colour and blend tables of a test's own for one 16-bit layout, current while they
// live: every index has its own colour, so a wrong lookup shows.
#include "engine/core/Types.h"
#include "engine/display/ColorTable.h"

struct ColourTables {
    explicit ColourTables(bool g6) {
        for (u32 i = 0; i < 256; ++i) {
            colours[i] = g6 ? u16(((i * 37) & 31) << 11 | ((i * 13 + 5) & 63) << 5 | ((i * 7 + 1) & 31))
                            : u16(((i * 37) & 31) << 10 | ((i * 11 + 3) & 31) << 5 | ((i * 7 + 1) & 31));
            blend[i] = g6 ? Spread565(colours[i]) : Spread555(colours[i]);
        }
        gCurrentColorTable = colours;
        gCurrentBlendTable = blend;
    }
    ~ColourTables() {
        gCurrentColorTable = nullptr;
        gCurrentBlendTable = nullptr;
    }
    ColourTables(const ColourTables&) = delete;
    ColourTables& operator=(const ColourTables&) = delete;

    u16 colours[256];
    u32 blend[256];
};
