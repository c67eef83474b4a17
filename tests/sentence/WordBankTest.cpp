// The word bank: the sentence's words, the distractors by level (their counts and the
// order of the draws, homophones, same-shape and common words, exception groups),
// picking and returning words, the sort, the two columns and the colours.
#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "game/sentence/model/WordBank.h"
#include "tests/sentence/SentenceFixture.h"

namespace {

// Left, top, right, bottom, so the bank is 329 wide. The column test works out its margins from
// these edges, and the colour test's 400 by 420 canvas has to be large enough to contain them.
constexpr Rect kBankBounds{58, 208, 387, 410};
using Strings = std::vector<std::string>;

// Common word k of a pool where every number has a word: "p" and two letters. The
// descending p gives these a shape no sentence word below has.
std::string PoolWord(u32 k) { return std::string("p") + char('a' + k / 26 % 26) + char('a' + k % 26); }

// One voice record for each common number from 1 to kCommonWords, its text chosen by wordOf. With
// PoolWord, number 1 gives "pab" and number 26 gives "pba"; the pairs of letters repeat only after
// 676 numbers, so no two words of a pool are equal.
std::vector<VoiceRecord> Pool(const std::function<std::string(u32)>& wordOf) {
    std::vector<VoiceRecord> records;
    for (u32 k = 1; k <= WordBank::kCommonWords; ++k) {
        const std::string word = wordOf(k);
        // An empty word leaves the number without a record, which differs from a record whose text
        // is empty; the same-shape test installs one of those by hand.
        if (!word.empty()) records.push_back(Voice(CommonKey(k), word));
    }
    return records;
}

// The number visited v steps after k, wrapping from 150 to 1.
u32 After(u32 k, u32 v) { return (k - 1 + v) % WordBank::kCommonWords + 1; }

// A seed whose draws pass the test.
u32 FindSeed(const std::function<bool(ReferenceDraws&)>& wanted) {
    // Every seed gets a fresh ReferenceDraws, so the test sees the draws from the first one on. A
    // caller that needs the values again must start another ReferenceDraws with the returned seed
    // and repeat the same bounds in the same order.
    for (u32 seed = 1; seed < 100000; ++seed) {
        ReferenceDraws d(seed);
        if (wanted(d)) return seed;
    }
    // ADD_FAILURE marks the test as failed without leaving it, so a value still has to be
    // returned.
    ADD_FAILURE() << "no seed";
    return 1;
}

class WordBankTest : public SentenceTest {
  protected:
    std::unique_ptr<WordBank> Make(const char* sentence, u32 difficulty, u32 position, u32 seed = 1) {
        // The seed has to be set before the constructor runs, because the constructor fills the
        // bank and makes its draws there. A ReferenceDraws with the same seed then follows the
        // same sequence. The bank gets plain pointers to the voices and the font, which the
        // fixture goes on owning.
        gRandomSeed = seed;
        auto bank =
            std::make_unique<WordBank>(kBankBounds, sentence, difficulty, position, voices.get(), font.get(), 770);
        bank->SetPaletteSlot(kTestPaletteSlot);
        return bank;
    }
    // Keeps the order of the records, so comparing the result with a list checks the sort as well
    // as the contents.
    static Strings Words(const WordBank& bank) {
        Strings out;
        for (u16 i = 0; i < bank.count; ++i) out.push_back(bank.words[i].word.CStr());
        return out;
    }
    static int Occurrences(const WordBank& bank, const std::string& word) {
        // The comparison is exact, capitals included, and takes no notice of whether a word has
        // been picked.
        const Strings w = Words(bank);
        return int(std::count(w.begin(), w.end(), word));
    }
    // One pixel in from the top left corner, so the answer does not hang on whether a rectangle's
    // edge counts as inside.
    static Point Inside(const BankWord& w) { return Point{i16(w.rect.left + 1), i16(w.rect.top + 1)}; }
};

// n different words of the sentence activity's kind: "s" and two letters.
std::string Sentence(u32 n) {
    // Sentence(3) gives "saa sab sac.". The full stop must not end up in the last word, since the
    // tests look for the bare words.
    std::string text;
    for (u32 i = 0; i < n; ++i) text += std::string(i ? " " : "") + "s" + char('a' + i / 26) + char('a' + i % 26);
    return text + ".";
}

TEST_F(WordBankTest, TheLevelAndStoryPositionGiveTheNumberOfDistractors) {
    // A full pool and neither homophone nor exception groups: the fill cannot run short, so the
    // count depends on the level, the position and the sentence's length alone.
    Install({{}, {}, Pool(PoolWord)});
    // At difficulty 0 the total is drawn before the same-shape count: with this seed
    // the other order would give another total.
    const u32 seed = FindSeed([](ReferenceDraws& d) {
        // A first draw above 0 makes the case at difficulty 0, position 2 really add distractors;
        // with 0 its count would be the bare three sentence words.
        const u32 first = d.Below(3);
        return first > 0 && first != d.Below(3);
    });
    struct Case {
        u32 difficulty, position, words;
        std::function<u32(ReferenceDraws&)> total;
    };
    // The total is the sentence's words plus a base and a draw: 2 or 3 distractors at difficulty
    // 1, 3 to 5 at difficulty 2, 5 to 7 at difficulty 3. Distractors stop at 16 words in the bank:
    // 14 words at difficulty 3 would come to 19 or more but get only two. A sentence of 20 words
    // is kept whole and gets none.
    const Case cases[] = {
        {0, 0, 3, [](ReferenceDraws&) { return 3u; }},
        {0, 2, 3, [](ReferenceDraws& d) { return 3 + d.Below(3); }},
        {1, 0, 3, [](ReferenceDraws& d) { return 3 + 2 + d.Below(2); }},
        {2, 4, 3, [](ReferenceDraws& d) { return 3 + 3 + d.Below(3); }},
        {3, 1, 3, [](ReferenceDraws& d) { return 3 + 5 + d.Below(3); }},
        {3, 0, 14, [](ReferenceDraws&) { return 16u; }},
        {3, 0, 16, [](ReferenceDraws&) { return 16u; }},
        {1, 3, 20, [](ReferenceDraws&) { return 20u; }},
    };
    for (const Case& c : cases) {
        // Restarted for each case, since the bank is also seeded anew and the total is its first
        // draw.
        ReferenceDraws d(seed);
        auto bank = Make(Sentence(c.words).c_str(), c.difficulty, c.position, seed);
        EXPECT_EQ(bank->count, c.total(d))
            << "difficulty " << c.difficulty << ", position " << c.position << ", " << c.words << " words";
        const Strings w = Words(*bank);
        for (u32 i = 0; i < c.words; ++i) {
            const std::string word = std::string("s") + char('a' + i / 26) + char('a' + i % 26);
            // Exactly one: a distractor may neither push out a sentence word nor repeat it.
            EXPECT_EQ(std::count(w.begin(), w.end(), word), 1) << word << " stays";
        }
    }
    auto easiest = Make("the cat sat.", 0, 0, seed);
    EXPECT_EQ(Words(*easiest), (Strings{"cat", "sat", "the"}));
    // Each draw moves gRandomSeed on, so finding the seed unchanged shows that nothing was drawn.
    EXPECT_EQ(gRandomSeed, seed) << "the first story of the easiest level draws nothing";
}

// Homophones are voice keys and exceptions are words, both in flat lists where an empty string
// closes a group. The words expected in the bank come from a function of the draws, because the
// member chosen can depend on the seed; the absent ones must be missing whatever is drawn.
struct HomophoneCase {
    const char* name;
    Strings homophones;
    Strings exceptions;
    const char* sentence;
    u32 sentenceWords;
    std::function<Strings(ReferenceDraws&)> present;
    Strings absent;
};

const HomophoneCase kHomophoneCases[] = {
    {"the other member of two",
     {"ABHo01", "ABHo02", ""},
     {},
     "Look there.",
     2,
     [](ReferenceDraws&) { return Strings{"their"}; },
     {"they're"}},
    {"a member drawn again and again until it is another worded one",
     {"ABHo01", "ABHo02", "ABHo03", ""},
     {},
     "Look there.",
     2,
     [](ReferenceDraws& d) {
         d.Below(3);  // the total
         d.Below(1);  // the first group visited
         u32 r;
         // The draw is over all three members, and index 0 is "there", the sentence's own word.
         // Draws of 0, 0, 2 therefore give "they're" after three tries, and each refused try uses
         // up a draw.
         do {
             r = d.Below(3);
         } while (r == 0);
         return Strings{r == 1 ? "their" : "they're"};
     },
     {}},
    {"already in the bank",
     {"ABHo01", "ABHo02", ""},
     {},
     "Look there, their.",
     3,
     [](ReferenceDraws&) {
         // Both members already stand in the sentence, so the group has nothing to add and each
         // word must still be there just once.
         return Strings{"their", "there"};
     },
     {}},
    {"refused by its exception group",
     {"ABHo01", "ABHo02", ""},
     {"their", "there", ""},
     "Look there.",
     2,
     [](ReferenceDraws&) { return Strings{"there"}; },
     {"their"}},
    {"a group with no other worded member",
     {"ABHo01", "ABHo09", ""},
     {},
     "Look there.",
     2,
     [](ReferenceDraws&) { return Strings{"there"}; },
     {"their"}},
    {"a last group no empty entry closes",
     {"ABHo01", "ABHo02"},
     {},
     "Look there.",
     2,
     [](ReferenceDraws&) { return Strings{"there"}; },
     {"their"}},
    {"a key past the third",
     {"ABHo04", "ABHo05", "ABHo06", "ABHo01", ""},
     {},
     "Look there.",
     2,
     [](ReferenceDraws&) { return Strings{"there"}; },
     {"their"}},
};

// GoogleTest calls this to show the parameter; without it a failure would print the struct's raw
// bytes.
void PrintTo(const HomophoneCase& c, std::ostream* out) { *out << c.name; }

// The fixture already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class HomophoneTest : public WordBankTest, public ::testing::WithParamInterface<HomophoneCase> {};

TEST_P(HomophoneTest, AHomophoneOfASentenceWordJoinsTheBankUnlessItIsRefused) {
    const HomophoneCase& c = GetParam();
    // The pool supplies the remaining distractors, so the count still reaches its total in the
    // cases where the homophone is refused. The six homophone records are then added to it.
    std::vector<VoiceRecord> records = Pool(PoolWord);
    for (const auto& [key, word] : std::vector<std::pair<const char*, const char*>>{{"ABHo01", "there"},
                                                                                    {"ABHo02", "their"},
                                                                                    {"ABHo03", "they're"},
                                                                                    {"ABHo04", "not"},
                                                                                    {"ABHo05", "now"},
                                                                                    {"ABHo06", "nor"}}) {
        records.push_back(Voice(key, word));
    }
    Install({c.homophones, c.exceptions, records});
    constexpr u32 kSeed = 77;
    auto bank = Make(c.sentence, 2, 0, kSeed);
    // A separate run of draws for the total, so that the one handed to the case's function below
    // still starts at the first draw.
    ReferenceDraws total(kSeed);
    EXPECT_EQ(bank->count, c.sentenceWords + 3 + total.Below(3)) << "the rest goes to other distractors";
    ReferenceDraws d(kSeed);
    for (const std::string& w : c.present(d)) EXPECT_EQ(Occurrences(*bank, w), 1) << w;
    for (const std::string& w : c.absent) EXPECT_EQ(Occurrences(*bank, w), 0) << w;
}

INSTANTIATE_TEST_SUITE_P(Cases, HomophoneTest, ::testing::ValuesIn(kHomophoneCases),
                         [](const ::testing::TestParamInfo<HomophoneCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "already in the bank" becomes "alreadyinthebank". The
                             // cast to u8 keeps isalnum away from negative values, for which it is
                             // undefined.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p) {
                                 if (std::isalnum(u8(*p))) name += *p;
                             }
                             return name;
                         });

