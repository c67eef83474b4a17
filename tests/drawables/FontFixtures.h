#pragma once
// Hand-made fonts for the font tests, built through the same writer the font tool
// uses, and a font that records every glyph it is asked to draw.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/MemAllocator.h"
#include "engine/drawables/SmoothFont.h"
#include "tools/lib/FontWriter.h"

// Fonts take their data from the default allocator.
class FontTest : public ::testing::Test {
  protected:
    FontTest() { gDefaultAllocator = &allocator_; }
    ~FontTest() override { gDefaultAllocator = nullptr; }
    MemAllocator allocator_{"Font Test"};
};

inline std::vector<u8> FontBytes(const FontImage& image) {
    std::vector<u8> bytes;
    std::string error;
    EXPECT_TRUE(BuildFontResource(image, bytes, error)) << error;
    return bytes;
}

// A font of the given class over the image (no resource involved).
template <class F = Font>
std::unique_ptr<F> MakeFont(const FontImage& image) {
    auto font = std::make_unique<F>(7, nullptr);
    const std::vector<u8> bytes = FontBytes(image);
    EXPECT_EQ(font->LoadData(bytes.data(), u32(bytes.size())), 0);
    return font;
}

// Characters 32..133: letters advance 5, the space 3, 'W' 9 and the ellipsis 4; each
// letter is one pixel of colour 255 just above the baseline at the pen, so drawn text
// shows where every pen stood. Line height 6, ascent 4, descent 2.
inline FontImage LayoutFontImage() {
    FontImage image;
    image.lineHeight = 6;
    image.ascent = 4;
    image.descent = 2;
    image.first = 32;
    for (int c = 32; c <= 133; ++c) {
        FontGlyphImage g;
        g.advance = c == ' ' ? 3 : c == 'W' ? 9 : c == 133 ? 4 : 5;
        if (c != ' ') {
            g.yOffset = -1;
            g.width = 1;
            g.height = 1;
            g.pixels = {255};
        }
        image.glyphs.push_back(g);
    }
    return image;
}

struct DrawnGlyph {
    u32 rotation;
    u8 character;
    Point pen;  // before the glyph
    Rect clip;
    friend bool operator==(const DrawnGlyph&, const DrawnGlyph&) = default;
};

// Remembers each glyph call, then draws it as a plain font would.
class RecordingFont : public Font {
  public:
    RecordingFont(u32 number = 1, const char* name = nullptr) : Font(number, name) {}
    void BlitGlyph0(DrawPort* port, Point* pen, u8 c, u8 colour, u8 level, const Rect* clip) override {
        Record(0, pen, c, clip);
        Font::BlitGlyph0(port, pen, c, colour, level, clip);
    }
    void BlitGlyph90(DrawPort* port, Point* pen, u8 c, u8 colour, u8 level, const Rect* clip) override {
        Record(90, pen, c, clip);
        Font::BlitGlyph90(port, pen, c, colour, level, clip);
    }
    void BlitGlyph180(DrawPort* port, Point* pen, u8 c, u8 colour, u8 level, const Rect* clip) override {
        Record(180, pen, c, clip);
        Font::BlitGlyph180(port, pen, c, colour, level, clip);
    }
    void BlitGlyph270(DrawPort* port, Point* pen, u8 c, u8 colour, u8 level, const Rect* clip) override {
        Record(270, pen, c, clip);
        Font::BlitGlyph270(port, pen, c, colour, level, clip);
    }

    // The characters drawn, in order, as a string.
    std::string Text() const {
        std::string s;
        for (const DrawnGlyph& g : drawn) s += char(g.character);
        return s;
    }

    std::vector<DrawnGlyph> drawn;

  private:
    void Record(u32 rotation, const Point* pen, u8 c, const Rect* clip) {
        drawn.push_back({rotation, c, *pen, clip ? *clip : Rect{}});
    }
};
