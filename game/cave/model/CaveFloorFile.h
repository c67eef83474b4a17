#pragma once
// A cave level file as data: the ten sections of one floor, read with the engine's
// text reader and refused whole when anything in it is out of bounds, so that a bad
// file can never write past the grid or the floor's tables.
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/String.h"
#include "engine/core/TextReader.h"
#include "engine/core/Types.h"

constexpr u32 kCaveMaxObjects = 4;
constexpr u32 kCaveMaxGroups = 4;
constexpr u32 kCaveMaxMarkers = 16;
constexpr u32 kCaveMaxClues = 16;
constexpr u32 kCaveMaxSections = 8;
constexpr u32 kCaveMaxKeyLength = 99;
constexpr u32 kCaveNoHilite = 99;
constexpr u16 kCaveFloors = 3;

struct CavePathRun {
    i16 dir = 0;
    i32 count = 0;
    friend bool operator==(const CavePathRun&, const CavePathRun&) = default;
};

struct CaveStairsEntry {
    Point cell;
    i16 side = 0;
    friend bool operator==(const CaveStairsEntry&, const CaveStairsEntry&) = default;
};

struct CaveObjectEntry {
    Point cell;
    i16 side = 0;
    i32 kind = 0;
    i8 firstGroup = -1;
    i8 secondGroup = -1;
    friend bool operator==(const CaveObjectEntry&, const CaveObjectEntry&) = default;
};

struct CaveGroupEntry {
    i32 type = 0;
    std::vector<i32> markers;
    friend bool operator==(const CaveGroupEntry&, const CaveGroupEntry&) = default;
};

struct CaveClueEntry {
    i32 section = 0;
    std::string key;
    Point cell;
    i16 facing = 0;
    i8 group = -1;
    friend bool operator==(const CaveClueEntry&, const CaveClueEntry&) = default;
};

// Points are relative to the main path's first cell.
struct CaveFloorFile {
    i32 first = 0;  // read and ignored
    i16 facing = 0;
    std::vector<CavePathRun> path;
    std::vector<Point> dark;
    std::vector<CaveStairsEntry> stairsDown;
    std::vector<CaveStairsEntry> stairsUp;
    std::vector<CaveObjectEntry> objects;
    std::vector<CaveGroupEntry> groups;
    i32 hilite = kCaveNoHilite;
    std::vector<CaveClueEntry> clues;
    friend bool operator==(const CaveFloorFile&, const CaveFloorFile&) = default;
};

// "Cave00_0.txt" with the entrance's cave number less 6 in two digits and the floor.
String CaveFloorFileName(u32 caveNumber, u16 floor);

// Reads the ten sections. False, with the reason, on a reader error or a value out of
// bounds; `out` is then not to be used.
bool ReadCaveFloor(TextReader& reader, CaveFloorFile* out, std::string* why);
// The same syntax, commented, that ReadCaveFloor reads back to an equal file.
std::string WriteCaveFloor(const CaveFloorFile& file);
