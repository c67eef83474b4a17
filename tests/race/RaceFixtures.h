#pragma once
// What the race tests share: map files written from a few paths, the shared seed's
// draws worked out independently, and a bare headless stage at 12 frames a second
// with fixture racer and obstacle animations.
#include <memory>
#include <string>
#include <vector>

#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/Stage.h"
#include "game/race/model/Racer.h"
#include "tests/drawables/DrawablesFixture.h"

// A map file's text, written from paths added one by one. Each path joins the path
// lists of both its nodes in the order the paths are added, unless a test sets the
// lists itself.
class MapText {
  public:
    explicit MapText(u32 nodes, u32 places = 0, u32 trackArt = 1);
    // Returns the path's index.
    u32 AddPath(u32 a, u32 b, std::vector<Point> points, i32 placeA = kNoPlace, i32 placeB = kNoPlace);
    std::string Text() const;
    // The text read into a map (a failed read fails the test).
    RaceMap Read(u32 level = 0, u32 mapNumber = 2) const;

    struct Path {
        u32 a, b;
        std::vector<Point> points;
        i32 placeA, placeB;
    };
    u32 trackArt;
    u32 places;
    std::vector<std::vector<u32>> nodePaths;
    std::vector<Path> paths;
};

// Reads text into the map as a map file.
bool ReadMapText(RaceMap& map, const std::string& text);

// The shared generator's draw below n from a seed, worked out apart from the engine.
u32 ExpectedDraw(u32 seed, u32 n);
u32 NextSeed(u32 seed);

// A racer with no pictures, for the route tests.
std::unique_ptr<Racer> BareRacer(u32 kind, RaceMap* map);

// A stage at 12 frames a second with a fixture racer animation ('ANMC' "Racer.amc":
// walking frames of 8 x 8, swimming frames of 20 x 20) and obstacle animation
// ("Obstacle.amc": four 40 x 40 frames whose left half holds the edge value 2 and
// right half the value 9).
class RaceStageTest : public DrawablesTest {
  protected:
    RaceStageTest();
    ~RaceStageTest() override;

    // A racer on the stage (owned by it), its notifications going to the log.
    Racer* AddRacer(u32 kind, u32 eventType = kPlayerRacerEvent);
    // An obstacle at its top + 1000, tagged with its terrain and showing that frame.
    AnimSprite* AddObstacle(Point at, u32 terrain);
    // One stage frame.
    void Frame();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Frames until the racer's next notification; the count, or -1 after `limit`.
    int FramesToEvent(int limit = 400);

    RaceMap map;
    std::unique_ptr<Stage> stage;
    EventLog log;
    u32 now = 1000;
};

constexpr u8 kEdgePixel = 2;
constexpr u8 kSolidPixel = 9;