TEST_F(WordBankTest, WithoutHomophoneGroupsTheirDrawIsStillMade) {
    // Every common word has the shape of "abd": a small letter and two tall ones.
    const char* small = "acenorsuvxz";
    const char* tall = "bdhk";
    auto shaped = [&](u32 k) {
        // Counts in mixed bases: number 1 is "abb", number 2 is "abd" and number 150 is "xdd".
        // There are 11 * 4 * 4 = 176 combinations, so the 150 words all differ and just one of
        // them is the sentence's word.
        return std::string{small[(k - 1) / 16 % 11], tall[(k - 1) / 4 % 4], tall[(k - 1) % 4]};
    };
    Install({{}, {}, Pool(shaped)});
    ReferenceDraws d(5);
    d.Below(3);  // the total
    d.Below(0);  // the homophone group to start at, of none
    // The start is the third draw. If the draw among no groups were left out, the bank would start
    // from the second value and the words expected here would be the wrong ones.
    u32 start = d.Below(WordBank::kCommonWords) + 1;
    // Number 2 is the sentence's own "abd" and is passed over, so a start of 2 takes 3 first.
    if (shaped(start) == "abd") start = After(start, 1);
    auto bank = Make("abd.", 2, 0, 5);
    EXPECT_EQ(Occurrences(*bank, shaped(start)), 1);
    // The second word can meet number 2 as well: from a start of 1 the words taken are 1 and 3.
    const u32 next = shaped(After(start, 1)) == "abd" ? After(start, 2) : After(start, 1);
    EXPECT_EQ(Occurrences(*bank, shaped(next)), 1);
}

