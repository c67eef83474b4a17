#pragma once
// Stored outline point lists ('TPPD'): a big-endian u16 count, then each point's x
// and y as big-endian u16, relative to the outline picture's top-left pixel.
#include <vector>

#include "engine/core/Geometry.h"

std::vector<u8> EncodeOutlinePoints(const std::vector<Point>& points);
