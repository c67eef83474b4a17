// Building a sentence of a level-0 story with the scripted mouse: the reveal, picking
// and dragging words, the drops, the judgement, the recording of solved sentences and
// the placed words read aloud.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SystemUtil.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/sound/SoundPlayList.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"
#include "game/sentence/ABThumbButton.h"
#include "game/sentence/model/ShapeFont.h"
#include "game/sentence/model/ShapeSentence.h"
#include "game/sentence/model/WordBank.h"
#include "game/shell/CertificateScreen.h"
#include "tests/sentence/screen/SentenceScreenRun.h"

namespace {

// Counts whole names only, unlike StartsWithAny, so that #515 and #516 are told apart.
size_t Count(const std::vector<std::string>& names, const std::string& name) {
    return size_t(std::count(names.begin(), names.end(), name));
}

// With a start position of 0, rfind can match only at the beginning, which makes this a prefix
// test. It serves for lines whose names share a stem, such as ABBadShape; an empty list gives
// false.
bool StartsWithAny(const std::vector<std::string>& names, const std::string& stem) {
    for (const std::string& n : names) {
        if (n.rfind(stem, 0) == 0) return true;
    }
    return false;
}

// The puzzle of a level's first story (slot 0 of level 0 unless told), open at its
// sentence, the bank shown.
class PuzzleRun : public SentenceRun {
  public:
    // When this returns, the reveal is over and the bank can be used, so tests of the reveal
    // itself have to use SentenceRun directly.
    explicit PuzzleRun(PlayerRecords records = PlayerRecords().Level(0)) : SentenceRun(5) {
        // A negative level means that none was set. It has to be replaced before the slot is
        // worked out, since the cast to u32 would turn it into a huge index.
        if (records.level < 0) records.level = 0;
        Open(records);
        Settle();
        // Level 3, for instance, opens slot 3 * kStoriesPerLevel, the first of its own stories.
        ChooseSlot(u32(records.level) * kStoriesPerLevel);
        WaitForBank();
        Settle();
    }
    // A word slot and a bank word of its shape that is not its word; false when the
    // bank has none.
    bool FindLookAlike(u32* slot, std::string* word) const {
        // Both results are written on every pass, so after a false return they hold the last slot
        // tried and an empty word. Callers must check the result before they use either.
        for (u32 i : WordSlots()) {
            *word = LookAlike(i);
            *slot = i;
            if (!word->empty()) return true;
        }
        return false;
    }
    ABScreen* s() const { return Screen(); }
    // Read from the screen at each call, so it follows the screen to a new sentence; a pointer
    // kept by a test would not.
    ShapeSentence* sentence() const { return Screen()->sentence; }
    // A bank word other than the target with the same letter shapes, for the slot.
    std::string LookAlike(u32 slot) const {
        // Returns a copy of the first match, or an empty string when the bank has none.
        const WordBank* bank = s()->wordBank;
        const char* target = sentence()->slots[slot].target.CStr();
        for (u16 i = 0; i < bank->count; ++i) {
            const char* w = bank->words[i].word.CStr();
            // One side is made a std::string so that the texts are compared and not the two
            // pointers. Words that are not available are passed over, as they could not be dragged
            // from the bank.
            if (bank->words[i].available && std::string(w) != target && s()->shapeFont->SameShape(w, target)) return w;
        }
        return "";
    }
    // A bank word of another shape than the slot's.
    std::string OtherShape(u32 slot) const {
        // The counterpart of LookAlike: the shape alone decides, with no comparison against the
        // target's text. Again an empty string means that no available word fits.
        const WordBank* bank = s()->wordBank;
        const char* target = sentence()->slots[slot].target.CStr();
        for (u16 i = 0; i < bank->count; ++i) {
            const char* w = bank->words[i].word.CStr();
            if (bank->words[i].available && !s()->shapeFont->SameShape(w, target)) return w;
        }
        return "";
    }
};

TEST(ABScreenPuzzle, SlotsAppearTwoAtATimeAndThenTheBankWithTheFirstSentenceIntroduction) {
    SentenceRun run(5);
    // The record says that no sentence was ever solved, which is what brings on the introduction;
    // the next test is its opposite.
    run.Open(PlayerRecords().SolvedOnce(false).Level(0));
    run.Settle();
    // Marked before the slot is chosen, so that the sounds of the very first step are counted too.
    const size_t mark = run.Mark();
    run.ChooseSlot(0);
    ABScreen* screen = run.Screen();
    ASSERT_NE(screen->sentence, nullptr);
    const u32 slots = screen->sentence->slotCount;
    const double seconds = run.SecondsUntil([&] { return screen->wordBank->IsShown(); });
    // Rounded up, because an odd last slot takes a step of its own: five slots need three steps,
    // and so do six.
    const u32 steps = (slots + 1) / 2;
    // Three steps, for instance, must take 0.375 seconds. The tolerance is just under half a step,
    // so one step too many or too few fails.
    EXPECT_NEAR(seconds, (steps)*0.125, 0.06) << "the bank follows the last step by one step";
    const std::vector<std::string> asked = run.AskedSince(mark);
    // One #516 for each step of the reveal, then a single #515.
    EXPECT_EQ(Count(asked, "#516"), steps);
    EXPECT_EQ(Count(asked, "#515"), 1u);
    EXPECT_EQ(screen->voiceState, kVoiceFirstSentenceIntro);
    EXPECT_TRUE(run.AskedSince(mark, "ABIntro10"));
}

TEST(ABScreenPuzzle, ThePlayerWhoSolvedOnceHearsNoFirstSentenceIntroduction) {
    PuzzleRun run;
    // The whole log is searched and not just the part after a mark, because the constructor has
    // already played the reveal.
    EXPECT_FALSE(StartsWithAny(run.log.asked, "ABIntro10"));
}

TEST(ABScreenPuzzle, TheBankTakesNoClickDuringTheRevealNorOnceSolved) {
    SentenceRun run(5);
    run.Open(PlayerRecords().Level(0));
    run.Settle();
    run.ChooseSlot(0);
    ABScreen* screen = run.Screen();
    // The press below tests the reveal only if the bank is still hidden at this point.
    ASSERT_FALSE(screen->wordBank->IsShown());
    // The bank's words have their places before it is shown, so the click can be aimed at one that
    // will be there later.
    const Point bank = run.CentreOf(screen->wordBank->words[0].rect);
    run.driver.system().PressButton(bank.x, bank.y);
    // The press takes effect in a step of the program; without it the check below would look at
    // the state before the click.
    run.driver.Step();
    EXPECT_EQ(screen->dragging, 0);
    // Released before going on, so that solving the sentence does not start with the button held
    // down.
    run.driver.system().ReleaseButton(bank.x, bank.y);
    run.WaitForBank();
    run.Settle();
    run.SolveSentence();
    ASSERT_TRUE(screen->sentence->IsSolved());
    const u16 placed = screen->placedCount;
    // Once the sentence is solved this slot holds a placed word, which could be picked up if the
    // sentence were still open.
    const Point word = run.Slot(run.WordSlots()[0]);
    run.driver.system().PressButton(word.x, word.y);
    run.driver.Step();
    EXPECT_EQ(screen->dragging, 0);
    // An unchanged count shows that the word was not lifted out of its slot.
    EXPECT_EQ(screen->placedCount, placed);
    run.driver.system().ReleaseButton(word.x, word.y);
}

TEST(ABScreenPuzzle, APickedWordIsSpokenFollowsTheMouseAndHighlightsTheSlotUnderIt) {
    PuzzleRun run;
    const u32 slot = run.WordSlots()[0];
    const std::string word = run.sentence()->slots[slot].target.CStr();
    const Point from = run.BankWord(word);
    // Marked before the press, since picking the word up is what makes it spoken.
    const size_t mark = run.Mark();
    run.driver.MoveMouse(from.x, from.y);
    run.driver.Step();
    run.driver.system().PressButton(from.x, from.y);
    run.driver.Step();
    ABScreen* screen = run.s();
    ASSERT_EQ(screen->dragging, 1);
    EXPECT_EQ(screen->voiceState, kVoiceWord);
    EXPECT_TRUE(run.HearsSoon(mark, "AB")) << "the word's line";
    const Point to = run.Slot(slot);
    run.driver.MoveMouse(to.x, to.y);
    run.driver.Step();
    const Rect& r = *screen->dragged->GetBounds();
    // The word hangs from the point where it was grabbed: with the mouse at 300 and a grab offset
    // of 12, its left edge is at 288.
    EXPECT_EQ(r.left, to.x - screen->grabOffset.x);
    EXPECT_EQ(r.top, to.y - screen->grabOffset.y);
    EXPECT_EQ(screen->dragged->GetLayer(), 791);
    // The highlight belongs to the drag: it is on while the word is held over the slot and must be
    // gone one step after the release.
    EXPECT_EQ(run.sentence()->slots[slot].highlighted, 1);
    run.driver.system().ReleaseButton(to.x, to.y);
    run.driver.Step();
    EXPECT_EQ(run.sentence()->slots[slot].highlighted, 0);
}

// The drops build on one another: each part starts from the slots and the bank as the part before
// left them, so they cannot be reordered. Each takes a fresh mark, so that it sees only its own
// sounds.
TEST(ABScreenPuzzle, DropsPlaceSwapReplaceOrReturnTheWords) {
    PuzzleRun run;
    ABScreen* screen = run.s();
    const std::vector<u32> slots = run.WordSlots();
    // The last part needs a second slot that is still empty.
    ASSERT_GE(slots.size(), 2u);
    const u32 first = slots[0], second = slots[1];
    const std::string firstWord = run.sentence()->slots[first].target.CStr();

    // From the bank onto its empty slot: 502.
    size_t mark = run.Mark();
    run.Drag(run.BankWord(firstWord), run.Slot(first));
    EXPECT_TRUE(run.AskedSince(mark, "#502"));
    EXPECT_EQ(screen->placedCount, 1);
    EXPECT_EQ(run.sentence()->slots[first].filled, 1);
    // A successful drop also counts as something the child did.
    EXPECT_EQ(screen->childActed, 1);

    // A placed word picked up and put back on its own slot: silent.
    mark = run.Mark();
    run.Drag(run.Slot(first), run.Slot(first));
    EXPECT_FALSE(run.AskedSince(mark, "#502"));
    EXPECT_FALSE(run.AskedSince(mark, "#501"));
    EXPECT_EQ(screen->placedCount, 1);
    EXPECT_EQ(run.sentence()->slots[first].filled, 1);

    // A placed word dropped away from the slots: back to the bank, 502, no comment.
    mark = run.Mark();
    // The point must lie on no slot, or the word would be judged for its shape and not simply
    // returned.
    run.Drag(run.Slot(first), Point{500, 300});
    EXPECT_TRUE(run.AskedSince(mark, "#502"));
    EXPECT_EQ(screen->placedCount, 0);
    EXPECT_EQ(run.sentence()->slots[first].filled, 0);
    EXPECT_FALSE(StartsWithAny(run.AskedSince(mark), "ABBadShape"));
    run.BankWord(firstWord);  // available again

    // A bank word dropped away: silent.
    mark = run.Mark();
    run.Drag(run.BankWord(firstWord), Point{500, 300});
    EXPECT_FALSE(run.AskedSince(mark, "#502"));
    EXPECT_EQ(screen->placedCount, 0);

    // A word of another shape on a slot: back to the bank with one comment, not
    // repeated while it plays.
    const std::string other = run.OtherShape(second);
    // With no word of another shape in the bank, the refusal could not be brought about.
    ASSERT_FALSE(other.empty());
    mark = run.Mark();
    run.Drag(run.BankWord(other), run.Slot(second));
    // A refused word never counts as placed, so the slot stays empty for the second try.
    EXPECT_EQ(screen->placedCount, 0);
    EXPECT_EQ(screen->voiceState, kVoiceBadShape);
    EXPECT_TRUE(run.HearsSoon(mark, "ABBadShape"));
    // Deliberately no settling before this: the first comment must still be playing when the same
    // mistake is made again.
    mark = run.Mark();
    run.Drag(run.BankWord(other), run.Slot(second));
    EXPECT_FALSE(StartsWithAny(run.AskedSince(mark), "ABBadShape"));
    run.Settle();
}

// Places a look-alike first and then the right word over it, so that the drop meets a slot that is
// already taken.
TEST(ABScreenPuzzle, ABankWordOnAnOccupiedSlotSendsTheOldOneBack) {
    // The levels above the first mix words of the same shapes into the bank.
    PuzzleRun run(PlayerRecords().Level(3));
    ABScreen* screen = run.s();
    u32 slot = 0;
    std::string lookAlike;
    ASSERT_TRUE(run.FindLookAlike(&slot, &lookAlike)) << "the bank has no word shaped like a sentence word";
    const std::string word = run.sentence()->slots[slot].target.CStr();
    run.Drag(run.BankWord(lookAlike), run.Slot(slot));
    ASSERT_EQ(screen->placedCount, 1);
    // A look-alike is accepted and counted as placed, since drops are refused by shape; only
    // correct tells that it is the wrong word.
    EXPECT_EQ(run.sentence()->slots[slot].correct, 0);
    const size_t mark = run.Mark();
    run.Drag(run.BankWord(word), run.Slot(slot));
    // An exchange asks for #501, where a drop on an empty slot asks for #502.
    EXPECT_TRUE(run.AskedSince(mark, "#501"));
    // Still one: the old word leaves as the new one arrives.
    EXPECT_EQ(screen->placedCount, 1);
    EXPECT_EQ(run.sentence()->slots[slot].correct, 1);
    run.BankWord(lookAlike);  // available again
}

TEST(ABScreenPuzzle, AFullSentenceWithAWrongWordIsCommentedOn) {
    PuzzleRun run(PlayerRecords().Level(3));
    const std::vector<u32> slots = run.WordSlots();
    u32 wrongSlot = 0;
    std::string lookAlike;
    ASSERT_TRUE(run.FindLookAlike(&wrongSlot, &lookAlike)) << "the bank has no word shaped like a sentence word";
    // Every other slot gets its own word first, so that the look-alike's drop is the one that
    // fills the sentence and has it judged.
    for (u32 i : slots) {
        if (i != wrongSlot) run.Drag(run.BankWord(run.sentence()->slots[i].target.CStr()), run.Slot(i));
    }
    // Marked after the correct drops, so that what follows belongs to the last one.
    const size_t mark = run.Mark();
    run.Drag(run.BankWord(lookAlike), run.Slot(wrongSlot));
    EXPECT_TRUE(run.sentence()->IsFull());
    EXPECT_FALSE(run.sentence()->IsSolved());
    EXPECT_EQ(run.s()->voiceState, kVoiceBadSentence);
    EXPECT_TRUE(run.HearsSoon(mark, "ABBadSent"));
    // The sound of a solved sentence must not be heard for one that is merely full.
    EXPECT_FALSE(run.AskedSince(mark, "#511"));
}

// Works in two runs: a probe searches the stories for a fitting pair of words, then a second run
// opens that very sentence, puts the two words in crosswise and swaps them with a single drag.
TEST(ABScreenPuzzle, PlacedWordsSwapPlaces) {
    // A sentence with two word slots of one shape, found among the level's stories.
    u32 storySlot = 0, sentenceIndex = 0, a = 0, b = 0;
    bool found = false;
    {
        // The probe lives only in this block, so it is gone before the second run starts. Just the
        // indices leave the block, no pointers into the probe's screen.
        SentenceRun probe(5);
        probe.Open(PlayerRecords().Level(0));
        ABScreen* screen = probe.Screen();
        for (u32 slot = 0; slot < kStoriesPerLevel && !found; ++slot) {
            for (u32 k = 0; k < 4 && !found; ++k) {
                // A sentence built only to read its slots; it never becomes part of the screen.
                ShapeSentence cut(Rect{66, 60, 381, 175}, screen->storyTexts[slot].sentences[k], screen->shapeFont, 0);
                for (u32 i = 0; i < cut.slotCount && !found; ++i) {
                    for (u32 j = i + 1; j < cut.slotCount && !found; ++j) {
                        // Fixed slots take no word from the bank, so they cannot be part of a
                        // swap.
                        if (cut.slots[i].fixed || cut.slots[j].fixed) continue;
                        // Two equal words would be correct in either slot, and a swap of them
                        // would show nothing.
                        if (std::string(cut.slots[i].target.CStr()) == cut.slots[j].target.CStr()) continue;
                        // Only words of one shape are accepted in each other's slots.
                        if (!screen->shapeFont->SameShape(cut.slots[i].target.CStr(), cut.slots[j].target.CStr())) {
                            continue;
                        }
                        // Setting found ends all four loops, as each has it in its condition.
                        storySlot = slot, sentenceIndex = k, a = i, b = j, found = true;
                    }
                }
            }
        }
    }
    // Whether such a pair exists depends on the story texts, so its absence skips the test and
    // does not fail it.
    if (!found) GTEST_SKIP() << "no sentence of level 0 has two different words of one shape";
    std::vector<u32> done;
    // All stories before the found one are recorded as done.
    for (u32 s = 0; s < storySlot; ++s) done.push_back(s);
    std::vector<u8> progress = ProgressWithDone(done);
    // A story takes five bytes: one for the story itself, then one for each of its four sentences.
    // Sentence 0 of story 2 is therefore byte 2 * 5 + 1 = 11. Marking the earlier sentences makes
    // the puzzle open at the one that was found.
    for (u32 k = 0; k < sentenceIndex; ++k) progress[storySlot * 5 + 1 + k] = 1;
    SentenceRun run(5);
    run.Open(PlayerRecords().Progress(progress).Level(0));
    run.Settle();
    run.ChooseSlot(storySlot);
    run.WaitForBank();
    run.Settle();
    ShapeSentence* sentence = run.Screen()->sentence;
    const std::string wordA = sentence->slots[a].target.CStr(), wordB = sentence->slots[b].target.CStr();
    // Crosswise on purpose: each word goes into the other's slot, so both are placed and both are
    // wrong.
    run.Drag(run.BankWord(wordA), run.Slot(b));
    run.Drag(run.BankWord(wordB), run.Slot(a));
    ASSERT_EQ(run.Screen()->placedCount, 2);
    const size_t mark = run.Mark();
    run.Drag(run.Slot(a), run.Slot(b));
    EXPECT_TRUE(run.AskedSince(mark, "#502"));
    // One drag has to put both words right: the dragged one and the one it pushes out.
    EXPECT_EQ(sentence->slots[a].correct, 1);
    EXPECT_EQ(sentence->slots[b].correct, 1);
    // Flags alone could be right while the sprites stay behind, so each placed word's corner must
    // also match one of the two slots.
    for (u32 i = 0; i < run.Screen()->placedCount; ++i) {
        const Rect& r = *run.Screen()->placedWords[i]->GetBounds();
        const bool onA = r.left == sentence->slots[a].rect.left && r.top == sentence->slots[a].rect.top;
        const bool onB = r.left == sentence->slots[b].rect.left && r.top == sentence->slots[b].rect.top;
        EXPECT_TRUE(onA || onB);
    }
}

TEST(ABScreenPuzzle, ASolvedSentenceIsRecordedAndTheNextOneRevealed) {
    PuzzleRun run;
    ABScreen* screen = run.s();
    const size_t mark = run.Mark();
    run.SolveSentence();
    EXPECT_TRUE(run.driver.app()->playerFile->Has(FourCC("ABBP")));
    EXPECT_TRUE(run.AskedSince(mark, "#511"));
    // The sentence's line follows the #511 jingle, so it is waited for before the log is searched.
    run.SecondsUntil([&] { return screen->voiceState == kVoiceSentence; });
    EXPECT_TRUE(run.AskedSince(mark, "ABSentA10"));
    std::vector<u8> stored = run.StoredProgress();
    // The size is checked first, because single bytes are read next.
    ASSERT_EQ(stored.size(), StoryProgress::kSize);
    // Byte 0 stands for the whole story, which is still open with three sentences to go; byte 1 is
    // its first sentence.
    EXPECT_EQ(stored[0], 0);
    EXPECT_EQ(stored[1], 1);
    // The next sentence comes up when the spoken one ends, so the checks below wait for that.
    run.SecondsUntil([&] { return screen->voiceState != kVoiceSentence; });
    EXPECT_EQ(screen->currentSentence, 1u);
    EXPECT_EQ(screen->placedCount, 0);
    EXPECT_STREQ(screen->sentenceText.CStr(), screen->storyTexts[0].sentences[1]);
    run.WaitForBank();
}

TEST(ABScreenPuzzle, SolvedSentencesSurviveLeavingInTheMiddleOfAStory) {
    std::vector<u8> stored;
    {
        // The first run ends with this block, which is the leaving. Only the stored bytes are
        // carried over to the next run.
        PuzzleRun run;
        run.SolveSentence();
        // Waits until the solved sentence is in the stored record before the run is ended.
        run.SecondsUntil([&] { return run.StoredProgress()[1] == 1; });
        stored = run.StoredProgress();
    }
    PuzzleRun again(PlayerRecords().Progress(stored).Level(0));
    EXPECT_EQ(again.s()->currentSentence, 1u);
}

TEST(ABScreenPuzzle, TheFourthSentenceClosesTheStoryAndOpensTheStoryView) {
    // The first pass has three sentences done and solves only the fourth. The replay starts from a
    // finished story and solves all four again.
    for (bool replay : {false, true}) {
        std::vector<u8> progress(StoryProgress::kSize, 0);
        progress[1] = progress[2] = progress[3] = 1;
        if (replay) progress = ProgressWithDone({0});
        SentenceRun run(5);
        run.Open(PlayerRecords().Progress(progress).Level(0));
        run.Settle();
        run.ChooseSlot(0);
        ABScreen* screen = run.Screen();
        if (replay) {
            // A finished story opens in the story view, and its replay button leads back to the
            // puzzle.
            run.ClickAt(run.CentreOf(*screen->replaySprite->GetBounds()));
            ASSERT_EQ(screen->view, kViewPuzzle);
        }
        // Starts at the first sentence still to be solved: all four in a replay, otherwise only
        // number 3, counted from 0.
        for (u32 k = replay ? 0 : 3; k < 4; ++k) {
            run.WaitForBank();
            run.Settle();
            ASSERT_EQ(screen->currentSentence, k);
            run.SolveSentence();
            // After the fourth sentence the index becomes 4, one past the last. The voice must be
            // silent as well, so that the next round does not begin during a line.
            run.SecondsUntil([&] { return screen->currentSentence == k + 1 && screen->voiceState == kVoiceNone; });
        }
        run.SecondsUntil([&] { return screen->view == kViewStory; });
        EXPECT_EQ(screen->replaying, 0);
        // The same record is expected from both passes: a replay must not lose or change what was
        // already stored.
        EXPECT_EQ(run.StoredProgress(), ProgressWithDone({0}));
        EXPECT_EQ(screen->thumbButtons[0]->questionMarkShown, 0);
    }
}

TEST(ABScreenPuzzle, WithoutTheJingleThePuzzleGoesOnAtOnce) {
    PuzzleRun run;
    ABScreen* screen = run.s();
    // Exchanged only once the puzzle is open, so the reveal has had its sounds and just those
    // asked for from here on are missing. The old list is deleted first, since the pointer to it
    // is overwritten.
    delete screen->soundList;
    screen->soundList = new SoundPlayList(screen->soundManager, "AB_NoSounds.txt", 4);
    run.SolveSentence();
    // Checked without waiting: with no jingle to wait for, the line must have started by the time
    // SolveSentence returns.
    EXPECT_EQ(screen->voiceState, kVoiceSentence) << "the sentence's line follows at once";
    EXPECT_EQ(run.StoredProgress()[1], 1);
    // The missing list and its sounds are this test's own doing.
    run.log.misses.clear();
}

TEST(ABScreenPuzzle, ReadingAloudHighlightsEachWordAndPausesOncePerGap) {
    PuzzleRun run;
    ABScreen* screen = run.s();
    const Point voice = run.CentreOf(*screen->voiceSprite->GetBounds());
    size_t mark = run.Mark();
    run.ClickAt(voice);
    // With no word placed there is nothing to read, so a line saying so comes instead.
    EXPECT_EQ(screen->voiceState, kVoiceNoSentence);
    EXPECT_TRUE(run.HearsSoon(mark, "ABNoSent"));
    run.Settle();

    const std::vector<u32> slots = run.WordSlots();
    // Three slots are the least that leave an empty one between the first and the last.
    ASSERT_GE(slots.size(), 3u);
    const u32 first = slots[0], last = slots.back();
    // Only the two ends are filled, so everything between them is one gap.
    for (u32 i : {first, last}) run.Drag(run.BankWord(run.sentence()->slots[i].target.CStr()), run.Slot(i));
    run.Settle();
    run.ClickAt(voice);
    EXPECT_EQ(screen->voiceState, kVoiceReading);
    EXPECT_EQ(run.sentence()->slots[first].highlighted, 1);
    // The first word's line ends, then one pause for the gap before the last word.
    run.SecondsUntil([&] { return run.sentence()->slots[first].highlighted == 0; });
    // Timed from the first word's highlight going out to the last word's coming on. Three empty
    // slots in between would still cost one second, not three.
    const double pause = run.SecondsUntil([&] { return run.sentence()->slots[last].highlighted == 1; });
    EXPECT_NEAR(pause, 1.0, 0.05);
    run.SecondsUntil([&] { return screen->voiceState == kVoiceNone; });
    EXPECT_EQ(run.sentence()->slots[last].highlighted, 0);

    // Esc skips the word being read.
    run.ClickAt(voice);
    ASSERT_EQ(run.sentence()->slots[first].highlighted, 1);
    run.SkipLine();
    // Skipping ends only the current word: its highlight goes out, but the reading itself carries
    // on.
    EXPECT_EQ(run.sentence()->slots[first].highlighted, 0);
    EXPECT_EQ(screen->voiceState, kVoiceReading) << "now the pause";
    run.Settle();
}

}  // namespace

