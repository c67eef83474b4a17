// The computer's racer following its route: the waits at the start and at every
// intersection by level, the notifications at each path start, at the route's final
// segment and at the finish, and what each racer plays when it arrives. The player's
// racer is steered only through the paths at its node.
#include <gtest/gtest.h>

#include "tests/race/RaceFixtures.h"

namespace {

class RacerNotifyTest : public RaceStageTest {
  protected:
    // Node 0 to node 1 to node 2 (the finish): the second path as given.
    void TwoPaths(u32 level, u32 mapNumber, MapText::Path second) {
        MapText text(3);
        text.AddPath(0, 1, {{0, 0}, {8, 0}});
        text.AddPath(second.a, second.b, second.points);
        map = text.Read(level, mapNumber);
    }
    Racer* Computer() {
        Racer* racer = AddRacer(kBORider, kComputerRacerEvent);
        racer->ChooseRoute();
        EXPECT_EQ(racer->route.pathCount, 2u);
        racer->StartRoute();
        return racer;
    }
    // Frames until the racer arrives at a node and starts its wait there.
    int FramesToWait(Racer& racer, int limit = 100) {
        for (int n = 1; n <= limit; ++n) {
            Frame();
            if (racer.waiting) return n;
        }
        return -1;
    }
};

const MapText::Path kForward{1, 2, {{8, 0}, {16, 0}, {24, 0}}, kNoPlace, kNoPlace};
const MapText::Path kBackwardPair{2, 1, {{40, 0}, {8, 0}}, kNoPlace, kNoPlace};

TEST_F(RacerNotifyTest, TheComputerWaitsAtTheStartAndAtIntersectionsByLevel) {
    struct Case {
        u32 level, mapNumber;
        int start, intersection;
    };
    for (const Case c :
         {Case{0, 2, 36, 18}, Case{1, 6, 24, 12}, Case{2, 10, 12, 6}, Case{3, 12, 6, 3}, Case{3, 1, 36, 18}}) {
        TwoPaths(c.level, c.mapNumber, kForward);
        Racer* racer = Computer();
        EXPECT_FALSE(racer->moving);
        EXPECT_EQ(FramesToEvent(), c.start) << "level " << c.level << " map " << c.mapNumber;
        EXPECT_TRUE(racer->moving);
        EXPECT_EQ(racer->path, 0);
        ASSERT_GT(FramesToWait(*racer), 0);
        EXPECT_EQ(racer->GetPlayingSequence(), kRacerStanding);
        EXPECT_EQ(FramesToEvent(), c.intersection) << "level " << c.level << " map " << c.mapNumber;
        EXPECT_EQ(racer->path, 1);
        stage->RemoveDrawable(racer, 1);
        log.events.clear();
    }
}

TEST_F(RacerNotifyTest, TheComputerNotifiesPathStartsTheFinalSegmentAndTheFinish) {
    for (const MapText::Path& second : {kForward, kBackwardPair}) {
        TwoPaths(3, 12, second);
        Racer* racer = Computer();
        const bool backwards = second.a == 2;
        std::vector<int> at;
        for (int n = 0; n < 4; ++n) at.push_back(FramesToEvent());
        EXPECT_EQ(FramesToEvent(60), -1) << "four notifications in all";
        ASSERT_EQ(log.events.size(), 4u);
        for (const Event& e : log.events) {
            EXPECT_EQ(e.type, kComputerRacerEvent);
            EXPECT_EQ(e.param, intptr_t(racer));
        }
        // The start wait; the first path (2 frames) and the intersection's wait; then
        // the first segment of the second path at once when it is the final one.
        EXPECT_EQ(at[0], 6);
        EXPECT_EQ(at[1], 3 + 3);
        EXPECT_EQ(at[2], backwards ? 1 : 1 + 2);
        EXPECT_EQ(at[3], backwards ? 8 : 2);
        EXPECT_FALSE(racer->following);
        EXPECT_EQ(racer->node, 2u);
        stage->RemoveDrawable(racer, 1);
        log.events.clear();
    }
}

TEST_F(RacerNotifyTest, AtTheFinishTheComputerCelebrates) {
    TwoPaths(3, 12, kBackwardPair);
    Racer* racer = Computer();
    for (int n = 0; n < 4; ++n) FramesToEvent();
    EXPECT_EQ(racer->GetPlayingSequence(), kRacerFinishing);
    Frames(8);
    EXPECT_EQ(racer->GetPlayingSequence(), kRacerCelebrating);
    Frames(40);
    EXPECT_EQ(racer->GetPlayingSequence(), kRacerCelebrating);
    EXPECT_TRUE(racer->IsPlaying());
    EXPECT_EQ(log.events.size(), 4u) << "the end of a play-once sequence sends nothing";
}

TEST_F(RacerNotifyTest, ThePlayersRacerCelebratesOnlyAtTheFinish) {
    TwoPaths(1, 6, kForward);
    Racer* racer = AddRacer(kNyRider);
    EXPECT_TRUE(racer->IsPathAtNode(0));
    EXPECT_FALSE(racer->IsPathAtNode(1));
    racer->StartPath(0);
    EXPECT_EQ(FramesToEvent(), 3);
    EXPECT_EQ(log.events.back().type, kPlayerRacerEvent);
    EXPECT_EQ(racer->GetPlayingSequence(), kRacerStanding);
    EXPECT_TRUE(racer->IsPathAtNode(0)) << "both paths touch node 1";
    EXPECT_TRUE(racer->IsPathAtNode(1));
    EXPECT_EQ(FramesToEvent(20), -1) << "standing sends nothing";

    racer->StartPath(1);
    EXPECT_EQ(FramesToEvent(), 5);
    EXPECT_EQ(racer->GetPlayingSequence(), kRacerFinishing);
    Frames(6);
    EXPECT_EQ(racer->GetPlayingSequence(), kRacerCelebrating);
    EXPECT_EQ(FramesToEvent(40), -1);
}

TEST_F(RacerNotifyTest, ClicksNeverSteerTheComputer) {
    TwoPaths(0, 2, kForward);
    Racer* racer = Computer();
    EXPECT_FALSE(racer->IsPathAtNode(0));
    racer->ResetToStart();
    EXPECT_TRUE(racer->IsPathAtNode(0));
    EXPECT_EQ(FramesToEvent(60), -1) << "a pending wait no longer counts";
}

TEST_F(RacerNotifyTest, WithoutARouteTheComputerStands) {
    MapText text(3);
    text.AddPath(0, 1, {{0, 0}, {8, 0}});
    map = text.Read(2, 10);
    Racer* racer = AddRacer(kBORider, kComputerRacerEvent);
    racer->route.pathCount = 1;
    racer->ChooseRoute();
    EXPECT_EQ(racer->route.pathCount, 0u);
    racer->StartRoute();
    EXPECT_FALSE(racer->following);
    EXPECT_EQ(FramesToEvent(60), -1);
    EXPECT_FALSE(racer->moving);
}

}  // namespace
