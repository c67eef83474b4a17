#pragma once
// One of the two riders of a race: a sequence sprite that runs the paths of the race
// map one stage frame at a time, slows down where an obstacle's art lies under a
// segment, faces one of eight directions and tells the race screen when it starts a
// path, reaches an intersection or finishes. The player's racer is started path by
// path; the computer's racer follows a whole route, waiting at the start and at every
// intersection for a time that shortens with the level.
#include "engine/core/Geometry.h"
#include "engine/drawables/SequenceSprite.h"
#include "game/race/model/RaceMap.h"
#include "game/race/model/RouteRecord.h"

// Sequence ids of both riders' tables.
constexpr u16 kRacerStanding = 0;
constexpr u16 kRacerWalking = 1;   // + direction
constexpr u16 kRacerSwimming = 9;  // + direction
constexpr u16 kRacerLosingOnLand = 17;
constexpr u16 kRacerLosingInLake = 18;
constexpr u16 kRacerFinishing = 19;  // then celebrating
constexpr u16 kRacerCelebrating = 20;

// The notifications' types the race screen gives the two racers.
constexpr u32 kComputerRacerEvent = 400;
constexpr u32 kPlayerRacerEvent = 401;

// The layers the race screen keeps its obstacle sprites in.
constexpr u16 kObstacleFirstLayer = 1000;
constexpr u16 kObstacleLastLayer = 1480;

// Directions: 0 down, then clockwise seen on screen: 1 down-right, 2 right, 3 up-right,
// 4 up, 5 up-left, 6 left, 7 down-left.
constexpr u32 kDirectionCount = 8;

class Racer : public SequenceSprite {
  public:
    // The table is the caller's (see RacerSequenceTable); the map is the screen's.
    Racer(u32 kind, RaceMap* map, const u16* table, AnimationBase* image, bool owned, const Point* position, i16 layer);

    // Stops running and following; the animation stops on its frame. A pending wait is
    // kept but no longer counts.
    void StopRacing();
    // Stopped at node 0 with no terrain met.
    void ResetToStart();
    // Follows the route ChooseRoute picked, after the level's start wait. An empty
    // route leaves the racer standing.
    void StartRoute();
    // Runs a path from the racer's node to its other end.
    void StartPath(u32 path);
    // Whether the player may start the path here: never while following a route.
    bool IsPathAtNode(u32 path) const;

    // The sequence step, then the wait, the segment step and the facing.
    void Animate(Stage* stage) override;
    // Every frame unmirrored first.
    void PlaySequence(u16 id) override;
    // The engine sends the done event at the end of every play-once sequence and glide;
    // the racer's own notifications go through Notify alone.
    void SendDoneEvent(EventHandler* to) override;

    // The facing of the current segment, and the sequence and mirroring that go with it.
    void UpdateFacing();
    u32 Direction() const;

    // Fills the best route and the route to follow (chosen by the map's level from the
    // routes found from the start), one draw from the shared seed. With no route both
    // are empty.
    void ChooseRoute();
    // The pixels still to run to the finish along the cheapest route.
    u32 DistanceLeft();
    // Every route extending `record` from node `from` to node `to`, priced for this
    // rider; returns how many were added.
    u32 EnumerateRoutes(u32 from, u32 to, RouteList& list, const RouteRecord& record);

    u32 kind;
    RaceMap* map;
    u32 node = 0;
    u32 terrain = kTerrainNone;
    Sprite* obstacle = nullptr;
    u8 following = 0;
    RouteRecord route;
    u8 waiting = 0;
    u32 wait = 0;
    u32 step = 0;
    RouteRecord bestRoute;
    u8 terrainMet[8] = {};
    u8 moving = 0;
    i32 path = -1;
    i32 point = 0;
    Point target{0, 0};
    Point segmentStart{0, 0};
    u32 frames = 0;
    u32 frame = 0;
    u8 reversed = 0;
    u32 direction = 0;
    u8 anchorSaved = 0;
    Point savedAnchor{0, 0};
    u8 directionOffsets = 0;  // the Ny rider's frames need shifting when they face left

  private:
    // Sends the racer's event record, when its type is set.
    void Notify();
    void SaveAnchor();
    void ApplyDirectionOffset(u32 d);
    // Draw flags for every frame of the animation.
    void SetFrameFlags(u16 flags);
    // Frames a wait at an intersection, or at the start, takes at the map's level.
    u32 WaitFrames(bool atStart) const;

    // One tick of a running path.
    void StepPath(Stage* stage);
    void ArriveAtPathEnd();
    void BeginSegment(Stage* stage);
    // Whether the segment about to be run is the last of the route.
    bool IsFinalSegment() const;
    // The obstacle under the segment's midpoint and its terrain, which slows the segment.
    void CheckTerrain(Stage* stage);
    // Whether enough of the swimming frame lies in the lake.
    bool SwimsAt(u32 d);

    const RacePath& Path() const { return map->paths[path]; }
};

// The sequence table of a rider kind, in the engine's table format and the machine's
// word order.
const u16* RacerSequenceTable(u32 kind);
