/*
 * Tries seeds upwards until the first RandomBelow(3) gives the variant, which must be 0 to 2.
 */
#include "tests/support/LogoSeed.h"

#include "engine/core/Random.h"

u32 SeedForLogoVariant(i32 variant, u32 from) {
    const u32 saved = gRandomSeed;
    u32 seed = from;
    for (;; ++seed) {
        gRandomSeed = seed;
        if (i32(RandomBelow(3)) == variant) break;
    }
    gRandomSeed = saved;
    return seed;
}
