#pragma once
// The one pseudo-random generator of the program. Every random choice advances the
// same seed, so putting back a remembered seed repeats every later choice.
#include "engine/core/Types.h"

extern u32 gRandomSeed;

// Seeds from the calendar time in seconds.
void SeedRandom();
// One step of the generator; returns the new seed.
u32 NextRandom();
// The new seed times 2^-32 in single precision: 1.0 is possible.
float RandomUnit();
// An index below n (0 for n = 0).
u32 RandomBelow(u32 n);
