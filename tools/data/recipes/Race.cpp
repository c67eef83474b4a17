// The race: its thirteen maps and their tracks, its sounds and music.
#include "tools/data/recipes/RaceMaps.h"
#include "tools/data/recipes/Recipes.h"

void BuildRaceGroup(DataBuild& data) {
    BuildRaceTracks(data);
    BuildRaceSounds(data);
}
