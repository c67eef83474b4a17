#pragma once
// Mouth positions for talking sprites, twelve a second: the high nibble follows the
// loudness, the low nibble the zero-crossing rate (how open against how wide).
#include <vector>

#include "tools/lib/PcmSound.h"

constexpr u32 kLipsPerSecond = 12;

std::vector<u8> AnalyzeLips(const PcmSound& sound);
