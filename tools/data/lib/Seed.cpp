/*
 * A name's hash, made odd, becomes the state that each draw scrambles and returns.
 */
#include "tools/data/lib/Seed.h"

u32 SeedOf(std::string_view name) {
    u32 hash = 2166136261u;
    for (char c : name) {
        hash ^= u8(c);
        hash *= 16777619u;
    }
    return hash;
}

u32 SeededRandom::Next() {
    // Zero would stay zero forever; an odd seed avoids it.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

i32 SeededRandom::Between(i32 low, i32 high) {
    if (high <= low) return low;
    return low + i32(Next() % u32(high - low + 1));
}

double SeededRandom::Unit() { return double(Next() >> 8) / double(1u << 24); }
