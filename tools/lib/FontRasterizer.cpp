/*
 * Renders characters with FreeType in monochrome at kSamples times the requested size and folds
 * each block of samples into one pixel code. RasterizeFont opens a Face, takes the line metrics
 * from it and walks the code range; GlyphFromSlot lays each bitmap on the pixel grid and Trim cuts
 * its empty border. The bitmap lives in FreeType's glyph slot, which the next load overwrites, so
 * a glyph is finished before the next is loaded. A failure at any character ends the run and
 * leaves out unchanged.
 */
#include "tools/lib/FontRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "engine/resources/CodePage.h"
#include "tools/lib/ToolIo.h"

namespace {

// With 2, a partly covered pixel gets a code from 1 to 3; another value would change the set of
// codes CoverageCode returns.
constexpr int kSamples = 2;  // per pixel, along each axis

// Rounds towards minus infinity, where plain division rounds towards 0: -3 by 2 gives -2, not -1.
// Glyphs reaching left of the pen or above the baseline need this; b must be positive.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// 26.6 fixed point at the sampled size to whole pixels at the font's size.
int PixelsUp(long v) { return int((v + 64 * kSamples - 1) / (64 * kSamples)); }
// One pixel is 128 units here, so 180 gives 1, while PixelsUp makes it 2.
int PixelsNearest(long v) { return int((v + 32 * kSamples) / (64 * kSamples)); }

// Tests the mapped code point, not the character code: 0x80 in code page 1252 is U+20AC and counts
// as printable.
bool IsControl(char32_t cp) { return cp < 32 || (cp >= 0x7F && cp < 0xA0); }

bool FitsI8(int v) { return v >= -128 && v <= 127; }

// Owns the library and the face.
class Face {
  public:
    // The face goes first, since closing the library would destroy it as well. The null checks
    // cover an Open that stopped halfway.
    ~Face() {
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }
    bool Open(const RasterizeOptions& options, std::string& error) {
        if (FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            error = "FreeType cannot start";
            return false;
        }
        if (!ReadWholeFile(options.fontFile, file_, error)) return false;
        if (FT_New_Memory_Face(library_, file_.data(), FT_Long(file_.size()), 0, &face_) != 0) {
            face_ = nullptr;
            error = options.fontFile + ": not a font file FreeType can read";
            return false;
        }
        // A width of 0 tells FreeType to use the height for both.
        if (FT_Set_Pixel_Sizes(face_, 0, FT_UInt(options.pixelSize * kSamples)) != 0) {
            error = "the font cannot be set to " + std::to_string(options.pixelSize) + " pixels";
            return false;
        }
        return true;
    }
    FT_Face operator->() const { return face_; }
    FT_Face Get() const { return face_; }

