#pragma once
// Checked-in pictures that drawing tests compare against. They are never rebuilt by
// the tests: VINTREL_UPDATE_GOLDEN=1 rewrites them after a deliberate change, and the
// new picture is looked at before it is committed.
#include <functional>
#include <map>
#include <string>

#include "engine/core/Types.h"
#include "tools/lib/RgbPng.h"

// Adds a failure for each differing pixel (the first few named) and answers true; with
// VINTREL_UPDATE_GOLDEN set it writes the picture instead and answers false.
bool MatchGoldenPicture(const RgbPicture& drawn, const std::string& path);

// A picture of indexed pixels in colours chosen to be told apart: each value shows in
// its 0xRRGGBB colour, anything else in magenta.
RgbPicture IndexedPicture(u32 width, u32 height, const std::function<u32(int x, int y)>& valueAt,
                          const std::map<u32, u32>& colours);
