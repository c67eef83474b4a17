/*
 * Builds a race map from a small table of stages, then answers questions about the finished map.
 * RaceMapLayout takes a map's stages from MapStages, sets the hubs with HubAt, bends each path
 * with LayPath and links it to the nodes at both ends. RaceMapText, RacePlaceCentre and
 * RaceNodePoint only read that record, so they need a map that is already laid out. Nothing is
 * random or kept between calls: the same number gives the same map, which keeps the file's text
 * and the art in step.
 */
#include "tools/data/recipes/RaceMaps.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// A stage joins one hub to the next; each of its paths may hold a place (-1 none).
struct Stage {
    // One entry per path, so the size is the number of paths; -1 still lays a path, only without a
    // place.
    std::vector<i32> places;
};

// Odd, so that a path has a true middle point, index 4, where its place stands.
constexpr u32 kPathPoints = 9;
constexpr i16 kLeft = 40, kRight = 600;
constexpr double kStageWidth = 130;

// The stages of each map; the maps of the later levels grow in stages and paths.
std::vector<Stage> MapStages(u32 number) {
    // Places count up from 0 without gaps, because the highest one alone decides how many the map
    // has. Any number without a case of its own gets the last layout, that of map 13.
    switch (number) {
        case 1:  // the first race: three apart, then three of one stretch
            return {{{0, 1, 2}}, {{3, 4, 5}}};
        case 2:
            return {{{0, 1}}, {{2}}, {{3, 4}}, {{5, 6}}};
        case 3:
            return {{{0, 1, 2}}, {{3, 4}}, {{5, 6}}};
        case 4:
            return {{{0, 1}}, {{2, 3}}, {{4, 5, 6}}};
        case 5:
            return {{{0, 1}}, {{2, 3}}, {{4, 5}}, {{6, 7}}};
        case 6:
            return {{{0, 1, 2}}, {{3, 4}}, {{5, 6, 7}}};
        case 7:
            return {{{0, 1}}, {{2}}, {{3, 4, 5}}, {{6, 7}}};
        case 8:
            return {{{0, 1}}, {{2, 3}}, {{4, 5}}, {{6, 7}}};
        case 9:
            return {{{0, 1, 2}}, {{3, 4, 5}}, {{6, 7}}};
        case 10:
            return {{{0, 1}}, {{2, 3}}, {{4, 5}}, {{6, 7}}, {{-1, -1}}};
        case 11:
            return {{{0, 1}}, {{2, 3}}, {{-1, -1}}, {{4, 5}}, {{6, 7}}};
        case 12:
            return {{{0, 1, 2}}, {{-1, -1}}, {{3, 4, 5}}, {{6, 7}}, {{-1, -1}}};
        default:
            return {{{0, 1}}, {{-1, -1, -1}}, {{2, 3, 4}}, {{-1, -1}}, {{5, 6, 7}}};
    }
}

// The hubs wander up and down the field, each map its own way. Stages are kept short,
// so that the terrains, not the lengths, decide which rider is faster.
Point HubAt(u32 number, u32 hub, u32 hubs) {
    // Hubs stand 130 apart and centred on x 320 until the field's 560 pixels run out. Three hubs
    // span 260, at x 190, 320 and 450; six would need 650, so they are squeezed to 560, or 112
    // apart. There must be at least two hubs, as both steps work with hubs - 1.
    const double width = std::min(double(kRight - kLeft), kStageWidth * (hubs - 1));
    const double t = double(hub) / double(hubs - 1);
    const double y = 210 + 120 * std::sin(t * 3.1 + number * 0.9);
    return {i16(std::lround(320 - width / 2 + t * width)), i16(std::lround(y))};
}

// The bow of path `branch` of `count`: the paths of a stage spread apart.
double BowOf(u32 branch, u32 count) {
    // Two paths bow 48 to either side; three get -70, 0 and 70, the middle one straight. A lone
    // path takes the branch 0 value of the second formula and bows by -70.
    if (count == 2) return branch == 0 ? -48 : 48;
    return (double(branch) - 1.0) * 70;
}

// Offsets a straight line from a to b along its normal by a half sine wave. The sine is zero at
// both ends, so paths of one stage meet exactly at the hubs, and full at the middle point. The
// ends must differ, since the normal is divided by their distance.
void LayPath(RacePath& path, Point a, Point b, double bow) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double nx = -dy / length, ny = dx / length;
    path.pointCount = kPathPoints;
    path.length = 0;
    for (u32 i = 0; i < kPathPoints; ++i) {
        const double t = double(i) / (kPathPoints - 1);
        const double off = bow * std::sin(t * 3.14159265358979);
        RacePoint& p = path.points[i];
        p.x = i16(std::lround(a.x + dx * t + nx * off));
        p.y = i16(std::lround(a.y + dy * t + ny * off));
        if (i > 0) {
            const double sx = p.x - path.points[i - 1].x, sy = p.y - path.points[i - 1].y;
            // Measured between the rounded points and cut to whole pixels, so the path's length is
            // exactly the sum of its segments, not the length of the ideal curve.
            p.segmentLength = u32(std::sqrt(sx * sx + sy * sy));
            path.length += p.segmentLength;
        }
    }
}

