// FONT resources through the resource manager: the fields read, and what a missing or
// damaged resource leaves.
#include <vector>

#include "engine/core/ByteOrder.h"
#include "engine/resources/PackedResFile.h"
#include "engine/resources/ResourceManager.h"
#include "tests/drawables/FontFixtures.h"
#include "tests/drawables/TextCanvas.h"
#include "tests/resources/ResourceFixtures.h"

namespace {

// Characters 'a'..'c': 'a' a 2 x 3 glyph reaching 2 above the baseline and 1 below,
// 'b' a 1 x 1 glyph 5 above it, 'c' without pixels.
FontImage SmallFont() {
    FontImage image;
    image.lineHeight = 9;
    image.ascent = 6;
    image.descent = 2;
    image.topMargin = 1;
    image.first = 'a';
    // Each glyph lists advance, xOffset, yOffset, width, height and pixels. The advances 4, 3 and
    // 2 add up to the 9 expected for "abc", and the pixels to 6 + 1 + 0 = 7 bytes.
    image.glyphs = {
        {4, 0, -2, 2, 3, {255, 1, 2, 3, 200, 255}},
        {3, 1, -5, 1, 1, {255}},
        {2, 0, 0, 0, 0, {}},
    };
    return image;
}

// One 16-bit table entry per character sits between the header and the glyph records.
constexpr u32 kRecordsAt = kFontHeaderSize + 2 * 3;
constexpr u32 kPixelsAt = kRecordsAt + kFontGlyphRecordSize * 3;

class FontLoadTest : public ScratchTest {
  protected:
    // Packs the fonts under their names and adds the file to the manager.
    void Pack(const std::vector<std::pair<std::string, std::vector<u8>>>& fonts) {
        PackedFileWriter writer;
        for (const auto& [name, bytes] : fonts) AddEntry(writer, "FONT", name, bytes);
        library_ = std::make_unique<PackedResFile>(WritePacked("fonts.dat", writer).c_str());
        ASSERT_EQ(manager_.AddLibrary(library_.get()), 0);
    }
    // library_ is declared after manager_ and so is destroyed first; the manager has to let go of
    // it here, before that happens. The pointer is null until Pack has run.
    ~FontLoadTest() override {
        if (library_) manager_.RemoveLibrary(library_.get());
    }

