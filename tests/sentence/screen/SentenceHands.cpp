/*
 * Solves the puzzle by mouse alone: it lists the shown slots that are not fixed, finds each one's
 * target word in the bank and drags it there. The screen is asked for anew at every lookup.
 */
#include "tests/sentence/screen/SentenceHands.h"

#include <gtest/gtest.h>

#include "game/sentence/model/ShapeSentence.h"
#include "game/sentence/model/WordBank.h"

Point SentenceHands::CentreOf(const Rect& r) { return Point{i16((r.left + r.right) / 2), i16((r.top + r.bottom) / 2)}; }

void SentenceHands::Drag(Point from, Point to) {
    driver_.MoveMouse(from.x, from.y);
    // Each mouse event gets its own step, so the program sees them one by one.
    driver_.Step();
    driver_.system().PressButton(from.x, from.y);
    driver_.Step();
    driver_.MoveMouse((from.x + to.x) / 2, (from.y + to.y) / 2);
    driver_.Step();
    driver_.MoveMouse(to.x, to.y);
    driver_.Step();
    driver_.system().ReleaseButton(to.x, to.y);
    driver_.Step();
}

Point SentenceHands::BankWord(const std::string& word) const {
    const WordBank* bank = screen_()->wordBank;
    for (u16 i = 0; bank && i < bank->count; ++i) {
        // Passing over unavailable entries lets a word needed twice match its second copy.
        if (bank->words[i].available && word == bank->words[i].word.CStr()) return CentreOf(bank->words[i].rect);
    }
    ADD_FAILURE() << "no available bank word " << word;
    return Point{0, 0};
}

Point SentenceHands::Slot(u32 index) const { return CentreOf(screen_()->sentence->slots[index].rect); }

std::vector<u32> SentenceHands::WordSlots() const {
    std::vector<u32> slots;
    const ShapeSentence* s = screen_()->sentence;
    for (u32 i = 0; s && i < s->shownCount; ++i) {
        if (!s->slots[i].fixed) slots.push_back(i);
    }
    return slots;
}

void SentenceHands::SolveSentence() { FillSlots(0, WordSlots().size()); }

void SentenceHands::FillSlots(size_t first, size_t count) {
    const std::vector<u32> slots = WordSlots();
    // first and count run over the word slots, not the slot indexes: with word slots 1, 3 and 4,
    // FillSlots(1, 2) fills 3 and 4.
    for (size_t k = first; k < first + count && k < slots.size(); ++k) {
        const u32 i = slots[k];
        Drag(BankWord(screen_()->sentence->slots[i].target.CStr()), Slot(i));
    }
}