TEST_F(WordBankTest, SameShapeWordsAreTakenInNumberOrderFromADrawnStart) {
    // Difficulty 1 with a total of 2: both distractors are same-shape words.
    const u32 seed = FindSeed([](ReferenceDraws& d) { return d.Below(2) == 0; });
    ReferenceDraws d(seed);
    d.Below(2);
    const u32 start = d.Below(WordBank::kCommonWords) + 1;
    // The first number is the distance from the drawn start, so the table lists the words in the
    // order the search meets them.
    const std::vector<std::pair<u32, std::string>> words = {
        {1, "dog"},  // in the sentence: passed over
        {2, "bag"},  // the shape of "dog"
        {3, "cat"},  // no bank word's shape
        {4, "hog"},  // the shape of "dog"
        {5, "bog"},  // the shape of "dog", but two were found
    };
    // Hides the fixture's member of the same name inside this test; Make still reads the member.
    std::vector<VoiceRecord> voices;
    voices.push_back(Voice(CommonKey(start), ""));  // a key without text
    // After wraps the numbers round: with a start of 148, offset 3 lands on number 1. The order
    // taken is therefore that of the visit, not of the plain numbers.
    for (const auto& [offset, word] : words) voices.push_back(Voice(CommonKey(After(start, offset)), word));
    Install({{}, {}, voices});
    auto bank = Make("A dog ran.", 1, 0, seed);
    // "cat" is missing because no word here has its shape, and "bog" because the search had its
    // two words before reaching it.
    EXPECT_EQ(Words(*bank), (Strings{"A", "bag", "dog", "hog", "ran"}));
    EXPECT_TRUE(bank->SameShapeAs("bag", "dog"));
    // The same length is not enough: the last letters, t and n, differ in height.
    EXPECT_FALSE(bank->SameShapeAs("cat", "ran"));
    EXPECT_FALSE(bank->SameShapeAs("dog", "dogs"));
}