    ResourceManager manager_;
    std::unique_ptr<PackedResFile> library_;
};

TEST_F(FontLoadTest, ReadsHeaderGlyphsAndTable) {
    std::vector<u8> bytes = FontBytes(SmallFont());
    // Offset 8 holds the line height: the low half of 0x00070009 is the 9 expected below, and the
    // 7 in the high half must be ignored.
    StoreLE32(&bytes[8], 0x00070009);  // only the low 16 bits count
    StoreLE16(&bytes[kFontHeaderSize + 2], 0xBEEF);
    Pack({{"Small.fnt", bytes}});
    SmoothFont font(12, "Small.fnt");
    ASSERT_TRUE(font.IsValid());
    EXPECT_EQ(font.GetNumber(), 12u);
    EXPECT_EQ(font.Load("Small.fnt"), 0);
    const FontHeader& h = font.GetHeader();
    EXPECT_EQ(h.lineHeight, 9);
    EXPECT_EQ(h.ascent, 6);
    EXPECT_EQ(h.descent, 2);
    EXPECT_EQ(h.topMargin, 1);
    EXPECT_EQ(h.first, 'a');
    EXPECT_EQ(h.last, 'c');
    EXPECT_EQ(h.minTop, -5);
    EXPECT_EQ(h.maxBottom, 1);
    EXPECT_EQ(font.GetCharTableEntry('b'), 0xBEEF);
    EXPECT_EQ(font.TextWidth("abc", 3), 9);

    const FontGlyph* g = nullptr;
    ASSERT_EQ(font.GetGlyph('a', &g), 0);
    EXPECT_EQ(std::vector<u8>(g->pixels, g->pixels + 6), (std::vector<u8>{255, 1, 2, 3, 200, 255}));
    // 'd' is one past the last character. g still points at the glyph of 'a', so the null expected
    // next has to be written by the failing call.
    EXPECT_EQ(font.GetGlyph('d', &g), kErrFont);
    EXPECT_EQ(g, nullptr);

    // The order is ascent, descent, advance, width. 'a' runs from -2 to -2 + 3 = 1, giving 2 and
    // 1; 'b' ends at -5 + 1 = -4, still above the baseline, so its descent is 0 and not negative.
    struct Case {
        u8 c;
        GlyphMetrics m;
    } cases[] = {{'a', {2, 1, 4, 2}}, {'b', {5, 0, 3, 1}}, {'c', {0, 0, 2, 0}}, {'z', {0, 0, 0, 0}}};
    for (const Case& c : cases) {
        // Starting from nines proves that the zeros for 'z', which the font lacks, are written and
        // not left over.
        GlyphMetrics m{9, 9, 9, 9};
        font.GetCharBounds(c.c, &m);
        EXPECT_EQ((std::vector<i16>{m.ascent, m.descent, m.advance, m.width}),
                  (std::vector<i16>{c.m.ascent, c.m.descent, c.m.advance, c.m.width}))
            << c.c;
    }
}

TEST_F(FontLoadTest, MissingOrDamagedFontIsEmpty) {
    const std::vector<u8> good = FontBytes(SmallFont());
    // Damages a fresh copy, so each entry below has just one fault.
    auto with = [&](auto change) {
        std::vector<u8> b = good;
        change(b);
        return b;
    };
    // The size 0xFFFFFFF0 lies 16 below 2^32, so adding the offset of the pixel area to it in 32
    // bits would wrap to a small number and seem to fit. TableCut stops one byte before the pixel
    // area, inside the last glyph record.
    Pack({
        {"Short.fnt", std::vector<u8>(good.begin(), good.begin() + 31)},
        {"Backwards.fnt", with([](std::vector<u8>& b) { b[28] = 'a' - 1; })},
        {"Truncated.fnt", std::vector<u8>(good.begin(), good.end() - 1)},
        {"PixelsTooLarge.fnt", with([](std::vector<u8>& b) { StoreLE32(&b[4], 0xFFFFFFF0); })},
        {"TableCut.fnt", std::vector<u8>(good.begin(), good.begin() + kPixelsAt - 1)},
    });
    // Load is expected to pass on the manager's own code for an absent resource, and kErrFont only
    // for one that was found but is damaged.
    void* raw = nullptr;
    const i16 missing = manager_.GetResource(kFontType, "Absent.fnt", &raw);
    ASSERT_NE(missing, 0);
    struct Case {
        const char* name;
        i16 result;
    } cases[] = {
        {"Absent.fnt", missing},     {"Short.fnt", kErrFont},          {"Backwards.fnt", kErrFont},
        {"Truncated.fnt", kErrFont}, {"PixelsTooLarge.fnt", kErrFont}, {"TableCut.fnt", kErrFont},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Font font(1, c.name);
        EXPECT_FALSE(font.IsValid());
        EXPECT_EQ(font.Load(c.name), c.result);
        EXPECT_EQ(font.TextWidth("abc", 3), 0);
        EXPECT_EQ(font.GetHeader().lineHeight, 0);
        TextCanvas canvas(8, 8, 8);
        const std::vector<u32> before = canvas.Snapshot();
        const Rect all{0, 0, 8, 8};
        font.DrawTextInRect(0, canvas.Port(), &all, "abc", 9, 32, 0, nullptr, 100);
        Point pen{2, 6};
        font.DrawText(0, canvas.Port(), &pen, "abc", 9, 32, nullptr, 100);
        EXPECT_EQ(canvas.Snapshot(), before);
        EXPECT_EQ(pen, (Point{2, 6}));
    }
}

TEST_F(FontLoadTest, GlyphWhosePixelsLeaveThePixelAreaIsAbsent) {
    std::vector<u8> bytes = FontBytes(SmallFont());
    // The pixel area holds 7 bytes: 'b' (one pixel) may start at 6 but not at 7; 'c' has
    // no pixels and may start at 7 but not at 8.
    StoreLE32(&bytes[kRecordsAt + kFontGlyphRecordSize], 7);
    StoreLE32(&bytes[kRecordsAt + 2 * kFontGlyphRecordSize], 7);
    Pack({{"Bad.fnt", bytes}});
    Font font(1, "Bad.fnt");
    ASSERT_TRUE(font.IsValid());
    const FontGlyph* g = nullptr;
    EXPECT_EQ(font.GetGlyph('b', &g), kErrFont);
    EXPECT_EQ(font.GetGlyph('c', &g), 0);
    EXPECT_EQ(font.GetGlyph('a', &g), 0);
    // 'a' and 'c' give 4 + 2; the absent 'b' adds nothing, and one bad record does not make the
    // font invalid.
    EXPECT_EQ(font.TextWidth("abc", 3), 6);
    EXPECT_EQ(font.GetHeader().minTop, -2) << "an absent glyph does not count";

    StoreLE32(&bytes[kRecordsAt + kFontGlyphRecordSize], 6);
    StoreLE32(&bytes[kRecordsAt + 2 * kFontGlyphRecordSize], 8);
    // Loads over the font already in use, so the glyphs and the extent in the header must be
    // worked out anew: 'b' now ends exactly at byte 7 and brings minTop back to -5.
    ASSERT_EQ(font.LoadData(bytes.data(), u32(bytes.size())), 0);
    EXPECT_EQ(font.GetGlyph('b', &g), 0);
    EXPECT_EQ(font.GetGlyph('c', &g), kErrFont);
    EXPECT_EQ(font.GetHeader().minTop, -5);
}

}  // namespace
