/*
 * Tests a drawing against a PNG on disk, or overwrites that PNG when an environment variable is
 * set, and turns indexed pixels into such a picture through a colour map. Pixels lie row by row
 * from the top, three bytes each and without padding, so one byte index finds the same pixel in
 * both pictures.
 */
#include "tests/drawables/GoldenPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

bool MatchGoldenPicture(const RgbPicture& drawn, const std::string& path) {
    std::string error;
    // Only the variable's presence counts, so a value of 0 also rewrites the picture.
    if (std::getenv("VINTREL_UPDATE_GOLDEN")) {
        EXPECT_TRUE(WriteRgbPng(path, drawn, error)) << error;
        return false;
    }
    RgbPicture expected;
    if (!ReadRgbPng(path, expected, error)) {
        ADD_FAILURE() << error;
        return true;
    }
    // The loop below indexes both pictures by the drawing's offsets, so the sizes must agree
    // first.
    if (expected.width != drawn.width || expected.height != drawn.height) {
        ADD_FAILURE() << path << " is " << expected.width << " x " << expected.height << ", the drawing " << drawn.width
                      << " x " << drawn.height;
        return true;
    }
    int wrong = 0;
    for (size_t i = 0; i < drawn.rgb.size(); i += 3) {
        // At width 4, byte 27 starts pixel 9, which is (1, 2).
        const int x = int(i / 3 % drawn.width), y = int(i / 3 / drawn.width);
        if (std::equal(drawn.rgb.begin() + i, drawn.rgb.begin() + i + 3, expected.rgb.begin() + i)) continue;
        // The count goes on past five, so the final check reports the full number.
        if (wrong++ < 5) ADD_FAILURE() << "pixel (" << x << ", " << y << ") differs from " << path;
    }
    EXPECT_EQ(wrong, 0) << path;
    return true;
}

RgbPicture IndexedPicture(u32 width, u32 height, const std::function<u32(int x, int y)>& valueAt,
                          const std::map<u32, u32>& colours) {
    RgbPicture picture{width, height, {}};
    for (int y = 0; y < int(height); ++y) {
        for (int x = 0; x < int(width); ++x) {
            const auto found = colours.find(valueAt(x, y));
            const u32 rgb = found == colours.end() ? 0xFF00FF : found->second;
            picture.rgb.insert(picture.rgb.end(), {u8(rgb >> 16), u8(rgb >> 8), u8(rgb)});
        }
    }
    return picture;
}
