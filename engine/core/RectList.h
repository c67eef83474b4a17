#pragma once
// Rectangles by value in the order recorded, new ones appended at the end. One node
// pool serves every RectList: made with the first list, deleted with the last.
#include "engine/core/Geometry.h"
#include "engine/core/PtrList.h"

using RectList = ValueList<Rect>;
