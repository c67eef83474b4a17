/*
 * Builds the inputs of the race tests: map text, seeded draws, racers, and a stage on a
 * hand-driven clock. Paths added to a MapText are written out as file text and go through ReadMap,
 * so a map made here is parsed like any map file. RaceStageTest registers its animations before a
 * racer or obstacle asks for them by name, then moves the clock and ticks the stage together.
 * Notifications land in its log, whose growth ends a FramesToEvent wait.
 */
#include "tests/race/RaceFixtures.h"

#include <cmath>

#include "engine/core/EventDispatcher.h"
#include "engine/core/TextReader.h"
#include "engine/drawables/AnimatedImage.h"
#include "tools/lib/AnimationPacker.h"

MapText::MapText(u32 nodes, u32 placeCount, u32 art) : trackArt(art), places(placeCount), nodePaths(nodes) {}

u32 MapText::AddPath(u32 a, u32 b, std::vector<Point> points, i32 placeA, i32 placeB) {
    const u32 index = u32(paths.size());
    paths.push_back(Path{a, b, std::move(points), placeA, placeB});
    nodePaths[a].push_back(index);
    // A path from a node back to itself is listed once, not twice.
    if (b != a) nodePaths[b].push_back(index);
    return index;
}

std::string MapText::Text() const {
    std::string t =
        std::to_string(trackArt) + ", " + std::to_string(places) + ", " + std::to_string(nodePaths.size()) + ",\n";
    // A node with paths 0 and 2 gives "0, 2, 0, 2,": art frame, count, then the paths. The count
    // is taken from the list, so it still matches after a test edits the list.
    for (const std::vector<u32>& list : nodePaths) {
        t += "0, " + std::to_string(list.size());
        for (u32 p : list) t += ", " + std::to_string(p);
        t += ",\n";
    }
    t += std::to_string(paths.size()) + ",\n";
    for (size_t i = 0; i < paths.size(); ++i) {
        const Path& p = paths[i];
        t += std::to_string(p.a) + ", " + std::to_string(p.b) + ", " + std::to_string(i) + ", " +
             std::to_string(p.placeA) + ", " + std::to_string(p.placeB) + ", " + std::to_string(p.points.size());
        for (const Point& pt : p.points) t += ", " + std::to_string(pt.x) + ", " + std::to_string(pt.y);
        t += ",\n";
    }
    return t;
}

RaceMap MapText::Read(u32 level, u32 mapNumber) const {
    RaceMap map;
    map.level = level;
    map.mapNumber = mapNumber;
    // ASSERT cannot be used in a function that returns a value, so a failed read is recorded and
    // the map is returned all the same.
    EXPECT_TRUE(ReadMapText(map, Text())) << Text();
    return map;
}

bool ReadMapText(RaceMap& map, const std::string& text) {
    TextReader reader(reinterpret_cast<const u8*>(text.data()), u32(text.size()));
    return map.ReadMap(reader);
}

u32 NextSeed(u32 seed) { return seed * 1103515245u + 12345u; }

u32 ExpectedDraw(u32 seed, u32 n) {
    // Rounding to float can lift a fraction just below 1 to 1.0. A step to 0xFFFFFFFF with n = 4
    // then gives 4, which the last line clamps to 3.
    const float fraction = float(double(NextSeed(seed)) / 4294967296.0);
    const u32 r = u32(std::trunc(double(fraction) * n));
    return r == n ? n - 1 : r;
}

std::unique_ptr<Racer> BareRacer(u32 kind, RaceMap* map) {
    return std::make_unique<Racer>(kind, map, RacerSequenceTable(kind), nullptr, false, nullptr, 2000);
}

namespace {
AnimationFrameSpec Frame(u32 w, u32 h, u8 fill) {
    AnimationFrameSpec f;
    f.image = IndexImage(w, h, fill);
    f.format = 4;
    return f;
}

std::vector<u8> RacerAnimation() {
    AnimationSpec spec;
    for (u32 i = 0; i <= 78; ++i) {
        const bool swimming = i >= 31 && i <= 63;
        // Fills run from 10 to 88, a different value for each frame.
        spec.frames.push_back(Frame(swimming ? 20 : 8, swimming ? 20 : 8, u8(10 + i)));
    }
    return PackAnimation(spec).bytes;
}

std::vector<u8> ObstacleAnimation() {
    AnimationSpec spec;
    for (u32 t = 1; t <= 4; ++t) {
        AnimationFrameSpec f = Frame(40, 40, kSolidPixel);
        for (u32 y = 0; y < 40; ++y) {
            for (u32 x = 0; x < 20; ++x) f.image.At(x, y) = kEdgePixel;
        }
        spec.frames.push_back(f);
    }
    return PackAnimation(spec).bytes;
}
}  // namespace

RaceStageTest::RaceStageTest() {
    AddResource(FourCC("ANMC"), "Racer.amc", RacerAnimation());
    AddResource(FourCC("ANMC"), "Obstacle.amc", ObstacleAnimation());
    stage = std::make_unique<Stage>(12, nullptr);
    app->dispatcher->AddHandler(&log);
    SetMs(now);
}

RaceStageTest::~RaceStageTest() {
    // The log dies with this object, so the dispatcher must let go of it here.
    stage.reset();
    app->dispatcher->RemoveHandler(&log);
}

Racer* RaceStageTest::AddRacer(u32 kind, u32 eventType) {
    auto* racer = new Racer(kind, &map, RacerSequenceTable(kind), new AnimatedImage(FourCC("ANMC"), "Racer.amc"), true,
                            nullptr, i16(2001 + kind));
    racer->doneEvent.type = eventType;
    stage->AddDrawable(racer, 1);
    return racer;
}

AnimSprite* RaceStageTest::AddObstacle(Point at, u32 terrain) {
    auto* obstacle = new AnimSprite(FourCC("ANMC"), "Obstacle.amc", &at, i16(1000 + at.y));
    // Terrains count from 1 and frames from 0; terrain 0 would wrap to a huge frame number.
    obstacle->SetFrame(terrain - 1);
    obstacle->SetUserValue(terrain);
    stage->AddDrawable(obstacle, 1);
    return obstacle;
}

void RaceStageTest::Frame() {
    // Just over the 83.3 ms that a frame lasts at 12 a second.
    now += 84;
    SetMs(now);
    stage->Tick();
}

int RaceStageTest::FramesToEvent(int limit) {
    // Only growth counts, so older events are ignored, but a notification from any racer ends the
    // wait.
    const size_t before = log.events.size();
    for (int n = 1; n <= limit; ++n) {
        Frame();
        if (log.events.size() > before) return n;
    }
    return -1;
}
