#include "engine/core/Random.h"

#include <ctime>

u32 gRandomSeed = 1;

void SeedRandom() { gRandomSeed = u32(std::time(nullptr)); }

u32 NextRandom() {
    gRandomSeed = gRandomSeed * 1103515245u + 12345u;
    return gRandomSeed;
}

float RandomUnit() { return float(double(NextRandom()) * (1.0 / 4294967296.0)); }

u32 RandomBelow(u32 n) {
    // The product is taken in double so that n up to 2^32 keeps its integer part exact.
    u32 r = u32(double(n) * double(RandomUnit()));
    return n == 0 ? 0 : (r < n ? r : n - 1);
}