TEST_F(WordBankTest, TooFewCommonWordsEndTheFillWithWhatWasFound) {
    // Difficulty 3 asks for at least five distractors and only two numbers have words. The fill
    // must give up once it has been through the numbers, or it would never end.
    Install({{}, {}, {Voice(CommonKey(40), "pix"), Voice(CommonKey(90), "pox")}});
    auto bank = Make("Mum ran.", 3, 2, 9);
    EXPECT_EQ(Words(*bank), (Strings{"Mum", "pix", "pox", "ran"}));
}

TEST_F(WordBankTest, ExceptionGroupsKeepTheirMembersApartAmongDistractors) {
    Strings exceptions = {"read", "red", "", "w1", "w2", "w3", "w4", "w5", "w6", ""};
    // Eight one-word groups after the first two make ten, so the group of "late" is the eleventh.
    // "x" stands in the sentence, so "late" and "after" would be refused if their groups were
    // kept.
    for (int g = 2; g < 10; ++g) exceptions.insert(exceptions.end(), {"g" + std::to_string(g), ""});
    exceptions.insert(exceptions.end(), {"late", "x", "", "-", "after", "x", ""});
    Install({{}, exceptions, {Voice(CommonKey(3), "read"), Voice(CommonKey(60), "pix"), Voice(CommonKey(120), "pox")}});
    // Difficulty 0 and position 0 add no distractors, which leaves the sentence's words alone to
    // be tested. "Red" and "read" share a group and both stay: the groups restrict distractors
    // only.
    auto bank = Make("Red read w6 x.", 0, 0);
    EXPECT_EQ(Words(*bank), (Strings{"read", "Red", "w6", "x"})) << "sentence words all stay";
    struct Case {
        const char* word;
        bool allowed;
    };
    const Case cases[] = {
        {"read", false},  // "Red" stands in the bank, whatever its case
        {"RED", false},   //
        {"w1", true},     // a sixth word of a group is not kept
        {"late", true},   // nor an eleventh group
        {"after", true},  // nor anything after "-"
        {"zzz", true},    // in no group
    };
    for (const Case& c : cases) EXPECT_EQ(bank->IsAllowed(c.word), c.allowed) << c.word;

    // Five or more distractors are wanted from three common words, and "read" is refused because
    // of "Red", so the bank ends with four words.
    auto distractors = Make("Red ran.", 3, 0, 3);
    EXPECT_EQ(Words(*distractors), (Strings{"pix", "pox", "ran", "Red"})) << "read is never drawn in";
}

