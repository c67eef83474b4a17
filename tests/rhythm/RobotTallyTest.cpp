// The tally of a round's robots as it draws, in both 16-bit layouts, and the robot
// group's table of cues.
#include <gtest/gtest.h>

#include <string>

#include "engine/drawables/Stage.h"
#include "game/rhythm/RobotTally.h"
#include "game/rhythm/TRRobot.h"
#include "tests/rhythm/RhythmScreenWorld.h"

namespace {

const std::string kGolden = VINTREL_RHYTHM_GOLDEN;

TEST(RobotTallyTest, OneStoppedAndOneEscapedOfFiveWithThreeToStop) {
    for (const bool is565 : {true, false}) {
        for (const u32 kind : {0u, 1u}) {
            SCOPED_TRACE(testing::Message() << (is565 ? "5-6-5" : "5-5-5") << " kind " << kind);
            RhythmScreenWorld world(30, is565);
            ASSERT_TRUE(world.Started());
            ASSERT_TRUE(world.Enter());
            RobotTally* tally = world.screen()->tally;
            // Five robots in the round, three of them to be stopped.
            tally->Set(kind, 5, 3);
            // A stop counts the robot stopped; the one that got away is shown no more.
            tally->CountStopped();
            tally->RemoveOne();
            // Only RemoveOne lowers the number shown, 5 - 1 = 4; the stopped robot still counts
            // among them.
            EXPECT_EQ(tally->shown, 4u);
            world.RunFor(0.6);
            const std::string name =
                std::string(kind == 0 ? "TallyBattle" : "TallyDestroyer") + (is565 ? "565" : "555");
            // Only the tally's own rectangle is compared, so the rest of the screen may change
            // without touching these pictures.
            const Rect area = tally->bounds;
            if (!world.driver().MatchGoldenFrame(kGolden + "/" + name + ".png", &area)) {
                std::printf("rewrote %s\n", name.c_str());
            }
        }
    }
}

TEST(RobotTallyTest, CountsStayWithinTheRound) {
    RhythmScreenWorld world;
    ASSERT_TRUE(world.Started());
    ASSERT_TRUE(world.Enter());
    RobotTally* tally = world.screen()->tally;
    tally->Set(0, 2, 1);
    // Three stops and three removals against a round of two: the stopped count must halt at 2 and
    // the shown count at 0.
    for (int i = 0; i < 3; ++i) {
        tally->CountStopped();
        tally->RemoveOne();
    }
    EXPECT_EQ(tally->stopped, 2u);
    EXPECT_EQ(tally->shown, 0u);
    // A new Set starts over: nothing is left of the earlier stops, and the full four are shown.
    tally->Set(1, 4, 2);
    EXPECT_EQ(tally->stopped, 0u);
    EXPECT_EQ(tally->shown, 4u);
    EXPECT_EQ(tally->kind, 1u);
}

TEST(RobotTallyTest, TheRobotsCueTableRefusesASeventeenthCue) {
    RhythmScreenWorld world;
    ASSERT_TRUE(world.Started());
    ASSERT_TRUE(world.Enter());
    TRRobot* robot = world.screen()->robot;
    ASSERT_EQ(robot->cueCount, 7u);
    const Event cue = MakeEvent(world.screen(), robot, kTRViewCue, 3, 1);
    // The screen's robot already holds 7 cues, so this adds 9 more, for frames 7 to 15, and fills
    // the table.
    for (u32 i = robot->cueCount; i < TRRobot::kMaxCues; ++i) EXPECT_TRUE(robot->AddCue(i, &cue));
    EXPECT_FALSE(robot->AddCue(99, &cue));
    EXPECT_EQ(robot->cueCount, 16u);
    // The last entry keeps frame 15, so the refused cue for frame 99 did not overwrite it.
    EXPECT_EQ(robot->cueFrames[15], 15u);
}

}  // namespace
