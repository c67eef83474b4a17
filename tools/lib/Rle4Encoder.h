#pragma once
// 4-bit run-length frames (format 5) for an animation's shared pool: values 0 to 15,
// 0 transparent. Each row is coded in pixel pairs from its first shown pixel: runs of
// one pair repeated (one value, or two alternating), literals of pairs, and an end code
// when transparent pixels finish the row.
#include <string>
#include <vector>

#include "tools/lib/IndexImage.h"
#include "tools/lib/RleEncoder.h"

// The codes of values [from, width) of one row.
void EncodeRle4Row(const u8* values, u32 from, u32 width, std::vector<u8>& out);

class Rle4PoolEncoder {
  public:
    // The frame's bitmap block (header and packed row table); false with a message for
    // a value above 15 or a pool past its 4 MiB.
    bool AddFrame(const IndexImage& image, const RleEntryOptions& options, std::vector<u8>& block, std::string& error);
    const std::vector<u8>& Pool() const { return rows_.Bytes(); }

  private:
    RleRowStore rows_;
};
