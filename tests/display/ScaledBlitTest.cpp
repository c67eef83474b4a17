// Scaled draws: which source pixel each destination pixel samples, for the pixel
// blitters, through Image::DrawScaled.
#include <optional>
#include <string>

#include "engine/display/Blitter16.h"
#include "engine/display/Blitter8.h"
#include "engine/display/ColorTable.h"
#include "engine/display/StretchBlit.h"
#include "tests/display/DisplayTestSupport.h"

namespace {

// Source indexes start at 0, so -1 cannot be mistaken for one.
constexpr int kUntouched = -1;

// One line of samples, written horizontally. The test runs it again as a column by transposing
// each rectangle and point. An empty optional reaches DrawScaled as a null pointer.
struct ScaleCase {
    const char* name;
    int sourceLength;  // the image's width (or height when vertical)
    int canvasLength;
    u16 flags;
    Rect dest;  // written across; transposed for the vertical run
    // Clipping limits what is written without shifting the samples: ten onto four, clipped to
    // pixels 1 to 3, still gives 2, 4, 7.
    std::optional<Rect> clip;
    // Sets the scale together with sourceExtent. With both absent the image is drawn at its own
    // size from dest's left and top, however wide dest is.
    std::optional<Rect> extent;
    // When this is absent but extent is given, the image size takes its place, as in 3 columns
    // onto 6.
    std::optional<Rect> sourceExtent;
    // Where the image starts within the source picture. With a picture 4 wide shown 8 wide,
    // destination column 4 falls on picture column 4 * 4 / 8 = 2, which is column 0 of an image at
    // offset 2.
    std::optional<Point> offset;
    std::vector<int> expected;  // source index per destination pixel, or kUntouched
};

// googletest finds this function by its name and uses it to print a parameter, in place of a dump
// of the raw bytes.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

// The samples follow a whole step plus a remainder that carries only when its running sum exceeds
// the destination length. Ten onto four steps by 2 with remainder 2: the sums 2 and 4 do not
// exceed 4 but 6 does, so the samples are 0, 2, 4 and 6 + 1 = 7. Plain rounding down would give 5
// for the third. Two onto four steps by 0 with remainder 2 and gives 0, 0, 0, 1. Mirrored cases
// expect the same samples in reverse.
const ScaleCase kCases[] = {
    {"ten_onto_four", 10, 4, 0, {0, 0, 4, 1}, {}, Rect{0, 0, 4, 1}, Rect{0, 0, 10, 1}, Point{0, 0}, {0, 2, 4, 7}},
    {"two_onto_four", 2, 4, 0, {0, 0, 4, 1}, {}, Rect{0, 0, 4, 1}, Rect{0, 0, 2, 1}, Point{0, 0}, {0, 0, 0, 1}},
    {"ten_onto_four_mirrored",
     10,
     4,
     kImageMirrored,
     {0, 0, 4, 1},
     {},
     Rect{0, 0, 4, 1},
     Rect{0, 0, 10, 1},
     Point{0, 0},
     {7, 4, 2, 0}},
    {"ten_onto_four_clipped_at_the_start",
     10,
     4,
     0,
     {0, 0, 4, 1},
     Rect{1, 0, 4, 1},
     Rect{0, 0, 4, 1},
     Rect{0, 0, 10, 1},
     Point{0, 0},
     {kUntouched, 2, 4, 7}},
    {"ten_onto_four_mirrored_clipped_at_the_end",
     10,
     4,
     kImageMirrored,
     {0, 0, 4, 1},
     Rect{0, 0, 3, 1},
     Rect{0, 0, 4, 1},
     Rect{0, 0, 10, 1},
     Point{0, 0},
     {7, 4, 2, kUntouched}},
    {"member_at_an_offset_in_the_picture",
     2,
     8,
     0,
     {4, 0, 8, 1},
     {},
     Rect{0, 0, 8, 1},
     Rect{0, 0, 4, 1},
     Point{2, 0},
     {kUntouched, kUntouched, kUntouched, kUntouched, 0, 0, 0, 1}},
    {"no_extents_is_unscaled_at_the_top_left",
     3,
     8,
     0,
     {1, 0, 7, 1},
     {},
     {},
     {},
     {},
     {kUntouched, 0, 1, 2, kUntouched, kUntouched, kUntouched, kUntouched}},
    {"no_source_extent_is_the_image_size",
     3,
     8,
     0,
     {0, 0, 6, 1},
     {},
     Rect{0, 0, 6, 1},
     {},
     Point{0, 0},
     {0, 0, 0, 1, 1, 2, kUntouched, kUntouched}},  // the strict carry again
    {"samples_before_the_source_are_left_out",
     2,
     4,
     0,
     {0, 0, 4, 1},
     {},
     Rect{0, 0, 4, 1},
     Rect{0, 0, 4, 1},
     Point{2, 0},
     {kUntouched, kUntouched, 0, 1}},
    {"samples_past_the_source_are_left_out",
     3,
     6,
     0,
     {0, 0, 6, 1},
     {},
     Rect{0, 0, 6, 1},
     Rect{0, 0, 6, 1},
     Point{0, 0},
     {0, 1, 2, kUntouched, kUntouched, kUntouched}},
    {"empty_extent_draws_nothing",
     4,
     4,
     0,
     {0, 0, 3, 1},
     {},
     Rect{0, 0, 0, 1},
     Rect{0, 0, 4, 1},
     Point{0, 0},
     {kUntouched, kUntouched, kUntouched, kUntouched}},
    {"empty_source_extent_draws_nothing",
     4,
     4,
     0,
     {0, 0, 3, 1},
     {},
     Rect{0, 0, 3, 1},
     Rect{2, 0, 2, 1},
     Point{0, 0},
     {kUntouched, kUntouched, kUntouched, kUntouched}},
};

// Rectangles are written left, top, right, bottom, so {0, 0, 4, 1} becomes {0, 0, 1, 4}.
Rect Transposed(const Rect& r) { return Rect{r.top, r.left, r.bottom, r.right}; }
Point Transposed(const Point& p) { return Point{p.y, p.x}; }

// CaseName indexes its list of names by these values, so both must keep the same order.
enum class Which { k8, k8Keyed, k8Blended32, k16, k16Keyed, k16Blended };
const Which kBlitters[] = {Which::k8,  Which::k8Keyed,  Which::k8Blended32,
                           Which::k16, Which::k16Keyed, Which::k16Blended};

std::unique_ptr<Blitter> Make(Which w) {
    switch (w) {
        case Which::k8:
            return std::make_unique<Blitter8>();
        case Which::k8Keyed:
            return std::make_unique<Blitter8Keyed>();
        case Which::k8Blended32:
            // Left at its starting level, at which KeysAndBlendsInTwoDimensions expects it to draw
            // just as the keyed blitter does.
            return std::make_unique<Blitter8Blended>();
        case Which::k16:
            return std::make_unique<Blitter16>();
        case Which::k16Keyed:
            return std::make_unique<Blitter16Keyed>();
        case Which::k16Blended: {
            auto b = std::make_unique<Blitter16Blended555>();
            b->level = 16;  // scaled draws copy without blending
            return b;
        }
    }
    return nullptr;
}

class ScaledSampling : public DisplayTest, public ::testing::WithParamInterface<std::tuple<ScaleCase, Which, bool>> {};

TEST_P(ScaledSampling, SamplesTheExpectedSourcePixels) {
    const auto& [c, which, vertical] = GetParam();
    const bool eightBit = which == Which::k8 || which == Which::k8Keyed || which == Which::k8Blended32;
    const u8 depth = eightBit ? 8 : 16;
    auto image =
        std::make_unique<OffscreenBitmap>(vertical ? 1 : c.sourceLength, vertical ? c.sourceLength : 1, depth, c.flags);
    // Each source pixel holds its own index plus 10, so a pixel read back names its source. No
    // value is 0, the index that the keyed 8-bit blitter leaves out.
    for (int i = 0; i < c.sourceLength; ++i) SetStoredPixel(*image, vertical ? 0 : i, vertical ? i : 0, 10 + i);
    auto blitter = Make(which);
    image->SetBlitter(blitter.get());
    // Mirroring acts along a row, so the vertical run uses flipping in its place to reverse the
    // same long axis.
    image->flags = vertical ? u16((c.flags & kImageMirrored) ? kImageFlipped : 0) : c.flags;

    // 8-bit sources draw into an 8-bit destination, where the index itself is written.
    Canvas canvas(vertical ? 1 : c.canvasLength, vertical ? c.canvasLength : 1, depth);
    auto t = [&](const Rect& r) { return vertical ? Transposed(r) : r; };
    const Rect dest = t(c.dest);
    std::optional<Rect> clip, extent, sourceExtent;
    std::optional<Point> offset;
    if (c.clip) clip = t(*c.clip);
    if (c.extent) extent = t(*c.extent);
    if (c.sourceExtent) sourceExtent = t(*c.sourceExtent);
    if (c.offset) offset = vertical ? Transposed(*c.offset) : *c.offset;

    // Success is expected even where an extent is empty and nothing is drawn.
    EXPECT_TRUE(image->DrawScaled(canvas.Port(), &dest, clip ? &*clip : nullptr, extent ? &*extent : nullptr,
                                  sourceExtent ? &*sourceExtent : nullptr, offset ? &*offset : nullptr));
    const u32 sentinel = depth == 8 ? kSentinel8 : kSentinel16;
    for (int i = 0; i < c.canvasLength; ++i) {
        const u32 got = canvas.Get(vertical ? 0 : i, vertical ? i : 0);
        const u32 want = c.expected[i] == kUntouched ? sentinel : u32(10 + c.expected[i]);
        EXPECT_EQ(got, want) << "destination pixel " << i;
    }
    EXPECT_TRUE(canvas.BorderIntact());
}

// googletest wants unique names of letters, digits and underscores, for example
// ten_onto_four_b8keyed_down.
std::string CaseName(const ::testing::TestParamInfo<ScaledSampling::ParamType>& info) {
    static const char* names[] = {"b8", "b8keyed", "b8blended32", "b16", "b16keyed", "b16blended"};
    return std::string(std::get<0>(info.param).name) + "_" + names[int(std::get<1>(info.param))] +
           (std::get<2>(info.param) ? "_down" : "_across");
}

// 12 cases, 6 blitters and 2 directions make 144 tests.
INSTANTIATE_TEST_SUITE_P(PixelBlitters, ScaledSampling,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::ValuesIn(kBlitters),
                                            ::testing::Bool()),
                         CaseName);

