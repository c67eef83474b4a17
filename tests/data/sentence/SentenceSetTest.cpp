// The sentence activity's stories, words and lists in the test set, checked with the
// activity's own sentence, word bank and shape font: every sentence can be built, its
// bank fits its place, every text fits where the screen shows or prints it.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/ByteOrder.h"
#include "engine/core/Random.h"
#include "engine/core/StringList.h"
#include "engine/drawables/SmoothFont.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/VoiceTable.h"
#include "game/sentence/model/SentenceTables.h"
#include "game/sentence/model/SentenceText.h"
#include "game/sentence/model/ShapeFont.h"
#include "game/sentence/model/ShapeSentence.h"
#include "game/sentence/model/StoryProgress.h"
#include "game/sentence/model/WordBank.h"
#include "tests/data/DataSetFixture.h"

namespace {

// Checks the story texts, word lists and colours against the room the sentence screen and its
// printed page give them. The fixture serves the test set, then loads the separators, the voice
// table and the shape font, and texts are looked up by keys built from a story number. Sentences
// are laid out by the real ShapeSentence and WordBank, and the resulting rectangles are compared
// with the places below. Other texts are wrapped in a loaded font and judged by their line count
// and line height. The list and robot table tests walk their data entry by entry, because position
// gives the entries their meaning.
constexpr Rect kSentenceRect{66, 60, 381, 175};
constexpr Rect kBankRect{58, 208, 387, 410};
constexpr i16 kStoryTextWidth = 384 - 58;
constexpr Rect kTitleRect{47, 35, 396, 53};
constexpr Rect kLabelRect{132, 178, 310, 197};
constexpr Rect kPrintedText{84, 1190, 1134, 1510};
constexpr i16 kThumbTitleWidth = 110 - 24, kThumbTitleHeight = 150 - 115;
constexpr u32 kMaxWords = 9;
constexpr i32 kMinSquare = 150;

// Voice keys end in a two-digit story number: 7 gives "07" and 12 gives "12".
std::string Tag(u32 story) { return (story < 10 ? "0" : "") + std::to_string(story); }

std::string FontFile(u32 number) {
    String name;
    StringList("FontNames.str").GetString(u16(number), &name);
    return name.CStr();
}

// Lifting the step limit makes the count cover the whole text, however long. The width is narrowed
// to 16 bits, so it must be positive and below 65536.
u32 Lines(const Font& font, const std::string& text, i32 width) {
    return font.WrapText(text.c_str(), u16(width), kUnlimitedTextSteps);
}

// Edges may coincide: a word whose right edge is 387 still lies inside the bank's place.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// NextTextPiece moves the cursor through the text and hands out words and separators alike; only
// the words are kept. With the separators " ,.!?", "Go, cat!" gives "Go" and "cat".
std::vector<std::string> Words(const std::string& sentence, const char* separators) {
    std::vector<std::string> words;
    const char* cursor = sentence.c_str();
    TextPiece piece;
    while (NextTextPiece(&cursor, separators, &piece)) {
        if (!piece.separator) words.emplace_back(piece.start, piece.length);
    }
    return words;
}

std::string Lower(std::string s) {
    // tolower is defined for unsigned char values, so a negative char has to pass through u8
    // first.
    for (char& c : s) c = char(std::tolower(u8(c)));
    return s;
}

class SentenceSetTest : public DataSetTest {
  protected:
    void SetUp() override {
        DataSetTest::SetUp();
        // The folder must be served before the string lists, the voice table and the font below
        // are read by name.
        Serve(TestSetFolder());
        app_->strings = new StringList("Strings.str");
        String separators;
        LoadSeparators(&separators);
        separators_ = separators.CStr();
        voices_ = std::make_unique<VoiceTable>("Voice.str");
        shapeFont_ = std::make_unique<ShapeFont>(2, FontFile(2).c_str());
        // A fatal failure here keeps the test body from running, so the tests can use the shape
        // font without checking it again.
        ASSERT_TRUE(shapeFont_->IsValid());
    }
    // The font and the voice table were made after the base fixture was set up, so they go before
    // it is torn down.
    void TearDown() override {
        shapeFont_.reset();
        voices_.reset();
        DataSetTest::TearDown();
    }
    std::string Text(const std::string& key) {
        // A key without a text gives an empty string, since a std::string cannot be made from
        // null. Tests that need the text therefore check for empty.
        const char* text = voices_->GetText(key.c_str());
        return text ? text : "";
    }
    // The sentence index counts from 0 and becomes a letter: story 3, sentence 1 is looked up as
    // "ABSentB03".
    std::string Sentence(u32 story, u32 sentence) {
        return Text(std::string("ABSent") + char('A' + sentence) + Tag(story));
    }
    std::unique_ptr<SmoothFont> LoadFont(u32 number) {
        auto font = std::make_unique<SmoothFont>(number, FontFile(number).c_str());
        EXPECT_TRUE(font->IsValid()) << "font " << number;
        return font;
    }

