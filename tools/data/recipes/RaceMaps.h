#pragma once
// The race's thirteen maps, laid out from a small description of each: a chain of
// stages between hub intersections, each stage two or three bowed paths, some of them
// holding an obstacle place half-way. The map files and the track art are both drawn
// from the one RaceMap record a map's layout gives, so clicks, glows and obstacles
// line up with the paths the racers run.
#include <string>

#include "engine/core/Geometry.h"
#include "game/race/model/RaceMap.h"

class DataBuild;

constexpr u32 kRaceMapCount = 13;
// The panel along the bottom of the screen; no track art lies under it.
constexpr i16 kRaceTrackBottom = 420;

// Map `number` (1 to 13) as the race model holds it after reading its file.
RaceMap RaceMapLayout(u32 number);
// The map file's text: the fields in file order, a commented line per node and path.
std::string RaceMapText(const RaceMap& map);
// Where an obstacle place stands: the middle point of the first path naming it.
Point RacePlaceCentre(const RaceMap& map, u32 place);
// Where a node stands: the end of its first path that lies on it.
Point RaceNodePoint(const RaceMap& map, u32 node);
// The map files and each map's track art, palettes included.
void BuildRaceTracks(DataBuild& data);
// The screen's art around the track, its palettes and its voice lines.
void BuildRaceScreen(DataBuild& data);
// The play list, its effects and the music.
void BuildRaceSounds(DataBuild& data);
// The establishing scene's pictures and palettes.
void BuildRaceScene(DataBuild& data);
