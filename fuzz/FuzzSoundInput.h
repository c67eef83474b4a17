#pragma once
// Fuzz inputs for the sound readers. An input that starts with "FORM" is a file as it
// stands; any other input is a list of edits (two bytes of offset, one byte to XOR
// in) applied to a valid file, so that mutations reach past the container checks.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Types.h"

inline std::vector<u8> FuzzSoundFile(const uint8_t* data, size_t size, const std::vector<u8>& base) {
    if (size >= 4 && std::memcmp(data, "FORM", 4) == 0) return std::vector<u8>(data, data + size);
    std::vector<u8> file = base;
    for (size_t i = 0; i + 3 <= size; i += 3) file[((size_t(data[i]) << 8) | data[i + 1]) % file.size()] ^= data[i + 2];
    return file;
}
