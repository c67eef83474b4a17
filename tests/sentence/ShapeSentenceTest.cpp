// The letter-shape sentence: cutting and laying out a text into slots, revealing them,
// and what drops, clears, highlights and the queries do with revealed slots only.
#include <functional>
#include <string>
#include <vector>

#include "game/sentence/model/ShapeSentence.h"
#include "tests/sentence/SentenceFixture.h"

namespace {

// 290 pixels across, so the short sentences stay on one line: "Mum can run." needs 18 + 3 + 15 + 3
// + 15 + 2 = 56.
constexpr Rect kBounds{10, 20, 300, 100};

class ShapeSentenceTest : public SentenceTest {
  protected:
    // Loads the strings, and with them the separators, before any test makes a sentence. The word
    // lists and the voices are left empty, as no test here uses them.
    ShapeSentenceTest() { Install(); }

    // The sentence is given a plain pointer to the fixture's font, so it must not outlive the
    // fixture. The tests keep it in a local, which is gone before the font is released.
    std::unique_ptr<ShapeSentence> Make(const char* text, const Rect& bounds = kBounds) {
        return std::make_unique<ShapeSentence>(bounds, text, font.get(), 751);
    }
    static void RevealAll(ShapeSentence& s) {
        // RevealSlots returns false only when a call finds nothing left to show, which ends the
        // loop.
        while (s.RevealSlots(2)) {
        }
    }
    // One pixel in from the corner lies inside even the 2-pixel-wide full stop, and it differs
    // from the corner itself, so a drop that snaps the point to the slot can be told from one that
    // leaves it alone.
    static Point Inside(const SentenceSlot& slot) { return Point{i16(slot.rect.left + 1), i16(slot.rect.top + 1)}; }
};

// Each slot as "text@left,top-right,bottom" with "*" for a word slot.
std::vector<std::string> Slots(const ShapeSentence& s) {
    std::vector<std::string> out;
    // Goes by slotCount, not shownCount, so the layout can be checked before anything is revealed.
    for (u16 i = 0; i < s.slotCount; ++i) {
        const SentenceSlot& slot = s.slots[i];
        const Rect& r = slot.rect;
        out.push_back(std::string(slot.boxed ? "*" : "") + slot.target.CStr() + "@" + std::to_string(r.left) + "," +
                      std::to_string(r.top) + "-" + std::to_string(r.right) + "," + std::to_string(r.bottom));
    }
    return out;
}

using Strings = std::vector<std::string>;

TEST_F(ShapeSentenceTest, ATextIsCutIntoWordAndSeparatorSlotsLaidOutOnLines) {
    struct Case {
        const char* name;
        const char* text;
        i16 right;
        Strings slots;
    };
    // A word and the punctuation touching it are measured together, and may end exactly on the
    // right edge. In "aaa aaa, x." the second word ends at 43 and its comma at 45: an edge of 45
    // keeps both on the first line, while 44 sends both to the next. The space after them is left
    // out of the sum, so it may stand at 45 to 48. Lines are 14 apart, 20 and then 34, though a
    // slot is only 12 high.
    const Case cases[] = {
        {"three words and a full stop",
         "The cat ran.",
         300,
         {"*The@10,20-26,32", " @26,20-29,32", "*cat@29,20-44,32", " @44,20-47,32", "*ran@47,20-62,32",
          ".@62,20-64,32"}},
        {"no closing punctuation", "The cat", 300, {"*The@10,20-26,32", " @26,20-29,32", "*cat@29,20-44,32"}},
        {"a word and its comma wrap together",
         "aaa aaa, x.",
         44,
         {"*aaa@10,20-25,32", " @25,20-28,32", "*aaa@10,34-25,46", ",@25,34-27,46", " @27,34-30,46", "*x@30,34-35,46",
          ".@35,34-37,46"}},
        {"the comma just fits",
         "aaa aaa, x.",
         45,
         {"*aaa@10,20-25,32", " @25,20-28,32", "*aaa@28,20-43,32", ",@43,20-45,32", " @45,20-48,32", "*x@10,34-15,46",
          ".@15,34-17,46"}},
        {"a following space is not counted and may pass the edge",
         "aaa aaa x",
         43,
         {"*aaa@10,20-25,32", " @25,20-28,32", "*aaa@28,20-43,32", " @43,20-46,32", "*x@10,34-15,46"}},
        {"a comma and a space side by side",
         "aaa, bbb.",
         300,
         {"*aaa@10,20-25,32", ",@25,20-27,32", " @27,20-30,32", "*bbb@30,20-45,32", ".@45,20-47,32"}},
    };
    for (const Case& c : cases) {
        auto s = Make(c.text, Rect{10, 20, c.right, 100});
        EXPECT_EQ(Slots(*s), c.slots) << c.name;
        EXPECT_EQ(s->shownCount, 0) << c.name;
        for (u16 i = 0; i < s->slotCount; ++i) {
            const SentenceSlot& slot = s->slots[i];
            // Separators start out fixed, filled and correct, so they need no drop for the
            // sentence to count as full or solved. Word slots start with all three clear.
            EXPECT_EQ(slot.fixed, slot.boxed ? 0 : 1) << c.name << " slot " << i;
            EXPECT_EQ(slot.filled, slot.fixed) << c.name << " slot " << i;
            EXPECT_EQ(slot.correct, slot.fixed) << c.name << " slot " << i;
        }
    }
}

TEST_F(ShapeSentenceTest, NothingCountsBeforeARevealAndRevealsStopAtTheLastSlot) {
    auto s = Make("The cat ran.");
    // Rectangles are laid out when the text is cut, so a point in a slot can be taken before the
    // slot is shown.
    const Point onThe = Inside(s->slots[0]);
    String word("The");
    Point at = onThe;
    EXPECT_FALSE(s->HitsSlot(onThe));
    EXPECT_FALSE(s->DropWord(word, &at));
    EXPECT_EQ(s->GetSlotWord(0), nullptr);
    // With no slot shown there is none that could be unfilled or wrong, so both answers are true.
    // They say something about the player's work only after a reveal.
    EXPECT_TRUE(s->IsFull());
    EXPECT_TRUE(s->IsSolved());
    Canvas canvas(320, 120, 16);
    s->SetPaletteSlot(kTestPaletteSlot);
    s->DrawClipped(canvas.Port(), nullptr, false);
    // The canvas reaches past kBounds on every side, so a stray pixel anywhere in the sentence's
    // area would be found.
    for (u32 v : canvas.Area(Rect{0, 0, 320, 120})) ASSERT_EQ(v, 0u) << "nothing drawn";

    EXPECT_TRUE(s->RevealSlots(2));
    EXPECT_TRUE(s->RevealSlots(2));
    // Six slots in steps of two: the third call shows the last pair and still returns true. Only
    // the fourth, with nothing left to show, returns false and leaves the count at 6.
    EXPECT_TRUE(s->RevealSlots(2));
    EXPECT_EQ(s->shownCount, 6);
    EXPECT_FALSE(s->RevealSlots(2));
    EXPECT_EQ(s->shownCount, 6);
    EXPECT_TRUE(s->HitsSlot(onThe));
    EXPECT_STREQ(s->GetSlotWord(0), "The");
    EXPECT_FALSE(s->IsFull());
}

TEST_F(ShapeSentenceTest, ALongTextStopsAtFiftySlots) {
    std::string separatorLast, wordLast = " ";
    // Forty rounds ask for 80 slots, well past the limit. Slot 49 is odd, so it is a space when
    // the text starts with a word; the leading space in wordLast shifts everything by one and
    // makes it a word.
    for (int i = 0; i < 40; ++i) {
        separatorLast += "a ";
        wordLast += "a ";
    }
    auto s = Make(separatorLast.c_str(), Rect{0, 0, 30000, 100});
    EXPECT_EQ(s->slotCount, 50);
    EXPECT_EQ(s->slots[49].fixed, 1) << "the 50th is a space";
    // SetText cuts the new text from scratch in the same object, and nothing of it is shown until
    // the next reveal.
    s->SetText(wordLast.c_str());
    EXPECT_EQ(s->slotCount, 50);
    EXPECT_EQ(s->slots[49].boxed, 1) << "the 50th is a word, its space dropped";
    EXPECT_STREQ(s->slots[49].target.CStr(), "a");
    EXPECT_EQ(s->shownCount, 0);
}

TEST_F(ShapeSentenceTest, AWordOfTheRightShapeFillsASlotAndOnlyTheRightWordsSolveIt) {
    auto s = Make("Mum can run.");
    RevealAll(*s);
    // Slots are numbered with their separators: 0 "Mum", 1 space, 2 "can", 3 space, 4 "run", 5
    // full stop. This is a reference, so the later checks see the slot as each drop or clear
    // leaves it.
    const SentenceSlot& canSlot = s->slots[2];
    Point at = Inside(canSlot);
    // DropWord changes the point it is given: an accepted word moves it to the slot's top left
    // corner, and a refused one leaves it as it was.
    EXPECT_TRUE(s->DropWord(String("run"), &at)) << "same letter shapes";
    EXPECT_EQ(at, (Point{canSlot.rect.left, canSlot.rect.top})) << "snapped to the slot";
    EXPECT_EQ(canSlot.filled, 1);
    EXPECT_EQ(canSlot.correct, 0);
    EXPECT_STREQ(s->GetPlacedWord(2), "run");

    Point miss = Inside(s->slots[0]);
    const Point before = miss;
    EXPECT_FALSE(s->DropWord(String("mum"), &miss)) << "a small m is lower than the capital";
    EXPECT_EQ(miss, before);

    // "can" goes into the slot meant for "run", leaving the two words swapped: each slot is
    // filled, but two hold the wrong word.
    for (auto [word, slot] : {std::pair{"Mum", 0}, {"can", 4}}) {
        Point p = Inside(s->slots[slot]);
        EXPECT_TRUE(s->DropWord(String(word), &p)) << word;
    }
    EXPECT_TRUE(s->IsFull());
    EXPECT_FALSE(s->IsSolved());
    // A drop on a filled slot replaces its word; the slot need not be cleared first.
    for (auto [word, slot] : {std::pair{"can", 2}, {"run", 4}}) {
        Point p = Inside(s->slots[slot]);
        EXPECT_TRUE(s->DropWord(String(word), &p)) << word;
    }
    EXPECT_TRUE(s->IsSolved()) << "a new word recomputes the slot";

    s->ClearSlotAt(Inside(canSlot));
    EXPECT_EQ(canSlot.filled, 0);
    EXPECT_EQ(canSlot.correct, 0);
    EXPECT_STREQ(canSlot.placed.CStr(), "can") << "the placed text stays";
    // GetPlacedWord goes by the filled flag, not by the text, so the "can" still stored in the
    // slot is not reported.
    EXPECT_EQ(s->GetPlacedWord(2), nullptr);
    EXPECT_FALSE(s->IsFull());
}

TEST_F(ShapeSentenceTest, DropsPassOverSeparatorsAndSlotsOfAnotherShape) {
    auto s = Make("Mum can run.");
    RevealAll(*s);
    const Point onSpace = Inside(s->slots[1]);
    Point at = onSpace;
    EXPECT_TRUE(s->HitsSlot(onSpace));
    EXPECT_FALSE(s->DropWord(String(" "), &at)) << "a separator takes no word, even its own";
    EXPECT_EQ(at, onSpace);

    // The first slot made to lie over the third: a drop there reaches the third.
    s->slots[0].rect = s->slots[4].rect;
    // "Mum" is 6, 5 and 7 wide, while "can" is 5, 5 and 5 like "run". Slot 0 now contains the
    // point but cannot take the word, so the search has to go on past the first slot it hits.
    at = Inside(s->slots[4]);
    EXPECT_TRUE(s->DropWord(String("can"), &at));
    EXPECT_EQ(s->slots[0].filled, 0);
    EXPECT_EQ(s->slots[4].filled, 1);
}

TEST_F(ShapeSentenceTest, HighlightsSkipSeparatorsAndMarkTheSentenceChanged) {
    auto s = Make("Mum can run.");
    RevealAll(*s);
    auto highlighted = [&] {
        std::string marks;
        for (u16 i = 0; i < s->slotCount; ++i) marks += s->slots[i].highlighted ? '#' : '.';
        return marks;
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        const char* marks;
    };
    // The steps share one sentence and depend on their order: each starts from the marks the last
    // one left. Naming a separator therefore has to remove the mark on slot 2, and the point on a
    // separator the mark on slot 4.
    const Step steps[] = {
        {"by index", [&] { s->HighlightSlot(2); }, "..#..."},
        {"an index of a separator", [&] { s->HighlightSlot(1); }, "......"},
        {"by point", [&] { s->HighlightSlotAt(Inside(s->slots[4])); }, "....#."},
        {"a point on a separator clears", [&] { s->HighlightSlotAt(Inside(s->slots[3])); }, "......"},
        {"cleared",
         [&] {
             s->HighlightSlot(0);
             s->ClearHighlights();
         },
         "......"},
    };
    for (const Step& step : steps) {
        // Cleared before each step so that the flag checked below comes from that step alone,
        // including steps that only take a mark away.
        s->ClearChangeFlags();
        step.act();
        EXPECT_EQ(highlighted(), step.marks) << step.name;
        EXPECT_EQ(s->GetChangeFlags() & kSpriteLookChanged, kSpriteLookChanged) << step.name;
    }
}

TEST_F(ShapeSentenceTest, WordQueriesAnswerOnlyForShownWordSlots) {
    auto s = Make("Mum can run.");
    // Shows slots 0 and 1 only, so slot 2 exists and has its word but must not answer yet.
    s->RevealSlots(2);
    EXPECT_STREQ(s->GetSlotWord(0), "Mum");
    EXPECT_EQ(s->GetSlotWord(1), nullptr) << "a separator";
    EXPECT_EQ(s->GetSlotWord(2), nullptr) << "not shown yet";
    // Index 60 is beyond this sentence's six slots and beyond the limit of fifty, and the answer
    // is null as for a hidden slot.
    EXPECT_EQ(s->GetSlotWord(60), nullptr);
    EXPECT_EQ(s->GetPlacedWord(0), nullptr) << "not filled";
    Point at = Inside(s->slots[0]);
    ASSERT_TRUE(s->DropWord(String("Mum"), &at));
    EXPECT_STREQ(s->GetPlacedWord(0), "Mum");
    EXPECT_EQ(s->GetPlacedWord(1), nullptr);
    EXPECT_TRUE(s->IsSolved()) << "only the shown slots count";
}

}  // namespace
