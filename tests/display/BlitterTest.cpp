// Every pixel blitter drawn through Image::Draw against a per-pixel reference written
// from the pixel rules alone, over a table of placements (plain, keyed, mirrored,
// flipped, clipped), with a sentinel border around the destination.
#include <algorithm>
#include <optional>
#include <string>

#include "engine/display/Blitter16.h"
#include "engine/display/Blitter8.h"
#include "engine/display/ColorTable.h"
#include "tests/display/DisplayTestSupport.h"

namespace {

// Channel-by-channel mix, independent of the spread trick the blitters use.
u16 ReferenceBlend(u16 under, u16 over, u32 level, bool green6) {
    // The weights add up to 32, so the shift by five keeps each channel within its five bits: 31
    // over 0 at level 16 gives 496 >> 5 = 15.
    auto mix = [level](u32 d, u32 s) { return (d * (32 - level) + s * level) >> 5; };
    // Green is mixed from its upper five bits and its lowest bit is dropped, so even at level 32
    // the result has bit 5 clear: 0xFFFF becomes 0xFFDF.
    if (green6) {
        return u16(mix(under >> 11, over >> 11) << 11 | mix((under >> 6) & 31, (over >> 6) & 31) << 6 |
                   mix(under & 31, over & 31));
    }
    // Bit 15 belongs to no channel and comes out clear, so 0xFFFF at level 32 gives 0x7FFF.
    return u16(mix((under >> 10) & 31, (over >> 10) & 31) << 10 | mix((under >> 5) & 31, (over >> 5) & 31) << 5 |
               mix(under & 31, over & 31));
}

// One value per blitter class under test. MakeBlitter and Reference both switch on it, so a new
// kind needs a branch in each.
enum class Kind { k8, k8Keyed, k8Blended, k16, k16From565, k16Keyed, k16Blended555, k16Blended565 };

// A blitter with the formats it is tried on. The level matters to the blended kinds alone, and the
// others leave it unread.
struct BlitterCase {
    const char* name;
    Kind kind;
    u8 sourceDepth;
    u8 destDepth;
    bool green6;  // destination layout
    u8 level;
};

// The level belongs to the concrete blended classes, so it is set before the object is returned as
// a plain Blitter.
std::unique_ptr<Blitter> MakeBlitter(const BlitterCase& c) {
    switch (c.kind) {
        case Kind::k8:
            return std::make_unique<Blitter8>();
        case Kind::k8Keyed:
            return std::make_unique<Blitter8Keyed>();
        case Kind::k8Blended: {
            auto b = std::make_unique<Blitter8Blended>();
            b->level = c.level;
            return b;
        }
        case Kind::k16:
            return std::make_unique<Blitter16>();
        case Kind::k16From565:
            return std::make_unique<Blitter16From565>();
        case Kind::k16Keyed:
            return std::make_unique<Blitter16Keyed>();
        case Kind::k16Blended555: {
            auto b = std::make_unique<Blitter16Blended555>();
            b->level = c.level;
            return b;
        }
        case Kind::k16Blended565: {
            auto b = std::make_unique<Blitter16Blended565>();
            b->level = c.level;
            return b;
        }
    }
    // Reached just for a value outside the enumeration, as each named kind returns above.
    return nullptr;
}

// What the blitter's pixel rule makes of destination value d and source value v.
u32 Reference(const BlitterCase& c, u32 d, u32 v) {
    // Read on each call, because the table belongs to the palette set up by the running test.
    // Drawing into 8 bits copies the index and does not use it.
    const u16* table = gCurrentColorTable;
    switch (c.kind) {
        case Kind::k8:
            return c.destDepth == 16 ? table[v] : v;
        case Kind::k8Keyed:
            return v == 0 ? d : (c.destDepth == 16 ? table[v] : v);
        case Kind::k8Blended:
            // Zero is tested before the level, so a transparent pixel stays transparent even at
            // level 32.
            if (v == 0) return d;
            // At full level the table entry is stored as it is. Sending it through the mix would
            // clear the lowest green bit in the 5-6-5 layout.
            if (c.level >= 32) return table[v];
            return c.level == 0 ? d : ReferenceBlend(u16(d), table[v], c.level, c.green6);
        case Kind::k16:
        case Kind::k16From565:
            return v;
        case Kind::k16Keyed:
            return v == kTransparent16 ? d : v;
        case Kind::k16Blended555:
        case Kind::k16Blended565:
            // Unlike the 8-bit blender there is no transparent value and no shortcut at level 32,
            // so the mix still clears the unused or lowest green bit.
            return c.level == 0 ? d : ReferenceBlend(u16(d), u16(v), c.level, c.green6);
    }
    return d;
}

// Where and how the 7 by 5 source is drawn on the 12 by 9 canvas. Without a clip value a null
// pointer is passed.
struct Placement {
    const char* name;
    int x, y;
    u16 flags;
    std::optional<Rect> clip;
};

// Lets the test framework show a parameter by its name in failure messages instead of dumping its
// bytes.
void PrintTo(const BlitterCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const Placement& p, std::ostream* os) { *os << p.name; }

// The placements cross each canvas edge at least once, with mirroring or flipping in several,
// because clipping then has to drop the opposite end of the source. One clip is larger than the
// canvas and must be cut to it, and at x = 20 nothing is visible at all.
const Placement kPlacements[] = {
    {"plain", 2, 1, 0, {}},
    {"mirrored", 3, 2, kImageMirrored, {}},
    {"flipped", 1, 3, kImageFlipped, {}},
    {"mirrored_flipped", 4, 1, kImageMirrored | kImageFlipped, {}},
    {"past_left_top", -3, -2, 0, {}},
    {"past_right_bottom_mirrored", 8, 6, kImageMirrored, {}},
    {"past_left_flipped_mirrored", -4, 5, kImageMirrored | kImageFlipped, {}},
    {"clip_rect", 1, 1, 0, Rect{3, 2, 6, 5}},
    {"clip_rect_mirrored_flipped", 1, 1, kImageMirrored | kImageFlipped, Rect{3, 2, 6, 5}},
    {"clip_beyond_destination", 0, 0, kImageMirrored, Rect{-5, -5, 40, 40}},
    {"outside", 20, 2, 0, {}},
};

// The blended kinds appear at the end levels 0 and 32 as well as in between, since the ends follow
// rules of their own.
const BlitterCase kBlitters[] = {
    {"8_into_16", Kind::k8, 8, 16, false, 32},
    {"8_into_8", Kind::k8, 8, 8, false, 32},
    {"8_keyed_into_16", Kind::k8Keyed, 8, 16, true, 32},
    {"8_keyed_into_8", Kind::k8Keyed, 8, 8, false, 32},
    {"8_blended_555_level_13", Kind::k8Blended, 8, 16, false, 13},
    {"8_blended_565_level_20", Kind::k8Blended, 8, 16, true, 20},
    {"8_blended_level_32", Kind::k8Blended, 8, 16, true, 32},
    {"8_blended_level_0", Kind::k8Blended, 8, 16, false, 0},
    {"16", Kind::k16, 16, 16, false, 32},
    {"16_from_565", Kind::k16From565, 16, 16, true, 32},
    {"16_keyed", Kind::k16Keyed, 16, 16, false, 32},
    {"16_blended_555_level_16", Kind::k16Blended555, 16, 16, false, 16},
    {"16_blended_565_level_9", Kind::k16Blended565, 16, 16, true, 9},
    {"16_blended_555_level_32", Kind::k16Blended555, 16, 16, false, 32},
    {"16_blended_565_level_0", Kind::k16Blended565, 16, 16, true, 0},
};

class UnscaledBlit : public DisplayTest, public ::testing::WithParamInterface<std::tuple<BlitterCase, Placement>> {};

TEST_P(UnscaledBlit, MatchesThePerPixelReference) {
    const auto& [bc, place] = GetParam();
    UseScreen(bc.green6);  // the tables take the destination's layout
    UsePaletteManager();
    if (bc.kind == Kind::k8Blended) {
        // Done for the 8-bit blended kind alone: the blend table is built on palette 0, which is
        // then selected.
        palettes_->GetPalette(0)->BuildBlendTable(false);
        palettes_->SelectPalette(0);
    }
    constexpr int kW = 7, kH = 5;
    auto source = PatternBitmap(kW, kH, bc.sourceDepth, 0);
    // The pattern is built without flags, which are set afterwards, so the stored pixels are the
    // same for every placement.
    source->flags = place.flags;
    // The bitmap is handed a plain pointer, so this owner has to live until the draw is done.
    auto blitter = MakeBlitter(bc);
    source->SetBlitter(blitter.get());

    Canvas canvas(12, 9, bc.destDepth, bc.green6);
    // The background varies from pixel to pixel, so a blend that reads the wrong destination pixel
    // is noticed. The largest 16-bit value is 11 * 1311 + 8 * 97 = 15197, which keeps bit 15
    // clear.
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x)
            canvas.Set(x, y, bc.destDepth == 8 ? (x * 3 + y) : (x * 1311 + y * 97));
    }
    // Worked out in full before the draw, while the canvas still holds the background the blends
    // need.
    std::vector<u32> expected(size_t(canvas.Width()) * canvas.Height());
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            u32& e = expected[size_t(y) * canvas.Width() + x];
            e = canvas.Get(x, y);
            const bool inClip = !place.clip || (x >= place.clip->left && x < place.clip->right &&
                                                y >= place.clip->top && y < place.clip->bottom);
            // Goes from destination to source: subtract the position, drop what falls outside the
            // image, then undo mirroring and flipping. Mirrored at x = 3, destination column 3
            // gives sx0 = 0 and reads stored column 6.
            const int sx0 = x - place.x, sy0 = y - place.y;
            if (!inClip || sx0 < 0 || sx0 >= kW || sy0 < 0 || sy0 >= kH) continue;
            const int sx = (place.flags & kImageMirrored) ? kW - 1 - sx0 : sx0;
            const int sy = (place.flags & kImageFlipped) ? kH - 1 - sy0 : sy0;
            e = Reference(bc, e, StoredPixel(*source, sx, sy));
        }
    }

    const Rect* clip = place.clip ? &*place.clip : nullptr;
    // True is expected even when the image lies wholly outside: having nothing to draw is not a
    // failure.
    EXPECT_TRUE(source->Draw(canvas.Port(), i16(place.x), i16(place.y), clip));
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            ASSERT_EQ(canvas.Get(x, y), expected[size_t(y) * canvas.Width() + x]) << "at (" << x << ", " << y << ")";
        }
    }
    // The pixel comparison covers the inside of the canvas, so this is what catches a write beyond
    // its edges.
    EXPECT_TRUE(canvas.BorderIntact());
}

