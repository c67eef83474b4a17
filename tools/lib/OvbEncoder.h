#pragma once
// Encoder for the OVB block code. It picks, block by block, the smallest of a solid
// block (with a repeat count over the following blocks of the same colour), a copy
// of an identical block coded earlier, and palette blocks in every palette mode with
// both integer codes and every pair of field widths.
#include <vector>

#include "engine/core/Types.h"
#include "tools/lib/BitWriter.h"
#include "tools/lib/IndexImage.h"

struct OvbEncodeOptions {
    bool solidBlocks = true;
    bool repeats = true;
    bool copies = true;
    u8 paletteModes = 0x0F;  // bit n allows palette mode n
    u8 indexCodes = 0x03;    // bit 0 the escape code, bit 1 the prefix code
};

struct OvbEncodeStats {
    u32 solid = 0;
    u32 repeated = 0;  // blocks covered by a repeat count
    u32 copies = 0;
    u32 palette[4][2] = {};  // [palette mode][0 escape, 1 prefix]
};

// One integer code of the block coder: prefix or escape, field widths p and q
// (1 to 8), values meant to lie in 0..maximum.
struct OvbIntCode {
    bool prefix;
    u32 p;
    u32 q;
    i32 maximum;
};

// Bits the code takes for value (0..255), or -1 when the code cannot give it.
i32 OvbCodeBits(const OvbIntCode& code, u32 value);
// Writes a value the code can give.
void WriteOvbValue(BitWriter& out, const OvbIntCode& code, u32 value);

// The coded image, starting with its colour table. When all 256 colours occur the
// table leaves out colour 0, which the decoder reads from the zeros past the table.
std::vector<u8> EncodeOvb(const IndexImage& image, const OvbEncodeOptions& options = {},
                          OvbEncodeStats* stats = nullptr);
