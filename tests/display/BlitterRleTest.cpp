// The run-length blitter against the pixel blitters, and the cases where its rules
// differ from a plain copy: ends of rows, transparency, mirroring, scaling.
#include <gtest/gtest.h>

#include <optional>

#include "engine/display/BlitterRegistry.h"
#include "engine/display/BlitterRle.h"
#include "engine/display/BlitterRleBlended.h"
#include "engine/display/BlitterRleRemap.h"
#include "engine/display/ColorTable.h"
#include "engine/display/PixelFormat.h"
#include "tests/display/RleFixtures.h"

namespace {

// Negative, so it cannot be mistaken for a colour index or a source column in the expected rows.
// The tests translate it to the canvas sentinel.
constexpr int kUntouched = -1;

// One destination format to draw into. The green6 flag picks six green bits instead of five and
// matters at 16 bits alone.
struct Layout {
    const char* name;
    u8 depth;
    bool green6;
};
const Layout kLayouts[] = {{"8-bit", 8, false}, {"5-5-5", 16, false}, {"5-6-5", 16, true}};

// A rectangle mostly overlapping (x, y, x + w, y + h), sometimes reaching past it.
Rect RandomRect(std::mt19937& rng, int x, int y, int w, int h) {
    // The left edge falls between x - 3 and x + w / 2, so the rectangle can start just outside the
    // image but not beyond its middle. For w = 10 that is x - 3 to x + 5.
    const int l = x + int(rng() % (w / 2 + 4)) - 3, t = y + int(rng() % (h / 2 + 4)) - 3;
    // The size is at least one pixel and at most three more than the image's, so the rectangle is
    // not empty and can reach past the far edges.
    return Rect{i16(l), i16(t), i16(l + 1 + int(rng() % (w + 3))), i16(t + 1 + int(rng() % (h + 3)))};
}

// Right and bottom are exclusive, the same convention the clip rectangles follow.
bool Inside(const Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// The image's stored pixels in an 8-bit bitmap drawn by the pixel blitters: the
// keyed one for a transparent image.
std::unique_ptr<OffscreenBitmap> Decoded(ResourceImage& image) {
    // The flags are copied and the pixels stay in stored order, so mirroring and flipping are left
    // to the reference's own draw.
    auto bitmap = std::make_unique<OffscreenBitmap>(image.width, image.height, 8, image.flags);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            SetStoredPixel(*bitmap, x, y, RlePixelAt(image.rle, x, y).index);
        }
    }
    return bitmap;
}

class BlitterRleTest : public RleTest {};

