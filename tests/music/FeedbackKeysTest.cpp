// The feedback keys over many seeded draws: which lines come and which never do.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/core/Random.h"
#include "game/music/model/FeedbackKeys.h"

namespace {

// Enough that a missing line means it cannot come: if eleven lines are drawn evenly, the chance
// that a given one stays away for 2000 draws is (10/11)^2000, practically zero.
constexpr int kDraws = 2000;

std::set<std::string> KeysDrawn(const std::function<std::string()>& draw) {
    // A fixed seed makes each run draw the same keys, so a result can't change from run to run.
    gRandomSeed = 12345;
    std::set<std::string> keys;
    for (int i = 0; i < kDraws; ++i) keys.insert(draw());
    return keys;
}

std::set<std::string> Numbered(const char* stem, std::initializer_list<int> numbers) {
    std::set<std::string> keys;
    for (int n : numbers) keys.insert(stem + std::to_string(n));
    return keys;
}

TEST(FeedbackKeysTest, PraiseComesFromOneToTwelveWithoutEight) {
    // Comparing whole sets checks both sides at once: a missing line fails, and so does an
    // unexpected one such as number 8.
    EXPECT_EQ(KeysDrawn(PraiseKey), Numbered("MURight", {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12}));
}

TEST(FeedbackKeysTest, WrongAttemptComesFromOneToTenInFullDigits) {
    EXPECT_EQ(KeysDrawn(WrongAttemptKey), Numbered("MUWrong", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(FeedbackKeysTest, TheSingleStepLineOnlyComesForASingleStep) {
    struct Case {
        std::function<std::string(i16, i16)> key;
        const char* stem;
        i16 played;
        i16 expected;
        bool oneStep;
    };
    const Case cases[] = {
        {TooHighKey, "MUHigh", 3, 2, true}, {TooHighKey, "MUHigh", 4, 2, false}, {TooHighKey, "MUHigh", 9, 0, false},
        {TooLowKey, "MULow", 1, 2, true},   {TooLowKey, "MULow", 0, 2, false},   {TooLowKey, "MULow", 2, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stem) + " " + std::to_string(c.played) + " for " + std::to_string(c.expected));
        const auto keys = KeysDrawn([&] { return c.key(c.played, c.expected); });
        const auto expected = c.oneStep ? Numbered(c.stem, {1, 2, 3, 4, 5}) : Numbered(c.stem, {1, 2, 4, 5});
        EXPECT_EQ(keys, expected);
    }
}

TEST(FeedbackKeysTest, ASeedRepeatsTheSameLines) {
    gRandomSeed = 77;
    const std::string first = PraiseKey() + WrongAttemptKey() + TooHighKey(5, 1);
    // All three functions draw from the one global seed, so setting it back must repeat the whole
    // chain.
    gRandomSeed = 77;
    EXPECT_EQ(PraiseKey() + WrongAttemptKey() + TooHighKey(5, 1), first);
}

}  // namespace