// Every blitter meets every placement: 15 times 11 gives 165 tests.
INSTANTIATE_TEST_SUITE_P(AllBlitters, UnscaledBlit,
                         ::testing::Combine(::testing::ValuesIn(kBlitters), ::testing::ValuesIn(kPlacements)),
                         [](const auto& info) {
                             // Both names are joined because neither is unique by itself across
                             // the combinations.
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

class BlitterDetails : public DisplayTest {};

TEST_F(BlitterDetails, MirroredSpanReadsFromTheClippedEnd) {
    // Width 5 mirrored at x = 0 into destination columns 0..2 reads source columns 2, 3, 4.
    for (u8 depth : {8, 16}) {
        auto source = std::make_unique<OffscreenBitmap>(5, 1, depth, kImageMirrored);
        for (int x = 0; x < 5; ++x) SetStoredPixel(*source, x, 0, 10 + x);
        Canvas canvas(3, 1, depth);
        PixelBuffer* pixels = &source->buffer;
        BlitSpan span;
        // The rectangle as it stands after clipping: three of the five columns remain.
        const Rect clipped{0, 0, 3, 1};
        PixelBlitter::PrepareBlit(&span, kImageMirrored, pixels, canvas.Port(), 0, 0, &clipped);
        EXPECT_EQ(span.columns, 3);
        // The source starts at column 5 - 3 = 2 and the destination at its last column, also 2, so
        // the source is read forwards while the destination is written backwards. At 16 bits both
        // offsets are 4 bytes.
        EXPECT_EQ(span.src, pixels->pixels + 2 * (depth / 8)) << "the start column counts pixels";
        EXPECT_EQ(span.dst, canvas.Port()->pixels + 2 * (depth / 8));

        Blitter8 b8;
        Blitter16 b16;
        source->SetBlitter(depth == 8 ? static_cast<Blitter*>(&b8) : &b16);
        const Rect clip{0, 0, 3, 1};
        ASSERT_TRUE(source->Draw(canvas.Port(), 0, 0, &clip));
        // The stored values are 10 to 14, so the leftmost pixel shows the last column, 14, and the
        // clipped columns 0 and 1 do not appear.
        EXPECT_EQ(canvas.Get(0, 0), 14u);
        EXPECT_EQ(canvas.Get(1, 0), 13u);
        EXPECT_EQ(canvas.Get(2, 0), 12u);
        EXPECT_TRUE(canvas.BorderIntact());
    }
}

// Each expected value follows from mixing five-bit channels. For 0x8000 over 0x7C00 at level 8 the
// source red is 0 and the red below is 31, giving 31 * 24 >> 5 = 23, which is 0x5C00 in place. At
// level 0 the destination must come back unchanged, including the green bit a mix would drop.
TEST_F(BlitterDetails, BlendLevelsOfTheSixteenBitBlenders) {
    struct Case {
        bool green6;
        u8 level;
        u16 over, under, expected;
    } cases[] = {
        {false, 16, 0x7FFF, 0x0000, 0x3DEF}, {false, 32, 0xFFFF, 0x1234, 0x7FFF},  // the source, bit 15 cleared
        {false, 0, 0x7FFF, 0x1234, 0x1234},  {false, 8, 0x8000, 0x7C00, 0x5C00},   // 0x8000 is no key here
        {true, 32, 0xFFFF, 0x0000, 0xFFDF},  {true, 16, 0xF800, 0x001F, 0x780F},  {true, 0, 0xFFFF, 0x07E0, 0x07E0},
    };
    for (const Case& c : cases) {
        auto source = std::make_unique<OffscreenBitmap>(1, 1, 16, 0);
        SetStoredPixel(*source, 0, 0, c.over);
        Blitter16Blended555 b555;
        Blitter16Blended565 b565;
        // Both blenders get the level although just one of them is used for the case.
        b555.level = b565.level = c.level;
        source->SetBlitter(c.green6 ? &b565 : static_cast<Blitter*>(&b555));
        Canvas canvas(1, 1, 16, c.green6);
        canvas.Set(0, 0, c.under);
        ASSERT_TRUE(source->Draw(canvas.Port(), 0, 0, nullptr));
        EXPECT_EQ(canvas.Get(0, 0), c.expected)
            << std::hex << c.over << " over " << c.under << " at " << std::dec << int(c.level);
        EXPECT_TRUE(canvas.BorderIntact());
    }
}

TEST_F(BlitterDetails, BottomUpDestinationsTakeTheSameRows) {
    UsePaletteManager();
    auto source = PatternBitmap(4, 3, 16, 0);
    Blitter16 blitter;
    source->SetBlitter(&blitter);
    // The last argument turns the second canvas upside down in memory. Get takes the row as seen,
    // so equal pictures compare equal in spite of the different row order.
    Canvas topDown(6, 5, 16), bottomUp(6, 5, 16, false, true);
    ASSERT_TRUE(source->Draw(topDown.Port(), 1, 1, nullptr));
    ASSERT_TRUE(source->Draw(bottomUp.Port(), 1, 1, nullptr));
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) EXPECT_EQ(topDown.Get(x, y), bottomUp.Get(x, y));
    }
    EXPECT_TRUE(bottomUp.BorderIntact());
}