TEST_F(BlitterRleTest, DrawsAsThePixelBlittersDrawTheDecodedImage) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        // The screen layout is set before the palette manager is created, because the 16-bit
        // colour tables take their format from it.
        UseScreen(layout.green6);
        UsePaletteManager();
        // Each layout gets its own fixed seed, so the pictures differ between layouts but a
        // failing trial number can be replayed.
        std::mt19937 rng(2024 + layout.depth + layout.green6);
        int changed = 0;
        for (int t = 0; t < 250; ++t) {
            SCOPED_TRACE(t);
            // Transparent pictures are made without shown zeros: the run-length blitter draws a
            // literal zero even then, while the keyed pixel blitter skips every zero, so the two
            // would differ by design.
            const bool transparent = rng() % 2;
            const bool pooled = rng() % 2;
            PictureShape shape;
            // Opaque images must code every pixel for the two to agree: a shown pixel
            // at each end of the row, so no row ends early or starts late.
            shape.shownZeros = !transparent;
            shape.edgesShown = !transparent;
            const u32 w = 1 + rng() % 90, h = 1 + rng() % 30;
            const RlePicture picture = RandomPicture(rng, w, h, shape);
            CodedImage coded(picture, false, pooled);
            auto image = coded.MakeImage();
            image->flags = u16((transparent ? kImageTransparent : 0) | (rng() % 2 ? kImageMirrored : 0) |
                               (rng() % 2 ? kImageFlipped : 0));
            // Decoded after the flags are set, since it copies them. Done earlier, the reference
            // would be drawn with the wrong orientation.
            auto reference = Decoded(*image);

            const int cw = 1 + int(rng() % 100), ch = 1 + int(rng() % 50);
            const bool bottomUp = rng() % 4 == 0;
            Canvas drawn(cw, ch, layout.depth, layout.green6, bottomUp);
            Canvas expected(cw, ch, layout.depth, layout.green6, bottomUp);
            for (int y = 0; y < ch; ++y) {
                for (int x = 0; x < cw; ++x) {
                    // Both canvases get the same random background, so any later difference comes
                    // from the drawing, and a pixel that should have been skipped is noticed.
                    const u32 v = rng();
                    drawn.Set(x, y, v);
                    expected.Set(x, y, v);
                }
            }
            const auto background = drawn.Snapshot();
            // The left edge ranges from -(w / 2) to cw - 1 and the top likewise, so images hang
            // over each side of the canvas without starting beyond its right or bottom edge.
            const i16 x = i16(int(rng() % (w / 2 + cw)) - int(w / 2)), y = i16(int(rng() % (h / 2 + ch)) - int(h / 2));
            const Rect clip = RandomRect(rng, x, y, int(w), int(h));
            if (rng() % 2) {
                EXPECT_TRUE(image->Draw(drawn.Port(), x, y, &clip));
                EXPECT_TRUE(reference->Draw(expected.Port(), x, y, &clip));
            } else {
                // From one pixel up to twice the source size each way, which covers both shrinking
                // and enlarging.
                const Rect dest{x, y, i16(x + 1 + rng() % (2 * w)), i16(y + 1 + rng() % (2 * h))};
                const Rect sourceExtent{0, 0, i16(w), i16(h)};
                const Point origin{0, 0};
                // The destination doubles as the full extent and the offset is zero, so this image
                // is the whole picture. ScaleCases covers the offset members.
                EXPECT_TRUE(image->DrawScaled(drawn.Port(), &dest, &clip, &dest, &sourceExtent, &origin));
                EXPECT_TRUE(reference->DrawScaled(expected.Port(), &dest, &clip, &dest, &sourceExtent, &origin));
            }
            ASSERT_EQ(drawn.Snapshot(), expected.Snapshot());
            // Counts the trials that altered the canvas. Without it, blitters that both drew
            // nothing would pass.
            changed += drawn.Snapshot() != background;
            ASSERT_TRUE(drawn.BorderIntact());
            const auto after = drawn.Snapshot();
            for (size_t i = 0; i < after.size(); ++i) {
                // Snapshots include the border, so the index is split by the full row length and
                // shifted back. Border pixels get coordinates outside the canvas.
                const int px = int(i % (cw + 2 * kBorder)) - kBorder, py = int(i / (cw + 2 * kBorder)) - kBorder;
                if (!Inside(clip, px, py)) {
                    ASSERT_EQ(after[i], background[i]) << "written outside the clip";
                }
            }
        }
        EXPECT_GT(changed, 100);  // the draws are not vacuous
    }
}

// One unscaled draw at (0, 0): coded rows, flags, canvas width and clip in, the colour index of
// each destination pixel out. An empty clip is passed on as a null pointer.
struct RowCase {
    const char* name;
    u32 width;
    std::vector<std::vector<u8>> rows;
    u16 flags;
    int canvasWidth;
    std::optional<Rect> clip;
    std::vector<std::vector<int>> expected;  // index per destination pixel, or kUntouched
};

// Zero is the delicate value: a run of zeros is skipped in a transparent image, but a zero inside
// a literal is drawn. In the mirrored case the clip keeps destination columns 0 to 2, which show
// stored columns 7, 6 and 5, so decoding has to pass over the first five pixels and still keep its
// place.
const RowCase kRowCases[] = {
    {"mirrored_width_8_clipped_to_3",
     8,
     {{0x87, 1, 2, 3, 4, 5, 6, 7, 8}},
     kImageMirrored,
     8,
     Rect{0, 0, 3, 1},
     {{8, 7, 6, kUntouched, kUntouched, kUntouched, kUntouched, kUntouched}}},
    {"row_ending_after_a_literal",
     10,
     {{0x83, 1, 2, 3, 4, 0xFF}},
     0,
     10,
     {},
     {{1, 2, 3, 4, kUntouched, kUntouched, kUntouched, kUntouched, kUntouched, kUntouched}}},
    {"opaque_run_of_zero_is_drawn", 4, {{0x02, 0, 0x80, 5}}, 0, 4, {}, {{0, 0, 0, 5}}},
    {"transparent_run_of_zero_is_skipped",
     4,
     {{0x02, 0, 0x80, 5}},
     kImageTransparent,
     4,
     {},
     {{kUntouched, kUntouched, kUntouched, 5}}},
    {"literal_zero_is_drawn_when_transparent",
     3,
     {{0x81, 0, 3, 0x60, 0}},
     kImageTransparent,
     3,
     {},
     {{0, 3, kUntouched}}},
    {"alpha_codes_have_no_effect", 3, {{0x45, 0x61, 9, 0x81, 3, 4}}, kImageTransparent, 3, {}, {{9, 3, 4}}},
    {"flipped_rows_go_upwards", 1, {{0x80, 1}, {0x80, 2}, {0x80, 3}}, kImageFlipped, 1, {}, {{3}, {2}, {1}}},
    {"clipped_start_inside_a_run_and_a_literal",
     6,
     {{0x02, 4, 0x82, 7, 8, 9}},
     0,
     6,
     Rect{2, 0, 5, 1},
     {{kUntouched, kUntouched, 4, 7, 8, kUntouched}}},
};

