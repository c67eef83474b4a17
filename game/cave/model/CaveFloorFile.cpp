/*
 * Parses a cave floor's text into a CaveFloorFile, stopping at the first value that is absent or
 * out of range. FloorReader's small reads turn the text reader's error codes into false plus a
 * reason, and its section methods build the lists from them. ReadCaveFloor calls these in the
 * order of the file, because each read continues where the last one stopped. Group references in
 * objects can be checked only at the end, since the groups come later in the text.
 */
#include "game/cave/model/CaveFloorFile.h"

#include <cstdio>

namespace {

constexpr i16 kEndMark = 99;  // a point whose x is 99 ends a point list
// Ends the lists that start with a plain number, and a group's markers too.
constexpr i32 kEndValue = -1;

// The reads of one file, each failing with a reason that names its section.
class FloorReader {
  public:
    FloorReader(TextReader& reader, std::string* why) : reader_(reader), why_(why) {}

    // Returns false in every case, so a caller can report and give up in one expression. The
    // reason is optional: a null why_ just drops it.
    bool Fail(const char* section, const char* what) {
        if (why_) *why_ = std::string(section) + ": " + what;
        return false;
    }
    // The text reader answers 0 on success, so the right side of the || runs only after a failed
    // read and makes the result false.
    bool Int32(const char* section, i32* out) {
        return reader_.ReadInt32(out) == 0 || Fail(section, "ends early or is not a number");
    }
    bool Int16(const char* section, i16* out) {
        return reader_.ReadInt16(out) == 0 || Fail(section, "ends early or is not a number");
    }
    bool Int8(const char* section, i8* out) {
        return reader_.ReadInt8(out) == 0 || Fail(section, "ends early or is not a small number");
    }
    bool Direction(const char* section, i16* out) {
        return Int16(section, out) && ((*out >= 0 && *out <= 3) || Fail(section, "direction outside 0-3"));
    }
    bool Cell(const char* section, Point* out) {
        return reader_.ReadPoint(out) == 0 || Fail(section, "ends early or is not a point");
    }
    bool Key(const char* section, std::string* out) {
        String text;
        if (reader_.ReadString(&text) != 0) return Fail(section, "ends early or has no quoted key");
        // A key of 99 characters passes and one of 100 is refused.
        if (text.Length() > kCaveMaxKeyLength) return Fail(section, "key over 99 characters");
        out->assign(text.CStr(), text.Length());
        return true;
    }

    bool Path(CaveFloorFile& f);
    bool Points(CaveFloorFile& f);
    bool Stairs(const char* section, std::vector<CaveStairsEntry>& out);
    bool Objects(CaveFloorFile& f);
    bool Groups(CaveFloorFile& f);
    bool Clues(CaveFloorFile& f);