// With four 16-bit pixels the stride is 8 bytes, exactly what is copied per row. When the two
// sides run in opposite directions or the image is flipped, the rows still have to be reversed.
TEST_F(BlitterDetails, FullWidthCopiesOfGaplessRows) {
    // Rows of exactly the copied width, top-down or bottom-up on either side.
    constexpr int kW = 4, kH = 3;
    // Bit 0 of the counter turns the source bottom-up and bit 1 the target, which gives all four
    // pairings.
    for (int layout = 0; layout < 4; ++layout) {
        const bool srcUp = layout & 1, dstUp = layout & 2;
        std::vector<u8> srcMemory(kW * kH * 2), dstMemory(kW * kH * 2, 0);
        // The largest value is 23 * 7 + 1 = 162, so no byte repeats and a row copied to the wrong
        // place cannot match by chance.
        for (size_t i = 0; i < srcMemory.size(); ++i) srcMemory[i] = u8(i * 7 + 1);
        // A bottom-up image begins with its last row in memory, here at byte (3 - 1) * 4 * 2 = 16.
        auto topRow = [](std::vector<u8>& m, bool up) { return m.data() + (up ? (kH - 1) * kW * 2 : 0); };
        const PixelBuffer srcPixels{topRow(srcMemory, srcUp), kW, kH, 2, srcUp ? -kW * 2 : kW * 2};
        const PixelBuffer dstPixels{topRow(dstMemory, dstUp), kW, kH, 2, dstUp ? -kW * 2 : kW * 2};
        OffscreenBitmap source(&srcPixels, 0), target(&dstPixels, 0);
        Blitter16 copy;
        source.SetBlitter(&copy);
        DrawPort port{&target, dstPixels.pixels, dstPixels.rowBytes};
        // The target is not cleared between the draws, but an unflipped result left over from the
        // first would differ from the flipped one in rows 0 and 2.
        for (u16 flags : {u16(0), kImageFlipped}) {
            source.flags = flags;
            ASSERT_TRUE(source.Draw(&port, 0, 0, nullptr));
            for (int y = 0; y < kH; ++y) {
                const int sy = flags ? kH - 1 - y : y;
                for (int x = 0; x < kW; ++x) {
                    EXPECT_EQ(StoredPixel(target, x, y), StoredPixel(source, x, sy))
                        << "layout " << layout << " flags " << flags << " at " << x << "," << y;
                }
            }
        }
    }
}

