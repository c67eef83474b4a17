// The race's thirteen maps in the test set, read through the race model and laid out
// on a headless stage with the set's own track sprites, as the race screen places
// them: every map reads, reaches its finish by a bounded number of routes, and its
// art lines up with the paths the racers run and click.
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/TextReader.h"
#include "engine/display/ImageSet.h"
#include "engine/display/ResourceImage.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/Stage.h"
#include "game/race/model/Racer.h"
#include "game/race/model/RouteRecord.h"
#include "tests/drawables/DrawablesFixture.h"
#include "tools/data/recipes/RaceMaps.h"

namespace {

constexpr u32 kMaxRoutes = 184;
constexpr u8 kLastEdgePixel = 3;

std::string Art(u32 track, const std::string& what) { return "RA_" + std::to_string(track) + what; }

class RaceSetTest : public DrawablesTest {
  protected:
    RaceSetTest() {
        main_ = std::make_unique<PackedResFile>((std::string(VINTREL_DATA_TEST_DIR) + "/Demo.dat").c_str());
        EXPECT_EQ(resources->AddLibrary(main_.get()), 0);
        stage_ = std::make_unique<Stage>(12, nullptr);
    }
    ~RaceSetTest() override {
        stage_.reset();
        resources->RemoveLibrary(main_.get());
    }

    static RaceMap ReadMap(u32 number) {
        RaceMap map;
        map.mapNumber = number;
        const std::string name = "RA_" + std::to_string(number) + "Map.txt";
        TextReader reader(kRaceMapType, name.c_str());
        EXPECT_TRUE(map.ReadMap(reader)) << name;
        return map;
    }

    // The top of the screen's panel, which the track must not run under.
    static i16 PanelTop() {
        DrawableImage panel(FourCC("BMPC"), "RA_Interface.bmc");
        EXPECT_FALSE(IsEmptyRect(*panel.GetBounds())) << "the panel reads";
        return panel.GetBounds()->top;
    }

    // A sprite of the set's animation showing `frame`; layered by its top + 1000 when
    // asked, as obstacles and scenery are.
    AnimSprite* Place(const std::string& name, u32 frame, i16 layer, bool byTop = false) {
        // No position: the animation stands where its placement puts it.
        auto* sprite = new AnimSprite(FourCC("ANMC"), name.c_str(), nullptr, layer);
        EXPECT_NE(sprite->GetImage(), nullptr) << name;
        sprite->SetFrame(frame);
        if (byTop) {
            const i16 top = sprite->GetBounds()->top;
            delete sprite;
            sprite = new AnimSprite(FourCC("ANMC"), name.c_str(), nullptr, i16(1000 + top));
            sprite->SetFrame(frame);
        }
        stage_->AddDrawable(sprite, 1);
        return sprite;
    }

    // The value of the sprite's frame under a screen point; 0 outside it.
    static u8 PixelAt(AnimSprite* sprite, Point at) {
        if (!sprite->HitTest(&at)) return 0;
        auto* anim = dynamic_cast<AnimatedImage*>(sprite->GetImage());
        auto* picture = anim ? dynamic_cast<ResourceImage*>(anim->animation->GetImage(-1)) : nullptr;
        if (!picture) return 0;
        Point offset;
        anim->GetFrameOffset(&offset, -1);
        const Rect* bounds = sprite->GetBounds();
        const Point inFrame{i16(at.x - bounds->left - offset.x), i16(at.y - bounds->top - offset.y)};
        u8 value = 0;
        return picture->GetPixel(&inFrame, &value) == 0 ? value : 0;
    }

    void Clear() {
        stage_.reset();
        stage_ = std::make_unique<Stage>(12, nullptr);
    }