  private:
    TextReader& reader_;
    std::string* why_;
};

// The direction is read as a bare number, not through Direction, because -1 has to get through as
// the end of the list. A run of 0 cells is accepted.
bool FloorReader::Path(CaveFloorFile& f) {
    for (;;) {
        CavePathRun run;
        if (!Int16("main path", &run.dir)) return false;
        if (run.dir == kEndValue) return true;
        if (run.dir < 0 || run.dir > 3) return Fail("main path", "direction outside 0-3");
        if (!Int32("main path", &run.count)) return false;
        if (run.count < 0) return Fail("main path", "negative run");
        f.path.push_back(run);
    }
}

bool FloorReader::Points(CaveFloorFile& f) {
    for (;;) {
        Point p;
        if (!Cell("dark cells", &p)) return false;
        // Only x decides; the y of the end mark is read and ignored.
        if (p.x == kEndMark) return true;
        f.dark.push_back(p);
    }
}

bool FloorReader::Stairs(const char* section, std::vector<CaveStairsEntry>& out) {
    for (;;) {
        CaveStairsEntry e;
        if (!Cell(section, &e.cell)) return false;
        if (e.cell.x == kEndMark) return true;
        if (!Direction(section, &e.side)) return false;
        out.push_back(e);
    }
}

bool FloorReader::Objects(CaveFloorFile& f) {
    const char* section = "objects";
    for (;;) {
        CaveObjectEntry e;
        if (!Cell(section, &e.cell)) return false;
        if (e.cell.x == kEndMark) return true;
        // Tested after the end mark, so four objects followed by the mark pass and a fifth is
        // refused before it is stored.
        if (f.objects.size() == kCaveMaxObjects) return Fail(section, "over 4 objects");
        if (!Direction(section, &e.side) || !Int32(section, &e.kind)) return false;
        if (e.kind < 0 || e.kind > 7) return Fail(section, "kind outside 0-7");
        // The group numbers are taken as they come, since the groups they refer to have not been
        // read yet; ReadCaveFloor checks them afterwards.
        if (!Int8(section, &e.firstGroup) || !Int8(section, &e.secondGroup)) return false;
        f.objects.push_back(e);
    }
}

// Two nested lists, both ended by -1. The text 2, 5, 7, -1, -1 gives one group of type 2 with
// markers 5 and 7: the first -1 closes the markers, the second the section. A -1 straight after
// the type gives a group without markers.
bool FloorReader::Groups(CaveFloorFile& f) {
    const char* section = "puzzle groups";
    for (;;) {
        CaveGroupEntry g;
        if (!Int32(section, &g.type)) return false;
        if (g.type == kEndValue) return true;
        if (f.groups.size() == kCaveMaxGroups) return Fail(section, "over 4 groups");
        for (;;) {
            i32 marker;
            if (!Int32(section, &marker)) return false;
            if (marker == kEndValue) break;
            if (marker < 0 || marker > 255) return Fail(section, "marker outside 0-255");
            if (g.markers.size() == kCaveMaxMarkers) return Fail(section, "over 16 markers");
            g.markers.push_back(marker);
        }
        f.groups.push_back(std::move(g));
    }
}

bool FloorReader::Clues(CaveFloorFile& f) {
    const char* section = "clues";
    for (;;) {
        CaveClueEntry c;
        if (!Int32(section, &c.section)) return false;
        if (c.section == kEndValue) return true;
        if (c.section < 0 || c.section >= i32(kCaveMaxSections)) return Fail(section, "section outside 0-7");
        if (f.clues.size() == kCaveMaxClues) return Fail(section, "over 16 clues");
        // The || chain reads the fields in file order and stops at the first failure, leaving that
        // read's reason in place.
        if (!Key(section, &c.key) || !Cell(section, &c.cell) || !Direction(section, &c.facing) ||
            !Int8(section, &c.group)) {
            return false;
        }
        f.clues.push_back(std::move(c));
    }
}

// -1 stands for no group; other values index the groups read. With two groups, 0 and 1 pass while
// 2 and -2 do not.
bool NamesAGroup(i8 group, const CaveFloorFile& f) {
    return group == -1 || (group >= 0 && size_t(group) < f.groups.size());
}

}  // namespace

String CaveFloorFileName(u32 caveNumber, u16 floor) {
    char name[32];
    // Cave 9, floor 1 gives "Cave03_1.txt". The remainders hold the numbers to two digits and one,
    // so the name fits the buffer.
    std::snprintf(name, sizeof name, "Cave%02u_%u.txt", (caveNumber - 6) % 100, floor % 10);
    return String(name);
}

bool ReadCaveFloor(TextReader& reader, CaveFloorFile* out, std::string* why) {
    FloorReader r(reader, why);
    CaveFloorFile& f = *out;
    // The sections append to their lists, so entries from an earlier read would otherwise stay in
    // front of the new ones.
    f = CaveFloorFile{};
    // The order of this chain is the file format: swapping two calls would read one section's
    // numbers as another's.
    if (!r.Int32("first number", &f.first) || !r.Direction("start facing", &f.facing) || !r.Path(f) || !r.Points(f) ||
        !r.Stairs("stairs down", f.stairsDown) || !r.Stairs("stairs up", f.stairsUp) || !r.Objects(f) || !r.Groups(f) ||
        !r.Int32("hilite", &f.hilite)) {
        return false;
    }
    // 99 is within the range because it means no hilite.
    if (f.hilite < 0 || f.hilite > 99) return r.Fail("hilite", "number outside 0-99");
    if (!r.Clues(f)) return false;
    // The groups are complete by now, so the objects' references can be compared with their real
    // number.
    for (const CaveObjectEntry& o : f.objects) {
        if (!NamesAGroup(o.firstGroup, f) || !NamesAGroup(o.secondGroup, f)) {
            return r.Fail("objects", "group naming none");
        }
    }
    return true;
}
