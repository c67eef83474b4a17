// 4-bit run-length frames, encoded, packed, converted as the resource manager loads
// them, and read back by the rhythm activity's frame image.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/display/ColorTable.h"
#include "engine/display/ResourceImage.h"
#include "engine/resources/AnimationConverter.h"
#include "game/rhythm/model/RleFrameImage.h"
#include "tests/display/BorderedCanvas.h"
#include "tests/resources/ConverterFixtures.h"
#include "tools/lib/AnimationPacker.h"
#include "tools/lib/Rle4Encoder.h"

namespace {

constexpr u16 kGround = 0xFFFF;  // white, so that both shadows show

// Stretches of transparency, shadows, long runs of one value, alternating pairs and
// noise, from a first shown pixel that may lie late in the row.
IndexImage RandomFourBit(std::mt19937& rng, u32 width, u32 height, u32 lateStart) {
    IndexImage image(width, height);
    // Gives 0..n-1; n must not be zero, as it is the divisor.
    auto pick = [&](u32 n) { return u32(rng() % n); };
    for (u32 y = 0; y < height; ++y) {
        // Each third row starts at lateStart plus 0..6, cut to the width; the others start at
        // column 0..2. Skipped columns keep the image's initial value.
        u32 x = y % 3 == 0 ? std::min(width, lateStart + pick(7)) : pick(3);
        while (x < width) {
            // One stretch in four may be up to 300 pixels long, the others up to 9. The loop below
            // cuts a stretch at the end of the row.
            const u32 n = 1 + pick(pick(4) == 0 ? 300 : 9);
            const u32 kind = pick(5);
            // b lies in 3..15 and is therefore a plain colour, whereas a may also be transparent
            // (0) or a shadow (1 or 2).
            const u8 a = u8(pick(16)), b = u8(3 + pick(13));
            for (u32 k = 0; k < n && x < width; ++k, ++x) {
                switch (kind) {
                    case 0:
                        image.At(x, y) = 0;
                        break;
                    case 1:
                        image.At(x, y) = u8(1 + pick(2));
                        break;
                    case 2:
                        image.At(x, y) = (k % 2) ? a : b;
                        break;
                    case 3:
                        image.At(x, y) = b;
                        break;
                    default:
                        image.At(x, y) = u8(pick(16));
                        break;
                }
            }
        }
    }
    return image;
}

// Gives the 16-bit 5-6-5 colour a value should leave on the white ground. Value 0 leaves the
// ground as it is; 1 darkens it to three quarters (31 to 23, 63 to 47) and 2 to half (31 to 15, 63
// to 31), rounded down.
u16 Expected(u8 value, const u16* colours) {
    switch (value) {
        case 0:
            return kGround;
        case 1:
            return u16((23 << 11) | (47 << 5) | 23);
        case 2:
            return u16((15 << 11) | (31 << 5) | 15);
        default:
            return colours[value];
    }
}

class Rle4EncoderTest : public ConverterTest {
  protected:
    Rle4EncoderTest() {
        // The largest entry is 0x1000 + 255 * 97 = 28831, so nothing wraps: the entries are all
        // different and none equals the white ground.
        for (u32 i = 0; i < 256; ++i) colours_[i] = u16(0x1000 + i * 97);
        gCurrentColorTable = colours_;
    }
    // The global points into this fixture and must not outlive it.
    ~Rle4EncoderTest() override { gCurrentColorTable = nullptr; }

