// Run-length images: set-up and checking of their blocks, pixel lookup, hit tests and
// colour bounds, against the encoder's pictures.
#include <gtest/gtest.h>

#include "engine/core/ByteOrder.h"
#include "engine/core/ResourceBlock.h"
#include "engine/core/ResourceSource.h"
#include "engine/display/BlitterRegistry.h"
#include "engine/display/ColorTable.h"
#include "engine/display/PixelFormat.h"
#include "tests/display/RleFixtures.h"

namespace {

// Builds run-length entries, some byte by byte and some from pictures, opens them as ResourceImage
// objects and compares the answers with a plain model of the same pixels. In the codes used here a
// byte n below 0x40 is a run of n + 1 pixels of the index that follows, 0x80 + n announces n + 1
// literal indices, and 0xFF ends the row. A row walk takes two steps: LocateRow sets up a row,
// then SkipToColumn moves forward inside it. Rows are checked when the image is made, so one bad
// row leaves it with no size.
class ResourceImageTest : public RleTest {};

struct RoundTripCase {
    const char* name;
    bool alphaCodes;
    bool pooled;
};

class RoundTrip : public RleTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(RoundTrip, GetPixelAndColourBoundsMatchThePictureInEveryOrientation) {
    const RoundTripCase c = GetParam();
    std::mt19937 rng(0x5eed + c.alphaCodes * 2 + c.pooled);
    for (int t = 0; t < 40; ++t) {
        const u32 w = 1 + rng() % 640;
        const u32 h = 1 + rng() % 4;
        PictureShape shape;
        shape.alpha = c.alphaCodes;
        const RlePicture picture = RandomPicture(rng, w, h, shape);
        const std::vector<u8> levels = RleLevels(picture, c.alphaCodes);
        CodedImage coded(picture, c.alphaCodes, c.pooled);
        auto image = coded.MakeImage();
        ASSERT_EQ(image->width, w);
        ASSERT_EQ(image->height, h);
        for (u16 flags : {u16(0), kImageMirrored, kImageFlipped, u16(kImageMirrored | kImageFlipped)}) {
            image->flags = flags;
            for (u32 y = 0; y < h; ++y) {
                for (u32 x = 0; x < w; ++x) {
                    // The flags turn a shown column back into a stored one: mirrored and 10 wide,
                    // x = 1 reads stored column 8. The picture itself is not reordered, so one
                    // model serves all four orientations.
                    const u32 sx = (flags & kImageMirrored) ? w - 1 - x : x;
                    const u32 sy = (flags & kImageFlipped) ? h - 1 - y : y;
                    const Point p{i16(x), i16(y)};
                    u8 index = 0xEE;
                    EXPECT_EQ(image->GetPixel(&p, &index), 0);
                    ASSERT_EQ(index, ShownIndex(picture, levels, sx, sy))
                        << "picture " << t << " flags " << flags << " at " << x << "," << y;
                }
            }
            // One colour that occurs, index 0, and (most likely) one that does not.
            for (u8 colour : {picture.indices.pixels[rng() % picture.indices.pixels.size()], u8(0), u8(0xFE)}) {
                // Starts inside out, left and top at the size and right and bottom at 0, so the
                // first match sets all four sides. Right and bottom are inclusive: a lone match at
                // column 3 gives left 3 and right 3.
                Rect want{i16(w), i16(h), 0, 0};
                bool found = false;
                for (u32 y = 0; y < h; ++y) {
                    for (u32 x = 0; x < w; ++x) {
                        u8 index;
                        const Point p{i16(x), i16(y)};
                        image->GetPixel(&p, &index);
                        const u32 sx = (flags & kImageMirrored) ? w - 1 - x : x;
                        const u32 sy = (flags & kImageFlipped) ? h - 1 - y : y;
                        // Pixels past a row's end code have no colour; the uncoded start of
                        // a pooled row that starts inside the image counts as index 0.
                        const u32 start = c.pooled ? LoadLE32(image->rle.rowTable + 4 * sy) >> kRleStartShift : 0;
                        // GetPixel also gives 0 where a row has no pixel, so for colour 0 the
                        // index alone cannot prove a match. For offset rows start is 0, so sx <
                        // start never holds and RlePixelAt decides.
                        const bool coded = colour != 0 || (sx < start && start < w) ||
                                           RlePixelAt(image->rle, i32(sx), i32(sy)).kind != RlePixel::kNone;
                        if (index != colour || !coded) continue;
                        found = true;
                        want = Rect{std::min<i16>(want.left, i16(x)), std::min<i16>(want.top, i16(y)),
                                    std::max<i16>(want.right, i16(x)), std::max<i16>(want.bottom, i16(y))};
                    }
                }
                Rect got;
                ASSERT_EQ(image->FindColorBounds(colour, &got), found) << "colour " << int(colour);
                EXPECT_EQ(got, found ? want : Rect{}) << "colour " << int(colour) << " picture " << t;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip,
                         ::testing::Values(RoundTripCase{"offset_rows", false, false},
                                           RoundTripCase{"offset_rows_with_alpha", true, false},
                                           RoundTripCase{"pooled_rows", false, true},
                                           RoundTripCase{"pooled_rows_with_alpha", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResourceImageTest, PackedRowsBeginWithAPendingRunOrSkipToTheirStart) {
    // Row 0 starts at column 10 with a literal of 12 pixels 1..12.
    std::vector<u8> frame(kBitmapHeaderSize + 4);
    BitmapHeader h{};
    h.format = kBitmapRunLengthPooled;
    // Taken before the pool is appended, so this offset is where the codes will begin. The row is
    // 30 wide but codes only columns 10 to 21, then ends.
    h.pixels = StoredPixelBuffer{i32(frame.size()), 30, 1, 1, 30};
    WriteBitmapHeader(h, frame.data());
    StoreLE32(frame.data() + kBitmapHeaderSize, 10u << kRleStartShift);
    const std::vector<u8> pool = {0x8B, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0xFF};
    frame.insert(frame.end(), pool.begin(), pool.end());
    RleSource source;
    // The source is given raw pointers into the vector, so it is set up after the insert, which
    // may move the storage.
    ASSERT_TRUE(SetUpRleSource(
        {frame.data(), u32(kBitmapHeaderSize + 4), frame.data() + kBitmapHeaderSize + 4, u32(pool.size())}, &source));

    RleRow walk;
    // Columns 4 to 9 come before the row's start, so they are handed out as a pending run of 10 -
    // 4 = 6 pixels of index 0.
    ASSERT_FALSE(LocateRow(source, 4, 20, 0, &walk));
    EXPECT_TRUE(walk.pending);
    EXPECT_FALSE(walk.pendingLiteral);
    EXPECT_EQ(walk.pendingCount, 6);
    EXPECT_EQ(walk.pendingIndex, 0);
    EXPECT_EQ(walk.column, 4);

    // The third argument is a number of columns, not an end: this span is 12 to 21. The walk still
    // stands at the row's start, 10, so the caller has to skip ahead itself.
    ASSERT_FALSE(LocateRow(source, 12, 10, 0, &walk));
    EXPECT_FALSE(walk.pending);
    EXPECT_EQ(walk.column, 10);
    ASSERT_FALSE(SkipToColumn(&walk, 12));
    EXPECT_TRUE(walk.pendingLiteral);
    EXPECT_EQ(walk.pendingCount, 10);
    EXPECT_EQ(*walk.codes, 3);  // the literal's third byte shows at column 12

    EXPECT_TRUE(LocateRow(source, 0, 10, 0, &walk));  // the span ends where the row starts
}

TEST_F(ResourceImageTest, AStraddlingLiteralResumesAtItsBytes) {
    // A run of 8 pixels of 9, then a literal of 5 from column 8.
    CodedImage coded(RleEntry(13, {{0x07, 9, 0x84, 21, 22, 23, 24, 25}}));
    auto image = coded.MakeImage();
    RleRow walk;
    ASSERT_FALSE(LocateRow(image->rle, 0, 13, 0, &walk));
    // Column 10 lies two pixels into the literal at 8, so 5 - 2 = 3 bytes remain, the first of
    // them 23.
    ASSERT_FALSE(SkipToColumn(&walk, 10));
    EXPECT_TRUE(walk.pending);
    EXPECT_TRUE(walk.pendingLiteral);
    EXPECT_EQ(walk.pendingCount, 3);
    EXPECT_EQ(*walk.codes, 23);
    // A run straddling the target keeps its index.
    ASSERT_FALSE(LocateRow(image->rle, 0, 13, 0, &walk));
    // The earlier walk stood at column 10, so the row is located afresh before column 3 is asked
    // for. That column is inside the run of 8, which leaves 8 - 3 = 5.
    ASSERT_FALSE(SkipToColumn(&walk, 3));
    EXPECT_FALSE(walk.pendingLiteral);
    EXPECT_EQ(walk.pendingCount, 5);
    EXPECT_EQ(walk.pendingIndex, 9);
    // A row that ends first.
    CodedImage early(RleEntry(13, {{0x01, 9, 0xFF}}));
    auto image2 = early.MakeImage();
    ASSERT_FALSE(LocateRow(image2->rle, 0, 13, 0, &walk));
    EXPECT_TRUE(SkipToColumn(&walk, 5));
}

// Checks a start column too large for the table entry. Row 0 begins at 1200 but its entry says
// 1023, so the codes themselves have to cover the 177 columns between.
TEST_F(ResourceImageTest, ARowStartingFarRightIsCodedFromColumn1023) {
    RlePicture picture;
    picture.indices = IndexImage(1500, 2);
    for (u32 x = 1200; x < 1300; ++x) picture.indices.At(x, 0) = u8(x % 200 + 1);
    picture.indices.At(1499, 1) = 77;
    CodedImage coded(picture, false, true);
    auto image = coded.MakeImage();
    ASSERT_EQ(image->width, 1500);
    EXPECT_EQ(LoadLE32(coded.Bytes() + kBitmapHeaderSize) >> kRleStartShift, 1023u);
    const std::vector<u8> levels = RleLevels(picture, false);
    for (u32 y = 0; y < 2; ++y) {
        for (u32 x = 0; x < 1500; ++x) {
            u8 index;
            const Point p{i16(x), i16(y)};
            image->GetPixel(&p, &index);
            ASSERT_EQ(index, ShownIndex(picture, levels, x, y)) << x << "," << y;
        }
    }
}

// Blocks that must give an empty image: each a valid entry with one fault.
struct BadBlock {
    const char* name;
    std::vector<u8> bytes;
    u32 sizeCut = 0;  // bytes taken off the block's size
};

// Overwrites one 32-bit field of an entry.
std::vector<u8> With(std::vector<u8> entry, size_t at, u32 value) {
    StoreLE32(entry.data() + at, value);
    return entry;
}

// In the header, bytes 20, 24 and 28 start the width, the height and the bytes per pixel.
std::vector<BadBlock> BadBlocks() {
    std::vector<BadBlock> cases;
    using Rows = std::vector<std::vector<u8>>;
    auto entry = [](u32 w, const Rows& rows, u8 format = kBitmapRowCodedWithTable) {
        return RleEntry(w, rows, format);
    };
    // The row's codes are bytes 0 to 4 of the code data, so an offset of 5 is the first one past
    // them.
    cases.push_back({"offset_past_the_block", With(entry(4, {{0x83, 1, 2, 3, 4}}), kBitmapHeaderSize, 5)});
    // Four pixels for a width of six, with no 0xFF, which would have made the short row legal.
    cases.push_back({"codes_end_before_the_width", entry(6, {{0x83, 1, 2, 3, 4}})});
    cases.push_back({"literal_bytes_cut", entry(6, {{0x85, 1, 2, 3}})});
    // 0x02 asks for a run of three, which would fill the width, but the codes stop before its
    // index.
    cases.push_back({"run_index_missing", entry(6, {{0x82, 1, 2, 3, 0x02}})});
    cases.push_back({"only_alpha_codes", entry(2, {{0x40, 0x41, 0x42}}, kBitmapRunLengthAlpha)});
    cases.push_back({"kept_as_stored", [&] {
                         auto e = entry(2, {{0x81, 1, 2}});
                         e[1] = kBitmapKeptAsStored;
                         return e;
                     }()});
    cases.push_back({"plain_format", entry(2, {{0x81, 1, 2}}, kBitmapPlain)});
    cases.push_back({"four_bit_format", entry(2, {{0x81, 1, 2}}, kBitmapRunLength4BitPooled)});
    cases.push_back({"two_bytes_a_pixel", With(entry(2, {{0x81, 1, 2}}), 28, 2)});
    // Cut to 16 bits this width would be 2, the row's real width, so the check has to look at the
    // full 32-bit value.
    cases.push_back({"width_past_16_bits", With(entry(2, {{0x81, 1, 2}}), 20, 0x10002)});
    // The 0xFF makes the row good at any width, which leaves the width itself as the fault: 0x8000
    // fits in 16 bits but is negative when signed.
    cases.push_back({"width_past_signed_16_bits", With(entry(2, {{0x81, 1, 2, 0xFF}}), 20, 0x8000)});
    cases.push_back({"row_table_past_the_block", With(entry(2, {{0x81, 1, 2}}), 24, 100)});
    cases.push_back({"shorter_than_a_header", std::vector<u8>(20, 0)});
    // The last literal is still in memory but outside the recorded size, so the row must be judged
    // by the block's size.
    cases.push_back({"block_size_cuts_the_last_row", entry(4, {{0x83, 1, 2, 3, 4}}), 1});
    return cases;
}

TEST_F(ResourceImageTest, ABlockWithABadRowGivesAnEmptyImage) {
    UsePaletteManager();
    for (const BadBlock& c : BadBlocks()) {
        SCOPED_TRACE(c.name);
        void* block = MakeBitmapBlock(c.bytes);
        ASSERT_NE(block, nullptr);
        u32 type = 0;
        GetResourceInfo(block, &type, nullptr, 0, nullptr);
        SetResourceHeader(block, type, "bad.bmc", u32(c.bytes.size()) - c.sizeCut);
        if (c.bytes.size() < kBitmapHeaderSize) std::memset(block, 0, c.bytes.size());
        {
            ResourceImage image(block);
            EXPECT_EQ(image.width, 0);
            EXPECT_EQ(image.height, 0);
            EXPECT_EQ(image.source, nullptr);
            const Point p{0, 0};
            EXPECT_FALSE(image.Contains(&p));
            u8 index = 9;
            image.GetPixel(&p, &index);
            EXPECT_EQ(index, 0);
            Rect r{1, 1, 1, 1};
            EXPECT_FALSE(image.FindColorBounds(1, &r));
            Canvas canvas(4, 4, 16);
            const auto before = canvas.Snapshot();
            EXPECT_TRUE(image.Draw(canvas.Port(), 0, 0, nullptr));
            const Rect dest{0, 0, 4, 4};
            EXPECT_TRUE(image.DrawScaled(canvas.Port(), &dest, nullptr, &dest, &dest, nullptr));
            EXPECT_EQ(canvas.Snapshot(), before);
        }
        // An image made from a block leaves it with the caller, so the test releases it, once the
        // image is gone.
        ReleaseResource(block);
    }
    // The same entries without their faults are fine.
    CodedImage good(RleEntry(4, {{0x83, 1, 2, 3, 4}}));
    EXPECT_EQ(good.MakeImage()->width, 4);
}

TEST_F(ResourceImageTest, ABlockThatIsNoResourceBlockOrAMissingResourceIsEmpty) {
    std::vector<u8> entry = RleEntry(2, {{0x81, 1, 2}});
    ResourceImage loose(entry.data());
    EXPECT_EQ(loose.width, 0);
    ResourceImage missing(FourCC("BMPC"), "missing.bmc");
    EXPECT_EQ(missing.width, 0);
    EXPECT_EQ(missing.height, 0);
    EXPECT_EQ(missing.block, nullptr);
}

// Hands its block over once: the pointer is cleared on the way out, so a second request gets null
// and an error code.
class OneBlockSource : public ResourceSource {
  public:
    i16 GetResource(u32, const char* name, void** data) override {
        requested = name;
        *data = block;
        block = nullptr;
        return *data ? 0 : -10401;
    }
    void* block = nullptr;
    std::string requested;
};

TEST_F(ResourceImageTest, ALoadedResourceIsReleasedWithTheImage) {
    OneBlockSource source;
    source.block =
        MakeBitmapBlock(RleEntry(3, {{0x82, 4, 5, 6}, {0x02, 0}}, kBitmapRowCodedWithTable, kImageTransparent));
    // Kept apart because GetResource clears source.block when it hands the block over.
    void* block = source.block;
    // The source is global and its replacement lives on this test's stack, so the old one must be
    // put back before the test returns.
    ResourceSource* previous = gResourceSource;
    gResourceSource = &source;
    {
        // Loaded by name, the image owns the block, unlike one built from a block pointer; leaving
        // this scope releases it.
        ResourceImage image(FourCC("BMPC"), "button.bmc");
        EXPECT_EQ(source.requested, "button.bmc");
        EXPECT_EQ(image.width, 3);
        EXPECT_EQ(image.height, 2);
        EXPECT_EQ(image.flags, kImageTransparent);
        EXPECT_EQ(image.GetKind(), 2);
        EXPECT_EQ(image.depth, 8);
        EXPECT_TRUE(IsResourceBlock(block));
    }
    EXPECT_FALSE(IsResourceBlock(block));
    gResourceSource = previous;
}

// In a transparent image a run of 0 is a hole and a literal 0 is a hit; columns after an early row
// end miss as well.
TEST_F(ResourceImageTest, ContainsFollowsWhatIsDrawn) {
    // Row 0: literal 0, 5; run of two 0; run of two 8. Row 1 ends at once.
    const std::vector<u8> entry =
        RleEntry(6, {{0x81, 0, 5, 0x01, 0, 0x01, 8}, {0xFF}}, kBitmapRowCodedWithTable, kImageTransparent);
    CodedImage coded(entry);
    auto image = coded.MakeImage();
    const bool expected[] = {true, true, false, false, true, true};
    for (i16 x = 0; x < 6; ++x) {
        const Point p{x, 0};
        EXPECT_EQ(image->Contains(&p), expected[x]) << x;
        const Point below{x, 1};
        EXPECT_FALSE(image->Contains(&below));
    }
    const Point outside{6, 0};
    EXPECT_FALSE(image->Contains(&outside));
    image->flags = 0;  // opaque: every point inside
    const Point hole{2, 0};
    EXPECT_TRUE(image->Contains(&hole));
    // Mirrored at width 6, x = 3 reads stored column 2, in the run of 0, and x = 5 reads column 0,
    // the literal 0.
    image->flags = kImageTransparent | kImageMirrored;
    const Point mirroredHole{3, 0};
    EXPECT_FALSE(image->Contains(&mirroredHole));
    const Point mirroredLiteral{5, 0};
    EXPECT_TRUE(image->Contains(&mirroredLiteral));
}

TEST_F(ResourceImageTest, ColourBoundsOfARunFollowMirroring) {
    std::vector<std::vector<u8>> rows = {{0xFF}, {0xFF}, {0x00, 0, 0x03, 6, 0xFF}};
    CodedImage coded(RleEntry(10, rows));
    auto image = coded.MakeImage();
    Rect r;
    // One pixel of 0 puts the run of four at columns 1 to 4 of row 2. Mirrored at width 10 the
    // ends swap: 9 - 4 = 5 and 9 - 1 = 8.
    EXPECT_TRUE(image->FindColorBounds(6, &r));
    EXPECT_EQ(r, (Rect{1, 2, 4, 2}));
    image->flags = kImageMirrored;
    EXPECT_TRUE(image->FindColorBounds(6, &r));
    EXPECT_EQ(r, (Rect{5, 2, 8, 2}));
    EXPECT_FALSE(image->FindColorBounds(7, &r));
    EXPECT_EQ(r, Rect{});
}

TEST_F(ResourceImageTest, PaletteAndBlitterComeFromTheHeader) {
    PaletteManager& palettes = UsePaletteManager();
    std::vector<PaletteEntry> colours(256, PaletteEntry{10, 20, 30, 0});
    ASSERT_TRUE(palettes.SetPalette(3, 0, 256, colours.data()));
    const u32 id = palettes.GetPalette(3)->id;
    ASSERT_EQ(palettes.GetPalette(3)->blendTable, nullptr);

    // The blended case comes last because its blend table stays on the palette in slot 3; placed
    // earlier it would break the cases that expect none. An id that is 0 or unknown falls back to
    // slot 0.
    struct Case {
        u8 format;
        u32 paletteId;
        u32 slot;
        u32 blitter;
        bool blendTable;
    } cases[] = {
        {kBitmapRowCodedWithTable, id, 3, kBlitterRle, false},
        {kBitmapRowCodedWithTable, 0, 0, kBlitterRle, false},
        {kBitmapRowCodedWithTable, id + 1, 0, kBlitterRle, false},  // no such palette
        {kBitmapRunLengthAlpha, id, 3, kBlitterRleBlended, true},
    };
    for (const Case& c : cases) {
        std::vector<u8> entry = RleEntry(2, {{0x81, 1, 2}}, c.format);
        StoreLE32(entry.data() + 12, c.paletteId);
        StoreLE16(entry.data() + 4, u16(-5));  // the rectangle as stored
        StoreLE16(entry.data() + 6, 7);
        CodedImage coded(entry);
        auto image = coded.MakeImage();
        EXPECT_EQ(image->GetPaletteSlot(), c.slot);
        EXPECT_EQ(image->GetBlitter(), GetBlitter(c.blitter));
        EXPECT_EQ(image->rect, (Rect{-5, 7, 2, 1}));
        EXPECT_EQ(palettes.GetPalette(3)->blendTable != nullptr, c.blendTable);
    }
}

}  // namespace
