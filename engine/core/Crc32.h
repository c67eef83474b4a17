#pragma once
#include "engine/core/Types.h"

// The CRC-32 of IEEE 802.3 and zlib (reflected 0xEDB88320, preset and final complement).
u32 CalcCRC32(const u8* data, u32 length);
