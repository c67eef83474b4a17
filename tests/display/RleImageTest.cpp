// The base of frame images that draw their own coding.
#include <gtest/gtest.h>

#include "engine/core/ByteOrder.h"
#include "engine/display/PixelFormat.h"
#include "engine/display/RleImage.h"
#include "tests/display/DisplayTestSupport.h"

namespace {

// Records its calls; every pixel reads as its column.
class ProbeFrame : public RleImage {
  public:
    using RleImage::RleImage;
    bool Draw(DrawPort*, i16 x, i16 y, const Rect*) override {
        draws.push_back(Point{x, y});
        return true;
    }
    // Column 0 reads as 0, which a transparent frame treats as see-through, and column 1 reads as
    // 1, so a test picks the answer by its column.
    i16 GetPixel(const Point* p, u8* value) override {
        ++lookups;
        *value = u8(p->x);
        return 0;
    }
    std::vector<Point> draws;
    int lookups = 0;
};

std::vector<u8> FrameBlock(u8 format, u32 width, u32 height, i32 rowBytes, i32 pixelOffset, u16 drawFlags) {
    // One 4-byte table entry per row and 64 spare bytes follow the header. They stay zero; the
    // header is the only part filled in.
    std::vector<u8> block(kBitmapHeaderSize + 4 * height + 64);
    BitmapHeader h{};
    h.format = format;
    h.drawFlags = drawFlags;
    h.left = 3;  // not read
    // The test expects palette slot 0 in spite of this value, so the id must not be taken over
    // either.
    h.paletteId = 99;
    h.pixels = StoredPixelBuffer{pixelOffset, width, height, 1, rowBytes};
    WriteBitmapHeader(h, block.data());
    return block;
}

class RleImageTest : public DisplayTest {};

// The frames are 4 by 3, so a row table takes 4 * 3 = 12 bytes. Pooled rows start at the stored
// offset, 500, as it stands. Bottom-up rows have a step of -4 and start at the last stored row, 4
// * 2 = 8 bytes past the header. The four-bit pooled case also stores 500, yet its data address
// stays right behind the header.
TEST_F(RleImageTest, SetUpTakesTheHeaderApart) {
    struct Case {
        const char* name;
        u8 format;
        i32 rowBytes;
        i32 pixelOffset;
        size_t dataOffset;  // from the block
    } cases[] = {
        {"pooled_rows_at_the_data_address", kBitmapRunLengthPooled, 4, 500, 500},
        {"offset_rows_after_the_table", kBitmapRowCodedWithTable, 4, 0, kBitmapHeaderSize + 4 * 3},
        {"plain_rows", kBitmapPlain, 4, 0, kBitmapHeaderSize},
        {"plain_rows_bottom_up", kBitmapPlain, -4, 0, kBitmapHeaderSize + 4 * 2},
        {"four_bit_rows_until_the_subclass_says", kBitmapRunLength4BitPooled, 4, 500, kBitmapHeaderSize},
    };
    for (const Case& c : cases) {
        std::vector<u8> block = FrameBlock(c.format, 4, 3, c.rowBytes, c.pixelOffset, kImageMirrored);
        ProbeFrame frame(block.data());
        EXPECT_EQ(frame.data, block.data() + c.dataOffset) << c.name;
        // The table address is the end of the header for each format, which for plain top-down
        // rows is the same address as data.
        EXPECT_EQ(frame.rowTable, block.data() + kBitmapHeaderSize);
        EXPECT_EQ(frame.width, 4);
        EXPECT_EQ(frame.height, 3);
        EXPECT_EQ(frame.depth, 8);
        EXPECT_EQ(frame.flags, kImageMirrored);
        EXPECT_EQ(frame.rect, (Rect{0, 0, 4, 3}));
        EXPECT_EQ(frame.GetPaletteSlot(), 0u);
        EXPECT_EQ(frame.GetBlitter(), nullptr);
        EXPECT_EQ(frame.GetKind(), 1);
    }
}

TEST_F(RleImageTest, ScaledDrawsAreUnscaledAtTheTopLeft) {
    std::vector<u8> block = FrameBlock(kBitmapRunLength4BitPooled, 4, 3, 4, 0, 0);
    ProbeFrame frame(block.data());
    Canvas canvas(20, 20, 16);
    // The 8 by 6 destination and the 16 by 16 extents would ask for scaling, yet the frame gets
    // one plain Draw at the destination's left and top.
    const Rect dest{5, 6, 13, 12};
    const Rect extent{0, 0, 16, 16};
    const Point offset{2, 2};
    EXPECT_TRUE(frame.DrawScaled(canvas.Port(), &dest, nullptr, &extent, &extent, &offset));
    ASSERT_EQ(frame.draws.size(), 1u);
    EXPECT_EQ(frame.draws[0], (Point{5, 6}));
}

TEST_F(RleImageTest, ContainsAsksThePixelOnlyForTransparentFrames) {
    std::vector<u8> block = FrameBlock(kBitmapRunLength4BitPooled, 4, 3, 4, 0, 0);
    ProbeFrame frame(block.data());
    // With a width of 4, column 4 is the first one outside.
    const Point zero{0, 1}, one{1, 1}, outside{4, 0};
    EXPECT_TRUE(frame.Contains(&zero));
    EXPECT_FALSE(frame.Contains(&outside));
    // An opaque frame answers from its bounds, so no pixel has been read yet.
    EXPECT_EQ(frame.lookups, 0);
    frame.flags = kImageTransparent;
    EXPECT_FALSE(frame.Contains(&zero));  // reads 0
    EXPECT_TRUE(frame.Contains(&one));
    EXPECT_EQ(frame.lookups, 2);
    // The rectangle starts out nonzero so that its reset to an empty one can be seen.
    Rect r{1, 1, 1, 1};
    EXPECT_FALSE(frame.FindColorBounds(1, &r));
    EXPECT_EQ(r, Rect{});
}

}  // namespace