    std::string separators_;  // Strings are made once the allocator is set
    std::unique_ptr<VoiceTable> voices_;
    std::unique_ptr<ShapeFont> shapeFont_;
};

TEST_F(SentenceSetTest, EverySentenceCanBeBuiltInTheShapeFont) {
    EXPECT_EQ(separators_, " ,.!?");
    std::vector<std::string> common;
    for (u32 k = 1; k <= WordBank::kCommonWords; ++k) {
        // "ABCm001" is seven characters, so the buffer just holds it with its closing zero; a
        // fourth digit would be cut off.
        char key[8];
        std::snprintf(key, sizeof key, "ABCm%03u", k);
        common.push_back(Text(key));
        EXPECT_FALSE(common.back().empty()) << key;
    }
    // This bank is made for an empty sentence because it serves only to compare word shapes
    // further down.
    WordBank bank(kBankRect, "", 0, 0, voices_.get(), shapeFont_.get(), 770);
    for (u32 story = 1; story <= kStorySlots; ++story) {
        for (u32 s = 0; s < StoryProgress::kSentences; ++s) {
            const std::string sentence = Sentence(story, s);
            SCOPED_TRACE(sentence);
            ASSERT_FALSE(sentence.empty()) << "story " << story;
            // A character must be a letter or a separator, and the shape font must also have a
            // glyph for it.
            for (char c : sentence) {
                const FontGlyph* glyph = nullptr;
                EXPECT_TRUE(std::isalpha(u8(c)) || IsCharInSet(c, separators_.c_str())) << c;
                EXPECT_EQ(shapeFont_->GetGlyph(u8(c), &glyph), 0) << c;
            }
            const std::vector<std::string> words = Words(sentence, separators_.c_str());
            EXPECT_LE(words.size(), kMaxWords);
            ShapeSentence slots(kSentenceRect, sentence.c_str(), shapeFont_.get(), 751);
            for (u16 i = 0; i < slots.slotCount; ++i) {
                EXPECT_LE(slots.slots[i].rect.bottom, kSentenceRect.bottom) << slots.slots[i].target.CStr();
                // A fixed slot may pass the right edge, but its bottom is still checked above.
                if (!slots.slots[i].fixed) {
                    EXPECT_LE(slots.slots[i].rect.right, kSentenceRect.right) << slots.slots[i].target.CStr();
                }
            }
            // The sentence's own words are kept in lower case, so that a common word differing
            // only in capitals, such as "The" for "the", does not count as a partner below.
            std::set<std::string> own;
            for (const std::string& w : words) {
                own.insert(Lower(w));
                EXPECT_NE(voices_->FindKeyByText(w.c_str(), 0), nullptr) << "no key says " << w;
            }
            // Gathers the common words that share a shape with some word of the sentence without
            // being one of its words. As a set it counts a common word once, even when it matches
            // several words, so the sentence needs three different ones.
            std::set<std::string> partners;
            for (const std::string& c : common) {
                if (own.count(Lower(c))) continue;
                for (const std::string& w : words) {
                    if (bank.SameShapeAs(c.c_str(), w.c_str())) partners.insert(c);
                }
            }
            EXPECT_GE(partners.size(), 3u);
        }
    }
}

TEST_F(SentenceSetTest, EveryBankFitsItsPlaceAtItsLevelAndPosition) {
    for (u32 slot = 0; slot < kStorySlots; ++slot) {
        // A slot is a place in the playing order, and StoryOrder gives the story told there. Level
        // and position come from the slot, not from the story number: the quotient by
        // kStoriesPerLevel is the level and the remainder the position.
        const u32 story = StoryOrder[slot];
        for (u32 s = 0; s < StoryProgress::kSentences; ++s) {
            const std::string sentence = Sentence(story, s);
            for (u32 seed = 1; seed <= 20; ++seed) {
                // The seed is set anew before each bank is made, so a failure can be repeated from
                // the seed in its message. Twenty seeds sample different banks for the same
                // sentence.
                gRandomSeed = seed;
                WordBank bank(kBankRect, sentence.c_str(), slot / kStoriesPerLevel, slot % kStoriesPerLevel,
                              voices_.get(), shapeFont_.get(), 770);
                for (u16 i = 0; i < bank.count; ++i) {
                    EXPECT_TRUE(Inside(bank.words[i].rect, kBankRect))
                        << sentence << " (seed " << seed << "): " << bank.words[i].word.CStr();
                }
            }
        }
    }
}

TEST_F(SentenceSetTest, StoryTextsFitTheStoryViewAndThePrintedPage) {
    const auto viewFont = LoadFont(22), printFont = LoadFont(31);
    const i32 h = viewFont->GetHeader().lineHeight;
    for (u32 story = 1; story <= kStorySlots; ++story) {
        std::string joined;
        // One space goes between sentences and none before the first, so the total text must match
        // the joined sentences character for character.
        for (u32 s = 0; s < StoryProgress::kSentences; ++s) joined += (s ? " " : "") + Sentence(story, s);
        const std::string total = Text("ABTotal" + Tag(story));
        EXPECT_EQ(total, joined);
        EXPECT_FALSE(Text("ABComm" + Tag(story)).empty());
        // The text stands on a fixed bottom line and grows upwards, so more lines leave less room
        // above. The square over it is limited by the width, 326, or by the height left below 64.
        // With lines of 16 pixels, ten lines put the top at 215 and leave 151, which passes;
        // eleven leave 135, which fails.
        const i32 textTop = 377 - i32(Lines(*viewFont, total, kStoryTextWidth)) * h - 2;
        EXPECT_GE(std::min<i32>(kStoryTextWidth, textTop - 64), kMinSquare) << total;
        // The printed text has 1050 units of width to wrap in and 320 of height for all its lines.
        EXPECT_LE(
            i32(Lines(*printFont, total, kPrintedText.right - kPrintedText.left)) * printFont->GetHeader().lineHeight,
            kPrintedText.bottom - kPrintedText.top)
            << total;
    }
}

TEST_F(SentenceSetTest, TitlesAndLabelsFitTheirPlaces) {
    const auto titleFont = LoadFont(28), thumbFont = LoadFont(3), labelFont = LoadFont(22);
    EXPECT_LE(titleFont->GetHeader().lineHeight, kTitleRect.bottom - kTitleRect.top);
    EXPECT_LE(labelFont->GetHeader().lineHeight, kLabelRect.bottom - kLabelRect.top);
    for (u32 story = 1; story <= kStorySlots; ++story) {
        const std::string title = Text("ABTitle" + Tag(story));
        ASSERT_FALSE(title.empty()) << story;
        EXPECT_EQ(Lines(*titleFont, title, kTitleRect.right - kTitleRect.left), 1u) << title;
        // A thumbnail's title may wrap, unlike the full title above. It has 86 pixels of width and
        // 35 of height: three lines of 11 pixels take 33 and fit, a fourth would not.
        EXPECT_LE(i32(Lines(*thumbFont, title, kThumbTitleWidth)) * thumbFont->GetHeader().lineHeight,
                  kThumbTitleHeight)
            << title;
    }
    for (u16 n = 7; n <= 10; ++n) {
        String label;
        app_->strings->GetString(n, &label);
        EXPECT_GT(label.Length(), 0u) << n;
        EXPECT_EQ(Lines(*labelFont, label.CStr(), kLabelRect.right - kLabelRect.left), 1u) << label.CStr();
    }
}

TEST_F(SentenceSetTest, TheShapeFontTellsTallAndLowLettersApart) {
    // Eight rows of 23 + 2 pixels take 200 of the bank's 202; a line height of 24 would need 208.
    EXPECT_LE(shapeFont_->GetHeader().lineHeight, 23) << "8 bank rows of a line and 2 fit 202 pixels";
    GlyphMetrics x, tall, low;
    shapeFont_->GetCharBounds('x', &x);
    shapeFont_->GetCharBounds('h', &tall);
    shapeFont_->GetCharBounds('p', &low);
    // Word shapes can differ only if letters do: 'h' must rise above 'x', and 'p' must reach below
    // it.
    EXPECT_GT(tall.ascent, x.ascent);
    EXPECT_GT(low.descent, x.descent);
}

// The colours the screen writes in stand out from the light panels they are drawn on.
TEST_F(SentenceSetTest, TextColoursAreReadableOnTheLightPanels) {
    void* block = nullptr;
    ASSERT_EQ(app_->resources->GetResource(FourCC("PALX"), "Text.act", &block), 0);
    const u8* rgb = static_cast<const u8*>(block);  // {red, green, blue, 0} entries
    // The weights add up to 1000, so the result stays within 0 to 255. The paper colour comes to
    // 247, which means a text colour passes at 167 or darker.
    auto brightness = [](const u8* c) { return (299 * c[0] + 587 * c[1] + 114 * c[2]) / 1000; };
    const u8 paper[3] = {250, 248, 235};
    for (u32 index : {8, 11, 13, 14, 15, 22, 23, 247}) {
        EXPECT_GE(brightness(paper) - brightness(rgb + 4 * index), 80) << "entry " << index;
    }
    ReleaseResource(block);
}

// Groups of 2 or 3 voice keys, each closed by an empty entry, the last too.
TEST_F(SentenceSetTest, TheSoundAlikeListHoldsClosedGroupsOfKnownWords) {
    StringList list("AB_Homophones.str");
    ASSERT_GT(list.Count(), 0u);
    u32 members = 0, groups = 0;
    for (u32 i = 0; i < list.Count(); ++i) {
        String key;
        list.GetString(u16(i), &key);
        // An empty entry closes the group counted so far. Two empty entries in a row fail, because
        // the second closes a group of 0.
        if (key.Length() == 0) {
            EXPECT_TRUE(members == 2 || members == 3) << "group ending at " << i;
            members = 0;
            ++groups;
            continue;
        }
        ++members;
        EXPECT_FALSE(Text(key.CStr()).empty()) << key.CStr();
    }
    // A count left over here means the list ended on a key instead of an empty entry.
    EXPECT_EQ(members, 0u) << "the last group is closed";
    EXPECT_GT(groups, 0u);
}

// The two harder levels are where sound-alike words join the bank: each of their
// stories has a word of a sound-alike group.
TEST_F(SentenceSetTest, HarderLevelsTellSoundAlikeWordsApart) {
    StringList list("AB_Homophones.str");
    // Holds the words' texts, not their voice keys, in lower case so that they compare with words
    // taken from the sentences.
    std::set<std::string> soundAlike;
    for (u32 i = 0; i < list.Count(); ++i) {
        String key;
        list.GetString(u16(i), &key);
        if (key.Length() > 0) soundAlike.insert(Lower(Text(key.CStr())));
    }
    for (u32 slot = 2 * kStoriesPerLevel; slot < kStorySlots; ++slot) {
        const u32 story = StoryOrder[slot];
        // One sound-alike word in any of the story's sentences is enough.
        bool found = false;
        for (u32 s = 0; s < StoryProgress::kSentences; ++s) {
            for (const std::string& w : Words(Sentence(story, s), separators_.c_str()))
                found |= soundAlike.count(Lower(w)) > 0;
        }
        EXPECT_TRUE(found) << "story " << story;
    }
}

// At most 10 groups of at most 5 words, apart by empty entries, then "-".
TEST_F(SentenceSetTest, TheExceptionListKeepsItsShape) {
    StringList list("ab_exceptions.str");
    // Counting starts at 1 because nothing precedes the first group; an empty entry then opens the
    // next. The entries a, b, empty, c, "-" make two groups.
    u32 groups = 1, members = 0;
    bool ended = false;
    for (u32 i = 0; i < list.Count() && !ended; ++i) {
        String word;
        list.GetString(u16(i), &word);
        if (word.Length() == 0) {
            ++groups;
            members = 0;
        } else if (std::string(word.CStr()) == "-") {
            ended = true;
        } else {
            EXPECT_LE(++members, WordBank::kExceptionWords) << word.CStr();
        }
    }
    EXPECT_TRUE(ended);
    EXPECT_LE(groups, WordBank::kExceptionGroups);
}

// The robot's four parts, whose frame numbers run on across them, hold every frame its
// sequence table names and no more.
TEST_F(SentenceSetTest, TheRobotsPartsHoldTheFramesItsTableNames) {
    u32 frames = 0;
    for (const char* part :
         {"AB_2VO_HeadTurns.amc", "AB_2VO_Talk1_1.amc", "AB_2VO_Talk1_2.amc", "AB_2VO_Talk1_3.amc"}) {
        void* block = nullptr;
        ASSERT_EQ(app_->resources->GetResource(FourCC("ANMC"), part, &block), 0) << part;
        // An animation block starts with its frame count, a little-endian 32-bit number.
        frames += LoadLE32(static_cast<const u8*>(block));
        ReleaseResource(block);
    }
    // Walks the table of 16-bit words. A sequence has seven leading words, the third of which is
    // taken as a frame number, then groups of three words up to 0xFFFF. A further 0xFFFF where the
    // next sequence would start ends the table.
    u16 highest = 0;
    const u16* w = RobotSequenceTable;
    while (*w != 0xFFFF) {
        highest = std::max(highest, w[2]);
        w += 7;
        while (*w != 0xFFFF) w += 3;
        ++w;
    }
    // Frames count from 0 across the four parts, so parts holding 50 frames together need 49 as
    // the highest number.
    EXPECT_EQ(frames, highest + 1u);
}

}  // namespace
