/*
 * Keeps one solved byte per puzzle, copied whole to and from a record, with out-of-range indexes
 * read as unsolved and ignored when set.
 */
#include "game/puzzle/model/PuzzleProgress.h"

#include <cstring>

#include "game/puzzle/model/PuzzleTables.h"

void PuzzleProgress::Clear() { std::memset(bytes_, 0, kSize); }

bool PuzzleProgress::Read(const u8* data, u32 size) {
    if (!data || size < kSize) return false;
    std::memcpy(bytes_, data, kSize);
    return true;
}

void PuzzleProgress::Write(u8 out[kSize]) const { std::memcpy(out, bytes_, kSize); }

bool PuzzleProgress::IsSolved(u32 index) const { return index < kSize && bytes_[index] != 0; }

void PuzzleProgress::SetSolved(u32 index) {
    if (index < kSize) bytes_[index] = 1;
}

u32 PuzzleProgress::SolvedCount() const {
    u32 n = 0;
    for (u8 b : bytes_) n += b != 0 ? 1 : 0;
    return n;
}

bool PuzzleProgress::AllSolved() const { return SolvedCount() == kSize; }

bool PuzzleProgress::IsColumnOpen(u32 page, u32 column) const {
    // Must come before p - 1 is used, which for column 0 would belong to the page before.
    if (column == 0) return true;
    const u32 p = kPuzzlesPerRow * page + column;
    const u32 second = kPuzzlesPerRowSet;
    // Page 1, column 2 looks at puzzles 7, 6, 27 and 26.
    return IsSolved(p) || IsSolved(p - 1) || IsSolved(p + second) || IsSolved(p + second - 1);
}
