/*
 * Fills, moves and compares raw bytes, using four-byte steps for longer fills and forward copies.
 * A move picks its direction from how the blocks overlap, so no source byte is overwritten before
 * it is read.
 */
#include "engine/core/BlockUtils.h"

#include <cstdint>
#include <cstring>

namespace {
constexpr u32 kFillWordThreshold = 64;
constexpr u32 kMoveWordThreshold = 32;

// An address ending in binary 01 gives 3, and an aligned one gives 0 because of the outer mask.
u32 BytesToAlign4(const u8* p) { return u32((4 - (std::uintptr_t(p) & 3)) & 3); }

void CopyBackward(u8* d, const u8* s, u32 count) {
    while (count--) d[count] = s[count];
}

void CopyForward(u8* d, const u8* s, u32 count) {
    // Both pointers must share the same offset within a word, or aligning one would leave the
    // other unaligned. The threshold also keeps the lead of up to 3 bytes from exceeding count.
    if (count > kMoveWordThreshold && (std::uintptr_t(d) & 3) == (std::uintptr_t(s) & 3)) {
        for (u32 lead = BytesToAlign4(d); lead; --lead, --count) *d++ = *s++;
        // Word by word, front to back: safe when the destination lies below the source.
        for (; count >= 4; count -= 4, d += 4, s += 4) {
            u32 w;
            std::memcpy(&w, s, 4);
            std::memcpy(d, &w, 4);
        }
    }
    while (count--) *d++ = *s++;
}
}  // namespace

void BlockFill(void* dest, int value, u32 count) {
    u8* d = static_cast<u8*>(dest);
    const u8 b = u8(value);
    if (count > kFillWordThreshold) {
        for (u32 lead = BytesToAlign4(d); lead; --lead, --count) *d++ = b;
        // Repeats the byte in all four positions: 0xAB becomes 0xABABABAB.
        const u32 w = b * 0x01010101u;
        for (; count >= 4; count -= 4, d += 4) std::memcpy(d, &w, 4);
    }
    while (count--) *d++ = b;
}

void BlockMove(void* dest, const void* src, u32 count) {
    u8* d = static_cast<u8*>(dest);
    const u8* s = static_cast<const u8*>(src);
    if (count == 0 || d == s) return;
    const std::uintptr_t di = std::uintptr_t(d), si = std::uintptr_t(s);
    // With dest 2 bytes above src and count 8, a forward copy would overwrite src[2] before
    // reading it.
    if (di > si && di - si < count)
        CopyBackward(d, s, count);
    else
        CopyForward(d, s, count);
}

int BlockCompare(const void* a, const void* b, u32 count) {
    const u8* pa = static_cast<const u8*>(a);
    const u8* pb = static_cast<const u8*>(b);
    for (u32 i = 0; i < count; ++i) {
        if (pa[i] != pb[i]) return pa[i] < pb[i] ? -1 : 1;
    }
    return 0;
}
