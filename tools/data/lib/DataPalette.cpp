/*
 * Fills a 256-colour table through checked writes and flattens it to bytes; the constructor plants
 * a mark made from the name, which Set then refuses to overwrite.
 */
#include "tools/data/lib/DataPalette.h"

#include <cmath>

#include "tools/data/lib/DataError.h"
#include "tools/data/lib/Seed.h"

Rgb Mix(Rgb a, Rgb b, double t) {
    auto mix = [t](u8 x, u8 y) { return u8(std::lround(x + (double(y) - x) * t)); };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

bool IsDrawableIndex(u8 index) { return !(index >= 1 && index <= 3) && index != 254; }

DataPalette::DataPalette(const std::string& name) : name_(name) {
    const u32 mark = SeedOf(name);
    entries_[254] = {u8(mark), u8(mark >> 8), u8(mark >> 16)};
}

void DataPalette::Set(u8 index, Rgb colour) {
    // Index 0 may be drawn with, as the hidden pixel, but takes no colour, hence the extra test.
    if (index == 0 || !IsDrawableIndex(index)) {
        throw DataError(name_ + ": entry " + std::to_string(index) + " is reserved (0 hidden, 1-3 shades, 254 mark)");
    }
    entries_[index] = colour;
}

void DataPalette::Ramp(u8 first, u8 count, Rgb a, Rgb b) {
    // Dividing by count - 1 makes the last entry exactly b; a single entry gets a.
    for (u32 i = 0; i < count; ++i) Set(u8(first + i), Mix(a, b, count > 1 ? double(i) / (count - 1) : 0.0));
}

std::vector<u8> DataPalette::ActBytes() const {
    std::vector<u8> bytes;
    bytes.reserve(768);
    for (const Rgb& c : entries_) bytes.insert(bytes.end(), {c.r, c.g, c.b});
    return bytes;
}
