#pragma once
// A destination for text drawing inside a sentinel border: w x h pixels of 8 or 16
// bits with kTextBorder pixels of kTextSentinel8 / kTextSentinel16 around them in the
// same memory block, so that any write past an edge shows.
#include "tests/display/BorderedCanvas.h"

constexpr int kTextBorder = kCanvasBorder;
constexpr u8 kTextSentinel8 = kCanvasSentinel8;
constexpr u16 kTextSentinel16 = kCanvasSentinel16;

using TextCanvas = BorderedCanvas;