class RowCases : public RleTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(RowCases, UnscaledRowsDrawAsCoded) {
    const RowCase& c = GetParam();
    CodedImage coded(RleEntry(c.width, c.rows, kBitmapRowCodedWithTable, c.flags));
    auto image = coded.MakeImage();
    // The canvas is exactly as high as the image, so a row too many lands in the border and fails
    // the last check.
    const int ch = int(c.rows.size());
    Canvas canvas(c.canvasWidth, ch, 8);
    EXPECT_TRUE(image->Draw(canvas.Port(), 0, 0, c.clip ? &*c.clip : nullptr));
    for (int y = 0; y < ch; ++y) {
        for (int x = 0; x < c.canvasWidth; ++x) {
            const int want = c.expected[y][x];
            EXPECT_EQ(canvas.Get(x, y), want == kUntouched ? kSentinel8 : u32(want)) << x << "," << y;
        }
    }
    EXPECT_TRUE(canvas.BorderIntact());
}

// The case names become test names, so they have to be unique and use just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Rows, RowCases, ::testing::ValuesIn(kRowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlitterRleTest, SixteenBitPixelsComeFromTheColourTable) {
    PaletteManager& palettes = UsePaletteManager();
    CodedImage coded(RleEntry(4, {{0x01, 0, 0x81, 0, 200}}));
    auto image = coded.MakeImage();
    const u16* table = palettes.GetPalette(0)->table16;
    for (u16 flags : {u16(0), kImageTransparent}) {
        // The same coded image is drawn twice with different flags, so transparency is decided
        // while drawing and not while coding.
        image->flags = flags;
        Canvas canvas(4, 1, 16);
        EXPECT_TRUE(image->Draw(canvas.Port(), 0, 0, nullptr));
        // The leading pair of zeros is a run and disappears when transparent. The third pixel is
        // also zero but comes from a literal, so it must be table[0] both times.
        const u32 run = flags ? kSentinel16 : table[0];
        EXPECT_EQ(canvas.Get(0, 0), run);
        EXPECT_EQ(canvas.Get(1, 0), run);
        EXPECT_EQ(canvas.Get(2, 0), table[0]);
        EXPECT_EQ(canvas.Get(3, 0), table[200]);
    }
}

// One scaled draw of a single row. The extent is where the whole picture lands, sourceExtent is
// its unscaled size, and offset is where this image sits inside it.
struct ScaleCase {
    const char* name;
    int sourceWidth;
    int canvasWidth;
    u16 flags;
    Rect dest;
    Rect extent;
    Rect sourceExtent;
    Point offset;
    std::vector<int> expected;  // source column + 1 per destination pixel, or kUntouched
};

