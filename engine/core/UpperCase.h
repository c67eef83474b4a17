#pragma once
// A fixed table that upper-cases code page 1252 text byte by byte (used for type codes,
// extensions and other names that compare regardless of letter case).
#include "engine/core/Types.h"

// 256 entries, indexed by the byte.
extern const u8* const UpperCaseTable;