TEST_F(WordBankTest, PicksTakeTheFirstAvailableRecordAndReturnsFreeTheFirstTaken) {
    Install();
    // "the" occurs twice and gets two records, at 3 and 4 after the sort. The rest of the test
    // depends on telling these two apart.
    auto bank = Make("the cat saw the dog.", 0, 0);
    ASSERT_EQ(Words(*bank), (Strings{"cat", "dog", "saw", "the", "the"}));
    String word;
    Rect rect;
    EXPECT_FALSE(bank->PickWordAt(Point{0, 0}, &word, &rect)) << "outside every word";
    for (u16 i = 0; i < bank->count; ++i) EXPECT_EQ(bank->words[i].available, 1);

    EXPECT_TRUE(bank->PickWordAt(Inside(bank->words[3]), &word, &rect));
    EXPECT_STREQ(word.CStr(), "the");
    EXPECT_EQ(rect, bank->words[3].rect);
    EXPECT_EQ(bank->words[3].available, 0);
    EXPECT_EQ(bank->words[4].available, 1);
    // A taken record no longer answers at its own place, so one word cannot be used twice.
    EXPECT_FALSE(bank->PickWordAt(Inside(bank->words[3]), &word, &rect)) << "taken already";
    EXPECT_TRUE(bank->PickWordAt(Inside(bank->words[4]), &word, &rect));

    // Cleared so that the flags read below can only come from SetAvailable.
    bank->ClearChangeFlags();
    bank->SetAvailable("cow", 1);
    EXPECT_EQ(bank->GetChangeFlags(), 0u) << "no taken record of that text";
    // Both records of "the" are taken now. The word is looked up by its text, so one call frees
    // one record, the first, and leaves the other taken.
    bank->SetAvailable("the", 1);
    EXPECT_EQ(bank->words[3].available, 1) << "the first taken record";
    EXPECT_EQ(bank->words[4].available, 0);
    EXPECT_EQ(bank->GetChangeFlags() & kSpriteLookChanged, kSpriteLookChanged);
    EXPECT_TRUE(bank->Contains("the"));
    // Contains minds capitals, whereas IsAllowed ignores them.
    EXPECT_FALSE(bank->Contains("The"));

    // Refills the same bank with more words than it can hold; the surplus ten are dropped.
    bank->SetWords(Sentence(60).c_str(), 0, 0);
    EXPECT_EQ(bank->count, WordBank::kMaxWords) << "a bank holds 50 words";
    EXPECT_EQ(bank->words[3].available, 1);
}

