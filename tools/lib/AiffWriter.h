#pragma once
// Plain AIFF files: big-endian 16-bit (or signed 8-bit) samples with markers and a
// sustain loop.
#include <vector>

#include "tools/lib/PcmSound.h"
#include "tools/lib/SoundFileWriter.h"

// bits is 8 or 16; 8-bit samples keep the top byte of each 16-bit one.
std::vector<u8> EncodeAiff(const PcmSound& sound, const SoundFileExtras& extras, u16 bits = 16);
