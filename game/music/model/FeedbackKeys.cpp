/*
 * Makes voice-line names by adding a random number to a fixed stem; every number comes from
 * RandomBelow, so an extra or dropped draw shifts what the generator gives next.
 */
#include "game/music/model/FeedbackKeys.h"

#include <cstdlib>

#include "engine/core/Random.h"

namespace {

constexpr u32 kDirectionLines = 5;
constexpr u32 kOneStepLine = 3;
constexpr u32 kWrongLines = 10;
constexpr u32 kPraiseLines = 12;
constexpr u32 kMissingPraiseLine = 8;
constexpr u32 kPraiseRedraw = 7;

std::string DirectionKey(const char* stem, i16 played, i16 expected) {
    const bool oneStep = std::abs(int(played) - int(expected)) == 1;
    // With 4 played for 6 the gap is 2, so a 3 is drawn again until another number comes.
    u32 line = RandomBelow(kDirectionLines) + 1;
    while (line == kOneStepLine && !oneStep) line = RandomBelow(kDirectionLines) + 1;
    return stem + std::to_string(line);
}

}  // namespace

std::string TooHighKey(i16 played, i16 expected) { return DirectionKey("MUHigh", played, expected); }

std::string TooLowKey(i16 played, i16 expected) { return DirectionKey("MULow", played, expected); }

std::string WrongAttemptKey() { return "MUWrong" + std::to_string(RandomBelow(kWrongLines) + 1); }

std::string PraiseKey() {
    u32 line = RandomBelow(kPraiseLines) + 1;
    // One redraw is enough, since it gives 1 to 7 and cannot hit the gap again.
    if (line == kMissingPraiseLine) line = RandomBelow(kPraiseRedraw) + 1;
    return "MURight" + std::to_string(line);
}