    std::unique_ptr<PackedResFile> main_;
    std::unique_ptr<Stage> stage_;
};

Point At(const RacePoint& p) { return {p.x, p.y}; }
Point Midpoint(const RacePath& path, u32 i) {
    return {i16((i32(path.points[i - 1].x) + path.points[i].x) / 2),
            i16((i32(path.points[i - 1].y) + path.points[i].y) / 2)};
}

TEST_F(RaceSetTest, EveryMapReadsAndReachesItsFinishByABoundedNumberOfRoutes) {
    for (u32 number = 1; number <= kRaceMapCount; ++number) {
        SCOPED_TRACE("map " + std::to_string(number));
        RaceMap map = ReadMap(number);
        ASSERT_GE(map.nodeCount, 2u);
        EXPECT_EQ(map.trackArt, number);
        RouteList list(&RouteRecord::CostNotGreater);
        RouteRecord start;
        start.visited[0] = 1;
        const u32 routes = FindRoutes(map, kNyRider, 0, map.FinishNode(), list, start);
        EXPECT_GE(routes, 1u);
        EXPECT_LE(routes, kMaxRoutes);
    }
}

TEST_F(RaceSetTest, TheFirstMapHoldsSixPlacesThreeOfThemOnOneStretch) {
    const RaceMap map = ReadMap(1);
    EXPECT_EQ(map.placeCount, 6u);
    // Places 3 to 5 share a terrain: they lie on the paths of one stage, so every
    // route meets exactly one of them; 0 to 2 lie on the paths of another.
    std::set<u32> stretchNodes, apartNodes;
    for (u32 i = 0; i < map.pathCount; ++i) {
        const RacePath& p = map.paths[i];
        if (p.placeA >= 3) stretchNodes.insert(p.nodeA * 100 + p.nodeB);
        if (p.placeA >= 0 && p.placeA < 3) apartNodes.insert(p.nodeA * 100 + p.nodeB);
    }
    EXPECT_EQ(stretchNodes.size(), 1u);
    EXPECT_EQ(apartNodes.size(), 1u);
    EXPECT_NE(*stretchNodes.begin(), *apartNodes.begin());
}

TEST_F(RaceSetTest, PathsAndNodesAgree) {
    for (u32 number = 1; number <= kRaceMapCount; ++number) {
        SCOPED_TRACE("map " + std::to_string(number));
        const RaceMap map = ReadMap(number);
        std::vector<Point> nodeAt(map.nodeCount, Point{-1, -1});
        for (u32 n = 0; n < map.nodeCount; ++n) {
            std::set<u32> listed(map.nodes[n].paths, map.nodes[n].paths + map.nodes[n].pathCount), touching;
            for (u32 i = 0; i < map.pathCount; ++i) {
                if (map.paths[i].nodeA == n || map.paths[i].nodeB == n) touching.insert(i);
            }
            EXPECT_EQ(listed, touching) << "node " << n;
        }
        for (u32 i = 0; i < map.pathCount; ++i) {
            const RacePath& p = map.paths[i];
            const std::pair<u32, Point> ends[] = {{p.nodeA, At(p.points[0])},
                                                  {p.nodeB, At(p.points[p.pointCount - 1])}};
            for (const auto& [node, point] : ends) {
                if (nodeAt[node].x < 0) nodeAt[node] = point;
                EXPECT_EQ(nodeAt[node], point) << "path " << i << " misses node " << node;
            }
        }
    }
}

TEST_F(RaceSetTest, TheArtLinesUpWithThePaths) {
    for (u32 number = 1; number <= kRaceMapCount; ++number) {
        SCOPED_TRACE("map " + std::to_string(number));
        const RaceMap map = ReadMap(number);
        const u32 t = map.trackArt;
        AnimSprite* over = Place(Art(t, "Track.amc"), 0, 3499);
        AnimSprite* scenery = Place(Art(t, "Track.amc"), 1, 0, true);
        std::vector<AnimSprite*> hilites, nodes;
        for (u32 i = 0; i < map.pathCount; ++i)
            hilites.push_back(Place(Art(t, "Hilites.amc"), map.paths[i].artFrame, 1500));
        for (u32 n = 0; n < map.nodeCount; ++n)
            nodes.push_back(Place(Art(t, "Intersections.amc"), map.nodes[n].artFrame, 1600));
        for (u32 i = 0; i < map.pathCount; ++i) {
            const RacePath& p = map.paths[i];
            for (u32 k = 0; k < p.pointCount; ++k) {
                EXPECT_GT(PixelAt(hilites[i], At(p.points[k])), 0) << "path " << i << " point " << k;
                EXPECT_EQ(PixelAt(over, At(p.points[k])), 0) << "path " << i << " point " << k;
                if (k == 0) continue;
                EXPECT_EQ(PixelAt(over, Midpoint(p, k)), 0) << "path " << i << " segment " << k;
                if (p.placeA != kNoPlace) {
                    EXPECT_EQ(PixelAt(scenery, Midpoint(p, k)), 0) << "path " << i << " segment " << k;
                }
            }
        }
        for (u32 n = 0; n < map.nodeCount; ++n) {
            const RacePath& first = map.paths[map.nodes[n].paths[0]];
            const RacePoint& at = first.nodeA == n ? first.points[0] : first.points[first.pointCount - 1];
            EXPECT_GT(PixelAt(nodes[n], At(at)), 0) << "node " << n;
        }
        for (Sprite* s : {static_cast<Sprite*>(over), static_cast<Sprite*>(scenery)}) {
            EXPECT_LE(s->GetBounds()->bottom, PanelTop());
        }
        Clear();
    }
}

// Every place slows the racer in each of its terrains: the stage's search over the
// obstacle layers finds the place's own sprite, with its art and not its soft edge,
// under a segment midpoint of every path naming it, and never another place's.
TEST_F(RaceSetTest, EveryPlaceLiesUnderItsPathsInEveryTerrain) {
    for (u32 number = 1; number <= kRaceMapCount; ++number) {
        const RaceMap map = ReadMap(number);
        for (u32 terrain = kTerrainForest; terrain <= kTerrainSwamp; ++terrain) {
            SCOPED_TRACE("map " + std::to_string(number) + " terrain " + std::to_string(terrain));
            std::vector<AnimSprite*> places;
            for (u32 i = 0; i < map.placeCount; ++i) {
                places.push_back(
                    Place(Art(map.trackArt, std::to_string(i + 1) + "Obstacles.amc"), terrain - 1, 0, true));
                places.back()->SetUserValue(terrain);
                EXPECT_LE(places.back()->GetBounds()->bottom, PanelTop());
            }
            Place(Art(map.trackArt, "Track.amc"), 1, 0, true);
            for (u32 i = 0; i < map.pathCount; ++i) {
                const RacePath& p = map.paths[i];
                if (p.placeA == kNoPlace) continue;
                bool slowed = false;
                for (u32 k = 1; k < p.pointCount; ++k) {
                    const Point mid = Midpoint(p, k);
                    Sprite* found = stage_->FindDrawableAt(&mid, kObstacleFirstLayer, kObstacleLastLayer);
                    if (found == places[p.placeA] && PixelAt(places[p.placeA], mid) > kLastEdgePixel) slowed = true;
                    for (u32 other = 0; other < places.size(); ++other) {
                        if (i32(other) == p.placeA) continue;
                        EXPECT_EQ(PixelAt(places[other], mid), 0) << "path " << i << " under place " << other;
                    }
                }
                EXPECT_TRUE(slowed) << "path " << i << " place " << p.placeA;
            }
            Clear();
        }
    }
}

// The rider the player rides at a level's race, as the race screen chooses it.
bool PlayerRidesNy(u32 level, u32 race) {
    if (level == 1) return false;
    if (level == 2) return race <= 4;
    if (level == 3) return race % 2 == 0;
    return true;
}

// Whether a race is fair enough to run: the player's cheapest route clearly cheaper
// than the computer's, by the screen's margin for the level.
bool IsFairRace(RaceMap& map, u32 level, u32 race, u32 seed) {
    map.LoadRaceMap(level, race, seed);
    map.PlaceObstacles();
    const bool ny = PlayerRidesNy(level, race);
    Racer player(ny ? kNyRider : kBORider, &map, RacerSequenceTable(ny ? kNyRider : kBORider), nullptr, false, nullptr,
                 2000);
    Racer computer(ny ? kBORider : kNyRider, &map, RacerSequenceTable(ny ? kBORider : kNyRider), nullptr, false,
                   nullptr, 2000);
    player.ChooseRoute();
    computer.ChooseRoute();
    const double margin = level <= 1 ? double(0.9f) : double(0.95f);
    return player.bestRoute.cost < u32(double(computer.bestRoute.cost) * margin);
}

// A map that rarely gives a fair race would keep the screen drawing new seeds.
TEST_F(RaceSetTest, EveryMapGivesFairRacesOften) {
    constexpr u32 kSeedsPerMap = 200;
    for (u32 level = 0; level < 4; ++level) {
        std::map<u32, std::pair<u32, u32>> drawn;  // map number: seeds, fair races
        const u32 maps = level == 0 ? 5 : 4;
        auto done = [&] {
            u32 full = 0;
            for (const auto& d : drawn) full += d.second.first >= kSeedsPerMap ? 1 : 0;
            return full == maps;
        };
        for (u32 s = 1; !done(); ++s) {
            ASSERT_LT(s, 100000u) << "level " << level;
            const u32 seed = (s * 2654435761u) & 0x7fffffffu;
            RaceMap map;
            const bool fair = IsFairRace(map, level, s % 10, seed);
            auto& [seeds, fairRaces] = drawn[map.mapNumber];
            if (seeds >= kSeedsPerMap) continue;
            ++seeds;
            fairRaces += fair ? 1 : 0;
        }
        for (const auto& [number, counts] : drawn) {
            EXPECT_GE(counts.second * 4, counts.first) << "level " << level << " map " << number;
        }
    }
}

}  // namespace