// The lowest non-zero channel value becomes 8 from five bits and 4 from six, while the highest
// must reach 255. A bare shift would stop at 248 or 252, so the lower bits have to be filled in as
// well.
TEST_F(BlitterDetails, SixteenBitSourcesWidenIntoDeeperDestinations) {
    struct Case {
        bool from565;
        u16 pixel;
        u8 r, g, b;
    } cases[] = {{false, 0x7FFF, 255, 255, 255}, {false, 0x7C00, 255, 0, 0}, {false, 0x0421, 8, 8, 8},
                 {true, 0x07E0, 0, 255, 0},      {true, 0x0020, 0, 4, 0},    {true, 0xF81F, 255, 0, 255}};
    for (const Case& c : cases) {
        auto source = std::make_unique<OffscreenBitmap>(1, 1, 16, 0);
        SetStoredPixel(*source, 0, 0, c.pixel);
        Blitter16 b555;
        Blitter16From565 b565;
        source->SetBlitter(c.from565 ? &b565 : &b555);
        for (u8 depth : {24, 32}) {
            OffscreenBitmap dest(3, 1, depth, 0);
            // The whole row is filled first, padding included, so both written and spared bytes
            // can be recognised.
            std::fill_n(dest.buffer.pixels, dest.buffer.rowBytes, 0xEE);
            DrawPort port{&dest, dest.buffer.pixels, dest.buffer.rowBytes};
            ASSERT_TRUE(source->Draw(&port, 1, 0, nullptr));
            // The image is drawn at x = 1, so this is the second pixel. Its bytes run blue, green,
            // red from the lowest address.
            const u8* p = dest.buffer.pixels + depth / 8;
            EXPECT_EQ(p[0], c.b) << std::hex << c.pixel;
            EXPECT_EQ(p[1], c.g);
            EXPECT_EQ(p[2], c.r);
            if (depth == 32) {
                // The fourth byte held 0xEE before, so zero shows that the blitter wrote it.
                EXPECT_EQ(p[3], 0);
            }
            EXPECT_EQ(dest.buffer.pixels[0], 0xEE) << "pixel 0 untouched";
        }
    }
}

