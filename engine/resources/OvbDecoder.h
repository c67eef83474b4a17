#pragma once
// The OVB block code of 8-bit bitmaps: the image in blocks of 8 by 8 pixels, each a
// small palette with variable-length indices, a solid colour (optionally repeated
// over the following blocks), or a reference to a block coded earlier in the stream.
#include "engine/core/Types.h"
#include "engine/resources/BitmapHeader.h"

constexpr u32 kOvbBlockSide = 8;
constexpr u32 kOvbBlockValues = 64;

enum OvbBlockType : u8 { kOvbEscapeBlock = 0, kOvbPrefixBlock = 1, kOvbSolidBlock = 2, kOvbCopyBlock = 3 };
enum OvbPaletteMode : u8 { kOvbTablePalette = 0, kOvbRisingPalette = 1, kOvbSteppedPalette = 2, kOvbLastPalette = 3 };

constexpr u32 kOvbCopyOffsetBits = 23;
constexpr u32 kOvbRepeatBits = 12;
constexpr u32 kOvbPaletteCountBits = 6;
// A copy that leads to a copy is followed at most this often; a longer chain (a loop
// back to itself, say) yields a block of zeros.
constexpr u32 kOvbMaxCopyChain = 64;

// Fields of 0 to 24 bits, first bit most significant, from a cursor counted in bits
// from the start of the coded data. Past the end of the data every bit is 0.
class OvbBitReader {
  public:
    OvbBitReader(const u8* code, size_t size, u64 bit = 0) : code_(code), size_(code ? size : 0), bit_(bit) {}

    u32 Read(u32 n) {
        if (n == 0) return 0;
        u64 byte = bit_ >> 3;
        u32 shift = u32(bit_ & 7);
        u32 word = 0;
        if (byte + 4 <= size_) {
            word = (u32(code_[byte]) << 24) | (u32(code_[byte + 1]) << 16) | (u32(code_[byte + 2]) << 8) |
                   u32(code_[byte + 3]);
        } else {
            for (u64 i = 0; i < 4; ++i) word = (word << 8) | (byte + i < size_ ? code_[byte + i] : 0u);
        }
        bit_ += n;
        return (word << shift) >> (32 - n);
    }

    u64 Position() const { return bit_; }
    // A reader of its own over the same data, at another cursor.
    OvbBitReader At(u64 bit) const { return OvbBitReader(code_, size_, bit); }

  private:
    const u8* code_;
    size_t size_;
    u64 bit_;
};

// Decoder state for one image: the image colour table, the solid colour and its
// repeat count, and the palette of the last palette block. Tables past their
// counts read as 0.
struct OvbState {
    u8 table[256] = {};
    u32 tableCount = 0;
    u8 solid = 0;
    u32 repeat = 0;
    u8 palette[256] = {};
    u32 paletteCount = 0;
};

// Z of the prefix code: how many zero bits a value may start with (1 to 32).
i32 OvbPrefixZeroRunLimit(u32 p, u32 q, i32 maximum);

// count values, each meant to lie in 0..maximum, with field widths p and q (taken
// into 1..8). Values are kept in 8 bits.
void DecodeOVBIndicesEscape(OvbBitReader& bits, u8 p, u8 q, i16 maximum, u16 count, u8* out);
void DecodeOVBIndicesPrefix(OvbBitReader& bits, u8 p, u8 q, i16 maximum, u16 count, u8* out);

// Reads a block palette into state.palette and state.paletteCount.
void DecodeOVBPalette(OvbBitReader& bits, OvbState& state);

// Decodes the next block into 64 values in row order.
void DecodeOVBBlock(OvbBitReader& bits, u8 out[kOvbBlockValues], OvbState& state);

// Decodes the image the target describes (one byte per pixel) from size bytes of
// code. Writes stay inside the target's width x height.
void DecodeOVBFrame(const u8* code, size_t size, const PixelBuffer& target);
