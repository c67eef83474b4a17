/*
 * Pins the checksum and the random generator to exact values, so that a change in either result is
 * noticed. The generator's whole state is the global gRandomSeed, which the tests set directly to
 * replay a sequence.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Crc32.h"
#include "engine/core/Random.h"

namespace {

TEST(Crc32, StandardCheckValues) {
    const char* check = "123456789";
    EXPECT_EQ(CalcCRC32(reinterpret_cast<const u8*>(check), 9), 0xCBF43926u);
    EXPECT_EQ(CalcCRC32(reinterpret_cast<const u8*>("a"), 1), 0xE8B7BE43u);
    EXPECT_EQ(CalcCRC32(nullptr, 0), 0u);
    const u8 zeros[4] = {};
    // Zero bytes still change the checksum, so blocks of zeros with different lengths can be told
    // apart.
    EXPECT_EQ(CalcCRC32(zeros, 4), 0x2144DF1Cu);
}

// Starts each test from seed 1 and puts the previous seed back, so no test disturbs another
// through the global.
class RandomTest : public ::testing::Test {
  protected:
    RandomTest() : saved_(gRandomSeed) { gRandomSeed = 1; }
    ~RandomTest() override { gRandomSeed = saved_; }
    u32 saved_;
};

TEST_F(RandomTest, SequenceFromSeedOne) {
    EXPECT_EQ(NextRandom(), 1103527590u);
    EXPECT_EQ(gRandomSeed, 1103527590u);
    EXPECT_EQ(NextRandom(), 2524885223u);
    gRandomSeed = 1;
    // Each number is divided by 2^32, multiplied by the limit and cut down: 1103527590 gives
    // 0.2569, so 2, and 2524885223 gives 0.5879, so 5.
    const u32 expected[] = {2, 5, 1, 7, 9, 5};  // RandomBelow(10)
    for (u32 e : expected) EXPECT_EQ(RandomBelow(10), e);
}

TEST_F(RandomTest, UnitAndBelowAtTheirLimits) {
    EXPECT_FLOAT_EQ(RandomUnit(), 0.25693503f);
    // The product is exact in double: in single precision it would give 551763776.
    gRandomSeed = 1;
    EXPECT_EQ(RandomBelow(2147483647u), 551763775u);
    // A new seed of 0xFFFFFF80 rounds to 1.0, which counts as the last choice.
    gRandomSeed = 0x9F81F403u;
    EXPECT_EQ(RandomUnit(), 1.0f);
    gRandomSeed = 0x9F81F403u;
    // 1.0 * 10 would give 10, outside the range, so the result is held at 9.
    EXPECT_EQ(RandomBelow(10), 9u);
    EXPECT_EQ(RandomBelow(1), 0u);
    EXPECT_EQ(RandomBelow(0), 0u);
}

TEST_F(RandomTest, PuttingBackASeedRepeatsTheChoices) {
    SeedRandom();
    const u32 seed = gRandomSeed;
    u32 first[8];
    for (u32& v : first) v = RandomBelow(1000);
    gRandomSeed = seed;
    for (u32 v : first) EXPECT_EQ(RandomBelow(1000), v);
}

}  // namespace