// Appends in laying order, so a node's first path comes from the stage before it, or from the
// first stage for node 0.
void Link(RaceNode& node, u32 path) { node.paths[node.pathCount++] = path; }

}  // namespace

RaceMap RaceMapLayout(u32 number) {
    const std::vector<Stage> stages = MapStages(number);
    // The path counts and placeB are used without being set here, so they rely on the record's own
    // defaults.
    RaceMap map;
    map.mapNumber = number;
    map.trackArt = number;
    map.nodeCount = u32(stages.size()) + 1;
    for (u32 n = 0; n < map.nodeCount; ++n) map.nodes[n].artFrame = n;
    i32 lastPlace = -1;
    for (u32 s = 0; s < stages.size(); ++s) {
        const Point a = HubAt(number, s, map.nodeCount), b = HubAt(number, s + 1, map.nodeCount);
        const std::vector<i32>& places = stages[s].places;
        for (u32 branch = 0; branch < places.size(); ++branch) {
            // A path's index is also its art frame, so the art must be drawn in this same order.
            const u32 index = map.pathCount++;
            RacePath& path = map.paths[index];
            path.nodeA = s;
            path.nodeB = s + 1;
            path.artFrame = index;
            path.placeA = places[branch];
            LayPath(path, a, b, BowOf(branch, u32(places.size())));
            Link(map.nodes[s], index);
            Link(map.nodes[s + 1], index);
            if (places[branch] > lastPlace) lastPlace = places[branch];
        }
    }
    // The highest place plus one: map 1 ends at place 5 and has 6. With no places at all, -1 gives
    // 0.
    map.placeCount = u32(lastPlace + 1);
    return map;
}

// Each list follows its own count, so the text can be read in one pass. Node 0 of map 1 gives "0,
// 3, 0, 1, 2,": art frame 0, then three paths. Segment and path lengths are not written.
std::string RaceMapText(const RaceMap& map) {
    std::string text = "// Race map " + std::to_string(map.mapNumber) + ": track art, places, nodes\r\n";
    text += std::to_string(map.trackArt) + ", " + std::to_string(map.placeCount) + ", " +
            std::to_string(map.nodeCount) + ",\r\n";
    for (u32 n = 0; n < map.nodeCount; ++n) {
        const RaceNode& node = map.nodes[n];
        text += "// node " + std::to_string(n) + ": art frame, paths\r\n";
        text += std::to_string(node.artFrame) + ", " + std::to_string(node.pathCount);
        for (u32 i = 0; i < node.pathCount; ++i) text += ", " + std::to_string(node.paths[i]);
        text += ",\r\n";
    }
    text += "// paths\r\n" + std::to_string(map.pathCount) + ",\r\n";
    for (u32 i = 0; i < map.pathCount; ++i) {
        const RacePath& p = map.paths[i];
        text += "// path " + std::to_string(i) + ": node A, node B, art frame, places A and B, points\r\n";
        text += std::to_string(p.nodeA) + ", " + std::to_string(p.nodeB) + ", " + std::to_string(p.artFrame) + ", " +
                std::to_string(p.placeA) + ", " + std::to_string(p.placeB) + ", " + std::to_string(p.pointCount);
        for (u32 k = 0; k < p.pointCount; ++k) {
            text += ", " + std::to_string(p.points[k].x) + ", " + std::to_string(p.points[k].y);
        }
        // The last path closes the file, so it alone has no comma after it.
        text += i + 1 < map.pathCount ? ",\r\n" : "\r\n";
    }
    return text;
}

Point RacePlaceCentre(const RaceMap& map, u32 place) {
    for (u32 i = 0; i < map.pathCount; ++i) {
        const RacePath& p = map.paths[i];
        if (p.placeA == i32(place) || p.placeB == i32(place))
            return {p.points[kPathPoints / 2].x, p.points[kPathPoints / 2].y};
    }
    // No path names this place.
    return {0, 0};
}

Point RaceNodePoint(const RaceMap& map, u32 node) {
    if (map.nodes[node].pathCount == 0) return {0, 0};
    const RacePath& p = map.paths[map.nodes[node].paths[0]];
    // The first path may start or finish at this node, so the node's side decides which end to
    // take.
    const RacePoint& at = p.nodeA == node ? p.points[0] : p.points[p.pointCount - 1];
    return {at.x, at.y};
}