class ScaledDraws : public DisplayTest {};

TEST_F(ScaledDraws, KeysAndBlendsInTwoDimensions) {
    UsePaletteManager();
    palettes_->GetPalette(0)->BuildBlendTable(false);
    palettes_->SelectPalette(0);
    auto source8 = PatternBitmap(5, 4, 8, kImageMirrored | kImageFlipped);
    auto source16 = PatternBitmap(5, 4, 16, kImageMirrored | kImageFlipped);
    // No extents are passed below, so the 5 by 4 pictures land unscaled at (1, 1). The clip takes
    // off their first column, leaving columns 2 to 5 and rows 1 to 4.
    const Rect dest{1, 1, 9, 7}, clip{2, 0, 8, 6};

    // Each canvas starts from the same background, which varies by position, so snapshots can be
    // compared and a kept pixel is known by its value.
    auto drawn = [&](OffscreenBitmap& image, Blitter* b) {
        auto canvas = std::make_unique<Canvas>(10, 8, 16);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 10; ++x) canvas->Set(x, y, 0x1234 + x * 33 + y * 5);
        }
        image.SetBlitter(b);
        EXPECT_TRUE(image.DrawScaled(canvas->Port(), &dest, &clip, nullptr, nullptr, nullptr));
        EXPECT_TRUE(canvas->BorderIntact());
        return canvas;
    };
    Blitter8Keyed keyed8;
    Blitter8Blended blended8;
    auto keyed = drawn(*source8, &keyed8);
    auto opaqueBlend = drawn(*source8, &blended8);
    EXPECT_EQ(keyed->Snapshot(), opaqueBlend->Snapshot()) << "level 32 draws as the keyed blitter";

    Blitter16 copy16;
    Blitter16Keyed keyed16;
    Blitter16Blended565 blended16;
    blended16.level = 5;
    auto copied = drawn(*source16, &copy16);
    EXPECT_EQ(drawn(*source16, &blended16)->Snapshot(), copied->Snapshot()) << "scaled blends copy";
    auto keyedCopy = drawn(*source16, &keyed16);
    int kept = 0, differing = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 10; ++x) {
            // The plain copy shows where the source holds the key colour; there the keyed draw
            // must leave the background.
            if (copied->Get(x, y) == kTransparent16) {
                ++kept;
                EXPECT_EQ(keyedCopy->Get(x, y), u32(0x1234 + x * 33 + y * 5));
            } else {
                differing += keyedCopy->Get(x, y) != copied->Get(x, y);
            }
        }
    }
    // With no key pixel in the drawn part, the loop would prove nothing about keying.
    EXPECT_GT(kept, 0);
    EXPECT_EQ(differing, 0);

    blended8.level = 16;
    auto half = drawn(*source8, &blended8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 10; ++x) {
            const u32 under = 0x1234 + x * 33 + y * 5;
            // The keyed canvas serves as the map of drawn pixels. Where it still holds the
            // background the blend must too, and elsewhere its colour is the one blended over the
            // background at level 16.
            if (keyed->Get(x, y) == under) {
                EXPECT_EQ(half->Get(x, y), under) << "index 0 and outside stay";
            } else {
                EXPECT_EQ(half->Get(x, y), Blend555(u16(under), Spread555(u16(keyed->Get(x, y))), 16));
            }
        }
    }
}