  private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    std::vector<u8> file_;  // the face reads it for as long as it lives
};

// Samples outside the bitmap read as 0, so callers can ask for whole pixel blocks at its edges.
// The leftmost sample is the top bit: x 10 is bit 5 of byte 1.
bool SampleBit(const FT_Bitmap& b, int x, int y) {
    if (x < 0 || y < 0 || x >= int(b.width) || y >= int(b.rows)) return false;
    const unsigned char* row = b.buffer + y * b.pitch;
    return (row[x >> 3] >> (7 - (x & 7))) & 1;
}

// Drops the rows and columns of 0 around a glyph's pixels; a glyph without any keeps none.
void Trim(FontGlyphImage& g) {
    // The bounds start inverted, so the first set pixel fixes all four, and right stays -1 if
    // there is none.
    int left = g.width, right = -1, top = g.height, bottom = -1;
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            if (!g.pixels[size_t(y) * g.width + x]) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    if (right < 0) {
        g.width = g.height = 0;
        g.xOffset = g.yOffset = 0;
        g.pixels.clear();
        return;
    }
    std::vector<u8> kept;
    for (int y = top; y <= bottom; ++y) {
        // Steps by the old width, so g.width may change only after the rows are copied.
        const u8* row = g.pixels.data() + size_t(y) * g.width;
        kept.insert(kept.end(), row + left, row + right + 1);
    }
    // Moving the offsets by what was cut keeps the pixels in place relative to the pen.
    g.xOffset = i8(g.xOffset + left);
    g.yOffset = i8(g.yOffset + top);
    g.width = u8(right - left + 1);
    g.height = u8(bottom - top + 1);
    g.pixels = std::move(kept);
}

// The glyph pixel of `count` set samples out of four.
u8 CoverageCode(int count, bool solid) {
    constexpr int kAll = kSamples * kSamples;
    // Half coverage is enough: 2 samples of 4 give 255, 1 gives 0.
    if (solid) return count * 2 >= kAll ? 255 : 0;
    return count == kAll ? 255 : u8(count);
}

// One glyph from the rendered slot: the pixel blocks that hold any sample.
bool GlyphFromSlot(FT_GlyphSlot slot, int code, bool solid, FontGlyphImage& g, std::string& error) {
    const FT_Bitmap& b = slot->bitmap;
    const int advance = PixelsNearest(slot->advance.x);
    if (!FitsI8(advance)) {
        error = "character " + std::to_string(code) + " advances too far";
        return false;
    }
    // Set before the early return, so a space keeps its advance though it has no pixels.
    g.advance = i8(advance);
    if (b.width == 0 || b.rows == 0) return true;
    // Sample (sx, sy) of the bitmap sits at (left + sx, top' + sy) from the pen, y down.
    const int left = slot->bitmap_left;
    // FreeType measures bitmap_top upwards from the baseline; the sign flips because y runs down
    // here.
    const int top = -slot->bitmap_top;
    // x1 and y1 are exclusive. With left -1 and width 4 the samples span -1 to 2, so x0 is -1, x1
    // is 2 and the glyph is three pixels wide.
    const int x0 = FloorDiv(left, kSamples), x1 = FloorDiv(left + int(b.width) - 1, kSamples) + 1;
    const int y0 = FloorDiv(top, kSamples), y1 = FloorDiv(top + int(b.rows) - 1, kSamples) + 1;
    if (!FitsI8(x0) || !FitsI8(y0) || x1 - x0 > 255 || y1 - y0 > 255) {
        error = "character " + std::to_string(code) + " is too large for a FONT";
        return false;
    }
    g.xOffset = i8(x0);
    g.yOffset = i8(y0);
    g.width = u8(x1 - x0);
    g.height = u8(y1 - y0);
    g.pixels.assign(size_t(g.width) * g.height, 0);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            int count = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Subtracting left and top turns a position relative to the pen into a bitmap
                    // column and row.
                    count += SampleBit(b, x * kSamples + sx - left, y * kSamples + sy - top);
                }
            }
            g.pixels[size_t(y - y0) * g.width + (x - x0)] = CoverageCode(count, solid);
        }
    }
    // In solid mode edge pixels with a single sample have become 0, so the box can still shrink.
    Trim(g);
    return true;
}

}  // namespace

bool RasterizeFont(const RasterizeOptions& options, FontImage& out, std::string& error) {
    if (options.pixelSize < 4 || options.pixelSize > 96) {
        error = "the size must be 4 to 96 pixels";
        return false;
    }
    if (options.last < options.first) {
        error = "the last character lies before the first";
        return false;
    }
    Face face;
    if (!face.Open(options, error)) return false;
    const FT_Size_Metrics& m = face->size->metrics;
    FontImage font;
    font.first = options.first;
    font.ascent = u16(PixelsUp(m.ascender));
    // FreeType gives the descender as a negative number below the baseline, hence the minus.
    font.descent = u16(PixelsUp(-m.descender));
    font.lineHeight = u16(PixelsNearest(m.height));
    int minTop = 0;
    // An int counter, because a u8 would wrap at 255 and never pass a last of 255.
    for (int code = options.first; code <= options.last; ++code) {
        FontGlyphImage g;
        const char32_t cp = Cp1252CodePoint(u8(code));
        // Index 0 means the font has no such glyph, and control characters are treated alike. They
        // still get an empty entry below, so the glyph of a code sits at code minus first.
        const FT_UInt index = IsControl(cp) ? 0 : FT_Get_Char_Index(face.Get(), FT_ULong(cp));
        if (index != 0) {
            // SampleBit reads one bit per sample, so any other pixel mode is refused.
            if (FT_Load_Glyph(face.Get(), index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_NO_HINTING) != 0 ||
                face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
                error = "character " + std::to_string(code) + " cannot be rendered";
                return false;
            }
            if (!GlyphFromSlot(face->glyph, code, options.solid, g, error)) return false;
            // Offsets above the baseline are negative, so the minimum is the highest glyph.
            if (!g.pixels.empty()) minTop = std::min(minTop, int(g.yOffset));
        }
        font.glyphs.push_back(std::move(g));
    }
    // Room above the first baseline for accents that reach past the ascent.
    font.topMargin = u16(std::max(0, -minTop - int(font.ascent)));
    out = std::move(font);
    return true;
}
