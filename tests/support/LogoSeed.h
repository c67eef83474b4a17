#pragma once
// Seeds for the start-up logo: the shared generator drawn with such a seed gives the
// logo that variant (0, 1 or 2).
#include "engine/core/Types.h"

// The first seed from `from` on; the generator's state is left as it was.
u32 SeedForLogoVariant(i32 variant, u32 from = 1);
