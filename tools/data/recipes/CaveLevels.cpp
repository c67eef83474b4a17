#include "tools/data/recipes/CaveLevels.h"

#include <algorithm>
#include <map>

#include "game/cave/model/CaveGrid.h"

namespace {

constexpr i32 kMaxTurns = 5;
constexpr i32 kLateralReach = 3;  // the path keeps within 3 columns of its start
constexpr u32 kCluesPerSection = 4;

const char* const kDirectionWords[4] = {"north", "east", "south", "west"};

// A small fixed mix so that every level differs without a random source.
u32 Mix(u32 a, u32 b, u32 c, u32 d) {
    u32 h = a * 2654435761u ^ (b + 0x9E3779B9u) * 40503u ^ (c + 7u) * 2246822519u ^ (d + 13u) * 3266489917u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return h;
}

const char* TurnWord(i16 from, i16 to) { return TurnDirection(from, 1) == to ? "right" : "left"; }

std::string FloorTag(u32 caveFile, u16 floor) {
    std::string tag = std::to_string(caveFile);
    tag += char('a' + floor - 1);
    return tag;
}

// One floor being laid out: its runs and the cells they walk, then what stands on them.
class FloorPlan {
  public:
    FloorPlan(u32 door, u32 level, u16 floor, u16 floors) : door_(door), level_(level), floor_(floor), floors_(floors) {
        out_.caveNumber = door * 10 + level + 7;
        out_.floor = floor;
    }

    CaveLevelFloor Build() {
        LayPath();
        PlaceMiddleObject();
        PlaceEnd();
        MarkDark();
        out_.file.hilite = i32(kCaveNoHilite);
        NumberSections();
        return out_;
    }

  private:
    u32 Draw(u32 what) const { return Mix(door_ * 10 + level_, floor_, what, 0); }
    bool LastFloor() const { return floor_ == floors_; }

    void AddRun(i16 dir, i32 count) {
        out_.file.path.push_back({dir, count});
        runEnds_.push_back(cells_.size() - 1 + size_t(count));
        for (i32 i = 0; i < count; ++i) {
            Point p = cells_.back();
            StepDirection(p, dir);
            cells_.push_back(p);
        }
    }

    // North runs with sideways runs between them, longer and with more turns for the
    // later doors and levels; every north run but the first is two cells or more so
    // that a door can stand in it.
    void LayPath() {
        const u32 hardness = door_ * 10 + level_;
        const i32 turns = std::min<i32>(kMaxTurns, 1 + i32(hardness / 8));
        const i32 northBudget = std::min<i32>(15, 2 * (turns + 1) + i32(hardness / 6));
        cells_.push_back({0, 0});
        out_.file.facing = kNorth;
        i32 x = 0, northLeft = northBudget;
        for (i32 t = 0; t <= turns; ++t) {
            const i32 runsLeft = turns - t + 1;
            const i32 spare = northLeft - 2 * runsLeft;
            const i32 extra = t == turns ? spare : i32(Draw(u32(100 + t)) % u32(std::max(1, spare / runsLeft + 1)));
            const i32 north = 2 + extra;
            AddRun(kNorth, north);
            northLeft -= north;
            if (t == turns) break;
            const i32 length = 1 + i32(Draw(u32(200 + t)) % 3);
            const bool eastFits = x + length <= kLateralReach, westFits = x - length >= -kLateralReach;
            const bool east = eastFits && (!westFits || Draw(u32(300 + t)) % 2 == 0);
            AddRun(east ? kEast : kWest, length);
            x += east ? length : -length;
        }
        for (size_t r = 0; r + 1 < out_.file.path.size(); ++r) busy_.push_back(runEnds_[r]);
    }

    // One group a door of `symbols` places, its rule drawn by door, level and place.
    i8 AddGroup(u32 kind, u32 rule, u32& symbol) {
        static const u32 kMarkers[4] = {2, 3, 3, 3};
        CaveGroupEntry group;
        group.type = i32(rule);
        const u32 count = kMarkers[rule] + (rule == 3 || rule == 0 ? level_ % 2 : 0);
        for (u32 m = 0; m < count; ++m) {
            group.markers.push_back(i32(out_.marks.size()));
            out_.marks.push_back({kind, symbol++});
        }
        out_.file.groups.push_back(group);
        return i8(out_.file.groups.size() - 1);
    }

    void AddClue(size_t cell, i16 facing, i8 group, const std::string& words) {
        CaveClueEntry clue;
        clue.key = "CVClue" + FloorTag(out_.caveNumber - 6, floor_) + std::to_string(out_.file.clues.size() + 1);
        clue.cell = cells_[cell];
        clue.facing = facing;
        clue.group = group;
        out_.file.clues.push_back(clue);
        pending_.push_back({cell, words});
    }

    static std::string RuleWords(u32 rule) {
        static const char* const kWords[4] = {"Touch every mark on the door.", "Touch any one mark on the door.",
                                              "Touch the first mark, then one more.", "Touch the marks in order."};
        return kWords[rule];
    }

    // A door with one or two groups on the step north of `cell`, and its clues.
    void AddDoor(size_t cell, u32 kind, u32 groups) {
        u32 symbol = 0;
        CaveObjectEntry object;
        object.cell = cells_[cell];
        object.side = kNorth;
        object.kind = i32(kind);
        const u32 firstRule = (level_ + out_.file.objects.size() + door_) % 4;
        object.firstGroup = AddGroup(kind, firstRule, symbol);
        AddClue(cell, kNorth, object.firstGroup, RuleWords(firstRule));
        if (groups == 2) {
            const u32 secondRule = (firstRule + 1) % 4;
            object.secondGroup = AddGroup(kind, secondRule, symbol);
            AddClue(cell, kNorth, object.secondGroup, "Now a second time: " + RuleWords(secondRule));
        }
        out_.file.objects.push_back(object);
        busy_.push_back(cell);
    }

