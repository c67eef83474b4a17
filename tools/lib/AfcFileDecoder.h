#pragma once
// Decodes a whole ".afc" file held in memory, block after block: the reference the
// streamed sound is compared with, and the inspection side of the encoder.
#include <vector>

#include "tools/lib/PcmSound.h"

// 0, or the reader's error for a file it rejects.
i16 DecodeAfcFile(const std::vector<u8>& file, PcmSound* out);
