#pragma once
// The puzzle activity's fixed tables: where each page's thumbnails stand and on which
// layers, the picture line of each puzzle, and the sequence and mouth tables of the
// establishing scene's two characters (in the sequence sprite's word layout, machine
// order).
#include "engine/core/Geometry.h"
#include "engine/core/Types.h"

constexpr u32 kPuzzleCount = 40;
constexpr u32 kPuzzlePages = 4;
constexpr u32 kPlacesPerPage = 10;
constexpr u32 kPuzzlesPerRow = 5;
// Puzzles 0 to 19 fill the first rows of the pages, 20 to 39 the second rows.
constexpr u32 kPuzzlesPerRowSet = kPuzzlesPerRow * kPuzzlePages;

// Top-left corners and layers of a page's ten places; the same on every page.
extern const Point ThumbnailHomes[kPlacesPerPage];
extern const i16 ThumbnailLayers[kPlacesPerPage];
// Where each page stands while it is not the current level's.
extern const Point PageOffsets[kPuzzlePages];

// The puzzle index shown at a place of a page.
u32 PuzzleAtPlace(u32 page, u32 place);
// Where the place of the page stands while `level` is the current level.
Point ThumbnailPlace(u32 page, u32 place, u32 level);

// The voice key spoken about a solved puzzle's picture, or null for none.
const char* PictureLine(u32 index);

// The establishing scene: the Ny character's body and second element, the BO
// character's body and second element, and the mouths' empty table.
extern const u16 NyBodySequences[];
extern const u16 NyExtraSequences[];
extern const u16 BoBodySequences[];
extern const u16 BoExtraSequences[];
extern const u16 MouthSequences[];

// Mouth frames, two columns, row-major.
constexpr u32 kMouthColumns = 2;
constexpr u32 kNyMouthRows = 4;
constexpr u32 kBoMouthRows = 11;
extern const i32 NyMouthA[kMouthColumns * kNyMouthRows];
extern const i32 NyMouthB[kMouthColumns * kNyMouthRows];
extern const i32 BoMouthA[kMouthColumns * kBoMouthRows];
extern const i32 BoMouthB[kMouthColumns * kBoMouthRows];
