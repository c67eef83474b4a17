#pragma once
// Run-length coding of index images into the rows that run-length images keep in
// memory: 'BMPC' entries with an offset row table (formats 2 and 6), and animation
// frames with packed row tables over one shared pool (formats 4 and 7).
//
// Hidden pixels become runs of index 0, an end code when they finish a row, or (in
// the pooled formats) the uncoded start of a row. A shown pixel of index 0 is coded
// as a literal, the only code whose index 0 is drawn. With alpha codes the row's
// alpha follows the picture's alpha in thirty-seconds.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "tools/lib/IndexImage.h"

// Palette indices and how much of each pixel shows.
struct RlePicture {
    IndexImage indices;
    // One value a pixel, 0 (hidden) to 255 (opaque). Empty: index 0 is hidden and every
    // other pixel opaque.
    std::vector<u8> alpha;
};

struct RleEntryOptions {
    bool alphaCodes = false;  // formats 6 and 7 instead of 2 and 4
    u32 paletteId = 0;
    u16 drawFlags = 0;  // the transparent flag is added when some pixel is hidden
    i16 left = 0;       // the image rectangle's top-left; right and bottom follow from the size
    i16 top = 0;
};

// Per pixel: 0 hidden, else the thirty-seconds it shows at (always 32 without alpha
// codes, where a pixel shows when its alpha is at least 128).
std::vector<u8> RleLevels(const RlePicture& picture, bool alphaCodes);

// Appends the codes of one row from column `from`: indices and levels as RleLevels
// gives them. Each row starts at full alpha.
void EncodeRleRow(const u8* indices, const u8* levels, u32 from, u32 width, std::vector<u8>& out);

struct BitmapHeader;

// A bitmap block's header and its u32 row table, in their stored layout.
std::vector<u8> HeaderAndTable(const BitmapHeader& header, const std::vector<u32>& table);

// Row codes, each identical row stored once; offsets count from the first byte.
class RleRowStore {
  public:
    u32 Add(const std::vector<u8>& codes);
    const std::vector<u8>& Bytes() const { return bytes_; }

  private:
    std::vector<u8> bytes_;
    std::map<std::vector<u8>, u32> offsets_;
};

// A stored 'BMPC' entry of format 2 (or 6 with alpha codes): header, offset row table,
// row data. The transparent flag is set when some pixel is hidden.
std::vector<u8> EncodeRleBitmapEntry(const RlePicture& picture, const RleEntryOptions& options);

// The rows of an animation's pooled frames (format 4, or 7 with alpha codes). A row
// starting right of column 1023 is coded from column 1023; the pool holds at most 4 MiB.
class RlePoolEncoder {
  public:
    // The frame's bitmap block (header and packed row table); false with a message
    // when the pool would pass its limit.
    bool AddFrame(const RlePicture& picture, const RleEntryOptions& options, std::vector<u8>& block,
                  std::string& error);
    const std::vector<u8>& Pool() const { return rows_.Bytes(); }

  private:
    RleRowStore rows_;
};
