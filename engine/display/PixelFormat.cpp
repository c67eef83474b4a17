/*
 * Returns the fixed channel layout of a pixel depth, in which each mask is the channel's bit count
 * moved up by its shift: 5 bits at shift 11 give 0xF800.
 */
#include "engine/display/PixelFormat.h"

PixelFormat PixelFormatFor(u8 depth, bool green6) {
    switch (depth) {
        case 16:
            if (green6) return {{5, 6, 5, 0}, {0xF800, 0x07E0, 0x001F, 0}, {11, 5, 0, 0}};
            return {{5, 5, 5, 1}, {0x7C00, 0x03E0, 0x001F, 0x8000}, {10, 5, 0, 15}};
        case 24:
            return {{8, 8, 8, 0}, {0xFF0000, 0x00FF00, 0x0000FF, 0}, {16, 8, 0, 0}};
        case 32:
            return {{8, 8, 8, 8}, {0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000}, {16, 8, 0, 24}};
        default:
            return {};  // palette indices and unused depths
    }
}
