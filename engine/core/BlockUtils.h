#pragma once
// The engine's byte-block primitives.
#include "engine/core/Types.h"

// Fills count bytes with the low byte of value.
void BlockFill(void* dest, int value, u32 count);
// Copies count bytes; overlapping blocks are handled.
void BlockMove(void* dest, const void* src, u32 count);
// -1, 0 or 1 by the first differing byte, compared unsigned; 0 for count 0.
int BlockCompare(const void* a, const void* b, u32 count);
