/*
 * Loads bitmaps and an animation from a packed file through the resource manager, to check what
 * the converters' results look like to a caller. Pack writes the entries to a library file, adds
 * it to the manager and registers the converters, so it has to come before a GetResource call.
 * Loaded blocks belong to the test and are given back with ReleaseResource, often through
 * SizeAndRelease.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/core/ResourceBlock.h"
#include "engine/resources/AnimationConverter.h"
#include "engine/resources/BitmapConverters.h"
#include "engine/resources/PackedResFile.h"
#include "engine/resources/ResourceManager.h"
#include "tests/resources/ConverterFixtures.h"
#include "tests/resources/ImageFixtures.h"
#include "tests/resources/ResourceFixtures.h"
#include "tools/lib/AnimationPacker.h"
#include "tools/lib/BitmapEncoder.h"

namespace {
// Bitmaps and animations loaded through the resource manager from a packed file.
class BitmapResourceTest : public ScratchTest {
  protected:
    // Call this once per test: a second call would destroy the library that the manager was
    // already given.
    void Pack(const std::vector<std::tuple<u32, std::string, std::vector<u8>>>& entries) {
        PackedFileWriter writer;
        for (const auto& [type, name, data] : entries) {
            std::string error;
            ASSERT_TRUE(writer.Add(type, name, data, error)) << error;
        }
        library_ = std::make_unique<PackedResFile>(WritePacked("Demo.dat", writer).c_str());
        ASSERT_EQ(manager_.AddLibrary(library_.get()), 0);
        RegisterBitmapConverters(manager_);
    }

    // The block's size as its resource header reports it; the block is released.
    u32 SizeAndRelease(void* data) {
        u32 size = 0;
        // The size must be read before the release, since its header goes away with the block.
        EXPECT_EQ(GetResourceInfo(data, nullptr, nullptr, 0, &size), 0);
        ReleaseResource(data);
        return size;
    }

    // The library outlives the manager, which closes it.
    std::unique_ptr<PackedResFile> library_;
    // Members are destroyed in reverse order, so this has to stay declared after library_.
    ResourceManager manager_;
};

TEST_F(BitmapResourceTest, DecodedBitmapReportsItsDecodedSize) {
    std::mt19937 random(30);
    IndexImage image = RandomIndexImage(random, 50, 40);
    BitmapEntryOptions coded;
    coded.format = kBitmapBlockCoded;
    std::vector<u8> plain = EncodeBitmapEntry(image, {});
    Pack({{FourCC("BMPX"), "Coded.bmc", EncodeBitmapEntry(image, coded)},
          {FourCC("BMPX"), "Plain.bmc", plain},
          {FourCC("BMPX"), "Raw.dat", plain}});
    void* data = nullptr;
    // Both the type and the name are written in another letter case than in the file, and still
    // match.
    ASSERT_EQ(manager_.GetResource(FourCC("bmpx"), "coded.BMC", &data), 0);
    EXPECT_EQ(RowsOf(*static_cast<BitmapHeader*>(data)), image.pixels);
    // 2036 bytes, whatever length the coded entry had in the file.
    EXPECT_EQ(SizeAndRelease(data), 36u + 50 * 40);
    ASSERT_EQ(manager_.GetResource(FourCC("BMPX"), "Plain.bmc", &data), 0);
    EXPECT_EQ(SizeAndRelease(data), plain.size());
    // Another extension is not converted: the stored bytes, pixel address field as stored.
    ASSERT_EQ(manager_.GetResource(FourCC("BMPX"), "Raw.dat", &data), 0);
    EXPECT_EQ(i32(static_cast<BitmapHeader*>(data)->pixels.pixelOffset), 0);
    ReleaseResource(data);
}

TEST_F(BitmapResourceTest, AnimationLoadsThroughTheManager) {
    std::mt19937 random(31);
    AnimationSpec spec;
    AnimationFrameSpec first;
    first.image = RandomIndexImage(random, 30, 20);
    first.format = 1;
    spec.frames.push_back(first);
    AnimationFrameSpec repeat;
    repeat.repeatOf = 0;
    spec.frames.push_back(repeat);
    PackedAnimation packed = PackAnimation(spec);
    // The packer picks the type, and the lookup below relies on it being this one.
    ASSERT_EQ(packed.type, FourCC("ANIM"));
    Pack({{packed.type, "Walk.amc", packed.bytes}});
    void* data = nullptr;
    // Pack makes a single registration call, so that call has to cover animations as well.
    ASSERT_EQ(manager_.GetResource(FourCC("ANIM"), "Walk.amc", &data), 0);
    const auto& a = *static_cast<const AnimationHeader*>(data);
    EXPECT_EQ(RowsOf(*a.Frame(0)), first.image.pixels);
    // One bitmap header and one picture of 30 * 20 = 600 bytes are counted, so the repeated frame
    // adds no second copy of the pixels.
    EXPECT_EQ(SizeAndRelease(data), 24 + 16 + 36 + 600u);
}

TEST_F(BitmapResourceTest, ConverterErrorsComeBackAndLeaveNothingAllocated) {
    std::vector<u8> bad = EncodeBitmapEntry(IndexImage(4, 4), {});
    // The first byte is the format, and 4 is one the converter refuses.
    bad[0] = 4;
    Pack({{FourCC("BMPX"), "Bad.bmc", bad}});
    u32 before = allocator_.BytesInUse();  // the library's own
    // A non-null start value shows that a failed load sets the pointer to null itself.
    void* data = reinterpret_cast<void*>(1);
    EXPECT_EQ(manager_.GetResource(FourCC("BMPX"), "Bad.bmc", &data), kErrFormatUnknown);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(allocator_.BytesInUse(), before);
}
}  // namespace
