/*
 * Holds the puzzle screens' constant tables and the small functions that turn a page and place
 * into a puzzle index or a screen position. A puzzle index runs along a row of five, then through
 * the four pages, then on to the second rows. The sequence tables are flat lists of eight-word
 * rows closed by an end word, so a word added or dropped shifts all that follows.
 */
#include "game/puzzle/model/PuzzleTables.h"

#include "engine/drawables/SequenceTable.h"

namespace {

// Both names are the same word; its position tells them apart, as the next column, the last column
// of a row or the end of the table.
constexpr u16 kNone = kNoSequence;
constexpr u16 kEnd = kNoSequence;
constexpr u16 kOnceBackward = u16(-1);

// Indexed by puzzle, not by place; null marks a puzzle without a line.
const char* const kPictureLines[kPuzzleCount] = {
    "TNPix17", "TNPix08", "TNPix35", "TNPix37", "TNPix09", nullptr,   "TNPix01", "TNPix07", "TNShip2", "TNPix02",
    "TNPix26", nullptr,   "TNPix33", "TNPix40", "TNPix34", nullptr,   nullptr,   "TNPix31", "TNPix10", "TNPix28",
    "TNPix39", "TNPix19", "TNPix20", "TNPix24", "TNPix18", "TNPix14", "TNPix21", "TNPix23", "TNPix22", nullptr,
    "TNPix27", "TNPix32", "TNFem1",  "TNPix05", "TNPix16", "TNPix12", "TNPix38", "TNPix11", "TNPix03", "TNPix15",
};

}  // namespace

const Point ThumbnailHomes[kPlacesPerPage] = {{31, 126}, {132, 55},  {254, 30},  {380, 64},  {489, 136},
                                              {55, 296}, {135, 197}, {256, 163}, {377, 207}, {464, 296}};
const i16 ThumbnailLayers[kPlacesPerPage] = {815, 814, 813, 814, 815, 818, 817, 816, 817, 818};
// Page 2 is pushed 450 down, so its highest thumbnail, at y 30, stands at y 480.
const Point PageOffsets[kPuzzlePages] = {{0, -450}, {600, 0}, {0, 450}, {-600, 0}};

// Page 2, place 7 is column 2 of the second row: 20 + 10 + 2 = puzzle 32.
u32 PuzzleAtPlace(u32 page, u32 place) {
    const u32 column = place % kPuzzlesPerRow;
    const u32 row = place / kPuzzlesPerRow;
    return row * kPuzzlesPerRowSet + kPuzzlesPerRow * page + column;
}

// Place 0 of page 0 stands at (31, 126) on its own level and at (31, -324) on the others. The
// remainders keep the table indexes in range.
Point ThumbnailPlace(u32 page, u32 place, u32 level) {
    Point p = ThumbnailHomes[place % kPlacesPerPage];
    if (page != level) {
        const Point& off = PageOffsets[page % kPuzzlePages];
        p = Point{i16(p.x + off.x), i16(p.y + off.y)};
    }
    return p;
}

const char* PictureLine(u32 index) { return index < kPuzzleCount ? kPictureLines[index] : nullptr; }

// id, first, last, delay, mode, next, exit, end.
const u16 NyBodySequences[] = {
    0,    0, 0, 0, 1, kNone, 0, kEnd,  //
    1,    1, 1, 0, 1, 2,     1, kEnd,  //
    2,    2, 3, 0, 1, 3,     3, kEnd,  //
    3,    4, 4, 0, 1, 4,     4, kEnd,  //
    4,    5, 5, 0, 1, kNone, 5, kEnd,  //
    5,    6, 6, 0, 1, 6,     6, kEnd,  //
    6,    7, 8, 0, 1, 7,     8, kEnd,  //
    7,    9, 9, 0, 1, 0,     9, kEnd,  //
    kEnd,
};

// Sequence 1 leads to 0 and 3 leads to 2; both targets name no next sequence.
const u16 NyExtraSequences[] = {
    0,    10, 10, 0, 1, kNone, 10, kEnd,  //
    1,    11, 12, 0, 1, 0,     12, kEnd,  //
    2,    13, 13, 0, 1, kNone, 13, kEnd,  //
    3,    14, 15, 0, 1, 2,     15, kEnd,  //
    kEnd,
};

// The chains are 1, 2, 3 and 4, 5, 6, 0 and 8, 9, 10, 0, while 7 goes straight back to 0. Sequence
// 10 runs backward, so its first frame, 47, is above its last, 46.
const u16 BoBodySequences[] = {
    0,     0,  0,    0, 1,
    kNone, 0,  kEnd,  //
    1,     1,  1,    0, 1,
    2,     1,  kEnd,  //
    2,     4,  7,    0, 1,
    3,     7,  kEnd,  //
    3,     8,  8,    0, 1,
    kNone, 8,  kEnd,  //
    4,     9,  9,    0, 1,
    5,     9,  kEnd,  //
    5,     10, 12,   0, 1,
    6,     12, kEnd,  //
    6,     13, 13,   0, 1,
    0,     13, kEnd,  //
    7,     16, 43,   0, 1,
    0,     43, kEnd,  //
    8,     46, 47,   0, 1,
    9,     47, kEnd,  //
    9,     48, 54,   0, 1,
    10,    54, kEnd,  //
    10,    47, 46,   0, kOnceBackward,
    0,     46, kEnd,  //
    kEnd,
};

// The rows are not in id order: 0 comes second and leads to 1.
const u16 BoExtraSequences[] = {
    1,    77, 77, 0, 1, kNone, 77, kEnd,  //
    0,    78, 79, 0, 1, 1,     79, kEnd,  //
    kEnd,
};

const u16 MouthSequences[] = {kEnd};

// Row 1 is the pair 18, 17. Each entry of the B table is the A entry plus 6.
const i32 NyMouthA[kMouthColumns * kNyMouthRows] = {16, 16, 18, 17, 20, 19, 21, 21};
const i32 NyMouthB[kMouthColumns * kNyMouthRows] = {22, 22, 24, 23, 26, 25, 27, 27};
// After row 0 the rows come in equal pairs, the second column 5 above the first; the B table adds
// 11 throughout.
const i32 BoMouthA[kMouthColumns * kBoMouthRows] = {55, 55, 56, 61, 56, 61, 57, 62, 57, 62, 58,
                                                    63, 58, 63, 59, 64, 59, 64, 60, 65, 60, 65};
const i32 BoMouthB[kMouthColumns * kBoMouthRows] = {66, 66, 67, 72, 67, 72, 68, 73, 68, 73, 69,
                                                    74, 69, 74, 70, 75, 70, 75, 71, 76, 71, 76};