// Each 16-bit blitter is given an 8-bit canvas and must report failure for plain and scaled draws
// alike.
TEST_F(BlitterDetails, DepthsABlitterCannotWriteAreRefused) {
    UsePaletteManager();
    auto source16 = PatternBitmap(3, 3, 16, 0);
    Canvas eight(4, 4, 8);
    const auto before = eight.Snapshot();
    Blitter16 copy;
    Blitter16Keyed keyed;
    Blitter16Blended555 blended;
    for (Blitter* b : {static_cast<Blitter*>(&copy), static_cast<Blitter*>(&keyed), static_cast<Blitter*>(&blended)}) {
        source16->SetBlitter(b);
        EXPECT_FALSE(source16->Draw(eight.Port(), 0, 0, nullptr));
        const Rect dest{0, 0, 4, 4};
        EXPECT_FALSE(source16->DrawScaled(eight.Port(), &dest, nullptr, nullptr, nullptr, nullptr));
    }
    auto source8 = PatternBitmap(3, 3, 8, 0);
    // The 8-bit blender mixes 16-bit colours, so an 8-bit destination is refused even though it
    // matches the depth of the source.
    Blitter8Blended blend8;
    blend8.level = 10;
    source8->SetBlitter(&blend8);
    EXPECT_FALSE(source8->Draw(eight.Port(), 0, 0, nullptr));
    // One comparison after all seven refused draws: none of them may have written a pixel first.
    EXPECT_EQ(eight.Snapshot(), before);
}

TEST_F(BlitterDetails, WithoutAColourTableIndexedDrawsDrawNothing) {
    // No palette manager: nothing is selected and there is no colour table.
    auto source = PatternBitmap(3, 3, 8, 0);
    Canvas canvas(4, 4, 16);
    const auto before = canvas.Snapshot();
    Blitter8 plain;
    Blitter8Blended blended;
    // A level between the ends, since at level 0 the canvas would stay unchanged for another
    // reason.
    blended.level = 16;
    for (Blitter* b : {static_cast<Blitter*>(&plain), static_cast<Blitter*>(&blended)}) {
        source->SetBlitter(b);
        // A missing colour table counts as success with nothing drawn, in contrast to an
        // unsupported depth, which returns false.
        EXPECT_TRUE(source->Draw(canvas.Port(), 0, 0, nullptr));
        const Rect dest{0, 0, 4, 4};
        EXPECT_TRUE(source->DrawScaled(canvas.Port(), &dest, nullptr, nullptr, nullptr, nullptr));
    }
    EXPECT_EQ(canvas.Snapshot(), before);
}

}  // namespace
