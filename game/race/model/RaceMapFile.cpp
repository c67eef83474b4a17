// Reading a race map file: comma-separated integer fields in a fixed order. Every
// count and index is checked against the model's limits as it is read, and a map is
// taken only when the whole file read, so that nothing of a bad file (or of the race
// before) is ever mixed into the map.
#include <cmath>

#include "engine/core/SystemUtil.h"
#include "engine/core/TextReader.h"
#include "game/race/model/RaceMap.h"

namespace {

class MapFileReader {
  public:
    MapFileReader(TextReader& reader, RaceMap& map) : reader_(reader), map_(map) {}

    bool Read() {
        if (!Unsigned(&map_.trackArt) || !AtMost(&map_.placeCount, kMaxRacePlaces)) return false;
        if (!AtMost(&map_.nodeCount, kMaxRaceNodes) || map_.nodeCount == 0) return false;
        for (u32 i = 0; i < map_.nodeCount; ++i) {
            if (!ReadNode(map_.nodes[i])) return false;
        }
        if (!AtMost(&map_.pathCount, kMaxRacePaths) || !NodePathsExist()) return false;
        for (u32 i = 0; i < map_.pathCount; ++i) {
            if (!ReadPath(map_.paths[i])) return false;
        }
        return true;
    }

  private:
    bool Unsigned(u32* out) { return reader_.ReadUInt32(out) == 0; }
    bool AtMost(u32* out, u32 limit) { return Unsigned(out) && *out <= limit; }
    bool Below(u32* out, u32 limit) { return Unsigned(out) && *out < limit; }
    bool Place(i32* out) { return reader_.ReadInt32(out) == 0 && *out >= kNoPlace && *out < i32(kMaxRacePlaces); }

    bool ReadNode(RaceNode& node) {
        if (!Unsigned(&node.artFrame) || !AtMost(&node.pathCount, kMaxNodePaths)) return false;
        for (u32 i = 0; i < node.pathCount; ++i) {
            if (!Unsigned(&node.paths[i])) return false;
        }
        return true;
    }

    // The nodes' path lists come before the path count.
    bool NodePathsExist() const {
        for (u32 n = 0; n < map_.nodeCount; ++n) {
            const RaceNode& node = map_.nodes[n];
            for (u32 i = 0; i < node.pathCount; ++i) {
                if (node.paths[i] >= map_.pathCount) return false;
            }
        }
        return true;
    }

    bool ReadPath(RacePath& path) {
        if (!Below(&path.nodeA, map_.nodeCount) || !Below(&path.nodeB, map_.nodeCount)) return false;
        if (!Unsigned(&path.artFrame) || !Place(&path.placeA) || !Place(&path.placeB)) return false;
        if (!AtMost(&path.pointCount, kMaxPathPoints) || path.pointCount == 0) return false;
        for (u32 i = 0; i < path.pointCount; ++i) {
            if (reader_.ReadInt16(&path.points[i].x) != 0 || reader_.ReadInt16(&path.points[i].y) != 0) return false;
        }
        MeasurePath(path);
        return true;
    }

    static void MeasurePath(RacePath& path) {
        path.length = 0;
        path.points[0].segmentLength = 0;
        for (u32 i = 1; i < path.pointCount; ++i) {
            const double dx = i32(path.points[i].x) - i32(path.points[i - 1].x);
            const double dy = i32(path.points[i].y) - i32(path.points[i - 1].y);
            path.points[i].segmentLength = u32(std::sqrt(dx * dx + dy * dy));
            path.length += path.points[i].segmentLength;
        }
    }

    TextReader& reader_;
    RaceMap& map_;
};

}  // namespace

bool RaceMap::ReadMap(TextReader& reader) {
    RaceMap read;
    read.mapNumber = mapNumber;
    read.level = level;
    if (!MapFileReader(reader, read).Read()) {
        DebugPrintf("Race map %u refused at offset %u\n", unsigned(mapNumber), unsigned(reader.GetPosition()));
        Clear();
        return false;
    }
    *this = read;
    return true;
}