    // Every frame read back pixel by pixel and drawn whole.
    void ExpectRoundTrip(const std::vector<IndexImage>& pictures) {
        // The pictures go through PackAnimation, the resource converter and RleFrameImage as
        // frames of one animation. A failed ASSERT leaves only this helper, not the test that
        // called it.
        AnimationSpec spec;
        for (const IndexImage& picture : pictures) {
            AnimationFrameSpec f;
            f.image = picture;
            f.format = kBitmapRunLength4BitPooled;
            spec.frames.push_back(f);
        }
        const PackedAnimation packed = PackAnimation(spec);
        ASSERT_TRUE(packed.error.empty()) << packed.error;
        Converted c = RunConverter(ConvertAnimationResource, packed.type, packed.bytes);
        ASSERT_EQ(c.result, 0);
        auto* animation = static_cast<AnimationHeader*>(c.data);
        EXPECT_EQ(animation->format, kAnimationPooled4Bit);
        for (u32 i = 0; i < pictures.size(); ++i) {
            const IndexImage& picture = pictures[i];
            RleFrameImage image(AnimationFrameExtent(animation, i));
            ASSERT_EQ(image.width, picture.width) << i;
            ASSERT_EQ(image.height, picture.height) << i;
            BorderedCanvas canvas(int(picture.width), int(picture.height), 16, true);
            for (u32 y = 0; y < picture.height; ++y)
                for (u32 x = 0; x < picture.width; ++x) canvas.Set(int(x), int(y), kGround);
            ASSERT_TRUE(image.Draw(canvas.Port(), 0, 0, nullptr));
            EXPECT_TRUE(canvas.BorderIntact());
            u32 wrong = 0;
            for (u32 y = 0; y < picture.height; ++y) {
                for (u32 x = 0; x < picture.width; ++x) {
                    // 0xEE is no 4-bit value, so a GetPixel call that writes nothing is caught by
                    // the comparison.
                    u8 v = 0xEE;
                    const Point p{i16(x), i16(y)};
                    image.GetPixel(&p, &v);
                    // Checks two separate readings of the frame: the value from GetPixel and the
                    // colour that Draw put on the canvas.
                    if (v != picture.At(x, y) || canvas.Get(int(x), int(y)) != Expected(picture.At(x, y), colours_)) {
                        // Reports the first four wrong pixels of a frame in detail; the rest are
                        // only counted.
                        if (++wrong < 5) ADD_FAILURE() << "frame " << i << " at " << x << "," << y;
                    }
                }
            }
            EXPECT_EQ(wrong, 0u) << i;
        }
    }

    u16 colours_[256];
};

TEST_F(Rle4EncoderTest, PicturesComeBackAsTheyWere) {
    std::mt19937 rng(59);
    std::vector<IndexImage> pictures;
    for (u32 width : {1u, 2u, 7u, 40u, 129u, 333u}) pictures.push_back(RandomFourBit(rng, width, 9, width / 2));
    // A first pixel past the row table's 1023 columns, and rows of nothing.
    pictures.push_back(RandomFourBit(rng, 1100, 4, 1050));
    pictures.push_back(IndexImage(5, 3, 0));
    // Runs longer than one code holds, of one value and of a pair.
    IndexImage runs(600, 2, 7);
    // Row 0 stays 7 throughout, while row 1 alternates 4 and 2, so its repeating unit is a pair.
    for (u32 x = 0; x < 600; x += 2) runs.At(x, 1) = 4;
    for (u32 x = 1; x < 600; x += 2) runs.At(x, 1) = 2;
    pictures.push_back(runs);
    ExpectRoundTrip(pictures);
}

TEST_F(Rle4EncoderTest, RowsAreCodedInPairs) {
    struct Case {
        std::vector<u8> values;
        u32 from;
        std::vector<u8> codes;
    };
    // A code byte covers pairs, two values to a byte with the first in the high half. 0x01 repeats
    // one pair twice, so 3, 10, 3, 10 becomes 01 3A; 0x81 is followed by two pairs written out. An
    // odd last value is filled up with 0 (66 60), and 0xFF ends a row with nothing more to show.
    const Case cases[] = {
        {{3, 10, 3, 10}, 0, {0x01, 0x3A}},
        {{1, 2, 3, 4}, 0, {0x81, 0x12, 0x34}},
        {{0, 0, 5, 5, 5, 5, 0, 0}, 2, {0x01, 0x55, 0xFF}},
        {{6, 6, 6}, 0, {0x81, 0x66, 0x60}},
        {{0, 0, 0}, 3, {0xFF}},
    };
    for (const Case& c : cases) {
        std::vector<u8> out;
        // Coding starts at column c.from: the two leading zeros of the third case produce no
        // bytes. In the last case it equals the row length, and only the end code is written.
        EncodeRle4Row(c.values.data(), c.from, u32(c.values.size()), out);
        EXPECT_EQ(out, c.codes);
    }
}

TEST_F(Rle4EncoderTest, ValuesAboveFifteenAreRefused) {
    IndexImage image(3, 2, 4);
    // 16 is the first value that does not fit four bits. The message must name the pixel as
    // column, then row, together with its value.
    image.At(2, 1) = 16;
    Rle4PoolEncoder encoder;
    std::vector<u8> block;
    std::string error;
    EXPECT_FALSE(encoder.AddFrame(image, {}, block, error));
    EXPECT_NE(error.find("(2, 1) is 16"), std::string::npos) << error;
}

}  // namespace