// A sample landing exactly on a column boundary takes the earlier column. Ten onto four steps by
// 2.5, so the third pixel lands on 5.0 and reads column 4, written as 5. The mirrored row is the
// same list reversed. With an offset of 2, pixels that sample picture columns 0 and 1 have no
// source and stay untouched.
const ScaleCase kScaleCases[] = {
    {"two_onto_four", 2, 4, 0, {0, 0, 4, 1}, {0, 0, 4, 1}, {0, 0, 2, 1}, {0, 0}, {1, 1, 1, 2}},
    {"ten_onto_four", 10, 4, 0, {0, 0, 4, 1}, {0, 0, 4, 1}, {0, 0, 10, 1}, {0, 0}, {1, 3, 5, 8}},
    {"ten_onto_four_mirrored", 10, 4, kImageMirrored, {0, 0, 4, 1}, {0, 0, 4, 1}, {0, 0, 10, 1}, {0, 0}, {8, 5, 3, 1}},
    {"offset_member_of_a_picture",
     2,
     8,
     0,
     {4, 0, 8, 1},
     {0, 0, 8, 1},
     {0, 0, 4, 1},
     {2, 0},
     {kUntouched, kUntouched, kUntouched, kUntouched, 1, 1, 1, 2}},
    {"samples_before_the_source_untouched",
     2,
     4,
     0,
     {0, 0, 4, 1},
     {0, 0, 4, 1},
     {0, 0, 4, 1},
     {2, 0},
     {kUntouched, kUntouched, 1, 2}},
    {"offset_with_enlarging",
     2,
     8,
     0,
     {0, 0, 8, 1},
     {0, 0, 8, 1},
     {0, 0, 4, 1},
     {1, 0},
     {kUntouched, kUntouched, kUntouched, 1, 1, 2, 2, kUntouched}},
    {"reaching_the_right_edge", 3, 6, 0, {0, 0, 6, 1}, {0, 0, 6, 1}, {0, 0, 3, 1}, {0, 0}, {1, 1, 1, 2, 2, 3}},
    {"past_the_right_edge",
     3,
     6,
     0,
     {2, 0, 8, 1},
     {2, 0, 8, 1},
     {0, 0, 3, 1},
     {0, 0},
     {kUntouched, kUntouched, 1, 1, 1, 2}},
};

class ScaleCases : public RleTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleCases, ScaledRowsSampleAsThePixelBlitters) {
    const ScaleCase& c = GetParam();
    // A run of the first two columns' colours would hide the sampling: every column is
    // its own literal byte, split over a run and a literal to cross a code boundary.
    std::vector<u8> row = {0x80, 1};
    // The first code carries one byte and the second the other width - 1, so ten columns become
    // 0x80, 1, 0x88, 2 to 10. A one-column image has no second code.
    if (c.sourceWidth > 1) row.push_back(u8(0x80 | (c.sourceWidth - 2)));
    // Each column holds its own number plus one, the form the expected lists use, and zero does
    // not occur.
    for (int i = 2; i <= c.sourceWidth; ++i) row.push_back(u8(i));
    CodedImage coded(RleEntry(u32(c.sourceWidth), {row}, kBitmapRowCodedWithTable, c.flags));
    auto image = coded.MakeImage();
    Canvas canvas(c.canvasWidth, 1, 8);
    EXPECT_TRUE(image->DrawScaled(canvas.Port(), &c.dest, nullptr, &c.extent, &c.sourceExtent, &c.offset));
    for (int x = 0; x < c.canvasWidth; ++x) {
        const int want = c.expected[x];
        EXPECT_EQ(canvas.Get(x, 0), want == kUntouched ? kSentinel8 : u32(want)) << x;
    }
    EXPECT_TRUE(canvas.BorderIntact());
}

INSTANTIATE_TEST_SUITE_P(Scaling, ScaleCases, ::testing::ValuesIn(kScaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlitterRleTest, DestinationsOfOtherDepthsAreRefused) {
    UsePaletteManager();
    CodedImage coded(RleEntry(2, {{0x81, 1, 2}}));
    // The blitters are called directly, without the image's own selection, so all three classes
    // face the same source.
    auto image = coded.MakeImage();
    BlitterRle plain;
    BlitterRleBlended blended;
    BlitterRleRemap remap;
    for (u8 depth : {u8(24), u8(32)}) {
        Canvas canvas(2, 1, depth);
        const auto before = canvas.Snapshot();
        const Rect all{0, 0, 2, 1};
        const Rect wide{0, 0, 4, 2};
        const Point origin{0, 0};
        for (Blitter* b :
             {static_cast<Blitter*>(&plain), static_cast<Blitter*>(&blended), static_cast<Blitter*>(&remap)}) {
            EXPECT_FALSE(b->Blit(image->source, 0, canvas.Port(), 0, 0, &all));
            // Asks for twice the source size, clipped to the canvas, so a blitter that accepted
            // the depth would have pixels to write.
            EXPECT_FALSE(b->BlitScaled(image->source, 0, canvas.Port(), &wide, &all, &wide, &all, &origin));
        }
        // Refusing means returning false before the first write, not stopping halfway.
        EXPECT_EQ(canvas.Snapshot(), before);
    }
    EXPECT_EQ(plain.GetKind(), 2);
}

}  // namespace
