/*
 * Checks the constant tables of the rhythm game, and the judgement that works with them, against
 * frame numbers written out here. The first two tests take a leg's last frame from a robot table
 * and hand it to JudgeDefenceShot, so their expectations rest on table and judgement together. The
 * others look up single records through SequenceTable, follow transitions between sequences, and
 * compare cue frames and talk grids with literal values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/drawables/SequenceTable.h"
#include "game/rhythm/model/RhythmTables.h"
#include "game/rhythm/model/RhythmTrace.h"

namespace {

// A sequence without a record gives 0, which a caller cannot tell from a record whose last frame
// is 0.
u16 LastFrame(const u16* table, u16 sequence) {
    const u16* record = SequenceTable(table, SequenceTable::kUnbounded).Find(sequence);
    return record ? record[kSeqLast] : 0;
}

// The frames of a leg at which a perfect answer stops the robots.
struct Span {
    i32 first = -1;
    i32 last = -1;
};
// Finds the window by trying each frame from 0 to 700 and keeping the first and last hit. Both
// stay -1 when no frame hits, as expected for the net against the destroyer. A window reaching
// past 700 would be cut there; the latest end expected below is 578.
Span HitWindow(u32 defence, u32 kind) {
    const i32 lastFrame = LastFrame(RobotSequences(kind), DefenceLegSequence(defence));
    Span s;
    for (i32 f = 0; f <= 700; ++f) {
        if (!JudgeDefenceShot(defence, kind, lastFrame, f).hit) continue;
        if (s.first < 0) s.first = f;
        // Each further hit must directly follow the one before. Hits at 145 and 147 with a miss
        // between them fail here instead of passing as a window from 145 to 147.
        EXPECT_EQ(s.last < 0 || s.last == f - 1, true) << "one unbroken window";
        s.last = f;
    }
    return s;
}

TEST(RhythmTablesTest, DefenceWindowsFollowTheRobotTables) {
    struct Case {
        u32 defence, kind;
        i32 first, last;
    };
    // Where there is a window it spans 49 frames, both ends counted: 193 - 145 and 131 - 83 are
    // both 48.
    const Case cases[] = {
        {kBridge, kBattleRobots, 145, 193}, {kWaterTrap, kBattleRobots, 270, 318},
        {kNet, kBattleRobots, 411, 459},    {kSlingshot, kBattleRobots, 530, 578},
        {kBridge, kDestroyer, 83, 131},     {kWaterTrap, kDestroyer, 213, 261},
        {kNet, kDestroyer, -1, -1},         {kSlingshot, kDestroyer, 489, 537},
    };
    for (const Case& c : cases) {
        const Span s = HitWindow(c.defence, c.kind);
        EXPECT_EQ(s.first, c.first) << c.defence << "/" << c.kind;
        EXPECT_EQ(s.last, c.last) << c.defence << "/" << c.kind;
    }
}

TEST(RhythmTablesTest, ADefenceFiresAsTheRobotsReachTheEndOfTheirLeg) {
    struct Case {
        u32 defence, kind;
        i32 frame;
        bool hit;
        i32 wait;
    };
    // A hit's wait runs to the end of the window above: 193 - 180 = 13 and 578 - 530 = 48. The
    // water trap at 270 expects 47, although 318 - 270 is 48. A miss expects 15, or 6 for the net
    // against the destroyer.
    const Case cases[] = {
        {kBridge, kBattleRobots, 180, true, 13},    {kBridge, kBattleRobots, 145, true, 48},
        {kBridge, kBattleRobots, 144, false, 15},   {kWaterTrap, kBattleRobots, 319, false, 15},
        {kWaterTrap, kBattleRobots, 270, true, 47}, {kWaterTrap, kBattleRobots, 318, true, 0},
        {kWaterTrap, kDestroyer, 261, true, 0},     {kNet, kBattleRobots, 459, true, 0},
        {kNet, kDestroyer, 380, false, 6},          {kSlingshot, kBattleRobots, 530, true, 48},
        {kSlingshot, kDestroyer, 537, true, 0},     {kSlingshot, kDestroyer, 538, false, 15},
    };
    std::vector<std::string> trace;
    ListenToRhythmTrace(&trace);
    for (const Case& c : cases) {
        const i32 lastFrame = LastFrame(RobotSequences(c.kind), DefenceLegSequence(c.defence));
        // Emptied for each case, so the size check below counts the lines of this one judgement.
        trace.clear();
        const DefenceShot shot = JudgeDefenceShot(c.defence, c.kind, lastFrame, c.frame);
        ASSERT_EQ(trace.size(), 1u);
        EXPECT_EQ(trace[0], c.hit ? "framesLeft: " + std::to_string(lastFrame - c.frame) + "\n"
                                  : std::string("** Played sequence too late **\n"));
        EXPECT_EQ(shot.hit, c.hit) << c.defence << "/" << c.kind << " at " << c.frame;
        EXPECT_EQ(shot.framesUntilFire, c.wait) << c.defence << "/" << c.kind << " at " << c.frame;
    }
    ListenToRhythmTrace(nullptr);
}

TEST(RhythmTablesTest, SequenceTablesReadAsTheEngineReadsThem) {
    struct Case {
        const u16* table;
        u16 id;
        u16 first, last, mode, next;
    };
    // The values are compared as stored. Close-up record 3 has last frame 0 below first frame 4
    // and mode 0xFFFF, so last minus first is not a length for every record.
    const Case cases[] = {
        {kBattleRobotSequences, 0, 615, 615, 1, kNoSequence},
        {kBattleRobotSequences, 7, 458, 580, 1, 8},
        {kBattleRobotSequences, 12, 629, 660, 1, 0},
        {kDestroyerSequences, 8, 540, 561, 1, 0},
        {kDestroyerSequences, 12, 601, 618, 1, 0},
        {kDefenceSequences[kBridge], 4, 7, 12, 1, 2},
        {kDefenceSequences[kWaterTrap], 0, 1, 36, 1, 2},
        {kDefenceSequences[kNet], 1, 7, 10, 1, kNoSequence},
        {kDefenceSequences[kSlingshot], 3, 24, 24, 1, kNoSequence},
        {kBoSequences[0], 6, 32, 36, 1, 0},
        {kBoSequences[1], 4, 26, 31, 1, 5},
        {kBoSequences[2], 0, 35, 35, 1, kNoSequence},
        {kBoSequences[3], 3, 19, 22, 1, 0},
        {kCloseUpSequences, 2, 12, 12, 2, kNoSequence},
        {kCloseUpSequences, 3, 4, 0, 0xFFFF, kNoSequence},
        {kCloseUpMouthSequences, 4, 25, 26, 1, 2},
    };
    for (const Case& c : cases) {
        const u16* r = SequenceTable(c.table, SequenceTable::kUnbounded).Find(c.id);
        // Find gives null for an absent id, as the two checks after the loop expect, so the test
        // stops here before indexing the record.
        ASSERT_NE(r, nullptr) << c.id;
        EXPECT_EQ(r[kSeqFirst], c.first) << c.id;
        EXPECT_EQ(r[kSeqLast], c.last) << c.id;
        EXPECT_EQ(r[kSeqDelay], 0) << c.id;
        EXPECT_EQ(r[kSeqMode], c.mode) << c.id;
        EXPECT_EQ(r[kSeqNext], c.next) << c.id;
    }
    EXPECT_EQ(SequenceTable(kDestroyerSequences, SequenceTable::kUnbounded).Find(11), nullptr)
        << "the net never stops the destroyer";
    EXPECT_EQ(SequenceTable(kCloseUpTalkerSequences, SequenceTable::kUnbounded).Find(0), nullptr);
}

TEST(RhythmTablesTest, BoOneLeavesThroughHisLeavingSequences) {
    const SequenceTable table(kBoSequences[0], SequenceTable::kUnbounded);
    struct Case {
        u16 from, at, via;
    };
    // Asked with 0, sequence 1 gives a transition to sequence 0 at 4 by way of 3, and sequence 4
    // one at 22 by way of 6. Asked with 1, none of the four gives a transition.
    for (const Case& c : {Case{1, 4, 3}, Case{2, 5, 3}, Case{4, 22, 6}, Case{5, 23, 6}}) {
        SequenceTransition t;
        ASSERT_TRUE(table.GetTransition(table.Find(c.from), 0, &t)) << c.from;
        EXPECT_EQ(t.target, 0) << c.from;
        EXPECT_EQ(t.at, c.at) << c.from;
        EXPECT_EQ(t.via, c.via) << c.from;
        EXPECT_FALSE(table.GetTransition(table.Find(c.from), 1, &t)) << c.from;
    }
    SequenceTransition t;
    EXPECT_FALSE(table.GetTransition(table.Find(3), 0, &t));
    EXPECT_EQ(table.Find(6)[kSeqLast], 36) << "the records after the triples are found";
}

TEST(RhythmTablesTest, CuesAndTalkTables) {
    // The first row lies 15 frames before the battle robots' windows above (130 and 145, 515 and
    // 530). The second lies 9 before the destroyer's (74 and 83), except 336, which has no window
    // to precede.
    const u32 zone[2][4] = {{130, 255, 396, 515}, {74, 204, 336, 480}};
    for (u32 kind = 0; kind < 2; ++kind) {
        u32 zones = 0;
        for (const RobotCueSpec& cue : kRobotCues[kind]) {
            if (cue.type == kZoneCueEvent) {
                EXPECT_EQ(cue.frame, zone[kind][cue.param]);
                ++zones;
            } else {
                EXPECT_EQ(cue.type, kViewCueEvent);
                EXPECT_EQ(cue.param, 3u);
            }
        }
        EXPECT_EQ(zones, 4u);
    }
    EXPECT_EQ(kRobotCues[1][3].frame, 312u);
    EXPECT_EQ(kRobotCues[1][3].data, 0u);
    EXPECT_EQ(kBoFailureTalk[1].columns * kBoFailureTalk[1].rows, 6u);
    EXPECT_EQ(kBoFailureTalk[1].frames[3], 37);
    EXPECT_EQ(kBoPraiseTalk[2].columns, 1u);
    EXPECT_EQ(kBoPraiseTalk[2].frames[4], 29);
    EXPECT_EQ(kCloseUpTalk.frames[9], 32);
}

}  // namespace
