#pragma once
// The puzzle activity's progress in the player file: record 'TGUI', 40 bytes, byte i
// not 0 once puzzle i (its index in the puzzle list) has been solved.
#include "engine/core/Types.h"

class PuzzleProgress {
  public:
    static constexpr u32 kKey = FourCC("TGUI");
    static constexpr u32 kSize = 40;

    // Nothing solved.
    void Clear();
    // False, nothing changed, for fewer than kSize bytes.
    bool Read(const u8* data, u32 size);
    void Write(u8 out[kSize]) const;

    bool IsSolved(u32 index) const;
    void SetSolved(u32 index);
    u32 SolvedCount() const;
    bool AllSolved() const;
    // Whether the two thumbnails of a column of a page are open: column 0 always; any
    // other once one of its own two puzzles or of the column before it is solved.
    bool IsColumnOpen(u32 page, u32 column) const;

  private:
    u8 bytes_[kSize] = {};
};
