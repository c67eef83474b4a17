// The font builder: rasterising a TrueType face that Debian ships under a free licence,
// the FONT bytes it writes, and its command line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include "engine/core/ByteOrder.h"
#include "tools/lib/FontCommand.h"
#include "tools/lib/FontRasterizer.h"
#include "tools/lib/FontWriter.h"
#include "tools/lib/PackFolder.h"

namespace {

const char* kFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Covers first to last inclusive, so the default 32..255 gives 224 glyphs. The check is an EXPECT
// because ASSERT cannot be used in a function that returns a value; after a failure the caller
// still gets a font, which is why callers check the glyph count before indexing.
FontImage Rasterize(int size, u8 first = 32, u8 last = 255) {
    FontImage font;
    std::string error;
    EXPECT_TRUE(RasterizeFont({kFace, size, first, last}, font, error)) << error;
    return font;
}

// Glyphs are stored in code order from font.first: with first 32, 'H' (72) is glyph 40. at()
// throws for a code outside the range instead of reading past the vector.
const FontGlyphImage& GlyphOf(const FontImage& font, u8 c) { return font.glyphs.at(c - font.first); }

TEST(FontRasterizerTest, CodePageGlyphsWithSmoothingCodes) {
    const FontImage font = Rasterize(12);
    ASSERT_EQ(font.glyphs.size(), 224u);
    EXPECT_GT(font.ascent, 6);
    EXPECT_GT(font.descent, 0);
    EXPECT_GE(font.lineHeight, 12);

    // Collects the pixel codes of the whole face. The comparison below fails both when an
    // unexpected code turns up and when one of the five is never produced.
    std::set<u8> codes;
    for (const FontGlyphImage& g : font.glyphs) {
        ASSERT_EQ(g.pixels.size(), size_t(g.width) * g.height);
        codes.insert(g.pixels.begin(), g.pixels.end());
    }
    EXPECT_EQ(codes, (std::set<u8>{0, 1, 2, 3, 255})) << "coverage in quarters and solid pixels only";

    // yOffset is the top row measured from the baseline and grows downwards, so yOffset + height
    // is the row just past the bottom. For 'H' that is 0, as with an offset of -9 and 9 rows; for
    // 'g' it is positive.
    const FontGlyphImage& h = GlyphOf(font, 'H');
    EXPECT_GT(h.width, 3);
    EXPECT_LT(h.yOffset, -5) << "capitals stand on the baseline and reach up";
    EXPECT_EQ(h.yOffset + h.height, 0);
    EXPECT_GT(GlyphOf(font, 'm').advance, GlyphOf(font, 'l').advance);
    EXPECT_GT(GlyphOf(font, 'g').yOffset + GlyphOf(font, 'g').height, 0) << "descender below the baseline";

    const FontGlyphImage& ellipsis = GlyphOf(font, 133);
    EXPECT_FALSE(ellipsis.pixels.empty());
    EXPECT_GT(ellipsis.advance, GlyphOf(font, '.').advance);

    // A space moves the pen without drawing, while codes with no character neither move it nor
    // draw. Both still keep their slot in the glyph list.
    const FontGlyphImage& space = GlyphOf(font, ' ');
    EXPECT_GT(space.advance, 0);
    EXPECT_TRUE(space.pixels.empty());
    for (u8 c : {u8(0x81), u8(0x8D), u8(0x9D)}) {  // no character in the code page
        EXPECT_EQ(GlyphOf(font, c).advance, 0) << int(c);
        EXPECT_TRUE(GlyphOf(font, c).pixels.empty()) << int(c);
    }
    EXPECT_GT(GlyphOf(font, 0x80).width, 0) << "the euro sign";
}

// A solid font is expected to turn codes 2, 3 and 255 into 255 and codes 0 and 1 into 0, with the
// advances unchanged, so text keeps the same width in both forms.
TEST(FontRasterizerTest, SolidGlyphsKeepTheHalfCoveredPixels) {
    const FontImage smooth = Rasterize(12);
    FontImage solid;
    std::string error;
    RasterizeOptions options{kFace, 12, 32, 255};
    options.solid = true;
    ASSERT_TRUE(RasterizeFont(options, solid, error)) << error;
    ASSERT_EQ(solid.glyphs.size(), smooth.glyphs.size());
    for (size_t i = 0; i < smooth.glyphs.size(); ++i) {
        const FontGlyphImage& s = smooth.glyphs[i];
        const FontGlyphImage& h = solid.glyphs[i];
        ASSERT_EQ(h.advance, s.advance) << i;
        // The solid glyph may be trimmed tighter; compare pixel by pixel in pen space.
        for (int y = 0; y < s.height; ++y) {
            for (int x = 0; x < s.width; ++x) {
                const u8 code = s.pixels[size_t(y) * s.width + x];
                // Adding the smooth offset gives the pixel's place relative to the pen, and
                // subtracting the solid offset gives its place in the solid glyph. With offsets 1
                // and 2, column 0 becomes -1, which is outside the solid box.
                const int hx = x + s.xOffset - h.xOffset, hy = y + s.yOffset - h.yOffset;
                const bool inside = hx >= 0 && hy >= 0 && hx < h.width && hy < h.height;
                // Pixels outside the solid box count as 0, so trimming passes only where the
                // smooth code is 0 or 1.
                const u8 got = inside ? h.pixels[size_t(hy) * h.width + hx] : 0;
                ASSERT_EQ(got, code >= 2 ? 255 : 0) << "character " << i + 32 << " at " << x << "," << y;
            }
        }
    }
}

// The range 8..65 is inclusive, hence 58 glyphs. Code 10 draws nothing but must stay in the list,
// or the glyphs after it would no longer be found at code minus first.
TEST(FontRasterizerTest, ControlCodesAreEmptyAndRangesAreKept) {
    const FontImage font = Rasterize(10, 8, 65);
    EXPECT_EQ(font.first, 8);
    ASSERT_EQ(font.glyphs.size(), 58u);
    EXPECT_EQ(GlyphOf(font, 10).advance, 0);
    EXPECT_TRUE(GlyphOf(font, 10).pixels.empty());
    EXPECT_FALSE(GlyphOf(font, 'A').pixels.empty());
}

TEST(FontRasterizerTest, RefusesWhatItCannotBuild) {
    struct Case {
        RasterizeOptions options;
    } cases[] = {
        {{kFace, 3, 32, 255}},
        {{kFace, 97, 32, 255}},
        {{kFace, 12, 100, 99}},
        {{"/nonexistent/face.ttf", 12, 32, 255}},
    };
    // Each case spoils one setting: a size too small, one too large, a range whose last code lies
    // before its first, and a missing face. Refusal means returning false with a message filled
    // in.
    for (const Case& c : cases) {
        FontImage font;
        std::string error;
        EXPECT_FALSE(RasterizeFont(c.options, font, error)) << c.options.fontFile << " " << c.options.pixelSize;
        EXPECT_FALSE(error.empty());
    }
}

TEST(FontWriterTest, LayoutOfTheResource) {
    FontImage font;
    font.lineHeight = 9;
    font.ascent = 7;
    font.descent = 2;
    font.topMargin = 1;
    font.first = 'a';
    font.glyphs = {{5, 1, -3, 2, 2, {1, 2, 3, 255}}, {4, 0, -1, 1, 1, {200}}};
    std::vector<u8> b;
    std::string error;
    ASSERT_TRUE(BuildFontResource(font, b, error)) << error;
    // The layout is a 32-byte header, a 2-byte advance per glyph, a 16-byte record per glyph, then
    // the pixels: 32 + 4 + 32 + 5 = 73 bytes here.
    ASSERT_EQ(b.size(), 32u + 18 * 2 + 5);
    const u32 header[] = {0, 5, 9, 7, 2, 1, 'a', 'b'};
    for (u32 i = 0; i < 8; ++i) EXPECT_EQ(LoadLE32(&b[4 * i]), header[i]) << "header field " << i;
    EXPECT_EQ(LoadLE16(&b[32]), 5);  // the table holds the advances
    // Records start at 32 + 2 * 2 = 36. Each opens with the offset of its glyph within the pixel
    // bytes, so the second record holds 4, the pixel count of the first glyph. The offset -3 is
    // stored as one byte, 253.
    const u8* r = &b[36];
    EXPECT_EQ((std::vector<u32>{LoadLE32(r), r[4], r[5], r[6], r[8], r[12]}),
              (std::vector<u32>{0, 5, 1, u8(-3), 2, 2}));
    EXPECT_EQ(LoadLE32(r + 16), 4u);
    EXPECT_EQ(std::vector<u8>(b.end() - 5, b.end()), (std::vector<u8>{1, 2, 3, 255, 200}));

    // A 1x1 glyph with two pixels breaks the rule that pixels number width times height, and must
    // be refused. A font without glyphs is refused as well.
    font.glyphs[1].pixels.push_back(0);
    EXPECT_FALSE(BuildFontResource(font, b, error));
    font.glyphs.clear();
    EXPECT_FALSE(BuildFontResource(font, b, error));
}

class FontCommandTest : public ::testing::Test {
  protected:
    FontCommandTest() {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/vintrel-font-XXXXXX";
        root_ = mkdtemp(pattern);
    }
    ~FontCommandTest() override { std::filesystem::remove_all(root_); }
    // Clears both streams first, so that a check after a run sees the text of that run alone.
    int Run(const std::vector<std::string>& args) {
        out_.str("");
        err_.str("");
        return RunFontCommand(args, out_, err_);
    }
    std::string root_;
    std::ostringstream out_, err_;
};

TEST_F(FontCommandTest, WritesTheFont) {
    const std::string path = root_ + "/Sans.fnt";
    ASSERT_EQ(Run({path, "--ttf", kFace, "--size", "14", "--first", "32", "--last", "133"}), 0) << err_.str();
    std::vector<u8> b;
    std::string error;
    ASSERT_TRUE(ReadWholeFile(path, b, error)) << error;
    ASSERT_GE(b.size(), 32u);
    // Bytes 24 and 28 are the low bytes of the first and last code in the header. Codes 32..133
    // make 102 glyphs of 18 bytes each, and the field at byte 4 gives the number of pixel bytes
    // after them.
    EXPECT_EQ(b[24], 32);
    EXPECT_EQ(b[28], 133);
    EXPECT_EQ(b.size(), 32u + 18 * 102 + LoadLE32(&b[4]));
    EXPECT_NE(out_.str().find("line height"), std::string::npos);

    // No range is given this time, so the default of 32..255 applies and the pixels start after
    // 224 glyphs, at 32 + 18 * 224 = 4064. The run replaces the file written above.
    ASSERT_EQ(Run({path, "--ttf", kFace, "--solid", "--size", "14"}), 0) << err_.str();
    ASSERT_TRUE(ReadWholeFile(path, b, error)) << error;
    std::set<u8> codes(b.begin() + 32 + 18 * 224, b.end());
    EXPECT_EQ(codes, (std::set<u8>{0, 255})) << "a solid font's pixels are on or off";
}

TEST_F(FontCommandTest, UsageAndRefusals) {
    const std::string out = root_ + "/x.fnt";
    struct Case {
        std::vector<std::string> args;
        int code;
    } cases[] = {
        {{}, 2},
        {{out}, 2},
        {{out, "--ttf", kFace}, 2},
        {{out, "--size", "12"}, 2},
        {{out, "--ttf", kFace, "--size", "big"}, 2},
        {{out, "--ttf", kFace, "--size", "12", "--first", "300"}, 2},
        {{out, "--ttf", kFace, "--size", "12", "--first", "90", "--last", "80"}, 2},
        {{out, "--ttf", kFace, "--size"}, 2},
        {{out, "--ttf", kFace, "--size", "12", "--bold", "1"}, 2},
        {{"--ttf", kFace, "--size", "12"}, 2},
        {{out, "--ttf", root_ + "/missing.ttf", "--size", "12"}, 1},
        {{root_ + "/no/such/folder/x.fnt", "--ttf", kFace, "--size", "12"}, 1},
    };
    // Code 2 stands for arguments that are missing, unknown or out of range, and code 1 for a
    // well-formed command whose files cannot be read or written. Both must explain themselves on
    // the error stream.
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        EXPECT_EQ(Run(c.args), c.code) << line;
        EXPECT_FALSE(err_.str().empty()) << line;
    }
    // Most cases name this same output path, so one check after the loop shows that no refused run
    // left a file there.
    EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
