/*
 * Runs hand-coded 4-bit rows through RleFrameImage and checks both ways out, Draw on a canvas and
 * GetPixel for one value. In these rows a byte below 0x80 repeats the next byte its value plus one
 * times, 0x80 to 0x82 copy one to three literal bytes, and 0xFF ends the row early. A coded byte
 * holds two pixels, high nibble first: 0 leaves the ground, 1 and 2 darken it, and the higher
 * values used take palette colours. Draw returns false for a format or port it refuses, but true
 * when a frame is empty or clipped away.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/PaletteManager.h"
#include "game/rhythm/model/RleFrameImage.h"
#include "tests/display/BorderedCanvas.h"
#include "tests/drawables/DrawablesFixture.h"
#include "tests/rhythm/Rle4Frames.h"

namespace {

constexpr u32 kSlot = 9;
constexpr u16 kGround = 0x4321;

// Channels are given at the layout's own depth: green runs to 63 here but only to 31 in Pixel555.
u16 Pixel565(u32 r, u32 g, u32 b) { return u16((r << 11) | (g << 5) | b); }
u16 Pixel555(u32 r, u32 g, u32 b) { return u16((r << 10) | (g << 5) | b); }

class RleFrameImageTest : public DrawablesTest {
  protected:
    RleFrameImageTest() {
        std::vector<PaletteEntry> colours(256);
        // The products wrap in a byte from entry 16 on, but a nibble reaches only entries 0 to 15,
        // whose reds all differ.
        for (u32 i = 0; i < 256; ++i) colours[i] = PaletteEntry{u8(i * 16), u8(255 - i * 16), u8(i * 5), 0};
        display->GetPaletteManager()->SetPalette(kSlot, 0, 256, colours.data());
        Palette* palette = display->GetPaletteManager()->GetPalette(kSlot);
        // Points at the palette's own 16-bit table, so colours are compared with the manager's
        // conversion and not with one repeated here.
        table = palette->table16;
    }

    // Draws the frame over a canvas of the ground colour; the row's pixels after it.
    std::vector<u32> DrawRow(RleFrameImage& image, int width, const Rect* clip = nullptr, bool green6 = true,
                             u16 ground = kGround) {
        // The canvas is one row high, and its border shows a write outside the row.
        BorderedCanvas canvas(width, 1, 16, green6);
        for (int x = 0; x < width; ++x) canvas.Set(x, 0, ground);
        image.SetPaletteSlot(kSlot);
        EXPECT_TRUE(image.Draw(canvas.Port(), 0, 0, clip));
        EXPECT_TRUE(canvas.BorderIntact());
        std::vector<u32> row;
        for (int x = 0; x < width; ++x) row.push_back(canvas.Get(x, 0));
        return row;
    }
    std::vector<u8> Values(RleFrameImage& image, int y = 0) {
        std::vector<u8> out;
        for (int x = 0; x < image.width; ++x) {
            // A nibble cannot give 0xEE, so a call that leaves v untouched shows up in the result.
            u8 v = 0xEE;
            const Point p{i16(x), i16(y)};
            EXPECT_EQ(image.GetPixel(&p, &v), 0);
            out.push_back(v);
        }
        return out;
    }

    const u16* table = nullptr;
};

TEST_F(RleFrameImageTest, RunsAndLiteralsDrawTheirNibbles) {
    // A run of two alternating colours from x 10, then a literal of shadows and colours.
    Rle4Frame frame(20, {{10, {0x01, 0x3A, 0x81, 0x12, 0x34, 0xFF}}});
    // The run gives two pairs and the literal two more, so the coded pixels cover x 10 to 17 and
    // 0xFF leaves 18 and 19 empty.
    RleFrameImage image(frame.Extent());
    ASSERT_EQ(image.width, 20);
    EXPECT_EQ(Values(image), (std::vector<u8>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 10, 3, 10, 1, 2, 3, 4, 0, 0}));
    const std::vector<u32> row = DrawRow(image, 20);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(row[x], kGround) << "nothing left of the first coded x";
    EXPECT_EQ(row[10], table[3]);
    EXPECT_EQ(row[11], table[10]);
    EXPECT_EQ(row[12], table[3]);
    EXPECT_EQ(row[13], table[10]);
    // The ground 0x4321 has red 8, green 25 and blue 1, none of them zero, so darkening must
    // change the pixel.
    EXPECT_NE(row[14], kGround);
    EXPECT_NE(row[15], kGround);
    EXPECT_EQ(row[16], table[3]);
    EXPECT_EQ(row[17], table[4]);
    EXPECT_EQ(row[18], kGround);
    EXPECT_EQ(row[19], kGround);
}

TEST_F(RleFrameImageTest, ShadowsDarkenEachChannel) {
    struct Case {
        bool green6;
        u8 value;
        u16 expected;
    };
    // Value 2 halves a channel and value 1 keeps three quarters, both rounded down: 31 gives 15
    // and 23, 63 gives 31 and 47.
    const Case cases[] = {
        {true, 2, Pixel565(15, 31, 15)},
        {true, 1, Pixel565(23, 47, 23)},
        {false, 2, Pixel555(15, 15, 15)},
        {false, 1, Pixel555(23, 23, 23)},
    };
    for (const Case& c : cases) {
        Rle4Frame frame(2, {{0, {0x00, u8(c.value << 4 | c.value)}}});
        RleFrameImage image(frame.Extent());
        const u16 white = c.green6 ? 0xFFFF : 0x7FFF;
        const std::vector<u32> row = DrawRow(image, 2, nullptr, c.green6, white);
        EXPECT_EQ(row[0], c.expected) << int(c.value) << (c.green6 ? " 5-6-5" : " 5-5-5");
        EXPECT_EQ(row[1], c.expected);
    }
}

TEST_F(RleFrameImageTest, ARunOfZerosLeavesThePixels) {
    // The first run is four zeros; the second repeats 5, 0, so a zero nibble beside a colour
    // leaves its pixel too.
    Rle4Frame frame(8, {{0, {0x01, 0x00, 0x01, 0x50}}});
    RleFrameImage image(frame.Extent());
    const std::vector<u32> row = DrawRow(image, 8);
    EXPECT_EQ(row, (std::vector<u32>{kGround, kGround, kGround, kGround, table[5], kGround, table[5], kGround}));
}

TEST_F(RleFrameImageTest, AClipInsideALiteralStartsOnTheRightNibble) {
    // Values 3 to 8 at x 0 to 5, then a run of 9 and 11.
    Rle4Frame frame(8, {{0, {0x82, 0x34, 0x56, 0x78, 0x00, 0x9B}}});
    RleFrameImage image(frame.Extent());
    // Left edges 1 and 3 start on the low nibble of a literal byte (4 and 6), 4 on a high nibble
    // (7), and 7 on the second value of the run (11).
    for (i16 left : {1, 3, 4, 7}) {
        const Rect clip{left, 0, 8, 1};
        const std::vector<u32> row = DrawRow(image, 8, &clip);
        const u8 values[8] = {3, 4, 5, 6, 7, 8, 9, 11};
        for (int x = 0; x < 8; ++x) EXPECT_EQ(row[x], x < left ? kGround : table[values[x]]) << left << " " << x;
    }
    // The right edge is exclusive: only x 2, 3 and 4 are drawn.
    const Rect middle{2, 0, 5, 1};
    const std::vector<u32> row = DrawRow(image, 8, &middle);
    EXPECT_EQ(row, (std::vector<u32>{kGround, kGround, table[5], table[6], table[7], kGround, kGround, kGround}));
}

TEST_F(RleFrameImageTest, DrawIsClippedToThePortAndPlacedAtItsPoint) {
    Rle4Frame frame(4, {{0, {0x01, 0x34}}, {1, {0x80, 0x56, 0xFF}}});
    RleFrameImage image(frame.Extent());
    image.SetPaletteSlot(kSlot);
    BorderedCanvas canvas(3, 2, 16, true);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) canvas.Set(x, y, kGround);
    // Stored row 0 reads 3 4 3 4. At x -1 its first pixel is cut off, so canvas x 0 shows 4; row 1
    // would land on y 2, below the canvas.
    EXPECT_TRUE(image.Draw(canvas.Port(), -1, 1, nullptr));
    EXPECT_TRUE(canvas.BorderIntact());
    EXPECT_EQ(canvas.Get(0, 0), kGround);
    EXPECT_EQ(canvas.Get(0, 1), table[4]);
    EXPECT_EQ(canvas.Get(1, 1), table[3]);
    EXPECT_EQ(canvas.Get(2, 1), table[4]);
    EXPECT_TRUE(image.Draw(canvas.Port(), 3, 0, nullptr)) << "entirely outside: nothing, and true";
    EXPECT_TRUE(canvas.BorderIntact());
}

TEST_F(RleFrameImageTest, GetPixelReadsTheMirroredPlace) {
    Rle4Frame frame(6, {{1, {0x80, 0x34, 0xFF}}, {0, {0x02, 0x56}}},
                    kImageTransparent | kImageMirrored | kImageFlipped);
    RleFrameImage image(frame.Extent());
    // Stored row 0 is 0 3 4 0 0 0, row 1 is 5 6 5 6 5 6; both mirrors apply.
    EXPECT_EQ(Values(image, 1), (std::vector<u8>{0, 0, 0, 4, 3, 0}));
    EXPECT_EQ(Values(image, 0), (std::vector<u8>{6, 5, 6, 5, 6, 5}));
    u8 v = 0xEE;
    // x 6 is one past the width, and the value written is 0, the same as for an empty pixel.
    const Point outside{6, 0};
    image.GetPixel(&outside, &v);
    EXPECT_EQ(v, 0);
    const Point inside{3, 1};
    EXPECT_TRUE(image.Contains(&inside));
    const Point clear{0, 1};
    EXPECT_FALSE(image.Contains(&clear));
}

TEST_F(RleFrameImageTest, OtherFormatsAndPortsAreNotDrawn) {
    // The codes are the same as in the good frame below; only the format in the header differs,
    // and that alone makes Draw refuse.
    Rle4Frame other(4, {{0, {0x01, 0x34}}}, 0, kBitmapRunLengthPooled);
    RleFrameImage image(other.Extent());
    BorderedCanvas canvas(4, 1, 16, true);
    EXPECT_FALSE(image.Draw(canvas.Port(), 0, 0, nullptr));
    EXPECT_EQ(canvas.Get(0, 0), kCanvasSentinel16);
    Rle4Frame frame(4, {{0, {0x01, 0x34}}});
    RleFrameImage good(frame.Extent());
    BorderedCanvas eight(4, 1, 8);
    EXPECT_FALSE(good.Draw(eight.Port(), 0, 0, nullptr)) << "16-bit pixels only";
    EXPECT_TRUE(eight.BorderIntact());
    EXPECT_EQ(eight.Get(0, 0), kCanvasSentinel8);
}

TEST_F(RleFrameImageTest, DamagedFramesAreEmpty) {
    struct Case {
        const char* name;
        std::vector<Rle4Row> rows;
        u32 poolCut;        // bytes taken off the pool's end
        i32 rowEntry = -1;  // a replacement for row 0's entry
        i32 base = -1;      // a replacement for the pool's address
    };
    // Each case breaks one bound. With one byte cut, the run has no byte to repeat, and the
    // literal has one of its two. The codes 0x00, 0x34 fill 2 of 4 pixels. Offset 7 lies past a
    // pool of 2 bytes. Pool address 3 falls inside the frame block, and 1000 beyond the pool's
    // end.
    const Case cases[] = {
        {"run past the pool", {{0, {0x01, 0x34}}}, 1},
        {"literal past the pool", {{0, {0x81, 0x34, 0x56}}}, 1},
        {"codes end before the width", {{0, {0x00, 0x34}}}, 0},
        {"offset past the pool", {{0, {0x01, 0x34}}}, 0, 7},
        {"pool address before the pool", {{0, {0x01, 0x34}}}, 0, -1, 3},
        {"pool address past the pool", {{0, {0x01, 0x34}}}, 0, -1, 1000},
    };
    for (const Case& c : cases) {
        Rle4Frame frame(4, c.rows);
        if (c.rowEntry >= 0) frame.SetRowEntry(0, u32(c.rowEntry));
        // The header keeps the pool's address at byte 16, counted from the start of the frame.
        // Cases with a base of their own must keep it, so only the others are pointed at the
        // copied pool further down.
        if (c.base >= 0) StoreLE32(frame.bytes.data() + 16, u32(c.base));
        RleBlockExtent extent = frame.Extent();
        extent.poolSize -= c.poolCut;
        // The bytes cut off lie in memory of their own, so reading them shows.
        std::vector<u8> pool(extent.pool, extent.pool + extent.poolSize);
        extent.pool = pool.data();
        if (c.base < 0) StoreLE32(frame.bytes.data() + 16, u32(pool.data() - frame.bytes.data()));
        RleFrameImage image(extent);
        // Damage shows as width 0, not as an error: Draw still returns true and paints nothing,
        // and GetPixel gives 0.
        EXPECT_EQ(image.width, 0) << c.name;
        BorderedCanvas canvas(4, 1, 16, true);
        EXPECT_TRUE(image.Draw(canvas.Port(), 0, 0, nullptr)) << c.name;
        EXPECT_EQ(canvas.Get(0, 0), kCanvasSentinel16) << c.name;
        u8 v = 0xEE;
        const Point p{0, 0};
        image.GetPixel(&p, &v);
        EXPECT_EQ(v, 0) << c.name;
    }
    // A short block: its header cannot be read.
    Rle4Frame frame(4, {{0, {0x01, 0x34}}});
    RleBlockExtent extent = frame.Extent();
    extent.size = 20;
    RleFrameImage image(extent);
    EXPECT_EQ(image.width, 0);
}

}  // namespace
