/*
 * Copies ranges of colours in and out of a 256-entry table that is shared by pointer, and tells
 * the attached surface about each accepted write.
 */
#include "platform/sdl/SdlPalette.h"

#include <algorithm>

namespace platform {

namespace {

// An empty range is valid, even at 256; first 250 with count 6 just fits, while count 7 is
// refused.
bool ValidRange(int first, int count) { return first >= 0 && count >= 0 && first + count <= 256; }

}  // namespace

SdlPalette::SdlPalette(const PaletteColor colors[256]) : table_(std::make_shared<PaletteTable>()) {
    std::copy(colors, colors + 256, table_->colors.begin());
}

bool SdlPalette::SetEntries(int first, int count, const PaletteColor* colors) {
    if (!ValidRange(first, count)) return false;
    std::copy(colors, colors + count, table_->colors.begin() + first);
    // The hook is empty until a surface attaches, and calling an empty std::function would throw.
    // It runs after the copy so that the surface sees the new colours.
    if (table_->changed) table_->changed();
    return true;
}

bool SdlPalette::GetEntries(int first, int count, PaletteColor* out) const {
    if (!ValidRange(first, count)) return false;
    std::copy(table_->colors.begin() + first, table_->colors.begin() + first + count, out);
    return true;
}

}  // namespace platform
