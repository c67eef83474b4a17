// The race: its thirteen maps and their tracks, the screen's art and lines, its sounds
// and music, and the establishing scene.
#include "tools/data/recipes/RaceMaps.h"
#include "tools/data/recipes/Recipes.h"

void BuildRaceGroup(DataBuild& data) {
    BuildRaceTracks(data);
    BuildRaceScreen(data);
    BuildRaceSounds(data);
    BuildRaceScene(data);
}
