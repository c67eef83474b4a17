// The race's map files and each map's track art, all drawn from the map's own
// record: the ground under the paths, scenery that keeps clear of them, each path and
// its wider glow band, the intersections, the four terrains of every obstacle place
// and, on the first maps, a waterfall.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/data/lib/DataBuild.h"
#include "tools/data/recipes/RaceMaps.h"
#include "tools/data/recipes/Recipes.h"

namespace {

constexpr u8 kEarth = 10, kPath = 11, kStone = 12, kStoneEdge = 13, kLeaf = 14, kLeafDark = 15, kTrunk = 16;
constexpr u8 kWater = 17, kWaterLight = 18, kRock = 19, kSnow = 20, kMud = 21, kReed = 22;
constexpr u8 kGlow = 10;
constexpr u8 kFall = 10;  // kFall .. kFall + 3

constexpr i16 kPathRadius = 2, kHiliteRadius = 6, kEarthRadius = 8;
constexpr i16 kNodeSize = 24;
constexpr i16 kPlaceWidth = 64, kPlaceHeight = 48;
// How far scenery and the falls keep from every path.
constexpr double kClearance = 34;

// The track's colours, one entry each.
constexpr struct {
    u8 index;
    Rgb colour;
} kForestColours[] = {
    {kEarth, {196, 170, 120}},      {kPath, {150, 110, 60}},   {kStone, {200, 200, 190}}, {kStoneEdge, {90, 90, 84}},
    {kLeaf, {50, 140, 60}},         {kLeafDark, {20, 80, 30}}, {kTrunk, {100, 70, 40}},   {kWater, {50, 110, 200}},
    {kWaterLight, {140, 190, 240}}, {kRock, {130, 125, 120}},  {kSnow, {245, 245, 250}},  {kMud, {110, 110, 50}},
    {kReed, {170, 160, 60}},
};

DataPalette ForestPalette() {
    DataPalette p("RA_Forest.act");
    for (const auto& entry : kForestColours) p.Set(entry.index, entry.colour);
    return p;
}

DataPalette GlowPalette() {
    DataPalette p("RA_Race_Path_Glow.act");
    p.Set(kGlow, {255, 240, 120});
    return p;
}

DataPalette FallsPalette() {
    DataPalette p("RA_Track_Falls.act");
    p.Ramp(kFall, 4, {230, 245, 255}, {60, 120, 210});
    return p;
}

// A polyline drawn as a band `radius` wide on each side; `origin` is where the
// canvas stands on the screen.
void DrawBand(Canvas& c, Point origin, const RacePath& path, i16 radius, u8 colour) {
    for (i16 dy = -radius; dy <= radius; ++dy) {
        for (i16 dx = -radius; dx <= radius; ++dx) {
            if (dx * dx + dy * dy > radius * radius) continue;
            for (u32 i = 1; i < path.pointCount; ++i) {
                const Point a{i16(path.points[i - 1].x - origin.x + dx), i16(path.points[i - 1].y - origin.y + dy)};
                const Point b{i16(path.points[i].x - origin.x + dx), i16(path.points[i].y - origin.y + dy)};
                c.Line(a, b, colour);
            }
        }
    }
}

// The path alone as a band, in a canvas just big enough.
AnimFrame Band(const RacePath& path, i16 radius, u8 colour) {
    i16 left = path.points[0].x, top = path.points[0].y, right = left, bottom = top;
    for (u32 i = 0; i < path.pointCount; ++i) {
        left = std::min(left, path.points[i].x), right = std::max(right, path.points[i].x);
        top = std::min(top, path.points[i].y), bottom = std::max(bottom, path.points[i].y);
    }
    left = i16(left - radius - 1), top = i16(top - radius - 1);
    Canvas c{u32(right - left + radius + 3), u32(bottom - top + radius + 3)};
    DrawBand(c, {left, top}, path, radius, colour);
    return {c, left, top};
}

double DistanceToSegment(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    double t = len2 == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

double DistanceToPaths(const RaceMap& map, Point p) {
    double best = 1e9;
    for (u32 i = 0; i < map.pathCount; ++i) {
        const RacePath& path = map.paths[i];
        for (u32 k = 1; k < path.pointCount; ++k) {
            const Point a{path.points[k - 1].x, path.points[k - 1].y}, b{path.points[k].x, path.points[k].y};
            best = std::min(best, DistanceToSegment(p, a, b));
        }
    }
    return best;
}

// Spots on a grid that keep clear of the paths and of the panel, in reading order.
std::vector<Point> FreeSpots(const RaceMap& map, i16 step) {
    std::vector<Point> spots;
    for (i16 y = 24; y + 24 < kRaceTrackBottom; y = i16(y + step)) {
        for (i16 x = i16(20 + (y / step % 2) * step / 2); x + 20 < 640; x = i16(x + step)) {
            if (DistanceToPaths(map, {x, y}) > kClearance) spots.push_back({x, y});
        }
    }
    return spots;
}

std::vector<AnimFrame> TrackFrames(const RaceMap& map) {
    // Frame 0 stands over the riders: a single bush in the first free spot.
    const std::vector<Point> spots = FreeSpots(map, 40);
    Canvas bush{28, 20};
    bush.Oval(bush.Bounds(), kLeafDark);
    const Point first = spots.empty() ? Point{14, 10} : spots.front();
    AnimFrame over{bush, i16(first.x - 14), i16(first.y - 10)};
    // Frame 1: trees in some of the other free spots.
    Canvas scenery{640, u32(kRaceTrackBottom)};
    for (size_t i = 2; i < spots.size(); i += 3) {
        const i16 x = spots[i].x, y = spots[i].y;
        scenery.Oval({i16(x - 10), i16(y - 14), i16(x + 10), i16(y + 6)}, kLeaf);
        scenery.Fill({i16(x - 2), i16(y + 4), i16(x + 2), i16(y + 14)}, kTrunk);
    }
    // Frame 2: bare earth under every path.
    Canvas ground{640, u32(kRaceTrackBottom)};
    for (u32 i = 0; i < map.pathCount; ++i) DrawBand(ground, {0, 0}, map.paths[i], kEarthRadius, kEarth);
    return {over, {scenery, 0, 0}, {ground, 0, 0}};
}

Rect Around(Point p, i16 w, i16 h) { return {i16(p.x - w / 2), i16(p.y - h / 2), i16(p.x + w / 2), i16(p.y + h / 2)}; }

// The four terrains of a place, each a solid patch over the place with its marks.
std::vector<AnimFrame> ObstacleFrames(Point centre) {
    const Rect at = Around(centre, kPlaceWidth, kPlaceHeight);
    const Rect local{0, 0, kPlaceWidth, kPlaceHeight};
    std::vector<AnimFrame> frames;
    Canvas forest{kPlaceWidth, kPlaceHeight};
    forest.Oval(local, kLeafDark);
    for (i16 x = 10; x < kPlaceWidth - 10; x = i16(x + 14)) forest.Oval({x, 10, i16(x + 12), 30}, kLeaf);
    frames.push_back({forest, at.left, at.top});
    Canvas lake{kPlaceWidth, kPlaceHeight};
    lake.Oval(local, kWater);
    lake.Line({16, 20}, {30, 20}, kWaterLight);
    lake.Line({34, 30}, {48, 30}, kWaterLight);
    frames.push_back({lake, at.left, at.top});
    Canvas mountains{kPlaceWidth, kPlaceHeight};
    mountains.Oval(local, kRock);
    mountains.Polygon({{8, 38}, {24, 6}, {40, 38}}, kStoneEdge);
    mountains.Polygon({{20, 14}, {24, 6}, {28, 14}}, kSnow);
    mountains.Polygon({{28, 40}, {44, 14}, {58, 40}}, kStoneEdge);
    frames.push_back({mountains, at.left, at.top});
    Canvas swamp{kPlaceWidth, kPlaceHeight};
    swamp.Oval(local, kMud);
    for (i16 x = 12; x < kPlaceWidth - 10; x = i16(x + 8)) swamp.Line({x, 14}, {x, 30}, kReed);
    frames.push_back({swamp, at.left, at.top});
    return frames;
}

// A waterfall in the first free spot away from the bush: three frames of falling
// water.
std::vector<AnimFrame> FallsFrames(const RaceMap& map) {
    const std::vector<Point> spots = FreeSpots(map, 40);
    const Point at = spots.size() > 1 ? spots[1] : Point{40, 40};
    std::vector<AnimFrame> frames;
    for (u8 f = 0; f < 3; ++f) {
        Canvas c{20, 32};
        for (i16 y = 0; y < 32; ++y) c.Fill({0, y, 20, i16(y + 1)}, u8(kFall + (y / 4 + f) % 4));
        frames.push_back({c, i16(at.x - 10), i16(at.y - 16)});
    }
    return frames;
}

void AddTrack(DataBuild& data, const RaceMap& map, const DataPalette& forest, const DataPalette& glow,
              const DataPalette& falls) {
    const std::string t = std::to_string(map.trackArt);
    data.AddAnimation("RA_" + t + "Track.amc", TrackFrames(map), forest);
    // The layout numbers art frames as it numbers paths and nodes.
    std::vector<AnimFrame> paths, hilites;
    for (u32 i = 0; i < map.pathCount; ++i) {
        paths.push_back(Band(map.paths[i], kPathRadius, kPath));
        hilites.push_back(Band(map.paths[i], kHiliteRadius, kGlow));
    }
    data.AddAnimation("RA_" + t + "Paths.amc", paths, forest);
    data.AddAnimation("RA_" + t + "Hilites.amc", hilites, glow);
    std::vector<AnimFrame> nodes;
    for (u32 n = 0; n < map.nodeCount; ++n) {
        const Point p = RaceNodePoint(map, n);
        Canvas c{kNodeSize, kNodeSize};
        c.Oval(c.Bounds(), kStone);
        c.Frame({6, 6, kNodeSize - 6, kNodeSize - 6}, kStoneEdge);
        nodes.push_back({c, i16(p.x - kNodeSize / 2), i16(p.y - kNodeSize / 2)});
    }
    data.AddAnimation("RA_" + t + "Intersections.amc", nodes, forest);
    for (u32 place = 0; place < map.placeCount; ++place) {
        data.AddAnimation("RA_" + t + std::to_string(place + 1) + "Obstacles.amc",
                          ObstacleFrames(RacePlaceCentre(map, place)), forest);
    }
    if (map.trackArt < 5) data.AddAnimation("RA_" + t + "_Falls.amc", FallsFrames(map), falls);
}

// The track as the race screen layers it, each place showing a terrain of its own.
void PreviewTrack(DataBuild& data, const RaceMap& map) {
    const std::string t = "RA_" + std::to_string(map.trackArt);
    std::vector<DataBuild::ScenePart> parts{{t + "Track.amc", 2}};
    if (map.trackArt < 5) parts.push_back({t + "_Falls.amc", 0});
    for (u32 i = 0; i < map.pathCount; ++i) parts.push_back({t + "Paths.amc", i});
    for (u32 i = 0; i < map.pathCount; i += 4) parts.push_back({t + "Hilites.amc", i});
    for (u32 p = 0; p < map.placeCount; ++p) parts.push_back({t + std::to_string(p + 1) + "Obstacles.amc", p % 4});
    for (u32 n = 0; n < map.nodeCount; ++n) parts.push_back({t + "Intersections.amc", n});
    parts.push_back({t + "Track.amc", 1});
    parts.push_back({t + "Track.amc", 0});
    data.PreviewScene("race_track_" + std::to_string(map.trackArt), parts);
}

std::vector<u8> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

void BuildRaceTracks(DataBuild& data) {
    const DataPalette forest = ForestPalette(), glow = GlowPalette(), falls = FallsPalette();
    data.AddPalette(forest);
    data.AddPalette(glow);
    data.AddPalette(falls);
    for (u32 number = 1; number <= kRaceMapCount; ++number) {
        const RaceMap map = RaceMapLayout(number);
        data.AddRaw("RACE", "RA_" + std::to_string(number) + "Map.txt", Bytes(RaceMapText(map)));
        AddTrack(data, map, forest, glow, falls);
        PreviewTrack(data, map);
    }
}
