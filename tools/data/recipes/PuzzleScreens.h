#pragma once
// Where the shape puzzle's screen art stands, shared by its recipes and the data tests.
#include "engine/core/Geometry.h"

class DataBuild;

inline constexpr Rect kPuzzlePlayArea{20, 10, 620, 470};
// The side of the squares cut from the puzzle table's corners.
inline constexpr i16 kPuzzleTableCut = 24;
inline constexpr Rect kPuzzleIndexButton{566, 420, 616, 466};
inline constexpr Rect kPuzzlePrintButton{180, 426, 240, 470};
inline constexpr Rect kPuzzleReplayButton{400, 426, 460, 470};
inline constexpr Rect kPuzzleLeftPrint{164, 187, 225, 246};
inline constexpr Rect kPuzzleRightPrint{409, 187, 470, 246};
inline constexpr Rect kPuzzleCancelPrint{290, 276, 350, 316};
inline constexpr Rect kPuzzleChooser{140, 150, 500, 330};
inline constexpr Rect kPuzzleLevelStrip{80, 418, 560, 474};
inline constexpr Rect kPuzzleLeftPage{37, 30, 320, 420};
inline constexpr Rect kPuzzleRightPage{320, 30, 604, 420};
inline constexpr i16 kThumbFaceWidth = 96, kThumbFaceHeight = 112;

// The level selector n's place, beside the label in the middle of the strip.
Rect PuzzleLevelSelector(u32 n);

void BuildPuzzleScreens(DataBuild& data);
void BuildPuzzleScene(DataBuild& data);