namespace {

// How the twentieth story gets done during a visit.
enum class LastStory {
    kCommentEnds,       // the story view's comment ends
    kBackToThumbnails,  // the child goes back to the thumbnails while the story is read
    kAllSentencesDone,  // its four sentences were done, only the story was left open
};

// One way to finish the last open story, together with the speed setting of the run.
struct CertificateCase {
    LastStory path;
    bool fast;
};

// A scoped enum has no stream output of its own, hence the cast: kBackToThumbnails at high speed
// prints as "1 fast".
void PrintTo(const CertificateCase& c, std::ostream* out) { *out << int(c.path) << (c.fast ? " fast" : " slow"); }

class ABScreenCertificate : public ::testing::TestWithParam<CertificateCase> {};

TEST_P(ABScreenCertificate, TheTwentiethStoryLeadsToTheCertificateWithoutAClick) {
    const CertificateCase& c = GetParam();
    std::vector<u32> others;
    // Starts at 1, so that every story but the one in slot 0 is done.
    for (u32 s = 1; s < kStorySlots; ++s) others.push_back(s);
    std::vector<u8> progress = ProgressWithDone(others);
    // Three of the four sentences are marked while byte 0 stays 0, so the story is still open and
    // one solved sentence finishes it.
    progress[1] = progress[2] = progress[3] = 1;
    if (c.path == LastStory::kAllSentencesDone) progress[4] = 1;
    SentenceRun run(c.fast ? 30 : 5);
    run.Open(PlayerRecords().Progress(progress).Level(0));
    run.Settle();
    ABScreen* screen = run.Screen();
    // No certificate is offered while one story is still missing.
    EXPECT_EQ(screen->certificateButton, nullptr);
    run.ChooseSlot(0);
    // With all four sentences already done there is nothing to solve: choosing the slot is the
    // last thing the child does.
    if (c.path != LastStory::kAllSentencesDone) {
        run.WaitForBank();
        run.Settle();
        run.SolveSentence();
        // Waits until the change to the story view is over, so that the back button can take the
        // click.
        run.SecondsUntil([&] { return screen->view == kViewStory && !screen->IsBusy(); });
        EXPECT_EQ(screen->voiceState, kVoiceWholeStory);
        if (c.path == LastStory::kBackToThumbnails) {
            run.ClickAt(run.CentreOf(*screen->storyBackSprite->GetBounds()));
        }
    }
    // Ends when another kind of screen is up. A moment with no current screen at all does not
    // count, so the cast below has a screen to look at.
    const double seconds = run.SecondsUntil([&] { return run.driver.CurrentScreen() && run.Screen() == nullptr; });
    EXPECT_NE(dynamic_cast<CertificateScreen*>(run.driver.CurrentScreen()), nullptr);
    if (c.path == LastStory::kAllSentencesDone) {
        // On this path the certificate must not come at once; at least six seconds pass after the
        // slot is chosen.
        EXPECT_GE(seconds, 6.0);
    }
    others.push_back(0);
    // Reaching the certificate is not enough: the last story must also be stored as done, next to
    // the nineteen others.
    EXPECT_EQ(run.StoredProgress(), ProgressWithDone(others));
}

// No name generator is given, so the cases are numbered from 0 to 4 in this order. The path with
// all sentences done runs only at the slow setting.
INSTANTIATE_TEST_SUITE_P(Paths, ABScreenCertificate,
                         ::testing::Values(CertificateCase{LastStory::kCommentEnds, false},
                                           CertificateCase{LastStory::kCommentEnds, true},
                                           CertificateCase{LastStory::kBackToThumbnails, false},
                                           CertificateCase{LastStory::kBackToThumbnails, true},
                                           CertificateCase{LastStory::kAllSentencesDone, false}));

}  // namespace
