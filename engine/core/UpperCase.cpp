/*
 * Builds at compile time a table in which each byte starts as itself and the lower-case letters
 * listed are then replaced by their capitals.
 */
#include "engine/core/UpperCase.h"

#include <array>

namespace {
constexpr std::array<u8, 256> BuildUpperCaseTable() {
    std::array<u8, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = u8(c);
    auto shift = [&t](int first, int last, int by) {
        for (int c = first; c <= last; ++c) t[c] = u8(c - by);
    };
    shift('a', 'z', 0x20);
    shift(0xE0, 0xEF, 0x20);
    shift(0xF1, 0xF6, 0x20);  // not 0xF0 (eth) or 0xF7 (division sign)
    shift(0xF8, 0xFE, 0x20);
    // These three capitals do not lie 0x20 below.
    t[0x9A] = 0x8A;
    t[0x9C] = 0x8C;
    t[0xFF] = 0x9F;
    return t;
}

constexpr std::array<u8, 256> kUpperCase = BuildUpperCaseTable();
}  // namespace

const u8* const UpperCaseTable = kUpperCase.data();