    // From level 3 on the last floor, and level 5 on the others, a door stands one
    // step into the first long north run after the start.
    void PlaceMiddleObject() {
        if (level_ < (LastFloor() ? 3u : 5u)) return;
        for (size_t r = 2; r + 1 < out_.file.path.size(); r += 2) {
            if (out_.file.path[r].count < 2) continue;
            middle_ = runEnds_[r - 1] + 1;
            return;
        }
    }

    // The stairs down, or the door that guards the gem one step before the path end.
    void PlaceEnd() {
        const size_t last = cells_.size() - 1;
        // The middle door, then turning clues at every run end but the last.
        if (middle_ != 0) AddDoor(middle_, (door_ + level_ + 1) % 4, 1);
        for (size_t r = 0; r + 1 < out_.file.path.size(); ++r) {
            const CavePathRun& run = out_.file.path[r];
            const i16 next = out_.file.path[r + 1].dir;
            AddClue(runEnds_[r], run.dir, -1,
                    "Walk " + std::to_string(run.count) + " " + kDirectionWords[run.dir] + ", then turn " +
                        TurnWord(run.dir, next) + ".");
        }
        if (!LastFloor()) {
            out_.file.stairsDown.push_back({cells_[last], kNorth});
            out_.file.groups.push_back({0, {}});
            AddClue(last, kNorth, i8(out_.file.groups.size() - 1), "Walk north to the stairs and go down.");
            busy_.push_back(last);
        } else {
            AddDoor(last - 1, (door_ + level_) % 4, level_ >= 2 && level_ % 3 == 2 ? 2 : 1);
            busy_.push_back(last);
        }
        if (floor_ > 1) out_.file.stairsUp.push_back({cells_[0], kSouth});
    }

    // From level 2, a few path cells in the dark, away from every clue and door.
    void MarkDark() {
        if (level_ < 2) return;
        const size_t want = 2 + level_ / 4;
        size_t bestStart = 0, bestLength = 0;
        for (size_t i = 1; i < cells_.size(); ++i) {
            size_t length = 0;
            while (i + length < cells_.size() && !IsBusy(i + length)) ++length;
            if (length > bestLength) bestStart = i, bestLength = length;
        }
        for (size_t i = 0; i < std::min(want, bestLength); ++i) out_.file.dark.push_back(cells_[bestStart + i]);
    }

    bool IsBusy(size_t cell) const { return cell == 0 || std::find(busy_.begin(), busy_.end(), cell) != busy_.end(); }

    // Clues in path order, four to a page, with their captions.
    void NumberSections() {
        std::vector<size_t> order(out_.file.clues.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return pending_[a].cell < pending_[b].cell; });
        std::vector<CaveClueEntry> clues;
        const std::string tag = FloorTag(out_.caveNumber - 6, floor_);
        for (size_t k = 0; k < order.size(); ++k) {
            CaveClueEntry clue = out_.file.clues[order[k]];
            clue.section = i32(k / kCluesPerSection);
            clue.key = "CVClue" + tag + "_" + std::to_string(k + 1);
            out_.clues.push_back({clue.key, pending_[order[k]].words + " (" + tag + "." + std::to_string(k + 1) + ")"});
            clues.push_back(clue);
        }
        out_.file.clues = clues;
    }

    struct PendingClue {
        size_t cell;
        std::string words;
    };

    u32 door_, level_;
    u16 floor_, floors_;
    CaveLevelFloor out_;
    std::vector<Point> cells_;
    std::vector<size_t> runEnds_;  // the cell index at each run's end
    std::vector<size_t> busy_;     // cells with a clue, a door or stairs
    std::vector<PendingClue> pending_;
    size_t middle_ = 0;
};

u16 FloorsOf(u32 level) { return level >= 7 ? 3 : level >= 4 ? 2 : 1; }

struct LevelSet {
    std::vector<CaveLevelFloor> floors;
    std::vector<std::vector<CaveMarkerSymbol>> hilites;
};

// Floors whose markers ring the same symbols share one hilite animation.
LevelSet MakeLevels() {
    LevelSet set;
    std::map<std::vector<CaveMarkerSymbol>, i32> numbers;
    for (u32 door = 0; door < kCaveDoors; ++door) {
        for (u32 level = 0; level < kCaveLevelsPerDoor; ++level) {
            for (u16 floor = 1; floor <= FloorsOf(level); ++floor) {
                CaveLevelFloor f = FloorPlan(door, level, floor, FloorsOf(level)).Build();
                if (!f.marks.empty()) {
                    auto [it, added] = numbers.try_emplace(f.marks, i32(set.hilites.size()));
                    if (added) set.hilites.push_back(f.marks);
                    f.file.hilite = it->second;
                }
                set.floors.push_back(f);
            }
        }
    }
    return set;
}

const LevelSet& Levels() {
    static const LevelSet set = MakeLevels();
    return set;
}

}  // namespace

const std::vector<CaveLevelFloor>& CaveLevelFloors() { return Levels().floors; }

const std::vector<std::vector<CaveMarkerSymbol>>& CaveHiliteSets() { return Levels().hilites; }
