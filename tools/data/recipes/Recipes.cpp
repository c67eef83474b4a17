/*
 * Lists each group's name with its build function in a table made on the first call and returned
 * by reference from then on.
 */
#include "tools/data/recipes/Recipes.h"

const std::vector<DataGroup>& DataGroups() {
    static const std::vector<DataGroup> groups = {
        {"tools", BuildToolsGroup}, {"framework", BuildFrameworkGroup}, {"shell", BuildShellGroup},
        {"music", BuildMusicGroup}, {"sentence", BuildSentenceGroup},   {"puzzle", BuildPuzzleGroup},
        {"cave", BuildCaveGroup},   {"rhythm", BuildRhythmGroup},
    };
    return groups;
}
