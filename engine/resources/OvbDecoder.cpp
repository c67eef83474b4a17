/*
 * Decodes a bit stream into 8-bit pixels, one block at a time. DecodeOVBFrame reads the colour
 * table and asks DecodeOVBBlock for blocks from left to right and top to bottom; each one either
 * continues a solid run or goes to DecodeCodedBlock, which picks the palette, solid or copy form.
 * The reader and OvbState carry over between blocks, so blocks must be decoded in stream order: a
 * block may reuse the last palette or start a run for its successors.
 */
#include "engine/resources/OvbDecoder.h"

#include <algorithm>
#include <cstring>

namespace {
// Keeps the shifts by p - 1 and the bit masks valid for whatever width a caller passes.
u32 Width(u8 bits) { return std::clamp<u32>(bits, 1, 8); }

u8 ReadEscapeValue(OvbBitReader& bits, u32 p, u32 q, i32 maximum) {
    // A p-bit field below all ones is the value itself. All ones means that q-bit fields are
    // added, and each all-ones field calls for another: with p = q = 2 and maximum 7, the fields
    // 3, 3, 1 give 7.
    u32 allOnesP = (1u << p) - 1;
    u32 value = bits.Read(p);
    if (value != allOnesP) return u8(value);
    u32 allOnesQ = (1u << q) - 1;
    u32 extra;
    do {
        extra = bits.Read(q);
        value += extra;
    } while (extra == allOnesQ && i64(value) < maximum);
    return u8(value);
}

u8 ReadPrefixValue(OvbBitReader& bits, u32 p, u32 q, i32 zeroLimit) {
    // The count of leading zeros picks a range. With p = q = 2, a 1 and one bit give 0 to 1, 01
    // and two bits give 2 to 5, and 001 and two bits give 6 to 9.
    u32 half = 1u << (p - 1);
    u32 low = p + q - 2;
    i32 zeros = 0;
    while (zeros < zeroLimit && bits.Read(1) == 0) ++zeros;
    // At the limit no 1 bit follows the zeros, and the last range is twice as wide. With p = q = 2
    // and a limit of 2, 00 and three bits give 6 to 13.
    if (zeros == zeroLimit) return u8(half + (u32(zeroLimit - 1) << low) + bits.Read(low + 1));
    if (zeros == 0) return u8(bits.Read(p - 1));
    return u8(half + (u32(zeros - 1) << low) + bits.Read(low));
}

template <class ReadValue>
void ReadValues(OvbBitReader& bits, u32 p, i16 maximum, u16 count, u8* out, ReadValue readValue) {
    // When maximum fits in p bits, plain p-bit fields are used. This also takes the maximum of -1
    // that an empty table or palette produces.
    if (i32(maximum) < i32(1u << p)) {
        for (u16 i = 0; i < count; ++i) out[i] = u8(bits.Read(p));
        return;
    }
    for (u16 i = 0; i < count; ++i) out[i] = readValue();
}

void ReadRisingPalette(OvbState& s, const u8* values, u32 n) {
    u8 j = 0;
    for (u32 i = 0; i < n; ++i) {
        // Each value after the first is the gap to the next slot less one, so 3, 0, 2 picks table
        // slots 3, 4 and 7.
        j = i == 0 ? values[0] : u8(j + 1 + values[i]);
        s.palette[i] = s.table[j];
    }
    s.paletteCount = n;
}

void ReadSteppedPalette(OvbState& s, const u8* values, u32 n) {
    u32 k = 0;
    u8 j = 0;
    for (u32 i = 0; i < n;) {
        u8 v = values[i++];
        // The first value is a slot, later ones are steps, and a later 0 announces a new absolute
        // slot: 5, 2, 0, 1 picks slots 5, 7 and 1. The palette can thus be shorter than n.
        if (k == 0) {
            j = v;
        } else if (v != 0) {
            j = u8(j + v);
        } else if (i < n) {
            j = values[i++];
        } else {
            break;  // an escape with nothing after it ends the list
        }
        s.palette[k++] = s.table[j];
    }
    s.paletteCount = k;
}

void DecodeSolid(OvbBitReader& bits, u8* out, OvbState& s) {
    s.solid = u8(bits.Read(8));
    std::memset(out, s.solid, kOvbBlockValues);
    // The run counts the blocks after this one. It is also set when a copy led here.
    if (bits.Read(1)) s.repeat = bits.Read(kOvbRepeatBits);
}

void DecodePaletteBlock(OvbBitReader& bits, u8 type, u8* out, OvbState& s) {
    DecodeOVBPalette(bits, s);
    u8 p = u8(bits.Read(3) + 1);
    u8 q = u8(bits.Read(3) + 1);
    i16 maximum = i16(i32(s.paletteCount) - 1);
    u8 indices[kOvbBlockValues];
    if (type == kOvbEscapeBlock) {
        DecodeOVBIndicesEscape(bits, p, q, maximum, kOvbBlockValues, indices);
    } else {
        DecodeOVBIndicesPrefix(bits, p, q, maximum, kOvbBlockValues, indices);
    }
    // An index past the count is still in bounds, as a byte cannot exceed the 256 palette entries,
    // and it yields 0.
    for (u32 i = 0; i < kOvbBlockValues; ++i) out[i] = s.palette[indices[i]];
}

void DecodeCodedBlock(OvbBitReader& bits, u8* out, OvbState& s, u32 chain) {
    u8 type = u8(bits.Read(2));
    switch (type) {
        case kOvbEscapeBlock:
        case kOvbPrefixBlock:
            DecodePaletteBlock(bits, type, out, s);
            return;
        case kOvbSolidBlock:
            DecodeSolid(bits, out, s);
            return;
        default: {
            // The target has its own cursor, so the main reader stays just behind the offset,
            // where the next block starts. State is shared: a copied block that asks for the last
            // palette gets the current one, not the one in force when it was first decoded.
            OvbBitReader target = bits.At(bits.Read(kOvbCopyOffsetBits));
            if (chain >= kOvbMaxCopyChain) {
                std::memset(out, 0, kOvbBlockValues);
                return;
            }
            DecodeCodedBlock(target, out, s, chain + 1);
        }
    }
}
}  // namespace

