#include "tests/drawables/GoldenPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

bool MatchGoldenPicture(const RgbPicture& drawn, const std::string& path) {
    std::string error;
    if (std::getenv("VINTREL_UPDATE_GOLDEN")) {
        EXPECT_TRUE(WriteRgbPng(path, drawn, error)) << error;
        return false;
    }
    RgbPicture expected;
    if (!ReadRgbPng(path, expected, error)) {
        ADD_FAILURE() << error;
        return true;
    }
    if (expected.width != drawn.width || expected.height != drawn.height) {
        ADD_FAILURE() << path << " is " << expected.width << " x " << expected.height << ", the drawing " << drawn.width
                      << " x " << drawn.height;
        return true;
    }
    int wrong = 0;
    for (size_t i = 0; i < drawn.rgb.size(); i += 3) {
        const int x = int(i / 3 % drawn.width), y = int(i / 3 / drawn.width);
        if (std::equal(drawn.rgb.begin() + i, drawn.rgb.begin() + i + 3, expected.rgb.begin() + i)) continue;
        if (wrong++ < 5) ADD_FAILURE() << "pixel (" << x << ", " << y << ") differs from " << path;
    }
    EXPECT_EQ(wrong, 0) << path;
    return true;
}
