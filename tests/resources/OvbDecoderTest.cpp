#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "engine/resources/OvbDecoder.h"
#include "tools/lib/BitWriter.h"
#include "tools/lib/OvbEncoder.h"

namespace {
std::vector<u8> DecodeImage(const std::vector<u8>& code, u32 width, u32 height) {
    std::vector<u8> pixels(size_t(width) * height, 0xEE);
    DecodeOVBFrame(code.data(), code.size(), PixelBuffer{pixels.data(), width, height, 1, i32(width)});
    return pixels;
}

// An image table of the colours 0..count-1.
void PutIdentityTable(BitWriter& w, u32 count) {
    w.Put(1, 1);
    w.Put(count, 8);
    for (u32 i = 0; i < count; ++i) w.Put(i, 8);
}

// A palette block over the image table whose 64 indices are 0..63 as plain 6-bit fields.
void PutCountingBlock(BitWriter& w) {
    w.Put(kOvbEscapeBlock, 2);
    w.Put(kOvbTablePalette, 2);
    w.Put(5, 3);  // p = 6
    w.Put(0, 3);
    for (u32 i = 0; i < 64; ++i) w.Put(i, 6);
}

void PutSolid(BitWriter& w, u8 colour, int repeat = -1) {
    w.Put(kOvbSolidBlock, 2);
    w.Put(colour, 8);
    w.Put(repeat >= 0 ? 1 : 0, 1);
    if (repeat >= 0) w.Put(u32(repeat), kOvbRepeatBits);
}

void PutCopy(BitWriter& w, u64 offset) {
    w.Put(kOvbCopyBlock, 2);
    w.Put(u32(offset), kOvbCopyOffsetBits);
}

TEST(OvbDecoder, BlocksCutByTheEdgesKeepTheirVisibleValuesFirst) {
    BitWriter w;
    PutIdentityTable(w, 64);
    for (int i = 0; i < 6; ++i) PutCountingBlock(w);
    std::vector<u8> image = DecodeImage(w.Bytes(), 20, 10);
    auto at = [&](u32 x, u32 y) { return image[y * 20 + x]; };
    // A full block: row r holds 8r..8r+7.
    EXPECT_EQ(at(9, 3), 3 * 8 + 1);
    // Right column (4 wide): row r holds 4r..4r+3.
    EXPECT_EQ(at(16, 0), 0);
    EXPECT_EQ(at(19, 1), 7);
    EXPECT_EQ(at(16, 7), 28);
    // Bottom row (2 high), last block 4 by 2.
    EXPECT_EQ(at(0, 9), 8);
    EXPECT_EQ(at(15, 9), 15);
    EXPECT_EQ(at(19, 9), 7);
}

TEST(OvbDecoder, RepeatedSolidBlocksReadNoBits) {
    BitWriter w;
    w.Put(0, 1);  // no image table
    PutSolid(w, 5, 2);
    PutSolid(w, 9);
    std::vector<u8> image = DecodeImage(w.Bytes(), 32, 8);
    for (u32 x = 0; x < 32; ++x) EXPECT_EQ(image[7 * 32 + x], x < 24 ? 5 : 9) << x;
}

TEST(OvbDecoder, RepeatEndsWithTheImage) {
    BitWriter w;
    w.Put(0, 1);
    PutSolid(w, 4, 4095);
    std::vector<u8> image = DecodeImage(w.Bytes(), 16, 16);
    EXPECT_EQ(image, std::vector<u8>(256, 4));
}

TEST(OvbDecoder, CopyBlocks) {
    struct Case {
        const char* name;
        int chain;  // how the copy reaches its target; -1 a loop
    };
    for (const Case& c : {Case{"direct", 0}, Case{"through another copy", 1}, Case{"loop", -1}}) {
        BitWriter w;
        PutIdentityTable(w, 64);
        u64 target = w.Position();
        PutCountingBlock(w);
        if (c.chain == 0) PutCopy(w, target);
        if (c.chain == 1) {
            u64 first = w.Position();
            PutCopy(w, target);
            PutCopy(w, first);
        }
        if (c.chain == -1) PutCopy(w, w.Position());  // a copy of itself
        PutSolid(w, 77);
        u32 blocks = c.chain == 1 ? 4 : 3;
        std::vector<u8> image = DecodeImage(w.Bytes(), 8 * blocks, 8);
        for (u32 y = 0; y < 8; ++y) {
            for (u32 x = 0; x < 8; ++x) {
                u8 copied = image[y * 8 * blocks + 8 * (blocks - 2) + x];
                EXPECT_EQ(copied, c.chain < 0 ? 0 : y * 8 + x) << c.name;
                EXPECT_EQ(image[y * 8 * blocks + 8 * (blocks - 1) + x], 77) << c.name << ": cursor after the copy";
            }
        }
    }
}

TEST(OvbDecoder, CopyOfASolidBlockTakesItsRepeat) {
    BitWriter w;
    w.Put(0, 1);
    u64 target = w.Position();
    PutSolid(w, 3, 1);   // covers block 1
    PutSolid(w, 8);      // block 2
    PutCopy(w, target);  // block 3: colour 3, and block 4 repeats it
    PutSolid(w, 6);      // block 5
    std::vector<u8> image = DecodeImage(w.Bytes(), 48, 1);
    const u8 expected[] = {3, 3, 8, 3, 3, 6};
    for (u32 b = 0; b < 6; ++b) EXPECT_EQ(image[b * 8], expected[b]) << b;
}

TEST(OvbDecoder, EscapeCode) {
    struct Case {
        u32 p, q;
        i16 maximum;
        std::vector<std::pair<u32, u32>> fields;  // value, width
        u8 expected;
        u32 bits;
    };
    const Case cases[] = {
        {2, 2, 2, {{3, 2}, {3, 2}}, 3, 2},          // maximum below 2^p: plain fields
        {2, 2, 5, {{3, 2}, {2, 2}}, 5, 4},          // all ones, then one field
        {2, 2, 5, {{3, 2}, {3, 2}, {3, 2}}, 6, 4},  // the sum reached the maximum: no more fields
        {2, 2, 9, {{3, 2}, {3, 2}, {1, 2}}, 7, 6},  // all-ones fields go on below the maximum
        {2, 2, 5, {{2, 2}}, 2, 2},
    };
    for (const Case& c : cases) {
        BitWriter w;
        for (auto [value, width] : c.fields) w.Put(value, width);
        OvbBitReader bits(w.Bytes().data(), w.Bytes().size());
        u8 out = 0;
        DecodeOVBIndicesEscape(bits, u8(c.p), u8(c.q), c.maximum, 1, &out);
        EXPECT_EQ(out, c.expected) << "maximum " << c.maximum;
        EXPECT_EQ(bits.Position(), c.bits) << "maximum " << c.maximum;
    }
}

// Every value the encoder's integer codes claim to give is read back by the decoder
// with exactly the bits the encoder counted, and every value up to the maximum can be
// given unless the prefix code's run of zeros is capped.
TEST(OvbDecoder, IntegerCodesAgreeWithTheEncoder) {
    for (bool prefix : {false, true}) {
        for (u32 p = 1; p <= 8; ++p) {
            for (u32 q = 1; q <= 8; ++q) {
                for (i32 maximum : {-1, 0, 1, 2, 3, 5, 7, 8, 31, 62, 63, 64, 100, 127, 128, 200, 254}) {
                    OvbIntCode code{prefix, p, q, maximum};
                    bool capped = prefix && maximum >= i32(1u << p) &&
                                  (((maximum - (1 << (p - 1)) - (1 << (p - 1 + q))) >> (p + q - 2)) + 2) > 32;
                    for (u32 v = 0; v < 256; ++v) {
                        i32 bits = OvbCodeBits(code, v);
                        if (i32(v) <= maximum && !capped) {
                            ASSERT_GE(bits, 0) << prefix << p << q << maximum << v;
                        }
                        if (bits < 0) continue;
                        BitWriter w;
                        WriteOvbValue(w, code, v);
                        ASSERT_EQ(w.Position(), u64(bits));
                        w.Put(0x2A5, 10);  // what follows must not be read
                        OvbBitReader r(w.Bytes().data(), w.Bytes().size());
                        u8 out = 0;
                        if (prefix) {
                            DecodeOVBIndicesPrefix(r, u8(p), u8(q), i16(maximum), 1, &out);
                        } else {
                            DecodeOVBIndicesEscape(r, u8(p), u8(q), i16(maximum), 1, &out);
                        }
                        ASSERT_EQ(out, v) << "prefix " << prefix << " p " << p << " q " << q << " max " << maximum;
                        ASSERT_EQ(r.Position(), u64(bits));
                    }
                }
            }
        }
    }
}

struct PaletteCase {
    const char* name;
    u8 mode;
    std::vector<u32> values;
    std::vector<u8> expected;
};

TEST(OvbDecoder, PaletteModes) {
    const PaletteCase cases[] = {
        {"rising", kOvbRisingPalette, {0, 0, 2}, {100, 101, 104}},
        {"stepped with an escape", kOvbSteppedPalette, {5, 1, 0, 9, 2}, {105, 106, 109, 111}},
        {"stepped, escape last", kOvbSteppedPalette, {3, 0}, {103}},
        {"stepped wraps at 256", kOvbSteppedPalette, {9, 250}, {109, 103}},
    };
    for (const PaletteCase& c : cases) {
        OvbState state;
        state.tableCount = 20;
        std::iota(state.table, state.table + 20, u8(100));
        BitWriter w;
        w.Put(c.mode, 2);
        w.Put(u32(c.values.size()), 6);
        w.Put(7, 3);  // plain 8-bit values: a = 7, b = 0
        w.Put(0, 3);
        for (u32 v : c.values) w.Put(v, 8);
        OvbBitReader bits(w.Bytes().data(), w.Bytes().size());
        DecodeOVBPalette(bits, state);
        ASSERT_EQ(state.paletteCount, c.expected.size()) << c.name;
        for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(state.palette[i], c.expected[i]) << c.name;
        EXPECT_EQ(state.palette[c.expected.size()], 0) << c.name << ": entries past the count read 0";
    }
}

TEST(OvbDecoder, LastPaletteModeKeepsThePreviousPalette) {
    BitWriter w;
    PutIdentityTable(w, 4);
    // Block 1: rising palette of table entries 1 and 3, plain 1-bit indices 0,1,0,1...
    w.Put(kOvbEscapeBlock, 2);
    w.Put(kOvbRisingPalette, 2);
    w.Put(2, 6);
    w.Put(1, 3);  // values as plain 2-bit fields (maximum 3)
    w.Put(0, 3);
    w.Put(1, 2);
    w.Put(1, 2);
    w.Put(0, 3);  // p = 1
    w.Put(0, 3);
    for (u32 i = 0; i < 64; ++i) w.Put(i & 1, 1);
    // Block 2: the same palette again, indices 1,0,1,0...
    w.Put(kOvbPrefixBlock, 2);
    w.Put(kOvbLastPalette, 2);
    w.Put(0, 3);
    w.Put(0, 3);
    for (u32 i = 0; i < 64; ++i) w.Put(~i & 1, 1);
    std::vector<u8> image = DecodeImage(w.Bytes(), 16, 8);
    EXPECT_EQ(image[0], 1);
    EXPECT_EQ(image[1], 3);
    EXPECT_EQ(image[8], 3);
    EXPECT_EQ(image[9], 1);
}

TEST(OvbDecoder, LastPaletteBeforeAnyPaletteGivesZeros) {
    BitWriter w;
    PutIdentityTable(w, 4);
    w.Put(kOvbEscapeBlock, 2);
    w.Put(kOvbLastPalette, 2);
    w.Put(1, 3);
    w.Put(0, 3);
    for (u32 i = 0; i < 64; ++i) w.Put(i & 3, 2);
    EXPECT_EQ(DecodeImage(w.Bytes(), 8, 8), std::vector<u8>(64, 0));
}

TEST(OvbDecoder, TruncatedCodeReadsZeros) {
    BitWriter w;
    PutIdentityTable(w, 64);
    PutCountingBlock(w);
    std::vector<u8> code = w.Bytes();
    code.resize((1 + 8 + 64 * 8 + 200) / 8);  // the table and a part of the first block
    // The missing bits read as 0: the rest of the first block and the whole second
    // block give index 0 of the table.
    std::vector<u8> image = DecodeImage(code, 16, 8);
    EXPECT_EQ(image[1], 1);
    EXPECT_EQ(image[7 * 16 + 7], 0);
    EXPECT_EQ(image[8], 0);
    EXPECT_EQ(std::count(image.begin(), image.end(), 0xEE), 0);
}
}  // namespace