TEST_F(WordBankTest, WordsSortIgnoringCaseWithCapitalsFirstOnATie) {
    Install();
    // The small letters come first in each pair of the sentence, so the capitals can lead only if
    // the sort itself breaks the tie. "the" goes before "them" because it is the shorter of two
    // words that begin alike.
    auto bank = Make("the The them a b B.", 0, 0);
    EXPECT_EQ(Words(*bank), (Strings{"a", "B", "b", "The", "the", "them"}));
}

TEST_F(WordBankTest, WordsStandInTwoColumnsCentredInTheBank) {
    Install();
    struct Case {
        u32 words;
        u32 firstColumn;
    };
    // The first column takes half the words rounded up: 9 gives 5 and 4, 17 gives 9 and 8.
    const Case cases[] = {{9, 5}, {16, 8}, {17, 9}, {2, 1}, {1, 1}};
    for (const Case& c : cases) {
        std::string text;
        Strings expected;
        for (u32 i = 0; i < c.words; ++i) {
            // The names are made in alphabetical order, so the sort leaves word i at index i and
            // the place can be worked out from i alone.
            expected.push_back(std::string("n") + char('a' + i));
            text += expected.back() + " ";
        }
        auto bank = Make(text.c_str(), 0, 0);
        ASSERT_EQ(Words(*bank), expected);
        i32 widest = 0;
        for (const std::string& w : expected) widest = std::max(widest, font->TextWidth(w.c_str(), u32(w.size())));
        const i32 column = widest + 3 * font->TextWidth(" ", 1);
        // The block centred is both columns, even when the second is empty. With a widest word of
        // 12 and a space of 4, the column step is 24, the block 36 and the margin (329 - 36) / 2 =
        // 146, so x0 is 204.
        const i32 x0 = kBankBounds.left + (kBankBounds.right - kBankBounds.left - column - widest) / 2;
        for (u32 i = 0; i < c.words; ++i) {
            const bool second = i >= c.firstColumn;
            const i32 row = second ? i32(i - c.firstColumn) : i32(i);
            const i32 left = second ? x0 + column : x0;
            const i32 top = kBankBounds.top + row * (kFixtureLineHeight + 2);
            // Each rectangle is as wide as its own word, not as the column, so the gap beside a
            // short word does not count as a hit.
            const i32 width = font->TextWidth(expected[i].c_str(), 2);
            EXPECT_EQ(bank->words[i].rect,
                      (Rect{i16(left), i16(top), i16(left + width), i16(top + kFixtureLineHeight)}))
                << c.words << " words, word " << i;
        }
    }
}

TEST_F(WordBankTest, AvailableAndTakenWordsDrawInTheirColours) {
    Install();
    auto bank = Make("can run.", 0, 0);
    String word;
    Rect rect;
    // Picking "run" is what marks it taken; "can" stays available, so one drawing shows both
    // colours.
    ASSERT_TRUE(bank->PickWordAt(Inside(bank->words[1]), &word, &rect));
    Canvas canvas(400, 420, 16);
    bank->DrawClipped(canvas.Port(), nullptr, false);
    // The second column of each first letter, just above the baseline.
    auto ink = [&](u16 i) {
        return canvas.At(bank->words[i].rect.left + 1, bank->words[i].rect.top + kFixtureBaseline - 1);
    };
    EXPECT_EQ(ink(0), ScreenColour(WordBank::kAvailableColour));
    EXPECT_EQ(ink(1), ScreenColour(WordBank::kTakenColour));
    // The bank was given a palette slot of its own, and drawing must not leave that slot current.
    EXPECT_EQ(DisplayPaletteManager()->GetCurrent(), 0u);
}

}  // namespace
