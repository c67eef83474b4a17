/*
 * Checks the loading of the rhythm levels from text and the record of rounds won. Load parses a
 * string into a level table and collects the trace lines written on the way, which Traced then
 * searches. The level tests build texts of 20 rounds, mostly from PlainRound, and look at both the
 * changed round and the last one, because one value read too many or too few would shift
 * everything after it. The progress tests cover the rules for winning and selecting rounds and the
 * byte layout of the record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TextReader.h"
#include "game/rhythm/model/RhythmLevels.h"
#include "game/rhythm/model/RhythmProgress.h"
#include "game/rhythm/model/RhythmTrace.h"

namespace {

// A round of one-hit patterns: to stop, count, kind, then per defence 1, drum, kind.
std::string PlainRound(u32 toStop, u32 count, u32 kind) {
    // PlainRound(1, 2, 0) gives \"1,2,0,1,0,1,1,1,1,1,2,1,1,0,1,\": the drums of the four defences
    // are 0, 1, 2 and 0. The comma at the end keeps the last value apart from the next round's
    // first.
    std::string s = std::to_string(toStop) + "," + std::to_string(count) + "," + std::to_string(kind);
    for (int d = 0; d < 4; ++d) s += ",1," + std::to_string(d % 3) + ",1";
    return s + ",\n";
}

struct Loaded {
    LevelTable levels;
    std::vector<std::string> trace;
};

Loaded Load(const std::string& text) {
    Loaded out;
    ListenToRhythmTrace(&out.trace);
    TextReader reader(reinterpret_cast<const u8*>(text.data()), u32(text.size()));
    LoadLevels(reader, out.levels);
    // The listener points into the local result, so it is cleared before the result is returned.
    ListenToRhythmTrace(nullptr);
    return out;
}

bool Traced(const Loaded& l, const std::string& part) {
    for (const std::string& line : l.trace) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

TEST(RhythmLevelsTest, ReadsRoundsInFileOrder) {
    // To stop comes before the count; a one-hit pattern reads one drum and one kind.
    std::string text = "// first round\n2, 3, 0,\n 1, 2, 1,  2, 0, 1, 1, 2,  3, 1, 1, 2, 2, 1, 2,  1, 0, 1,\n";
    for (int i = 1; i < 20; ++i) text += PlainRound(1, 1 + i % 5, i % 2);
    const Loaded l = Load(text);
    const RoundRecord& first = l.levels[0][0];
    EXPECT_EQ(first.robotCount, 3u);
    EXPECT_EQ(first.robotsToStop, 2u);
    EXPECT_EQ(first.robotKind, kBattleRobots);
    EXPECT_EQ(first.patterns[0].hitCount, 1u);
    EXPECT_EQ(first.patterns[0].drums[0], 2u);
    EXPECT_EQ(first.patterns[0].beatKinds[0], 1u);
    EXPECT_EQ(first.patterns[1].hitCount, 2u);
    // A pattern lists all its drums and then all its kinds, not pairs: 2, 0, 1, 1, 2 means two
    // hits, drums 0 and 1, kinds 1 and 2.
    EXPECT_EQ(first.patterns[1].drums[0], 0u);
    EXPECT_EQ(first.patterns[1].drums[1], 1u);
    EXPECT_EQ(first.patterns[1].beatKinds[0], 1u);
    EXPECT_EQ(first.patterns[1].beatKinds[1], 2u);
    EXPECT_EQ(first.patterns[2].hitCount, 3u);
    EXPECT_EQ(first.patterns[3].drums[0], 0u);
    // 20 rounds exactly: the last one is the 20th of the text.
    for (int i = 1; i < 20; ++i) {
        // Five rounds make a level, so round 7 of the text is levels[1][2], with 1 + 7 % 5 = 3
        // robots and kind 1.
        const RoundRecord& r = l.levels[i / 5][i % 5];
        EXPECT_EQ(r.robotCount, u32(1 + i % 5)) << i;
        EXPECT_EQ(r.robotKind, u32(i % 2)) << i;
        EXPECT_EQ(r.patterns[3].drums[0], 0u) << i;
        EXPECT_EQ(r.patterns[2].drums[0], 2u) << i;
    }
    // Values in range are taken over without a trace line.
    EXPECT_TRUE(l.trace.empty());
}

TEST(RhythmLevelsTest, ValuesOutOfRangeAreBroughtIntoRange) {
    struct Case {
        const char* name;
        std::string round;  // the first round; the other 19 are plain
        u32 robotCount, robotsToStop, robotKind, hitCount, drum0, kind0;
        const char* traced;
        u32 nextDrum;  // defence 1's drum, which shows the file stayed in step
    };
    // A repaired value must not change how much text is read. Hit count 0 reads no drums or kinds,
    // and the one hit it becomes gets drum 0 and kind 1. Hit count 7 keeps six hits but still
    // reads all 14 values, so the next defence starts at its own count and gets drum 2.
    const Case cases[] = {
        {"hit count 0", "1,2,0, 0, 1,1,1, 1,2,1, 1,0,1", 2, 1, 0, 1, 0, 1, "hit count 0 becomes 1", 1},
        {"hit count 7", "1,2,0, 7, 1,1,1,1,1,1,2, 1,1,1,1,1,1,1, 1,2,1, 1,0,1, 1,0,1", 2, 1, 0, 6, 1, 1,
         "hit count 7 becomes 6", 2},
        {"drum 3", "1,2,0, 1,3,1, 1,2,1, 1,0,1, 1,0,1", 2, 1, 0, 1, 0, 1, "drum 3 becomes 0", 2},
        {"beat kind 0", "1,2,0, 1,1,0, 1,2,1, 1,0,1, 1,0,1", 2, 1, 0, 1, 1, 1, "beat kind 0 becomes 1", 2},
        {"beat kind 5", "1,2,0, 1,1,5, 1,2,1, 1,0,1, 1,0,1", 2, 1, 0, 1, 1, 1, "beat kind 5 becomes 1", 2},
        {"robot kind 2", "1,2,2, 1,1,1, 1,2,1, 1,0,1, 1,0,1", 2, 1, 0, 1, 1, 1, "robot kind 2 becomes 0", 2},
        {"no robots", "0,0,1, 1,1,1, 1,2,1, 1,0,1, 1,0,1", 1, 0, 1, 1, 1, 1, "robot count 0 becomes 1", 2},
        {"more to stop", "5,3,0, 1,1,1, 1,2,1, 1,0,1, 1,0,1", 3, 3, 0, 1, 1, 1, "robots to stop 5 becomes 3", 2},
    };
    for (const Case& c : cases) {
        std::string text = c.round + ",\n";
        for (int i = 1; i < 20; ++i) text += PlainRound(1, 2, 0);
        const Loaded l = Load(text);
        const RoundRecord& r = l.levels[0][0];
        EXPECT_EQ(r.robotCount, c.robotCount) << c.name;
        EXPECT_EQ(r.robotsToStop, c.robotsToStop) << c.name;
        EXPECT_EQ(r.robotKind, c.robotKind) << c.name;
        EXPECT_EQ(r.patterns[0].hitCount, c.hitCount) << c.name;
        EXPECT_EQ(r.patterns[0].drums[0], c.drum0) << c.name;
        EXPECT_EQ(r.patterns[0].beatKinds[0], c.kind0) << c.name;
        EXPECT_EQ(r.patterns[1].drums[0], c.nextDrum) << c.name;
        EXPECT_TRUE(Traced(l, c.traced)) << c.name;
        // The other rounds have two robots and a drum 0 for the last defence, so a slip in the
        // reading would show here.
        EXPECT_EQ(l.levels[3][4].robotCount, 2u) << c.name << ": the rest of the file stayed in step";
        EXPECT_EQ(l.levels[3][4].patterns[3].drums[0], 0u) << c.name;
    }
}

TEST(RhythmLevelsTest, AShortFileGivesOneRobotAndOneHitRounds) {
    // A count of four thousand million reads on to the text's end and stops there.
    for (const char* text : {"", "2, 3, 0, 4000000000, 1, 2", "1,1,0,1,1,1"}) {
        const Loaded l = Load(text);
        for (const auto& level : l.levels) {
            for (const RoundRecord& r : level) {
                EXPECT_GE(r.robotCount, 1u) << text;
                // The limit on robots to stop has to hold after the robot count itself has been
                // repaired, also where nothing was read.
                EXPECT_LE(r.robotsToStop, r.robotCount) << text;
                for (const DrumPattern& p : r.patterns) {
                    EXPECT_GE(p.hitCount, 1u) << text;
                    EXPECT_LE(p.hitCount, 6u) << text;
                    EXPECT_EQ(p.beatKinds[0], 1u) << text;
                }
            }
        }
        // The table's last round lies beyond the end of each of these texts, yet it is filled with
        // usable values.
        EXPECT_EQ(l.levels[3][4].robotCount, 1u) << text;
        EXPECT_EQ(l.levels[3][4].patterns[0].hitCount, 1u) << text;
    }
    const Loaded big = Load("2, 3, 0, 4000000000, 1, 2");
    // 4000000000 does not fit a signed 32-bit number. It is cut to 6 like any large count, not
    // raised to 1 as a negative or zero value would be.
    EXPECT_EQ(big.levels[0][0].patterns[0].hitCount, 6u);
    // The two values before the end of the text are kept as drums.
    EXPECT_EQ(big.levels[0][0].patterns[0].drums[1], 2u);
    EXPECT_EQ(big.levels[0][0].patterns[1].hitCount, 1u) << "nothing was read past the end";
}

TEST(RhythmProgressTest, WinsCountRoundsWonInOrder) {
    TRProgress p;
    EXPECT_TRUE(p.FewRoundsPlayed());
    p.roundsDone[1] = 2;
    // A win counts if the round's index is not below the number done, and the number becomes the
    // index + 1: round 2 with 2 done gives 3.
    EXPECT_TRUE(p.RecordWin(1, 2));
    EXPECT_EQ(p.roundsDone[1], 3u);
    EXPECT_FALSE(p.RecordWin(1, 0)) << "an earlier round won again";
    EXPECT_EQ(p.roundsDone[1], 3u);
    // A win further ahead counts too and closes the gap: round 4 with 3 done gives 5.
    EXPECT_TRUE(p.RecordWin(1, 4));
    EXPECT_EQ(p.roundsDone[1], 5u);
    EXPECT_FALSE(p.RecordWin(1, 4));
    EXPECT_FALSE(p.RecordWin(1, 5));
    EXPECT_EQ(p.roundsDone[1], 5u) << "never past 5";
    EXPECT_FALSE(p.FewRoundsPlayed()) << "a sum of 5";
    p.roundsDone[1] = 4;
    EXPECT_TRUE(p.FewRoundsPlayed()) << "a sum of 4";
    // A round may be selected up to and including the number done: with 4 done, index 4 is open,
    // while a level with none done offers only index 0.
    EXPECT_TRUE(p.MaySelect(1, 4));
    EXPECT_FALSE(p.MaySelect(0, 1));
    EXPECT_TRUE(p.MaySelect(0, 0));
}

TEST(RhythmProgressTest, RecordIsFourLittleEndianCounts) {
    TRProgress p;
    p.roundsDone[0] = 1;
    // Four different bytes make the order visible: the lowest, 2, comes first, at offset 3 * 4 =
    // 12.
    p.roundsDone[3] = 0x05040302;
    u8 bytes[kProgressBytes];
    p.ToBytes(bytes);
    const u8 expected[kProgressBytes] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 4, 5};
    EXPECT_EQ(std::vector<u8>(bytes, bytes + 16), std::vector<u8>(expected, expected + 16));
    EXPECT_EQ(TRProgress::FromBytes(bytes, 16).roundsDone[3], 0x05040302u);
    // The 15 bytes still hold the whole first count, which is 1, but a short record is refused as
    // a whole and not read in part.
    EXPECT_EQ(TRProgress::FromBytes(bytes, 15).roundsDone[0], 0u) << "a short record reads as zeros";
}

}  // namespace
