#pragma once
// The fuzz input as a text resource for the text reader: the default allocator set, and
// a copy of exactly the input's length, so that any read past its end shows.
#include <cstdint>
#include <vector>

#include "engine/core/MemAllocator.h"
#include "engine/core/TextReader.h"

class FuzzText {
  public:
    FuzzText(const uint8_t* data, size_t size) : bytes_(data, data + size) {
        static MemAllocator allocator("Fuzz");
        gDefaultAllocator = &allocator;
    }
    // A fresh reader over the whole text.
    TextReader Reader() const { return TextReader(bytes_.empty() ? nullptr : bytes_.data(), u32(bytes_.size())); }

  private:
    std::vector<u8> bytes_;
};