TEST_F(ScaledDraws, SetupFollowsTheQuotientAndRemainder) {
    OffscreenBitmap target(20, 20, 16, 0);
    DrawPort port{&target, target.buffer.pixels, target.buffer.rowBytes};
    StretchSetup st;
    const Rect dest{0, 0, 4, 6}, extent{0, 0, 4, 6}, sourceExtent{0, 0, 10, 3};
    const Point origin{0, 0};
    // Across, 10 / 4 gives step 2 with remainder 2. Down, 3 / 6 gives step 0 with remainder 3, and
    // six flipped rows start at row 5.
    SetupStretchBlit(&st, 10, 3, 20, kImageFlipped, &port, &dest, &dest, &extent, &sourceExtent, &origin);
    EXPECT_EQ(st.stepX, 2);
    EXPECT_EQ(st.remX, 2);
    EXPECT_EQ(st.extentWidth, 4);
    EXPECT_EQ(st.countX, 4);
    EXPECT_EQ(st.stepY, 0);
    EXPECT_EQ(st.remY, 3);
    EXPECT_EQ(st.countY, 6);
    EXPECT_EQ(st.flipped, 1);
    EXPECT_EQ(st.dstOffsetY, 5) << "a flipped walk starts on the last row";
    EXPECT_EQ(st.dstPitch, target.buffer.rowBytes);
}

}  // namespace
