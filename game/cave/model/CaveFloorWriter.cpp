// The writer of the level file syntax, for the data generator and the tests.
#include <sstream>

#include "game/cave/model/CaveFloorFile.h"

namespace {

// Adjacent quoted strings are joined when read, so a key holding one kind of quote
// is written in pieces quoted with the other.
std::string QuotedKey(const std::string& key) {
    // The loop below would write nothing for an empty key, yet the reader needs a quoted string in
    // this place.
    if (key.empty()) return "\"\"";
    std::string out;
    size_t i = 0;
    while (i < key.size()) {
        // The quote chosen differs from the current character, so each piece takes at least one
        // character and the loop ends. The key a"b'c becomes "a" '"b' "'c": every piece runs until
        // its own quote turns up in the key.
        const char quote = key[i] == '"' ? '\'' : '"';
        size_t end = key.find(quote, i);
        if (end == std::string::npos) end = key.size();
        if (!out.empty()) out += ' ';
        out += quote + key.substr(i, end - i) + quote;
        i = end;
    }
    return out;
}

std::string PointText(Point p) { return "{" + std::to_string(p.x) + "," + std::to_string(p.y) + "}"; }

// Serves both stairs sections, which share one syntax and differ only in the title comment.
void WriteStairs(std::ostringstream& out, const char* title, const std::vector<CaveStairsEntry>& stairs) {
    out << "// " << title << ": cell, side; {99,0} ends\n";
    for (const CaveStairsEntry& s : stairs) out << PointText(s.cell) << ", " << s.side << ",\n";
    out << "{99,0},\n";
}

}  // namespace

// Must write the sections in the order ReadCaveFloor reads them, with an end mark after every
// list, even an empty one. Nothing is checked here, so a value outside the reader's limits is
// written and then refused on reading.
std::string WriteCaveFloor(const CaveFloorFile& f) {
    std::ostringstream out;
    out << "// Cave floor\n" << f.first << ",   // not used\n" << f.facing << ",   // start facing\n";
    out << "// main path: direction, cells; -1 ends\n";
    for (const CavePathRun& run : f.path) out << run.dir << ", " << run.count << ",\n";
    out << "-1,\n// dark cells; {99,0} ends\n";
    for (Point p : f.dark) out << PointText(p) << ",\n";
    out << "{99,0},\n";
    WriteStairs(out, "stairs down", f.stairsDown);
    WriteStairs(out, "stairs up", f.stairsUp);
    out << "// objects: cell, side, kind, first group, second group; {99,0} ends\n";
    for (const CaveObjectEntry& o : f.objects) {
        // The groups are 8-bit values, which a stream would print as characters; the cast makes -1
        // come out as digits.
        out << PointText(o.cell) << ", " << o.side << ", " << o.kind << ", " << int(o.firstGroup) << ", "
            << int(o.secondGroup) << ",\n";
    }
    out << "{99,0},\n// puzzle groups: type, markers, -1; -1 ends\n";
    for (const CaveGroupEntry& g : f.groups) {
        // Type 2 with markers 5 and 7 becomes "2, 5, 7, -1,".
        out << g.type << ",";
        for (i32 m : g.markers) out << " " << m << ",";
        out << " -1,\n";
    }
    out << "-1,\n" << f.hilite << ",   // hilite animation, 99 none\n";
    out << "// clues: section, key, cell, facing, group; -1 ends\n";
    for (const CaveClueEntry& c : f.clues) {
        out << c.section << ", " << QuotedKey(c.key) << ", " << PointText(c.cell) << ", " << c.facing << ", "
            << int(c.group) << ",\n";
    }
    out << "-1\n";
    return out.str();
}