i32 OvbPrefixZeroRunLimit(u32 p, u32 q, i32 maximum) {
    i32 half = i32(1u << (p - 1));
    i32 low = i32(p + q - 2);
    // Gives the smallest limit whose last range reaches maximum: for p = q = 2, 13 needs 2 and 14
    // needs 3. The shift must round down: maximum 9 leaves -1 >> 2 = -1 and so 1, where a division
    // would give 2.
    i32 limit = ((maximum - half - i32(1u << (p - 1 + q))) >> low) + 2;
    return std::clamp(limit, 1, 32);
}

void DecodeOVBIndicesEscape(OvbBitReader& bits, u8 p, u8 q, i16 maximum, u16 count, u8* out) {
    u32 wp = Width(p), wq = Width(q);
    ReadValues(bits, wp, maximum, count, out, [&] { return ReadEscapeValue(bits, wp, wq, maximum); });
}

void DecodeOVBIndicesPrefix(OvbBitReader& bits, u8 p, u8 q, i16 maximum, u16 count, u8* out) {
    u32 wp = Width(p), wq = Width(q);
    i32 zeroLimit = OvbPrefixZeroRunLimit(wp, wq, maximum);
    ReadValues(bits, wp, maximum, count, out, [&] { return ReadPrefixValue(bits, wp, wq, zeroLimit); });
}

void DecodeOVBPalette(OvbBitReader& bits, OvbState& s) {
    u8 mode = u8(bits.Read(2));
    if (mode == kOvbLastPalette) return;
    // Clears what a longer earlier palette left, so entries past the new count read as 0.
    std::memset(s.palette, 0, sizeof s.palette);
    if (mode == kOvbTablePalette) {
        std::memcpy(s.palette, s.table, sizeof s.palette);
        s.paletteCount = s.tableCount;
        return;
    }
    u16 n = u16(bits.Read(kOvbPaletteCountBits));
    u8 p = u8(bits.Read(3) + 1);
    u8 q = u8(bits.Read(3) + 1);
    u8 values[1u << kOvbPaletteCountBits];
    DecodeOVBIndicesPrefix(bits, p, q, i16(i32(s.tableCount) - 1), n, values);
    if (mode == kOvbRisingPalette) {
        ReadRisingPalette(s, values, n);
    } else {
        ReadSteppedPalette(s, values, n);
    }
}

void DecodeOVBBlock(OvbBitReader& bits, u8 out[kOvbBlockValues], OvbState& s) {
    // A repeated block takes no bits from the stream.
    if (s.repeat > 0) {
        --s.repeat;
        std::memset(out, s.solid, kOvbBlockValues);
        return;
    }
    DecodeCodedBlock(bits, out, s, 0);
}

void DecodeOVBFrame(const u8* code, size_t size, const PixelBuffer& target) {
    OvbBitReader bits(code, size);
    OvbState state;
    if (bits.Read(1)) {
        state.tableCount = bits.Read(8);
        for (u32 i = 0; i < state.tableCount; ++i) state.table[i] = u8(bits.Read(8));
    }
    u8 values[kOvbBlockValues];
    // 64-bit counters cannot wrap when a step of 8 passes a width or height near the 32-bit limit.
    for (u64 top = 0; top < target.height; top += kOvbBlockSide) {
        u32 h = u32(std::min<u64>(kOvbBlockSide, target.height - top));
        for (u64 left = 0; left < target.width; left += kOvbBlockSide) {
            u32 w = u32(std::min<u64>(kOvbBlockSide, target.width - left));
            DecodeOVBBlock(bits, values, state);
            for (u32 r = 0; r < h; ++r) {
                u8* row = target.pixels + i64(top + r) * target.rowBytes + left;
                // A block cut by the right edge has its values packed at the cut width: in an
                // image 10 wide, row r of the second block starts at value 2r, not 8r.
                std::memcpy(row, values + r * w, w);
            }
        }
    }
}
