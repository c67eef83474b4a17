#pragma once
// Rectangles by value in the order recorded, new ones appended at the end. One node
// pool serves every RectList: made with the first list, deleted with the last.
#include "engine/core/Geometry.h"
#include "engine/core/PtrList.h"

using RectList = ValueList<Rect>;

// Merges overlapping rectangles, pass after pass, until no two overlap: each
// rectangle in list order swallows the later ones it overlaps.
void MergeOverlappingRects(RectList* list);
