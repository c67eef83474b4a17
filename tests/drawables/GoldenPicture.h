#pragma once
// Checked-in pictures that drawing tests compare against. They are never rebuilt by
// the tests: VINTREL_UPDATE_GOLDEN=1 rewrites them after a deliberate change, and the
// new picture is looked at before it is committed.
#include <string>

#include "tools/lib/RgbPng.h"

// Adds a failure for each differing pixel (the first few named) and answers true; with
// VINTREL_UPDATE_GOLDEN set it writes the picture instead and answers false.
bool MatchGoldenPicture(const RgbPicture& drawn, const std::string& path);
