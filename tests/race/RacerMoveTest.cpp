// A racer on the stage: how long a segment takes, where an obstacle slows it, which
// way it faces (and the mirrored frames and the Ny rider's anchor shifts that go with
// it), and when it swims.
#include <gtest/gtest.h>

#include "engine/display/ImageSet.h"
#include "engine/display/PixelFormat.h"
#include "engine/drawables/AnimatedImage.h"
#include "tests/race/RaceFixtures.h"

namespace {

// Each test builds a small map, starts a racer on it and steps the stage one frame at a time. The
// racer's own fields are then read to see what the segment worked out to.
class RacerMoveTest : public RaceStageTest {
  protected:
    // A one-path map from node 0 to node 1 over the points.
    void OnePath(std::vector<Point> points, i32 place = kNoPlace) {
        // Two nodes and one place are declared, so a path may name place 0 or, by default, none.
        MapText text(2, 1);
        text.AddPath(0, 1, std::move(points), place);
        map = text.Read(1, 6);
    }
    // Frames until the racer stands at p; -1 when it never does.
    int FramesToReach(Racer& racer, Point p, int limit = 100) {
        // The frame runs before the look, so the answer is at least 1 even for a racer that
        // already stands at p. The zero-length segment below relies on this.
        for (int n = 1; n <= limit; ++n) {
            Frame();
            if (racer.GetPosition() == p) return n;
        }
        return -1;
    }
    // Reads the flags of any frame of the racer's animation, whether or not it is the one showing.
    // The cast is unchecked, so the racer's image must be an AnimatedImage.
    static u16 FlagsOfFrame(Racer& racer, u32 frame) {
        return static_cast<AnimatedImage*>(racer.GetImage())->animation->GetImage(i32(frame))->flags;
    }
};

TEST_F(RacerMoveTest, ASegmentTakesAQuarterOfItsLengthInFrames) {
    struct Case {
        i16 length;
        int frames;
    };
    // The length is divided by 4 and rounded down, with a minimum of one frame: 41 pixels give 10,
    // while 3 and 0 pixels would give none and are raised to 1.
    for (const Case c : {Case{3, 1}, Case{4, 1}, Case{8, 2}, Case{41, 10}, Case{0, 1}}) {
        OnePath({{100, 100}, {i16(100 + c.length), 100}});
        Racer* racer = AddRacer(kBORider);
        racer->StartPath(0);
        EXPECT_EQ(racer->GetPosition(), (Point{100, 100}));
        EXPECT_EQ(FramesToReach(*racer, Point{i16(100 + c.length), 100}), c.frames) << "length " << c.length;
        // The field holds the segment's total, not a countdown, so it can still be read after the
        // arrival.
        EXPECT_EQ(racer->frames, u32(c.frames));
        EXPECT_EQ(racer->terrain, 0u);
        stage->RemoveDrawable(racer, 1);
    }
}

TEST_F(RacerMoveTest, ThePositionMovesInEvenStepsAlongASegment) {
    OnePath({{0, 0}, {40, -20}, {40, 0}});
    Racer* racer = AddRacer(kBORider);
    racer->StartPath(0);
    std::vector<Point> seen;
    // Sixteen frames are the 11 of the first segment and the 5 of the second, with none lost at
    // the corner.
    for (int i = 0; i < 16; ++i) {
        Frame();
        seen.push_back(racer->GetPosition());
    }
    // 44 pixels take 11 frames, then 20 take 5; each step is truncated toward the start.
    EXPECT_EQ(seen[0], (Point{3, -1}));
    // After 5 of 11 steps the exact point is (18.18, -9.09). Each position is worked out from the
    // segment's start; adding up truncated steps of (3, -1) would only have reached (15, -5).
    EXPECT_EQ(seen[4], (Point{18, -9}));
    EXPECT_EQ(seen[10], (Point{40, -20}));
    // The corner costs no frame: frame 12 already covers a fifth of the second segment, from -20
    // to -16.
    EXPECT_EQ(seen[11], (Point{40, -16}));
    EXPECT_EQ(seen[15], (Point{40, 0}));
}

TEST_F(RacerMoveTest, AnObstacleSlowsOnlyWhereItsArtLiesUnderTheMidpoint) {
    struct Case {
        const char* why;
        u32 kind;
        u32 terrain;
        i32 place;
        i16 midX;  // the segment runs 4 pixels either side of it at y = 120
        // Whether the racer's obstacle field points to the obstacle. This can be so without the
        // art being hit, as over the edge pixels.
        bool found;
        // Whether the terrain is recorded as met. It is recorded even for a rider whom it does not
        // slow.
        bool onArt;
        u32 frames;
    };
    // The obstacle stands at (200, 100): edge pixels in x 200..219, art in 220..239.
    const Case cases[] = {
        {"forest art slows the BO rider", kBORider, kTerrainForest, 0, 230, true, true, 6},
        {"forest art does not slow the Ny rider", kNyRider, kTerrainForest, 0, 230, true, true, 2},
        {"swamp art slows the Ny rider", kNyRider, kTerrainSwamp, 0, 230, true, true, 6},
        {"the obstacle's edge is not its art", kBORider, kTerrainForest, 0, 210, true, false, 2},
        {"beside the obstacle", kBORider, kTerrainForest, 0, 260, false, false, 2},
        {"a path that names no place", kBORider, kTerrainForest, kNoPlace, 230, false, false, 2},
    };
    for (const Case& c : cases) {
        AnimSprite* obstacle = AddObstacle(Point{200, 100}, c.terrain);
        EXPECT_EQ(obstacle->GetLayer(), 1100);
        // The segment is 8 pixels long, so it takes 2 frames at normal speed and three times that,
        // 6, when slowed. Its midpoint is (midX, 120).
        OnePath({{i16(c.midX - 4), 120}, {i16(c.midX + 4), 120}}, c.place);
        Racer* racer = AddRacer(c.kind);
        racer->StartPath(0);
        Frame();
        EXPECT_EQ(racer->frames, c.frames) << c.why;
        EXPECT_EQ(racer->obstacle == obstacle, c.found) << c.why;
        EXPECT_EQ(racer->terrain, c.onArt ? c.terrain : 0u) << c.why;
        EXPECT_EQ(racer->terrainMet[c.terrain], c.onArt ? 1 : 0) << c.why;
        // One frame of the segment was already used up by the checks above, so one less remains.
        EXPECT_EQ(FramesToReach(*racer, Point{i16(c.midX + 4), 120}), int(c.frames) - 1) << c.why;
        // Both go before the next case, since a leftover obstacle would stand on the same spot as
        // the new one. The racer goes first, so none is left pointing to a removed obstacle.
        stage->RemoveDrawable(racer, 1);
        stage->RemoveDrawable(obstacle, 1);
    }
}

TEST_F(RacerMoveTest, DirectionsOfSegments) {
    struct Case {
        i16 dx, dy;
        u32 direction;
    };
    // Directions count from 0 for down through 2 for right and 4 for up to 6 for left, with the
    // diagonals on the odd numbers; y grows downwards. A slope near an axis snaps to it, so (10,
    // 3) is plain right. A segment without length counts as left.
    const Case cases[] = {{0, 5, 0},  {0, -5, 4}, {-5, 0, 6}, {5, 0, 2},  {1, 1, 1},  {-1, -1, 5},
                          {1, -1, 3}, {-1, 1, 7}, {0, 0, 6},  {10, 3, 2}, {3, 10, 0}, {-3, -10, 4}};
    auto racer = BareRacer(kBORider, &map);
    for (const Case& c : cases) {
        racer->segmentStart = Point{50, 50};
        racer->target = Point{i16(50 + c.dx), i16(50 + c.dy)};
        EXPECT_EQ(racer->Direction(), c.direction) << c.dx << ", " << c.dy;
    }
}

TEST_F(RacerMoveTest, FacingMirrorsTheLeftwardFramesAndShiftsTheNyRider) {
    OnePath({{300, 300}, {320, 300}});
    Racer* ny = AddRacer(kNyRider);
    Racer* bo = AddRacer(kBORider);
    // An anchor other than zero shows that the shift is added to the rider's own anchor and does
    // not replace it.
    ny->SetAnchor(Point{2, 3});
    Frame();
    EXPECT_EQ(ny->savedAnchor, (Point{2, 3}));
    struct Case {
        i16 dx, dy;
        u32 direction;
        Point nyOffset;
    };
    const Case cases[] = {{0, 4, 0, {0, 0}},  {4, 4, 1, {0, 0}},   {4, 0, 2, {0, 0}},   {4, -4, 3, {0, 0}},
                          {0, -4, 4, {0, 0}}, {-4, -4, 5, {8, 0}}, {-4, 0, 6, {15, 0}}, {-4, 4, 7, {8, 0}}};
    // The same two racers go through the cases in turn, so a shift that piled up would show:
    // direction 6 after direction 5 must give an anchor x of 2 + 15 = 17, not 25.
    for (const Case& c : cases) {
        for (Racer* racer : {ny, bo}) {
            racer->segmentStart = Point{300, 300};
            racer->target = Point{i16(300 + c.dx), i16(300 + c.dy)};
            // Putting the racer back first makes the position check below measure UpdateFacing
            // alone.
            racer->MoveTo(Point{300, 300});
            racer->UpdateFacing();
            EXPECT_EQ(racer->direction, c.direction);
            EXPECT_EQ(racer->GetWantedSequence(), kRacerWalking + c.direction);
            const u16 flags = c.direction >= 5 ? kImageTransparent | kImageMirrored : kImageTransparent;
            EXPECT_EQ(FlagsOfFrame(*racer, 0), flags) << c.direction;
            // A second frame far from the first shows that the flags change throughout the
            // animation and not only on the frame in view.
            EXPECT_EQ(FlagsOfFrame(*racer, 78), flags) << c.direction;
            EXPECT_EQ(racer->GetPosition(), (Point{300, 300})) << "the anchor shift keeps the position";
        }
        Point anchor;
        ny->GetAnchor(&anchor);
        EXPECT_EQ(anchor, (Point{i16(2 + c.nyOffset.x), i16(3 + c.nyOffset.y)})) << c.direction;
        bo->GetAnchor(&anchor);
        EXPECT_EQ(anchor, (Point{0, 0}));
    }
    // Starting a sequence puts every frame back the right way round.
    ny->PlaySequence(kRacerStanding);
    // The last case faced direction 7, which had left the frames mirrored.
    EXPECT_EQ(FlagsOfFrame(*ny, 40), kImageTransparent);
}

TEST_F(RacerMoveTest, AStartedPathFacesItsFirstSegment) {
    MapText text(2, 1);
    text.AddPath(0, 1, {{100, 100}, {100, 140}, {60, 140}});
    map = text.Read(1, 6);
    Racer* racer = AddRacer(kBORider);
    racer->StartPath(0);
    EXPECT_EQ(racer->GetPlayingSequence(), kRacerWalking + 0) << "down";
    EXPECT_EQ(racer->node, 1u) << "the node it heads for";
    EXPECT_EQ(racer->reversed, 0);
    // From node 1 the same path runs backwards.
    racer->moving = 0;
    // The node became 1 as soon as the first run started, so with moving cleared the racer counts
    // as standing at the path's far end.
    racer->StartPath(0);
    EXPECT_EQ(racer->reversed, 1);
    EXPECT_EQ(racer->GetPosition(), (Point{60, 140}));
    EXPECT_EQ(racer->GetPlayingSequence(), kRacerWalking + 2) << "right, towards the middle point";
    EXPECT_EQ(racer->node, 0u);
    // No frame has run yet, so this is still the index of the point it stands on, the last of the
    // three.
    EXPECT_EQ(racer->point, 2);
}

TEST_F(RacerMoveTest, ARacerSwimsOnlyWithMostOfItsSwimmingFrameInTheLake) {
    // The lake covers (200, 200) to (240, 240); the swimming frame is 20 x 20 and its
    // corners and centre are tested at the position the segment starts from.
    struct Case {
        i16 startX;
        u16 sequence;
    };
    // From x 225 the frame spans 225 to 245: its two left corners and its centre at 235 are in the
    // lake, 3 of 5 points. From x 232 the centre falls at 242, outside, which leaves 2 of 5, so
    // the racer walks.
    for (const Case c : {Case{225, kRacerSwimming + 2}, Case{232, kRacerWalking + 2}}) {
        AnimSprite* lake = AddObstacle(Point{200, 200}, kTerrainLake);
        // The midpoint, at x 230 or 237, lies in the lake both times. The terrain and the slowing
        // are therefore the same in both cases and only the sequence differs.
        OnePath({{c.startX, 205}, {i16(c.startX + 10), 205}}, 0);
        Racer* racer = AddRacer(kNyRider);
        racer->directionOffsets = 0;
        racer->StartPath(0);
        Frame();
        EXPECT_EQ(racer->terrain, kTerrainLake);
        // A length of 10 gives 2 frames, tripled to 6.
        EXPECT_EQ(racer->frames, 6u) << "the Ny rider is slow in water";
        EXPECT_EQ(racer->GetWantedSequence(), c.sequence) << "from x " << c.startX;
        EXPECT_LT(racer->GetFrame(), 31u) << "the swimming frame is only measured";
        stage->RemoveDrawable(racer, 1);
        stage->RemoveDrawable(lake, 1);
    }
}

}  // namespace
