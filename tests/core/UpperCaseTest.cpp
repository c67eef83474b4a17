/*
 * Checks all 256 entries of UpperCaseTable against a table built from seven ranges, starting from
 * the identity so that a byte outside them must map to itself.
 */
#include <gtest/gtest.h>

#include "engine/core/UpperCase.h"

namespace {

TEST(UpperCaseTable, FoldsLowerCaseLettersOnly) {
    struct Range {
        int first, last, upperFirst;
    };
    // Each range shifts as a block: 0xE9 is 9 past 0xE0 and so becomes 0xC0 + 9 = 0xC9.
    const Range folded[] = {{'a', 'z', 'A'},    {0x9A, 0x9A, 0x8A}, {0x9C, 0x9C, 0x8C}, {0xE0, 0xEF, 0xC0},
                            {0xF1, 0xF6, 0xD1}, {0xF8, 0xFE, 0xD8}, {0xFF, 0xFF, 0x9F}};
    int expected[256];
    for (int c = 0; c < 256; ++c) expected[c] = c;
    for (const Range& r : folded)
        for (int c = r.first; c <= r.last; ++c) expected[c] = r.upperFirst + (c - r.first);
    for (int c = 0; c < 256; ++c) EXPECT_EQ(UpperCaseTable[c], expected[c]) << c;
    // Bytes without an upper-case partner in the table stay as they are.
    EXPECT_EQ(UpperCaseTable[0x9E], 0x9E);
    EXPECT_EQ(UpperCaseTable[0xF0], 0xF0);
    EXPECT_EQ(UpperCaseTable[0xF7], 0xF7);
}

}  // namespace
