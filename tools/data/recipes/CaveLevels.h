#pragma once
// The forty cave levels of the demo set (door 0 to 3, level 0 to 9), each of one to
// three floors, as the cave model's level file values; the data tests walk the same
// levels that the recipe writes.
#include <string>
#include <vector>

#include "game/cave/model/CaveFloorFile.h"

constexpr u32 kCaveDoors = 4;
constexpr u32 kCaveLevelsPerDoor = 10;

struct CaveClueLine {
    std::string key;
    std::string caption;
};

// A hilite marker's symbol: the door kind it is drawn on and the symbol's place (0-7).
struct CaveMarkerSymbol {
    u32 kind = 0;
    u32 symbol = 0;
    friend bool operator==(const CaveMarkerSymbol&, const CaveMarkerSymbol&) = default;
    friend auto operator<=>(const CaveMarkerSymbol&, const CaveMarkerSymbol&) = default;
};

struct CaveLevelFloor {
    u32 caveNumber = 0;  // the entrance's: door x 10 + level + 7
    u16 floor = 1;
    CaveFloorFile file;
    std::vector<CaveClueLine> clues;      // each clue's voice line, in list order
    std::vector<CaveMarkerSymbol> marks;  // marker n's symbol; empty without markers
};

// Every floor of every level; hilite animation numbers are shared by floors whose
// markers ring the same symbols.
const std::vector<CaveLevelFloor>& CaveLevelFloors();
// The symbols of each hilite animation, by its number.
const std::vector<std::vector<CaveMarkerSymbol>>& CaveHiliteSets();
