/*
 * Builds the world the sentence tests run in: a font generated in memory from a small table of
 * letter metrics, a 256-entry palette in a slot of its own, and packed string and voice resources.
 * The constructor loads the font and the palette, so both are ready before a test body runs. The
 * resources wait for Install, which adds them first and only then loads the strings and opens the
 * voice table.
 */
#include "tests/sentence/SentenceFixture.h"

#include <cstdio>
#include <cstring>

#include "engine/core/Application.h"
#include "engine/display/ColorTable.h"
#include "engine/display/PaletteManager.h"
#include "tools/lib/TextTables.h"

namespace {

struct Metric {
    i8 advance;
    i8 top;
    u8 height;
};

// Tops are offsets from the baseline, negative upwards: 'g' with top -5 and height 8 covers five
// rows above the baseline and three below. strchr also matches the terminating NUL, so a NUL would
// get the small-letter metric; the only caller starts at a space.
Metric MetricOf(char c) {
    if (c == ' ') return {3, 0, 0};
    if (c == '.') return {2, -2, 2};
    if (c == ',') return {2, -2, 4};
    if (std::strchr("acenorsuvxz", c)) return {5, -5, 5};
    if (std::strchr("mw", c)) return {7, -5, 5};
    if (std::strchr("bdhk", c)) return {5, -8, 8};
    if (std::strchr("gpqy", c)) return {5, -5, 8};
    if (c >= 'A' && c <= 'Z') return {6, -8, 8};
    return {5, -8, 8};
}

// Entry i of the fixture palette; the colours the sentence and the bank use stand out.
PaletteEntry PaletteColour(u32 i) {
    switch (i) {
        case 11:
            return {20, 20, 20, 0};
        case 22:
            return {150, 150, 150, 0};
        case 23:
            return {230, 120, 20, 0};
        case 247:
            return {40, 60, 170, 0};
        default:
            // The third channel wraps at 256: entry 40 gets 280 - 256 = 24.
            return {u8(i), u8(255 - i), u8(i * 7), 0};
    }
}

}  // namespace

FontImage ShapeFontImage() {
    FontImage image;
    image.lineHeight = kFixtureLineHeight;
    image.ascent = kFixtureBaseline;
    image.descent = 3;
    image.first = ' ';
    for (int c = ' '; c <= 'z'; ++c) {
        const Metric m = MetricOf(char(c));
        FontGlyphImage g;
        g.advance = m.advance;
        g.yOffset = m.top;
        if (m.height > 0) {
            g.width = u8(m.advance);
            g.height = m.height;
            for (int y = 0; y < m.height; ++y) {
                for (int x = 0; x < m.advance; ++x) g.pixels.push_back(x == 0 ? 2 : 255);
            }
        }
        // A glyph is pushed even for the space, which has an advance but no pixels, so that
        // position in the list stays the character minus image.first.
        image.glyphs.push_back(g);
    }
    return image;
}

SentenceTest::SentenceTest() {
    font = std::make_unique<ShapeFont>(2, nullptr);
    std::vector<u8> bytes;
    std::string error;
    EXPECT_TRUE(BuildFontResource(ShapeFontImage(), bytes, error)) << error;
    EXPECT_EQ(font->LoadData(bytes.data(), u32(bytes.size())), 0);
    PaletteEntry colours[256];
    for (u32 i = 0; i < 256; ++i) colours[i] = PaletteColour(i);
    EXPECT_TRUE(display->GetPaletteManager()->SetPalette(kTestPaletteSlot, 0, 256, colours));
}

SentenceTest::~SentenceTest() {
    voices.reset();
    font.reset();
}

void SentenceTest::Install(const SentenceData& data) {
    std::vector<std::string> strings(93);
    for (u32 i = 0; i < strings.size(); ++i) strings[i] = "string " + std::to_string(i);
    strings[92] = kFixtureSeparators;
    AddResource(FourCC("STR#"), "Strings.str", BuildStringList(strings));
    AddResource(FourCC("STR#"), "AB_Homophones.str", BuildStringList(data.homophones));
    AddResource(FourCC("STR#"), "ab_exceptions.str", BuildStringList(data.exceptions));
    std::vector<VoiceRecord> records = data.voices;
    std::string error;
    // The copy is sorted before packing, so a test may list its voices in any order.
    EXPECT_TRUE(SortVoiceRecords(records, BuiltInVoiceSortTable(0), error)) << error;
    AddResource(FourCC("VOC#"), "Voice.str", BuildVoiceTable(records));
    app->LoadStrings("Strings.str");
    voices = std::make_unique<VoiceTable>("Voice.str");
}

u16 SentenceTest::ScreenColour(u8 index) {
    PaletteManager* palettes = display->GetPaletteManager();
    const u32 previous = palettes->SelectPalette(kTestPaletteSlot);
    // The table must be read between the two selections; the second one gives the caller back the
    // palette that was current.
    const u16 colour = gCurrentColorTable[index];
    palettes->SelectPalette(previous);
    return colour;
}

VoiceRecord Voice(const std::string& key, const std::string& caption) { return VoiceRecord{key, key, caption}; }

std::string CommonKey(u32 k) {
    char key[16];
    // Three digits is a minimum, not a limit: 7 gives "ABCm007" and 1000 gives "ABCm1000". Even a
    // ten-digit number fits the 16 bytes with its NUL.
    std::snprintf(key, sizeof key, "ABCm%03u", k);
    return key;
}

u32 ReferenceDraws::Below(u32 n) {
    seed_ = seed_ * 1103515245u + 12345u;
    // Narrowing to float can round up to exactly 1: seed 4294967295 does, so Below(10) computes 10
    // and the last line brings it back to 9. The seed advances even when n is 0.
    const float unit = float(double(seed_) / 4294967296.0);
    const u32 r = u32(double(n) * double(unit));
    return n == 0 ? 0 : (r < n ? r : n - 1);
}
