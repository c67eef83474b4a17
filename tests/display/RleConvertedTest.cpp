// Encoded run-length images through the resource converters, as the program loads
// them: 'BMPC' entries and the pooled frames of animations.
#include <gtest/gtest.h>

#include "engine/core/ResourceBlock.h"
#include "engine/display/BlitterRegistry.h"
#include "engine/display/ResourceImage.h"
#include "engine/resources/AnimationConverter.h"
#include "engine/resources/BitmapConverter.h"
#include "tests/display/RleFixtures.h"
#include "tools/lib/AnimationPacker.h"
#include "tools/lib/MemoryFile.h"

namespace {

using Converter = i16 (*)(u32, u32, File*, u32, u32*, void**);

// Runs one converter over an in-memory entry and expects it to return 0. The size goes in by
// address, so the header is stamped with whatever value the converter leaves there. If no block
// comes back, data stays null and no header is written, so callers check for null first and
// otherwise release the block themselves.
void* Convert(Converter convert, u32 type, u32 extension, const std::vector<u8>& entry) {
    MemoryFile file(entry);
    u32 size = u32(entry.size());
    void* data = nullptr;
    EXPECT_EQ(convert(type, extension, &file, 0, &size, &data), 0);
    if (data) SetResourceHeader(data, type, "converted", size);
    return data;
}

// Compares every pixel with the picture and stops at the first mismatch. The fatal checks leave
// this function only, so the calling test carries on and still reaches its ReleaseResource.
void ExpectShows(ResourceImage& image, const RlePicture& picture, bool alphaCodes) {
    const std::vector<u8> levels = RleLevels(picture, alphaCodes);
    ASSERT_EQ(image.width, picture.indices.width);
    ASSERT_EQ(image.height, picture.indices.height);
    for (u32 y = 0; y < picture.indices.height; ++y) {
        for (u32 x = 0; x < picture.indices.width; ++x) {
            u8 index;
            const Point p{i16(x), i16(y)};
            image.GetPixel(&p, &index);
            ASSERT_EQ(index, ShownIndex(picture, levels, x, y)) << x << "," << y;
        }
    }
}

// The RleTest base registers the blitters that GetBlitter looks up in these tests.
class RleConvertedTest : public RleTest {};

TEST_F(RleConvertedTest, BitmapEntriesLoadAsImages) {
    // The fixed seed gives the same pictures on each run, so a failure can be repeated.
    std::mt19937 rng(31);
    for (bool alphaCodes : {false, true}) {
        PictureShape shape;
        shape.alpha = alphaCodes;
        const RlePicture picture = RandomPicture(rng, 300, 7, shape);
        RleEntryOptions options;
        options.alphaCodes = alphaCodes;
        void* block =
            Convert(ConvertBitmapResource, FourCC("BMPC"), FourCC(".bmc"), EncodeRleBitmapEntry(picture, options));
        ASSERT_NE(block, nullptr);
        {
            // The inner scope ends the image before the block under it is released.
            ResourceImage image(block);
            EXPECT_EQ(image.GetBlitter(), GetBlitter(alphaCodes ? kBlitterRleBlended : kBlitterRle));
            EXPECT_EQ(image.flags, kImageTransparent);
            ExpectShows(image, picture, alphaCodes);
        }
        ReleaseResource(block);
    }
}

TEST_F(RleConvertedTest, PooledAnimationFramesShareRowsAndShowTheirPictures) {
    std::mt19937 rng(32);
    for (bool alphaCodes : {false, true}) {
        SCOPED_TRACE(alphaCodes);
        PictureShape shape;
        shape.alpha = alphaCodes;
        AnimationSpec spec;
        std::vector<RlePicture> pictures;
        for (int f = 0; f < 4; ++f) {
            RlePicture p = RandomPicture(rng, 1 + rng() % 200, 1 + rng() % 12, shape);
            if (f == 2) {  // frame 1 with one row changed: the other rows are shared
                p = pictures[1];
                // The index wraps from 255 to 0, and alpha 255 makes the pixel shown, so row 0
                // differs from frame 1 even if this pixel was hidden there.
                p.indices.At(0, 0) = u8(p.indices.At(0, 0) + 1);
                p.alpha[0] = 255;
            }
            pictures.push_back(p);
            AnimationFrameSpec frame;
            frame.image = p.indices;
            frame.alpha = p.alpha;
            frame.format = alphaCodes ? kBitmapRunLengthAlphaPooled : kBitmapRunLengthPooled;
            spec.frames.push_back(frame);
        }
        spec.frames.push_back(AnimationFrameSpec{});
        // The fifth frame carries no picture and points back at frame 1; below it is looked up as
        // index 4.
        spec.frames.back().repeatOf = 1;
        const PackedAnimation packed = PackAnimation(spec);
        ASSERT_TRUE(packed.error.empty()) << packed.error;
        EXPECT_EQ(packed.type, FourCC("ANMC"));

        void* block = Convert(ConvertAnimationResource, packed.type, FourCC(".amc"), packed.bytes);
        ASSERT_NE(block, nullptr);
        auto* animation = static_cast<AnimationHeader*>(block);
        EXPECT_EQ(animation->format, alphaCodes ? kAnimationPooledAlpha : kAnimationPooled);
        for (u32 f = 0; f < 4; ++f) {
            ResourceImage image(AnimationFrameExtent(animation, f));
            EXPECT_EQ(image.GetBlitter(), GetBlitter(alphaCodes ? kBlitterRleBlended : kBlitterRle));
            ExpectShows(image, pictures[f], alphaCodes);
        }
        ResourceImage repeat(AnimationFrameExtent(animation, 4));
        EXPECT_EQ(repeat.width, 0);  // a repeat has no block of its own
        // Index 9 lies past the five frames, and its extent is expected to make an image of width
        // 0 as well.
        ResourceImage past(AnimationFrameExtent(animation, 9));
        EXPECT_EQ(past.width, 0);

        // Frame 2 added only its changed row to the pool.
        RlePoolEncoder alone;
        std::vector<u8> unused;
        std::string error;
        RleEntryOptions options;
        options.alphaCodes = alphaCodes;
        // This encoder pools the frames without frame 2, so the difference from the animation's
        // pool is what frame 2 added. The pool must be larger, since one row changed, but by fewer
        // than 3 * width + 8 bytes, an allowance for one coded row. With a width of 100 that is
        // under 308 bytes.
        for (int f : {0, 1, 3}) ASSERT_TRUE(alone.AddFrame(pictures[f], options, unused, error));
        EXPECT_GT(animation->poolSize, alone.Pool().size());
        EXPECT_LT(animation->poolSize, alone.Pool().size() + 3 * pictures[2].indices.width + 8);
        ReleaseResource(block);
    }
}

}  // namespace
