#pragma once
// Reads every byte a reader handed out, so that a byte outside its block trips ASan.
#include <cstddef>

#include "engine/core/Types.h"

inline u32 Touch(const u8* p, u64 n) {
    u32 sum = 0;
    for (u64 i = 0; i < n; ++i) sum += p[i];
    return sum;
}

// The same for a NUL-terminated text (null allowed).
inline u32 TouchText(const char* text) {
    u32 sum = 0;
    for (; text && *text; ++text) sum += u8(*text);
    return sum;
}
