#pragma once
// Appends fields of bits, first bit most significant, as the block coder reads them.
#include <vector>

#include "engine/core/Types.h"

class BitWriter {
  public:
    void Put(u32 value, u32 bits) {
        for (u32 i = bits; i-- > 0;) PutBit((value >> i) & 1u);
    }
    void PutZeros(u32 bits) {
        for (u32 i = 0; i < bits; ++i) PutBit(0);
    }
    u64 Position() const { return position_; }
    const std::vector<u8>& Bytes() const { return bytes_; }

  private:
    void PutBit(u32 bit) {
        if ((position_ & 7) == 0) bytes_.push_back(0);
        if (bit) bytes_.back() |= u8(0x80u >> (position_ & 7));
        ++position_;
    }
    std::vector<u8> bytes_;
    u64 position_ = 0;
};
