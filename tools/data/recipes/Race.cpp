// The race: its thirteen maps and their tracks.
#include "tools/data/recipes/RaceMaps.h"
#include "tools/data/recipes/Recipes.h"

void BuildRaceGroup(DataBuild& data) { BuildRaceTracks(data); }
