/*
 * Compares the block move, fill and compare routines with plain byte-wise results. Buffers hold a
 * known pattern or background and are larger than the block worked on, so a write past either end
 * is caught as well as a wrong byte inside.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/BlockUtils.h"

namespace {

// Adding 7 each time repeats no value within 256 bytes (3, 10, 17 and so on), so in these shorter
// buffers a byte copied from the wrong place can't match by chance.
std::vector<u8> Pattern(size_t n) {
    std::vector<u8> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = u8(i * 7 + 3);
    return v;
}

TEST(BlockMove, OverlappingBlocksInBothDirections) {
    // Shifts of every small distance, at offsets that hit both the word path and the
    // byte path, compared with a plain move of the same bytes.
    for (u32 count : {0u, 1u, 31u, 32u, 33u, 100u}) {
        for (int shift : {-5, -4, -1, 1, 3, 4, 8}) {
            for (int base : {8, 9}) {
                // 128 bytes hold every case: the lowest start is 8 - 5 = 3 and the furthest end is
                // 9 + 8 + 100 = 117.
                std::vector<u8> buf = Pattern(128);
                std::vector<u8> expected = buf;
                std::memmove(expected.data() + base + shift, expected.data() + base, count);
                BlockMove(buf.data() + base + shift, buf.data() + base, count);
                EXPECT_EQ(buf, expected) << "count " << count << " shift " << shift << " base " << base;
            }
        }
    }
}

TEST(BlockMove, SeparateAndIdenticalBlocks) {
    std::vector<u8> src = Pattern(100), dest(100, 0);
    BlockMove(dest.data() + 1, src.data() + 3, 90);  // unequal alignment
    EXPECT_EQ(std::memcmp(dest.data() + 1, src.data() + 3, 90), 0);
    // The copy fills bytes 1 to 90, so its neighbours 0 and 91 must keep their zeros.
    EXPECT_EQ(dest[0], 0);
    EXPECT_EQ(dest[91], 0);
    BlockMove(src.data(), src.data(), 100);
    EXPECT_EQ(src, Pattern(100));
}

TEST(BlockFill, EqualsAByteWiseFill) {
    for (u32 count : {0u, 1u, 64u, 65u, 200u}) {
        for (int offset : {0, 1, 3}) {
            std::vector<u8> buf(256, 0xEE);
            BlockFill(buf.data() + offset, 0x1A5, count);  // low byte 0xA5
            for (size_t i = 0; i < buf.size(); ++i) {
                bool inside = i >= size_t(offset) && i < offset + count;
                ASSERT_EQ(buf[i], inside ? 0xA5 : 0xEE) << count << " " << offset << " " << i;
            }
        }
    }
}

TEST(BlockCompare, UnsignedBytesFromTheFirst) {
    EXPECT_EQ(BlockCompare("abc", "abd", 3), -1);
    EXPECT_EQ(BlockCompare("abc", "abd", 2), 0);
    EXPECT_EQ(BlockCompare("abd", "abc", 3), 1);
    EXPECT_EQ(BlockCompare("x", "y", 0), 0);
    // Taken as signed, 0x80 would be -128 and sort below 0x7F.
    EXPECT_EQ(BlockCompare("\x80", "\x7F", 1), 1);  // unsigned
}

}  // namespace
