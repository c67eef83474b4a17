#pragma once
// The sentence model's world: the drawables' application and display, a shape font
// whose letters have chosen metrics, the application's string list with the separator
// characters, and the activity's word lists and voice table as packed resources.
#include <memory>
#include <string>
#include <vector>

#include "engine/sound/VoiceTable.h"
#include "game/sentence/model/ShapeFont.h"
#include "tests/drawables/DrawablesFixture.h"
#include "tools/lib/FontWriter.h"
#include "tools/lib/VoiceTableBuilder.h"

// The fixture font's characters run from ' ' to 'z'; anything else has no glyph.
// Line height 12, baseline 9 below a line's top.
//   space 3 wide; '.' and ',' 2 wide, the comma reaching 2 below the baseline;
//   "acenorsuvxz": 5 wide, 5 high on the baseline; "mw" the same 7 wide;
//   "bdhk": 5 wide, 8 high; "gpqy": 5 wide, from 5 above to 3 below the baseline;
//   capitals 6 wide, 8 high; everything else 5 wide, 8 high.
// Each glyph is its advance wide, its first column coverage code 2, the rest 255.
FontImage ShapeFontImage();
constexpr i16 kFixtureLineHeight = 12;
constexpr i16 kFixtureBaseline = 9;
constexpr u8 kOutsideFont = 0xE9;

// The separators of the fixture's string list.
constexpr const char* kFixtureSeparators = " .,!?";
constexpr u32 kTestPaletteSlot = 99;

struct SentenceData {
    std::vector<std::string> homophones;  // "AB_Homophones.str"
    std::vector<std::string> exceptions;  // "ab_exceptions.str"
    std::vector<VoiceRecord> voices;      // "Voice.str"
};

class SentenceTest : public DrawablesTest {
  protected:
    SentenceTest();
    ~SentenceTest() override;

    // Packs the lists and the voice table with "Strings.str", loads the application's
    // strings and opens the voice table. Called once per test.
    void Install(const SentenceData& data = {});
    // Slot kTestPaletteSlot's screen colour of a palette index.
    u16 ScreenColour(u8 index);

    std::unique_ptr<ShapeFont> font;
    std::unique_ptr<VoiceTable> voices;
};

// A voice record whose caption is the word.
VoiceRecord Voice(const std::string& key, const std::string& caption);
// "ABCm" and the number in three digits.
std::string CommonKey(u32 k);

// The shared generator's draws as its formula gives them, from a seed of our own.
class ReferenceDraws {
  public:
    explicit ReferenceDraws(u32 seed) : seed_(seed) {}
    u32 Below(u32 n);

  private:
    u32 seed_;
};
