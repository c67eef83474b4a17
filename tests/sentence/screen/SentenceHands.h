#pragma once
// A child's hands on the sentence screen's puzzle: where a bank word and a slot lie,
// and words dragged with the mouse into their slots.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "game/sentence/ABScreen.h"
#include "tests/support/ProgramDriver.h"

class SentenceHands {
  public:
    SentenceHands(ProgramDriver& driver, std::function<ABScreen*()> screen)
        : driver_(driver), screen_(std::move(screen)) {}

    static Point CentreOf(const Rect& r);
    // Pressed at one point, moved in two steps and released at the other.
    void Drag(Point from, Point to);
    // The available bank word's centre (a failure without one).
    Point BankWord(const std::string& word) const;
    Point Slot(u32 index) const;
    // Indexes of the shown word slots.
    std::vector<u32> WordSlots() const;
    // Every shown word slot filled with its own word from the bank.
    void SolveSentence();
    // The shown word slots from the first to the first + count filled so.
    void FillSlots(size_t first, size_t count);

  private:
    ProgramDriver& driver_;
    std::function<ABScreen*()> screen_;
};
