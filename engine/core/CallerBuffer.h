#pragma once
// Copies into buffers that callers hand in with their size: a text that does not fit
// is cut, and the buffer always ends with a NUL (a size of 0 leaves it untouched).
#include <cstring>

#include "engine/core/Types.h"

inline void CopyToCallerBuffer(char* dest, u32 destSize, const char* src, size_t length) {
    if (!dest || destSize == 0) return;
    size_t n = length < destSize - 1 ? length : destSize - 1;
    if (n) std::memcpy(dest, src, n);
    dest[n] = 0;
}
